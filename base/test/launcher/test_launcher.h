#ifndef BASE_TEST_LAUNCHER_TEST_LAUNCHER_H_
#define BASE_TEST_LAUNCHER_TEST_LAUNCHER_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/callback_forward.h"
#include "base/command_line.h"
#include "base/files/file_descriptor_watcher_posix.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/process/process_handle.h"
#include "base/test/gtest_util.h"
#include "base/test/launcher/test_result.h"
#include "base/test/launcher/test_results_tracker.h"
#include "base/threading/thread_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"

namespace base {

class SequencedWorkerPoolOwner;
class TaskRunner;
class TestLauncher;
class Thread;

// Switch names the launcher reads that belong to the test framework.
extern const char kGTestBreakOnFailure[];
extern const char kGTestFilterFlag[];
extern const char kGTestFlagfileFlag[];
extern const char kGTestHelpFlag[];
extern const char kGTestListTestsFlag[];
extern const char kGTestRepeatFlag[];
extern const char kGTestRunDisabledTestsFlag[];
extern const char kGTestOutputFlag[];

// How the launcher gets and runs tests.
class TestLauncherDelegate {
 public:
  // All tests of the executable.
  virtual bool GetTests(std::vector<TestIdentifier>* output) = 0;

  virtual bool ShouldRunTest(const std::string& test_case_name,
                             const std::string& test_name) = 0;

  // Starts `test_names`; results come back through OnTestFinished. Returns
  // how many were started.
  virtual size_t RunTests(TestLauncher* test_launcher,
                          const std::vector<std::string>& test_names) = 0;

  // The same, for retries.
  virtual size_t RetryTests(TestLauncher* test_launcher,
                            const std::vector<std::string>& test_names) = 0;

 protected:
  virtual ~TestLauncherDelegate();
};

// Runs the tests of the executable in parallel child processes, over one or
// more iterations, retrying failures, with a progress line per test.
class TestLauncher {
 public:
  // What a child launch carries besides its command line.
  struct LaunchOptions {
    LaunchOptions();
    LaunchOptions(const LaunchOptions& other);
    ~LaunchOptions();

    int flags = 0;
    // (parent descriptor, child descriptor) pairs to remap; may be null.
    const std::vector<std::pair<int, int>>* fds_to_remap = nullptr;
  };

  typedef Callback<void(int, const TimeDelta&, bool, const std::string&)>
      GTestProcessCompletedCallback;
  typedef Callback<void(ProcessHandle, ProcessId)> GTestProcessLaunchedCallback;

  // `parallel_jobs` is the default number of children run at once.
  TestLauncher(TestLauncherDelegate* launcher_delegate, size_t parallel_jobs);
  ~TestLauncher();

  // Runs the launcher; true when every iteration ended with no test failing.
  bool Run() WARN_UNUSED_RESULT;

  // Starts a child test process. `completed_callback` runs on this thread
  // with (exit code, elapsed time, timed out, captured output);
  // `launched_callback`, when not null, runs on the worker right after the
  // start.
  void LaunchChildGTestProcess(const CommandLine& command_line,
                               const std::string& wrapper,
                               TimeDelta timeout,
                               const LaunchOptions& options,
                               const GTestProcessCompletedCallback& completed_callback,
                               const GTestProcessLaunchedCallback& launched_callback);

  // Reports one attempt of one test.
  void OnTestFinished(const TestResult& result);

  // Tests that failed and then passed on a retry: the run passes, but they
  // need looking at.
  std::set<std::string> TestsPassedOnlyOnRetry() const {
    return results_tracker_.GetTestsPassedOnlyOnRetry();
  }

  // The run time of each test whose last attempt passed, in the last
  // iteration.
  std::map<std::string, TimeDelta> TimesOfPassedTests() const {
    return results_tracker_.GetTimesOfPassedTests();
  }

  // The number of children that run at once, as Init settled it.
  size_t parallel_jobs() const { return parallel_jobs_; }

 private:
  // Starts the launch worker without a full Init.
  friend class TestLauncherChildProcessTest;

  bool Init() WARN_UNUSED_RESULT;

  // Keeps only tests that both filters admit when both are given.
  void CombinePositiveTestFilters(std::vector<std::string> filter_a,
                                  std::vector<std::string> filter_b);

  void RunTests();
  void RunTestIteration();
  void OnTestIterationFinished();
  // False when the JSON summary was asked for and could not be written.
  bool MaybeSaveSummaryAsJSON(const std::vector<std::string>& additional_tags);
  // The JSON and XML summaries of what has run; false when one of them was
  // asked for and could not be written.
  bool SaveSummaries(const std::vector<std::string>& additional_tags);

  void OnOutputTimeout();
  void OnShutdownPipeReadable();

  scoped_refptr<TaskRunner> GetTaskRunner();

  void OnLaunchTestProcessFinished(const GTestProcessCompletedCallback& callback,
                                   int exit_code,
                                   const TimeDelta& elapsed_time,
                                   bool was_timeout,
                                   const std::string& output);

  ThreadChecker thread_checker_;

  TestLauncherDelegate* launcher_delegate_;

  int32_t total_shards_;
  int32_t shard_index_;

  // -1 means without end.
  int cycles_;

  bool has_at_least_one_positive_filter_;
  std::vector<std::string> positive_test_filter_;
  std::vector<std::string> negative_test_filter_;

  std::vector<TestIdentifier> tests_;

  // Per iteration.
  size_t test_found_count_;
  size_t test_started_count_;
  size_t test_finished_count_;
  size_t test_success_count_;
  size_t test_broken_count_;
  size_t retry_count_;

  size_t retry_limit_;
  bool force_run_broken_tests_;

  std::set<std::string> tests_to_retry_;

  bool run_result_;

  TestResultsTracker results_tracker_;

  // Lists the live children when no progress line came for a while.
  DelayTimer watchdog_timer_;

  size_t parallel_jobs_;

  std::unique_ptr<SequencedWorkerPoolOwner> worker_pool_owner_;
  std::unique_ptr<Thread> worker_thread_;

  std::unique_ptr<FileDescriptorWatcher::Controller> shutdown_pipe_watch_;

  DISALLOW_COPY_AND_ASSIGN(TestLauncher);
};

// The part of a child's output that belongs to `result`'s test.
std::string GetTestOutputSnippet(const TestResult& result, const std::string& full_output);

// Puts the flags of the file named by "gtest_flagfile" on |command_line|.
// False, with the reason in |error|, when the file cannot be read, holds a
// line that is not a test framework flag, or repeats a flag of the command
// line.
bool ExpandGTestFlagfile(CommandLine* command_line, std::string* error);

// False, with the reason in |error|, when |command_line| has a "gtest_" flag
// the test framework does not know or a value it cannot read.
bool CheckGTestFlags(const CommandLine& command_line, std::string* error);

// A "gtest_filter" value: patterns separated by ':', the ones after the first
// '-' excluding. Appends to |positive| and |negative|.
void ParseGTestFilter(const std::string& filter,
                      std::vector<std::string>* positive,
                      std::vector<std::string>* negative);

// A filter file: one pattern a line, '-' for exclusions, '#' for comments.
void ParseTestFilterFile(const std::string& contents,
                         std::vector<std::string>* positive,
                         std::vector<std::string>* negative);

}  // namespace base

#endif  // BASE_TEST_LAUNCHER_TEST_LAUNCHER_H_
