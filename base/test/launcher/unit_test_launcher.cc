/*
 * Runs a gtest binary as its own launcher: the parent process splits the tests into batches,
 * starts the same program once per batch and turns each child's result file into reports to the
 * TestLauncher. LaunchUnitTests sets up the process and a message loop, and the launcher then
 * calls back into UnitTestLauncherDelegate, which queues batches and keeps at most one per job
 * running. A finished batch goes through ProcessTestResults; tests cut off by a crash are started
 * again one per child, and retries run one after another. The delegate's queue and counter have no
 * lock, so its methods must stay on one thread. Test times are read before the run to shape the
 * batches and saved after it.
 */
#include "base/test/launcher/unit_test_launcher.h"

#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>

#include <limits.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/debug/debugger.h"
#include "base/files/file_descriptor_watcher_posix.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/path_service.h"
#include "base/base_paths.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/single_thread_task_runner.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/sys_info.h"
#include "base/test/gtest_xml_util.h"
#include "base/test/launcher/test_launcher.h"
#include "base/test/launcher/test_results_tracker.h"
#include "base/test/test_switches.h"
#include "base/test/test_timeouts.h"
#include "base/threading/thread_task_runner_handle.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {

namespace {

// Applies unless the batch limit switch gives another number; 0 there means that the number of
// tests in a batch is not limited.
const size_t kDefaultTestBatchLimit = 10;

const char kHelpFlag[] = "help";

const char kSingleProcessTestsFlag[] = "single-process-tests";

void PrintUsage() {
  fprintf(stdout,
          "Runs tests using the gtest framework, each batch of tests being\n"
          "run in their own process. Supported command-line flags:\n"
          "\n"
          " Common flags:\n"
          "  --gtest_filter=...\n"
          "    Runs a subset of tests (see --gtest_help for more info).\n"
          "\n"
          "  --help\n"
          "    Shows this message.\n"
          "\n"
          "  --gtest_help\n"
          "    Shows the gtest help message.\n"
          "\n"
          "  --test-launcher-jobs=N\n"
          "    Sets the number of parallel test jobs to N.\n"
          "\n"
          "  --single-process-tests\n"
          "    Runs the tests and the launcher in the same process. Useful\n"
          "    for debugging a specific test in a debugger.\n"
          "\n"
          " Other flags:\n"
          "  --test-launcher-filter-file=PATH\n"
          "    Like --gtest_filter, but read the test filter from PATH.\n"
          "    One pattern per line; lines starting with '-' are exclusions.\n"
          "    See also //testing/buildbot/filters/README.md file.\n"
          "\n"
          "  --test-launcher-batch-limit=N\n"
          "    Sets the limit of test batch to run in a single process to N.\n"
          "    0 runs every test in one process.\n"
          "\n"
          "  --test-launcher-debug-launcher\n"
          "    Disables autodetection of debuggers and similar tools,\n"
          "    making it possible to use them to debug launcher itself.\n"
          "\n"
          "  --test-launcher-retry-limit=N\n"
          "    Sets the limit of test retries on failures to N.\n"
          "\n"
          "  --test-launcher-summary-output=PATH\n"
          "    Saves a JSON machine-readable summary of the run.\n"
          "\n"
          "  --test-launcher-print-test-stdio=auto|always|never\n"
          "    Controls when full test output is printed.\n"
          "    auto means to print it when the test failed.\n"
          "\n"
          "  --test-launcher-total-shards=N\n"
          "    Sets the total number of shards to N.\n"
          "\n"
          "  --test-launcher-shard-index=N\n"
          "    Sets the shard index to run to N (from 0 to TOTAL - 1).\n");
  fflush(stdout);
}

// Supplies the parts that depend on how a child is started: the list of tests, a place for its
// results, its command line and the way to relaunch. It keeps no state, so one instance serves
// every batch. Launch callbacks hold a raw pointer to it, so it has to outlive them.
class DefaultUnitTestPlatformDelegate : public UnitTestPlatformDelegate {
 public:
  DefaultUnitTestPlatformDelegate() = default;

 private:
  // UnitTestPlatformDelegate:
  bool GetTests(std::vector<TestIdentifier>* output) override {
    *output = GetCompiledInTests();
    return true;
  }

  bool CreateTemporaryFile(FilePath* path) override {
    // On success the path names a file that does not exist yet, inside a directory made for this
    // one child. The completion callbacks delete that whole directory, so nothing that must last
    // may be put there.
    if (!CreateNewTempDirectory(FilePath::StringType(), path))
      return false;
    *path = path->AppendASCII("test_results.xml");
    return true;
  }

  // Repeats the launcher's own command line without its filter, then adds the result file, the
  // flag file and the single-process switch. The output file's directory must exist already, as
  // the flag file is written into it during this call.
  CommandLine GetCommandLineForChildGTestProcess(const std::vector<std::string>& test_names,
                                                 const FilePath& output_file) override {
    // The launcher's own filter is not the child's: its batch comes in the
    // flag file below.
    const CommandLine& current = *CommandLine::ForCurrentProcess();
    CommandLine new_cmd_line(current.GetProgram());
    for (const auto& pair : current.GetSwitches()) {
      if (pair.first != kGTestFilterFlag)
        new_cmd_line.AppendSwitchNative(pair.first, pair.second);
    }
    for (const auto& arg : current.GetArgs())
      new_cmd_line.AppendArg(arg);

    // The filter goes through a file so that it never lengthens the
    // command line. It lies beside the results, in the child's own
    // directory, and goes with it.
    const FilePath temp_file = output_file.DirName().AppendASCII("gtest_filter_flags");
    std::string long_flags(std::string("--") + kGTestFilterFlag + "=" +
                           JoinString(test_names, ":"));
    // A filter written only in part would make the child run the wrong tests, so a short write
    // ends the launcher. For the tests A.B and A.C the file holds one flag whose value is A.B:A.C.
    CHECK_EQ(static_cast<int>(long_flags.size()),
             WriteFile(temp_file, long_flags.data(), static_cast<int>(long_flags.size())));

    new_cmd_line.AppendSwitchPath(switches::kTestLauncherOutput, output_file);
    new_cmd_line.AppendSwitchPath(kGTestFlagfileFlag, temp_file);
    // Sends the child into the early return of LaunchUnitTestsInternal, where it runs the suite
    // itself. Without this switch the child would act as a launcher and start children of its own.
    new_cmd_line.AppendSwitch(kSingleProcessTestsFlag);

    return new_cmd_line;
  }

  // An empty string means that the child is started without a wrapper command.
  std::string GetWrapperForChildGTestProcess() override { return std::string(); }

  // These children go through RunUnitTestsBatch, which passes no completion closure, so they are
  // not counted in the delegate's batches_running_.
  void RelaunchTests(TestLauncher* test_launcher,
                     const std::vector<std::string>& test_names,
                     int launch_flags) override {
    // One test per child: a second crash then names its test exactly.
    for (const std::string& test_name : test_names) {
      std::vector<std::string> batch;
      batch.push_back(test_name);
      RunUnitTestsBatch(test_launcher, this, batch, launch_flags);
    }
  }

  DISALLOW_COPY_AND_ASSIGN(DefaultUnitTestPlatformDelegate);
};

// True means that the caller may go on: an absent switch leaves the result untouched, so the
// caller's default holds. Text that is not a whole number, or a negative one, is logged and gives
// false; 0 is accepted. After false the result must not be used, since the failed conversion may
// have changed it.
bool GetSwitchValueAsInt(const std::string& switch_name, int* result) {
  if (!CommandLine::ForCurrentProcess()->HasSwitch(switch_name))
    return true;

  std::string switch_value = CommandLine::ForCurrentProcess()->GetSwitchValueASCII(switch_name);
  if (!StringToInt(switch_value, result) || *result < 0) {
    LOG(ERROR) << "Invalid value for " << switch_name << ": " << switch_value;
    return false;
  }

  return true;
}

// Where the test times live: the switch's path, else beside the
// executable, in the build tree.
FilePath TestTimesPath() {
  // An empty path is returned when the executable's own path cannot be found, and the caller then
  // neither reads nor saves times. The suffix is added to the full file name, so /out/foo_tests
  // gives /out/foo_tests.test_times.json.
  const CommandLine* command_line = CommandLine::ForCurrentProcess();
  if (command_line->HasSwitch(switches::kTestLauncherTimesFile))
    return command_line->GetSwitchValuePath(switches::kTestLauncherTimesFile);
  FilePath exe;
  if (!PathService::Get(FILE_EXE, &exe))
    return FilePath();
  return FilePath(exe.value() + ".test_times.json");
}

// A handler, unlike SIG_IGN, does not reach the children.
void IgnoreSignal(int /*signal*/) {}

// A time limit is a whole number of milliseconds (-1 for none); anything
// else would silently leave the built-in limit in place.
bool CheckTimeoutSwitches() {
  // Stops at the first bad switch. Values such as 30s, an empty value or a number too large for an
  // int fail the conversion. Negative numbers pass here, unlike in GetSwitchValueAsInt, because -1
  // has a meaning.
  for (const char* switch_name :
       {switches::kTestTinyTimeout, switches::kUiTestActionTimeout,
        switches::kUiTestActionMaxTimeout, switches::kTestLauncherTimeout}) {
    if (!CommandLine::ForCurrentProcess()->HasSwitch(switch_name))
      continue;
    const std::string value = CommandLine::ForCurrentProcess()->GetSwitchValueASCII(switch_name);
    int timeout_ms;
    if (!StringToInt(value, &timeout_ms)) {
      LOG(ERROR) << "Invalid value for " << switch_name << ": " << value;
      return false;
    }
  }
  return true;
}

// Returns the exit code of the process. Depending on the switches it either runs the suite in this
// process, prints the help or works as the launcher. As the launcher it returns 0 when the run
// succeeded and 1 when it failed or a switch had a bad value.
int LaunchUnitTestsInternal(const RunTestSuiteCallback& run_test_suite,
                            size_t parallel_jobs,
                            int default_batch_limit,
                            bool use_job_objects,
                            const Closure& gtest_init) {
  bool force_single_process = false;
  if (CommandLine::ForCurrentProcess()->HasSwitch(switches::kTestLauncherDebugLauncher)) {
    fprintf(stdout, "Forcing test launcher debugging mode.\n");
    fflush(stdout);
  } else {
    // Under a debugger the tests run in this process, where the debugger can see them. The
    // debug-launcher switch skips this check, so the launcher itself can be stepped through.
    if (debug::BeingDebugged()) {
      fprintf(stdout,
              "Debugger detected, switching to single process mode.\n"
              "Pass --test-launcher-debug-launcher to debug the launcher "
              "itself.\n");
      fflush(stdout);
      force_single_process = true;
    }
  }

  // This return comes before gtest_init, so the suite callback does its work on arguments that
  // have not yet been passed to gtest here. Children started by the launcher leave through this
  // branch as well.
  if (CommandLine::ForCurrentProcess()->HasSwitch(kGTestHelpFlag) ||
      CommandLine::ForCurrentProcess()->HasSwitch(kGTestListTestsFlag) ||
      CommandLine::ForCurrentProcess()->HasSwitch(kSingleProcessTestsFlag) ||
      CommandLine::ForCurrentProcess()->HasSwitch(switches::kTestChildProcess) ||
      force_single_process) {
    return run_test_suite.Run();
  }

  if (CommandLine::ForCurrentProcess()->HasSwitch(kHelpFlag)) {
    PrintUsage();
    return 0;
  }

  // From the first line on, a closed standard output only makes writes
  // fail (the launcher's own handlers follow once it runs).
  struct sigaction action;
  // Zeroed flags matter: the handler stays installed after the first signal, so later writes to a
  // closed pipe also fail with an error and do not end the process.
  memset(&action, 0, sizeof(action));
  sigemptyset(&action.sa_mask);
  action.sa_handler = &IgnoreSignal;
  CHECK_EQ(0, sigaction(SIGPIPE, &action, nullptr));

  TimeTicks start_time(TimeTicks::Now());

  // The order counts: the switches are checked before TestTimeouts reads them, and the timeouts
  // must be set up before the first batch asks for its limit.
  gtest_init.Run();
  if (!CheckTimeoutSwitches())
    return 1;
  TestTimeouts::Initialize();

  int batch_limit = default_batch_limit;
  // A negative limit has been refused once this passes, so the conversion to size_t in the
  // delegate's constructor cannot wrap round to a huge number.
  if (!GetSwitchValueAsInt(switches::kTestLauncherBatchLimit, &batch_limit))
    return 1;

  fprintf(stdout,
          "IMPORTANT DEBUGGING NOTE: batches of tests are run inside their\n"
          "own process. For debugging a test inside a debugger, use the\n"
          "--gtest_filter=<your_test_name> flag along with\n"
          "--single-process-tests.\n");
  fflush(stdout);

  // The loop has to exist before the launcher runs, since retries are posted to this thread's task
  // runner. These locals are destroyed in reverse order, so the loop outlives the delegate and the
  // launcher.
  MessageLoopForIO message_loop;
  FileDescriptorWatcher file_descriptor_watcher(&message_loop);

  DefaultUnitTestPlatformDelegate platform_delegate;
  UnitTestLauncherDelegate delegate(&platform_delegate, batch_limit, use_job_objects);
  // The times of the last runs shape the batches; without them (a first
  // run, a damaged file) the batches follow the tests' order.
  const FilePath times_path = TestTimesPath();
  // Stays empty when the file cannot be used, and SplitIntoBatches takes an empty map as its cue
  // to keep the given order.
  TestTimes times;
  if (!times_path.empty() && ReadTestTimes(times_path, &times))
    delegate.set_test_times(times);
  bool success;
  std::set<std::string> passed_only_on_retry;
  {
    // The launcher goes first: its tracker writes the XML summary then.
    TestLauncher launcher(&delegate, parallel_jobs);
    success = launcher.Run();
    // Both this and the times below have to be fetched while the launcher still exists, which is
    // until the end of this block.
    passed_only_on_retry = launcher.TestsPassedOnlyOnRetry();
    // New times replace the old ones for tests that passed in this run. Tests that failed or were
    // filtered out keep the time they had, so a run of a few tests does not wipe out what is known
    // about the others.
    for (const auto& time : launcher.TimesOfPassedTests())
      times[time.first] = time.second;
  }
  // Only an aid to the next run: losing it fails nothing.
  if (!times_path.empty() && !times.empty() && !WriteTestTimes(times_path, times))
    LOG(WARNING) << "Failed to save the test times to " << times_path.value();

  fprintf(stdout, "Tests took %lld seconds.\n",
          static_cast<long long>((TimeTicks::Now() - start_time).InSeconds()));
  // Last, where a reader of a passing run's log looks: a flaky test does not
  // fail the run, so this is the only place it shows.
  if (!passed_only_on_retry.empty()) {
    // The names come from a set, so they are printed in sorted order. They do not affect the exit
    // code below.
    fprintf(stdout, "%zu test%s passed only on a retry: %s\n", passed_only_on_retry.size(),
            passed_only_on_retry.size() == 1 ? "" : "s",
            JoinString(std::vector<std::string>(passed_only_on_retry.begin(),
                                                passed_only_on_retry.end()),
                       ", ")
                .c_str());
  }
  fflush(stdout);

  return (success ? 0 : 1);
}

// InitGoogleTest is overloaded on the type of argv; a plain function with a single signature can
// be given to Bind.
void InitGoogleTestChar(int* argc, char** argv) {
  testing::InitGoogleTest(argc, argv);
}

// What a batch's completion needs.
struct GTestCallbackState {
  // Both pointers are borrowed and must stay valid until the child has finished. The state itself
  // is copied into the callback by Bind, so the function that fills it in may return right after
  // the launch.
  TestLauncher* test_launcher;
  UnitTestPlatformDelegate* platform_delegate;
  // The order matters: ProcessTestResults walks these names in turn to tell which tests came after
  // a crash.
  std::vector<std::string> test_names;
  int launch_flags;
  FilePath output_file;
  // Run once the batch's results are in; may be null.
  Closure done;
};

// Completes a batch. The results are reported first, then tests lost to a crash are started again,
// then the child's directory is deleted, and last the closure frees the batch's slot. The results
// must be read before the deletion, and relaunched tests are handed over before any waiting batch
// can start.
void GTestCallback(const GTestCallbackState& callback_state,
                   int exit_code,
                   const TimeDelta& /*elapsed_time*/,
                   bool was_timeout,
                   const std::string& output) {
  std::vector<std::string> tests_to_relaunch;
  ProcessTestResults(callback_state.test_launcher, callback_state.test_names,
                     callback_state.output_file, output, exit_code, was_timeout,
                     &tests_to_relaunch);

  if (!tests_to_relaunch.empty()) {
    callback_state.platform_delegate->RelaunchTests(callback_state.test_launcher,
                                                    tests_to_relaunch,
                                                    callback_state.launch_flags);
  }

  // The temporary file's directory is also temporary.
  DeleteFile(callback_state.output_file.DirName(), true);

  if (!callback_state.done.is_null())
    callback_state.done.Run();
}

// Completes one step of a serial run. The state names the test that has just finished, while the
// separate list holds those still to run.
void SerialGTestCallback(const GTestCallbackState& callback_state,
                         const std::vector<std::string>& test_names,
                         int exit_code,
                         const TimeDelta& /*elapsed_time*/,
                         bool was_timeout,
                         const std::string& output) {
  std::vector<std::string> tests_to_relaunch;
  bool called_any_callbacks =
      ProcessTestResults(callback_state.test_launcher, callback_state.test_names,
                         callback_state.output_file, output, exit_code, was_timeout,
                         &tests_to_relaunch);

  // One test per child: nothing can be left to relaunch, and it must have
  // been reported.
  DCHECK(tests_to_relaunch.empty());
  // With a single name there is no earlier test that could have crashed, so ProcessTestResults
  // reports either the child's result or an unknown status, and puts nothing on the relaunch list.
  DCHECK(called_any_callbacks);

  // The temporary file's directory is also temporary.
  DeleteFile(callback_state.output_file.DirName(), true);

  // The next child is started from a task of its own, so a long list does not nest one call inside
  // another. The chain ends when RunUnitTestsSerially is handed an empty list.
  ThreadTaskRunnerHandle::Get()->PostTask(
      FROM_HERE, Bind(&RunUnitTestsSerially, callback_state.test_launcher,
                      callback_state.platform_delegate, test_names, callback_state.launch_flags));
}

}  // namespace

namespace {

// The processors this process may run on, which may be fewer than the
// machine has (a CPU set or taskset).
size_t NumberOfUsableProcessors() {
  // A process confined to two processors of an eight-processor machine gets 2 here and so two
  // jobs. If the call fails, for instance because the machine has more processors than the set can
  // hold, the system's own count is used.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<size_t>(CPU_COUNT(&set));
  return static_cast<size_t>(SysInfo::NumberOfProcessors());
}

}  // namespace

int LaunchUnitTests(int argc, char** argv, const RunTestSuiteCallback& run_test_suite) {
  // Must come first, as the functions above read their switches from the current process's command
  // line. The bound address of argc stays good because the closure runs before this function
  // returns.
  CommandLine::Init(argc, argv);
  return LaunchUnitTestsInternal(run_test_suite, NumberOfUsableProcessors(),
                                 kDefaultTestBatchLimit, true,
                                 Bind(&InitGoogleTestChar, &argc, argv));
}

// Runs the tests one per child, each started only after the one before has finished. It takes the
// last name and passes the rest to the completion callback, so A, B, C run as C, B, A. An empty
// list ends the chain.
void RunUnitTestsSerially(TestLauncher* test_launcher,
                          UnitTestPlatformDelegate* platform_delegate,
                          const std::vector<std::string>& test_names,
                          int launch_flags) {
  if (test_names.empty())
    return;

  std::vector<std::string> new_test_names(test_names);
  std::string test_name(new_test_names.back());
  new_test_names.pop_back();

  // A directory of its own per child keeps parallel children apart.
  FilePath output_file;
  CHECK(platform_delegate->CreateTemporaryFile(&output_file));

  std::vector<std::string> current_test_names;
  current_test_names.push_back(test_name);
  CommandLine cmd_line(
      platform_delegate->GetCommandLineForChildGTestProcess(current_test_names, output_file));

  GTestCallbackState callback_state;
  callback_state.test_launcher = test_launcher;
  callback_state.platform_delegate = platform_delegate;
  callback_state.test_names = current_test_names;
  callback_state.launch_flags = launch_flags;
  callback_state.output_file = output_file;

  TestLauncher::LaunchOptions launch_options;
  launch_options.flags = launch_flags;
  // The child runs a single test, so it gets the launcher timeout once, not multiplied as for a
  // batch.
  test_launcher->LaunchChildGTestProcess(
      cmd_line, platform_delegate->GetWrapperForChildGTestProcess(),
      TestTimeouts::test_launcher_timeout(), launch_options,
      Bind(&SerialGTestCallback, callback_state, new_test_names),
      TestLauncher::GTestProcessLaunchedCallback());
}

namespace {

// Starts one child for all the given tests and returns without waiting for it. The time limit
// covers the batch as a whole: with 1000 ms per test, three tests get 3000 ms between them, and a
// slow test may use up what its neighbours left. ProcessTestResults checks the limit of each
// single test later.
void RunBatch(TestLauncher* test_launcher,
              UnitTestPlatformDelegate* platform_delegate,
              const std::vector<std::string>& test_names,
              int launch_flags,
              const Closure& done) {
  // A directory of its own per child keeps parallel children apart.
  FilePath output_file;
  CHECK(platform_delegate->CreateTemporaryFile(&output_file));

  // This also writes the child's flag file, so it has to follow the creation of the directory.
  CommandLine cmd_line(
      platform_delegate->GetCommandLineForChildGTestProcess(test_names, output_file));

  // Each test of the batch gets the launcher timeout; the product saturates.
  TimeDelta timeout = TestTimeouts::test_launcher_timeout() * static_cast<int64_t>(test_names.size());

  GTestCallbackState callback_state;
  callback_state.test_launcher = test_launcher;
  callback_state.platform_delegate = platform_delegate;
  callback_state.test_names = test_names;
  callback_state.launch_flags = launch_flags;
  callback_state.output_file = output_file;
  callback_state.done = done;

  TestLauncher::LaunchOptions launch_options;
  launch_options.flags = launch_flags;
  test_launcher->LaunchChildGTestProcess(
      cmd_line, platform_delegate->GetWrapperForChildGTestProcess(), timeout, launch_options,
      Bind(&GTestCallback, callback_state), TestLauncher::GTestProcessLaunchedCallback());
}

}  // namespace

// Starts a batch that nobody waits for: the null closure means that its end frees no slot. An
// empty list starts nothing.
void RunUnitTestsBatch(TestLauncher* test_launcher,
                       UnitTestPlatformDelegate* platform_delegate,
                       const std::vector<std::string>& test_names,
                       int launch_flags) {
  if (!test_names.empty())
    RunBatch(test_launcher, platform_delegate, test_names, launch_flags, Closure());
}

// Gives all of the file or nothing. On a missing file, broken JSON or a single bad entry it
// returns false and leaves the caller's map alone. An empty dictionary is valid and gives an empty
// map.
bool ReadTestTimes(const FilePath& path, TestTimes* times) {
  std::string json;
  if (!ReadFileToString(path, &json))
    return false;
  std::unique_ptr<Value> value = JSONReader().ReadToValue(json);
  const DictionaryValue* dict = nullptr;
  if (!value || !value->GetAsDictionary(&dict))
    return false;
  TestTimes read;
  for (DictionaryValue::Iterator it(*dict); !it.IsAtEnd(); it.Advance()) {
    int ms = -1;
    // One bad value discards the whole file: with A.B at 12 and A.C at -1, not even the 12 is
    // kept.
    if (!it.value().GetAsInteger(&ms) || ms < 0)
      return false;
    read[it.key()] = TimeDelta::FromMilliseconds(ms);
  }
  times->swap(read);
  return true;
}

bool WriteTestTimes(const FilePath& path, const TestTimes& times) {
  DictionaryValue dict;
  for (const auto& time : times) {
    // Test names hold dots, which the plain setter would take as a path and turn into nested
    // dictionaries that ReadTestTimes rejects. Times are capped at INT_MAX milliseconds, about 24
    // days, because the value is stored as an int.
    dict.SetIntegerWithoutPathExpansion(
        time.first, static_cast<int>(std::min<int64_t>(time.second.InMilliseconds(), INT_MAX)));
  }
  std::string json;
  // If the conversion to JSON fails, the existing file is not touched.
  return JSONWriter::Write(dict, &json) && WriteResultFileAtomically(path, json);
}

// Divides the tests into batches, each name landing in exactly one of them. Without times the
// given order is cut into pieces of the limit's size. With times the tests are sorted longest
// first and packed up to a target time, and the limit on their number still holds. No names give
// no batches.
std::vector<std::vector<std::string>> SplitIntoBatches(const std::vector<std::string>& test_names,
                                                       const TestTimes& times,
                                                       size_t batch_limit,
                                                       size_t jobs) {
  std::vector<std::vector<std::string>> batches;
  // A limit of 0 makes this false for every batch, so the number of tests then never closes one.
  auto limit_reached = [batch_limit](const std::vector<std::string>& batch) {
    return batch_limit != 0 && batch.size() >= batch_limit;
  };
  // With a limit of 10, 25 tests give batches of 10, 10 and 5; the last, partly filled one is
  // added after the loop.
  if (times.empty()) {
    std::vector<std::string> batch;
    for (const std::string& name : test_names) {
      batch.push_back(name);
      if (limit_reached(batch)) {
        batches.push_back(batch);
        batch.clear();
      }
    }
    if (!batch.empty())
      batches.push_back(batch);
    return batches;
  }

  std::vector<TimeDelta> known;
  for (const auto& time : times)
    known.push_back(time.second);
  // Stands in for tests without a recorded time. The map is not empty at this point, so the index
  // is valid. With an even number of times it picks the upper of the two middle ones: 1, 2, 3, 10
  // give 3.
  std::nth_element(known.begin(), known.begin() + known.size() / 2, known.end());
  const TimeDelta median = known[known.size() / 2];

  std::vector<std::pair<TimeDelta, std::string>> expected;
  TimeDelta total;
  for (const std::string& name : test_names) {
    auto it = times.find(name);
    const TimeDelta time = it != times.end() ? it->second : median;
    expected.emplace_back(time, name);
    total += time;
  }
  // Longest first; equal times keep the given order.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });

  // A few batches per job: a job that draws a long batch last cannot keep
  // the others waiting for long.
  const int64_t kBatchesPerJob = 4;
  // With 80 seconds of tests and two jobs the target is 80 / (2 * 4) = 10 seconds. A job count of
  // 0 is raised to 1 to avoid a division by zero.
  const TimeDelta target = total / (static_cast<int64_t>(std::max<size_t>(jobs, 1)) * kBatchesPerJob);
  std::vector<std::string> batch;
  TimeDelta batch_time;
  for (const auto& test : expected) {
    // Closes the batch before a test that would take it past the target. One job and tests of 6,
    // 3, 2 and 1 seconds have a target of 3, which gives the batches 6, then 3, then 2 with 1. A
    // test longer than the target still gets in, as an empty batch takes whatever comes.
    if (!batch.empty() && batch_time + test.first > target) {
      batches.push_back(batch);
      batch.clear();
      batch_time = TimeDelta();
    }
    batch.push_back(test.second);
    batch_time += test.first;
    // Many very short tests can stay under the target for long, and if all times are zero the
    // check above never fires; the limit on the number is what closes those batches.
    if (limit_reached(batch)) {
      batches.push_back(batch);
      batch.clear();
      batch_time = TimeDelta();
    }
  }
  if (!batch.empty())
    batches.push_back(batch);
  return batches;
}

// Turns a child's result file into reports to the launcher. Each name ends in one of two ways: it
// is reported, or it is added to the relaunch list because a crash came before it. Returns whether
// anything was reported.
bool ProcessTestResults(TestLauncher* test_launcher,
                        const std::vector<std::string>& test_names,
                        const FilePath& output_file,
                        const std::string& output,
                        int exit_code,
                        bool was_timeout,
                        std::vector<std::string>* tests_to_relaunch) {
  std::vector<TestResult> test_results;
  bool crashed = false;
  bool have_test_results = ProcessGTestOutput(output_file, &test_results, &crashed);

  bool called_any_callback = false;

  if (!have_test_results) {
    // Without the file there is nothing reliable to go on: the console
    // output is not parsed.
    fprintf(stdout, "Failed to get out-of-band test success data, dumping full stdio below:\n%s\n",
            output.c_str());
    fflush(stdout);

    // Every test of the batch is reported as unknown, and none is put on the relaunch list.
    for (const std::string& test_name : test_names) {
      TestResult test_result;
      test_result.full_name = test_name;
      test_result.status = TestResult::TEST_UNKNOWN;
      test_launcher->OnTestFinished(test_result);
      called_any_callback = true;
    }

    return called_any_callback;
  }

  std::map<std::string, TestResult> results_map;
  // If the file names a test more than once, the last entry wins.
  for (const TestResult& test_result : test_results)
    results_map[test_result.full_name] = test_result;

  // Turns true at the first crashed test in the order of test_names and stays so. For A passed, B
  // crashed and C without a result, A and B are reported and C is relaunched; a name without a
  // result before any crash is reported as unknown.
  bool had_interrupted_test = false;

  // Results to be reported back to the test launcher.
  std::vector<TestResult> final_results;

  for (const std::string& test_name : test_names) {
    auto it = results_map.find(test_name);
    if (it != results_map.end()) {
      TestResult test_result = it->second;

      // A child killed for its time limit looks like a crash in the file;
      // a finished test slower than the per-test limit counts as timed out
      // too, whatever the rest of its batch did.
      if ((was_timeout && test_result.status == TestResult::TEST_CRASH) ||
          ((test_result.status == TestResult::TEST_SUCCESS ||
            test_result.status == TestResult::TEST_FAILURE) &&
           test_result.elapsed_time > TestTimeouts::test_launcher_timeout())) {
        test_result.status = TestResult::TEST_TIMEOUT;
      }
      // Looks at the status in the file, not at the copy that may just have become a timeout: a
      // child killed for its time limit also leaves later tests without results, and these must be
      // relaunched.
      if (it->second.status == TestResult::TEST_CRASH)
        had_interrupted_test = true;
      test_result.output_snippet = GetTestOutputSnippet(test_result, output);
      final_results.push_back(test_result);
    } else if (had_interrupted_test) {
      tests_to_relaunch->push_back(test_name);
    } else {
      // No crash came before it: it did not run for a reason we cannot see.
      LOG(ERROR) << "no test result for " << test_name;
      TestResult test_result;
      test_result.full_name = test_name;
      test_result.status = TestResult::TEST_UNKNOWN;
      test_result.output_snippet = GetTestOutputSnippet(test_result, output);
      final_results.push_back(test_result);
    }
  }

  // A name goes on the relaunch list only after a crashed one has been added here, so this is
  // empty only when test_names was empty.
  if (final_results.empty())
    return false;

  bool has_non_success_test = false;
  for (const TestResult& result : final_results) {
    if (result.status != TestResult::TEST_SUCCESS && result.status != TestResult::TEST_SKIPPED) {
      has_non_success_test = true;
      break;
    }
  }

  // A failed test already accounts for a nonzero exit code, so only an otherwise good batch is
  // changed. Passed and skipped tests with exit code 3 become failed on exit and skipped. It is
  // not known which test is to blame, so each passed one is marked.
  if (!has_non_success_test && exit_code != 0) {
    // Every test passed but the process failed afterwards (at exit, or a
    // checker that reports through the exit code).
    for (TestResult& result : final_results)
      if (result.status == TestResult::TEST_SUCCESS)
        result.status = TestResult::TEST_FAILURE_ON_EXIT;
  }

  for (TestResult& result : final_results) {
    // Fix the output snippet after possible changes to the test result.
    result.output_snippet = GetTestOutputSnippet(result, output);
    // Reports go out only now, once the exit code has been taken into account, and in the order of
    // test_names.
    test_launcher->OnTestFinished(result);
    called_any_callback = true;
  }

  return called_any_callback;
}

// Keeps the platform delegate as a borrowed pointer, which must stay valid as long as this object
// and the children it started.
UnitTestLauncherDelegate::UnitTestLauncherDelegate(UnitTestPlatformDelegate* platform_delegate,
                                                   size_t batch_limit,
                                                   bool use_job_objects)
    : platform_delegate_(platform_delegate),
      batch_limit_(batch_limit),
      use_job_objects_(use_job_objects) {}

UnitTestLauncherDelegate::~UnitTestLauncherDelegate() {
  DCHECK(thread_checker_.CalledOnValidThread());
}

bool UnitTestLauncherDelegate::GetTests(std::vector<TestIdentifier>* output) {
  DCHECK(thread_checker_.CalledOnValidThread());
  return platform_delegate_->GetTests(output);
}

// Turns no test away.
bool UnitTestLauncherDelegate::ShouldRunTest(const std::string& /*test_case_name*/,
                                             const std::string& /*test_name*/) {
  DCHECK(thread_checker_.CalledOnValidThread());
  return true;
}

// Queues all batches but starts only as many as there are jobs; the rest follow from OnBatchDone.
// The return value counts every test handed in, whether or not its batch has started.
size_t UnitTestLauncherDelegate::RunTests(TestLauncher* test_launcher,
                                          const std::vector<std::string>& test_names) {
  DCHECK(thread_checker_.CalledOnValidThread());

  // Started in order: with times, the longest first.
  for (std::vector<std::string>& batch :
       SplitIntoBatches(test_names, test_times_, batch_limit_, test_launcher->parallel_jobs())) {
    pending_batches_.push_back(std::move(batch));
  }
  StartPendingBatches(test_launcher);

  return test_names.size();
}

void UnitTestLauncherDelegate::StartPendingBatches(TestLauncher* test_launcher) {
  DCHECK(thread_checker_.CalledOnValidThread());
  // No more batches at a time than jobs: a batch's files are made when it
  // starts, so that a stopped run has only those of the running ones to
  // remove.
  const size_t jobs = std::max<size_t>(test_launcher->parallel_jobs(), 1);
  while (!pending_batches_.empty() && batches_running_ < jobs) {
    // The batch is moved out before its emptied slot is removed from the queue.
    const std::vector<std::string> batch = std::move(pending_batches_.front());
    pending_batches_.pop_front();
    if (batch.empty())
      continue;
    // Counted before the launch, so OnBatchDone finds at least one running batch whenever it is
    // called.
    ++batches_running_;
    // Unretained keeps no reference, so the delegate must outlive the running children;
    // LaunchUnitTestsInternal sees to that by declaring it outside the launcher's block.
    RunBatch(test_launcher, platform_delegate_, batch, use_job_objects_ ? 1 : 0,
             Bind(&UnitTestLauncherDelegate::OnBatchDone, Unretained(this), test_launcher));
  }
}

// Called at the end of GTestCallback for batches from the queue. The slot is freed first, as
// otherwise the loop would still see every job taken. With two jobs and five batches, two start at
// once and each one that ends lets the next in.
void UnitTestLauncherDelegate::OnBatchDone(TestLauncher* test_launcher) {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK_GT(batches_running_, 0u);
  --batches_running_;
  StartPendingBatches(test_launcher);
}

// Retries run one test per child and one child at a time, apart from the batch queue and its
// counter. The task gets its own copy of the names, and the count is returned before the first
// retry has started.
size_t UnitTestLauncherDelegate::RetryTests(TestLauncher* test_launcher,
                                            const std::vector<std::string>& test_names) {
  DCHECK(thread_checker_.CalledOnValidThread());
  ThreadTaskRunnerHandle::Get()->PostTask(
      FROM_HERE, Bind(&RunUnitTestsSerially, test_launcher, platform_delegate_, test_names,
                      use_job_objects_ ? 1 : 0));
  return test_names.size();
}

}  // namespace base
