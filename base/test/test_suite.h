#ifndef BASE_TEST_TEST_SUITE_H_
#define BASE_TEST_TEST_SUITE_H_

#include <memory>
#include <string>

#include "base/at_exit.h"
#include "base/macros.h"
#include "base/test/trace_to_file.h"

namespace testing {
class TestInfo;
}

namespace base {

// Wraps the test framework for one process: logging, the feature list, ICU,
// worker pools, timeouts and tracing are set up in Initialize, which runs
// only in a process that runs tests itself (never in the launcher parent).
class TestSuite {
 public:
  TestSuite(int argc, char** argv);
  virtual ~TestSuite();

  // True when the test's own name starts with "MAYBE_": a platform #ifdef
  // that forgot this platform.
  static bool IsMarkedMaybe(const testing::TestInfo& test);

  // Runs the tests (or the child main named by "test-child-process").
  int Run();

 protected:
  // Ends the process at once with status 1 on any fatal log message.
  static void UnitTestAssertHandler(const std::string& str);

  // Nothing to suppress on this platform.
  virtual void SuppressErrorDialogs();

  // Set-up and tear-down of a process that runs tests.
  virtual void Initialize();
  virtual void Shutdown();

  // Adds the per-test XML writer when "test-launcher-output" asks for it.
  void AddTestLauncherResultPrinter();

  // The process's exit manager: singletons and lazy instances end with it.
  std::unique_ptr<AtExitManager> at_exit_manager_;

 private:
  void PreInitialize();

  test::TraceToFile trace_to_file_;

  bool initialized_command_line_;
  bool created_feature_list_;

  DISALLOW_COPY_AND_ASSIGN(TestSuite);
};

}  // namespace base

#endif  // BASE_TEST_TEST_SUITE_H_
