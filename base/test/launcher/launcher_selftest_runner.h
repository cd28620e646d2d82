#ifndef BASE_TEST_LAUNCHER_LAUNCHER_SELFTEST_RUNNER_H_
#define BASE_TEST_LAUNCHER_LAUNCHER_SELFTEST_RUNNER_H_

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/environment.h"
#include "base/files/file_path.h"
#include "base/files/scoped_file.h"
#include "base/files/scoped_temp_dir.h"
#include "base/process/process.h"
#include "base/time/time.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {

// Fixture for tests that run the launcher self-test executable as a whole
// launcher process and read back what it left: its output, exit code,
// summary and trace.
class LauncherProcessTest : public testing::Test {
 protected:
  // Generous: the machine may be busy with other builds and test runs.
  static const TimeDelta kRunTimeout;

  struct Run {
    int exit_code = -2;
    std::string output;
    std::unique_ptr<Value> summary_value;
    const DictionaryValue* summary = nullptr;
  };

  void SetUp() override;

  FilePath Path(const char* name) const;

  // The launcher's command line with the summary switch and `args`.
  CommandLine MakeCommandLine(const std::vector<std::string>& args) const;

  // The output goes to a file, or standard output to |stdout_fd| if set.
  Process Start(const std::vector<std::string>& args,
                const EnvironmentMap& environment = EnvironmentMap(),
                int stdout_fd = -1);
  Run Finish(const Process& process);
  Run RunLauncher(const std::vector<std::string>& args,
                  const EnvironmentMap& environment = EnvironmentMap());

  // The statuses of every attempt of `test` in the last iteration.
  static std::vector<std::string> Statuses(const Run& run, const std::string& test);
  // The output snippet of the last attempt of `test`.
  static std::string LastSnippet(const Run& run, const std::string& test);
  // The tests of the last iteration.
  static std::set<std::string> TestsRun(const Run& run);
  static std::set<std::string> GlobalTags(const Run& run);

  // Whether `xml` is a well-formed document, as a strict reader sees it.
  static bool IsWellFormedXml(const std::string& xml);

  // Launched children are counted by the launcher trace.
  size_t ProcessesLaunched() const;

  // What the launcher and its children left in their temporary directory.
  std::vector<std::string> TempEntriesLeft() const;

  // Processes of this fixture's launcher still alive (not zombies).
  std::vector<int> SelftestProcessesLeft() const;

  // What build/summarize_results.py prints of the last run's summary.
  std::string SummarizeResults() const;

  // The pid a self-test left in the state file |name|, or 0 until then.
  int PidFrom(const char* name) const;

  // Whether |pid| has ended, waiting up to kRunTimeout for it to. A zombie
  // has: whoever inherited it reaps it in its own time.
  static bool WaitForProcessGone(int pid);

 private:
  ScopedTempDir temp_dir_;
  FilePath program_;
  ScopedFD output_fd_;
};

}  // namespace base

#endif  // BASE_TEST_LAUNCHER_LAUNCHER_SELFTEST_RUNNER_H_
