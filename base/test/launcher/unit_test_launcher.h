#ifndef BASE_TEST_LAUNCHER_UNIT_TEST_LAUNCHER_H_
#define BASE_TEST_LAUNCHER_UNIT_TEST_LAUNCHER_H_

#include <stddef.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "base/macros.h"
#include "base/test/launcher/test_launcher.h"
#include "base/threading/thread_checker.h"
#include "base/time/time.h"

namespace base {

// Runs the tests of the executable. In a child process, a single-process
// run, under a debugger or for a listing, `run_test_suite` runs them here;
// otherwise this process becomes the launcher. Returns the exit status.
typedef Callback<int(void)> RunTestSuiteCallback;
int LaunchUnitTests(int argc, char** argv, const RunTestSuiteCallback& run_test_suite);

// What the unit-test launcher needs of the platform.
class UnitTestPlatformDelegate {
 public:
  // The tests compiled into the executable.
  virtual bool GetTests(std::vector<TestIdentifier>* output) = 0;

  // A fresh path for one child's XML result file.
  virtual bool CreateTemporaryFile(FilePath* path) = 0;

  // The command line of a child that runs `test_names` and writes its
  // results to `output_file`.
  virtual CommandLine GetCommandLineForChildGTestProcess(
      const std::vector<std::string>& test_names,
      const FilePath& output_file) = 0;

  // A command prefix for the child.
  virtual std::string GetWrapperForChildGTestProcess() = 0;

  // Runs `test_names` again, each in its own child.
  virtual void RelaunchTests(TestLauncher* test_launcher,
                             const std::vector<std::string>& test_names,
                             int launch_flags) = 0;

 protected:
  ~UnitTestPlatformDelegate() = default;
};

// Expected run times of tests by full name, as the last runs measured them.
typedef std::map<std::string, TimeDelta> TestTimes;

// Reads a times file written by WriteTestTimes; false (and no times) when
// it is missing or cannot be read whole.
bool ReadTestTimes(const FilePath& path, TestTimes* times);
// Writes |times| to |path| whole or not at all.
bool WriteTestTimes(const FilePath& path, const TestTimes& times);

// Splits |test_names| into batches of at most |batch_limit| tests (0: no
// limit). Without |times| (empty) the batches follow the given order. With
// them, the longest tests come first and a batch closes once it would
// exceed a share of the expected total that leaves every one of |jobs| jobs
// a few batches, so that the last batches to start are short; a test not
// in |times| is expected to take the median time.
std::vector<std::vector<std::string>> SplitIntoBatches(const std::vector<std::string>& test_names,
                                                       const TestTimes& times,
                                                       size_t batch_limit,
                                                       size_t jobs);

// Batches tests into child processes of this executable and turns their XML
// results into one result per test.
class UnitTestLauncherDelegate : public TestLauncherDelegate {
 public:
  // `batch_limit` 0 means one batch for all tests.
  UnitTestLauncherDelegate(UnitTestPlatformDelegate* delegate,
                           size_t batch_limit,
                           bool use_job_objects);

  // The expected times that shape the batches; none by default.
  void set_test_times(const TestTimes& times) { test_times_ = times; }
  ~UnitTestLauncherDelegate() override;

 private:
  // TestLauncherDelegate:
  bool GetTests(std::vector<TestIdentifier>* output) override;
  bool ShouldRunTest(const std::string& test_case_name, const std::string& test_name) override;
  size_t RunTests(TestLauncher* test_launcher,
                  const std::vector<std::string>& test_names) override;
  size_t RetryTests(TestLauncher* test_launcher,
                    const std::vector<std::string>& test_names) override;

  // Starts batches of |pending_batches_| while fewer than the launcher's
  // jobs run.
  void StartPendingBatches(TestLauncher* test_launcher);
  void OnBatchDone(TestLauncher* test_launcher);

  ThreadChecker thread_checker_;

  UnitTestPlatformDelegate* platform_delegate_;

  // Maximum number of tests to run in a single batch.
  size_t batch_limit_;

  // Sets launch flag 1 for every child; nothing acts on it on this platform.
  bool use_job_objects_;
  TestTimes test_times_;

  // The batches of this iteration not started yet, and those running.
  std::deque<std::vector<std::string>> pending_batches_;
  size_t batches_running_ = 0;

  DISALLOW_COPY_AND_ASSIGN(UnitTestLauncherDelegate);
};

// Runs `test_names` in one child.
void RunUnitTestsBatch(TestLauncher* test_launcher,
                       UnitTestPlatformDelegate* platform_delegate,
                       const std::vector<std::string>& test_names,
                       int launch_flags);

// Runs `test_names` one per child, one child at a time, last name first.
void RunUnitTestsSerially(TestLauncher* test_launcher,
                          UnitTestPlatformDelegate* platform_delegate,
                          const std::vector<std::string>& test_names,
                          int launch_flags);

// Reports one result per name of a finished batch; names a crash kept from
// running go into `tests_to_relaunch`. True when any result was reported.
bool ProcessTestResults(TestLauncher* test_launcher,
                        const std::vector<std::string>& test_names,
                        const FilePath& output_file,
                        const std::string& output,
                        int exit_code,
                        bool was_timeout,
                        std::vector<std::string>* tests_to_relaunch);

}  // namespace base

#endif  // BASE_TEST_LAUNCHER_UNIT_TEST_LAUNCHER_H_
