#include "base/test/launcher/test_launcher.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/environment.h"
#include "base/files/file_path.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_file.h"
#include "base/hash.h"
#include "base/lazy_instance.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/posix/eintr_wrapper.h"
#include "base/process/kill.h"
#include "base/process/launch.h"
#include "base/process/process.h"
#include "base/run_loop.h"
#include "base/single_thread_task_runner.h"
#include "base/strings/pattern.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "base/synchronization/lock.h"
#include "base/test/launcher/test_launcher_tracer.h"
#include "base/test/sequenced_worker_pool_owner.h"
#include "base/test/test_switches.h"
#include "base/test/test_timeouts.h"
#include "base/threading/platform_thread.h"
#include "base/threading/sequenced_worker_pool.h"
#include "base/threading/thread.h"
#include "base/threading/thread_task_runner_handle.h"

namespace base {

const char kGTestBreakOnFailure[] = "gtest_break_on_failure";
const char kGTestFilterFlag[] = "gtest_filter";
const char kGTestFlagfileFlag[] = "gtest_flagfile";
const char kGTestHelpFlag[] = "gtest_help";
const char kGTestListTestsFlag[] = "gtest_list_tests";
const char kGTestRepeatFlag[] = "gtest_repeat";
const char kGTestRunDisabledTestsFlag[] = "gtest_also_run_disabled_tests";
const char kGTestOutputFlag[] = "gtest_output";

TestLauncherDelegate::~TestLauncherDelegate() = default;

TestLauncher::LaunchOptions::LaunchOptions() = default;
TestLauncher::LaunchOptions::LaunchOptions(const LaunchOptions& other) = default;
TestLauncher::LaunchOptions::~LaunchOptions() = default;

namespace {

// Environment variables of the test framework's own sharding.
const char kTestTotalShards[] = "GTEST_TOTAL_SHARDS";
const char kTestShardIndex[] = "GTEST_SHARD_INDEX";

const char kBotModeEnvVar[] = "ORBELLE_TEST_LAUNCHER_BOT_MODE";

// A progress line within this time keeps the watchdog quiet.
const int kOutputTimeoutSeconds = 15;

// Snippets above this size mark a passing test as printing too much.
const size_t kOutputSnippetBytesLimit = 300 * 1024;
// What is kept of such a snippet: its end, where the failure usually is.
const size_t kOutputSnippetBytesKept = 5000;
const size_t kOutputSnippetLinesLimit = 5000;

// At least this many broken tests end the run early.
const size_t kMinBrokenTestsThreshold = 20;

const char kUnreliableResultsTag[] = "UNRELIABLE_RESULTS";

// The children running now, by pid. Every launch happens under the lock,
// so while it is held every running child is in the map.
LazyInstance<std::map<ProcessId, CommandLine>>::Leaky g_live_processes =
    LAZY_INSTANCE_INITIALIZER;
LazyInstance<Lock>::Leaky g_live_processes_lock = LAZY_INSTANCE_INITIALIZER;
// Set, under the lock, once the launcher has decided to stop: from then on
// no child starts, so the kill pass that follows sees every one.
bool g_stopping = false;

// The launcher's own temporary directory, which the temporary directory of
// the launcher and its children points into, and the value it replaced.
LazyInstance<FilePath>::Leaky g_temp_root = LAZY_INSTANCE_INITIALIZER;
LazyInstance<std::string>::Leaky g_saved_tmpdir = LAZY_INSTANCE_INITIALIZER;
bool g_had_tmpdir = false;
const char kTmpDirVar[] = "TMPDIR";

// How long the killed children's groups may take to empty.
const int kKilledGroupsGoneSeconds = 10;

// Written to by the signal handler; read on the main thread's loop.
int g_shutdown_pipe[2] = {-1, -1};

LazyInstance<TestLauncherTracer>::Leaky g_tracer = LAZY_INSTANCE_INITIALIZER;

void ShutdownPipeSignalHandler(int signal) {
  // Only an async-signal-safe write here; the real work is on the loop.
  const unsigned char number = static_cast<unsigned char>(signal);
  HANDLE_EINTR(write(g_shutdown_pipe[1], &number, 1));
}

// The signals that stop the run as a termination request does.
const int kStopSignals[] = {SIGINT,  SIGQUIT, SIGTERM, SIGHUP,    SIGUSR1,
                            SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF};

// A closed standard output (a reader such as `head` that has had enough)
// only makes writes fail: the run goes on and its result files are written.
// A handler, unlike SIG_IGN, is not inherited by the children.
void IgnoreSigpipe(int /*signal*/) {}

// The direct children of |pid| as the kernel lists them per thread; a
// process that cannot be read has none.
std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::vector<pid_t> children;
  FileEnumerator tasks(FilePath(StringPrintf("/proc/%d/task", pid)), false,
                       FileEnumerator::INCLUDE_DIRECTORIES);
  for (FilePath task = tasks.Next(); !task.empty(); task = tasks.Next()) {
    std::string list;
    if (!ReadFileToString(task.AppendASCII("children"), &list))
      continue;
    for (const StringPiece& piece : SplitStringPiece(list, " \n", kTrimWhitespace,
                                                     kSplitNonEmpty)) {
      int child = 0;
      if (StringToInt(piece, &child))
        children.push_back(child);
    }
  }
  return children;
}

bool IsZombie(pid_t pid) {
  std::string stat;
  if (!ReadFileToString(FilePath(StringPrintf("/proc/%d/stat", pid)), &stat))
    return true;
  // The state follows the parenthesised name.
  const size_t name_end = stat.rfind(')');
  return name_end == std::string::npos || name_end + 2 >= stat.size() ||
         stat[name_end + 2] == 'Z' || stat[name_end + 2] == 'X';
}

// Every process below the launcher that has not ended. The launcher is the
// subreaper of its tree, so what a child left behind in a group or session
// of its own is still found here after the child is gone.
std::vector<pid_t> LiveDescendants() {
  std::vector<pid_t> found;
  std::vector<pid_t> pending = ChildrenOf(getpid());
  while (!pending.empty()) {
    const pid_t pid = pending.back();
    pending.pop_back();
    if (IsZombie(pid))
      continue;
    found.push_back(pid);
    for (pid_t child : ChildrenOf(pid))
      pending.push_back(child);
  }
  return found;
}

size_t SignalDescendants(int signal) {
  const std::vector<pid_t> descendants = LiveDescendants();
  for (pid_t pid : descendants)
    kill(pid, signal);
  return descendants.size();
}

// Reaps the orphans reparented to the launcher that have ended: only the
// workers wait for the children in g_live_processes. Called with
// g_live_processes_lock held.
void ReapEndedOrphans() {
  for (pid_t pid : ChildrenOf(getpid())) {
    if (!g_live_processes.Get().count(pid))
      HANDLE_EINTR(waitpid(pid, nullptr, WNOHANG));
  }
}

// Kills whatever is left below the launcher: TERM first, then KILL until
// nothing is alive (bounded, a process may keep forking).
void KillDescendants(TimeDelta grace) {
  if (!SignalDescendants(SIGTERM))
    return;
  const TimeTicks grace_end = TimeTicks::Now() + grace;
  while (!LiveDescendants().empty() && TimeTicks::Now() < grace_end)
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(2));
  const TimeTicks kill_end = TimeTicks::Now() + TimeDelta::FromSeconds(10);
  while (SignalDescendants(SIGKILL) && TimeTicks::Now() < kill_end)
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(1));
}

// Whether no process is left alive in the group of any live child, nor
// anywhere below the launcher. Every member of a child's group is below the
// launcher, the subreaper of its tree, so the live descendants tell: a group
// that kill() still finds may hold only zombies, which have ended. Orphans
// reparented to the launcher are reaped here: the workers, which otherwise
// reap them, wait for the lock. Called with g_live_processes_lock held.
bool AllChildProcessGroupsGone() {
  ReapEndedOrphans();
  return LiveDescendants().empty();
}

// In the child before exec: it dies with the launcher, even one killed
// outright; a child whose output goes straight to the launcher's closed
// standard output is not killed by writing to it.
class ChildPreExec : public LaunchOptions::PreExecDelegate {
 public:
  ChildPreExec(pid_t launcher, bool ignore_sigpipe)
      : launcher_(launcher), ignore_sigpipe_(ignore_sigpipe) {}

  void RunBeforeExec() override {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The launcher may have died before the line above.
    if (getppid() != launcher_)
      _exit(1);
    if (ignore_sigpipe_)
      signal(SIGPIPE, SIG_IGN);
  }

 private:
  const pid_t launcher_;
  const bool ignore_sigpipe_;
};

// Everything the launcher and its children put in the temporary directory
// lands in one directory of the launcher's own, removed at every exit.
bool CreateLauncherTempDir() {
  FilePath root;
  if (!CreateNewTempDirectory(FilePath::StringType(), &root))
    return false;
  std::unique_ptr<Environment> env(Environment::Create());
  g_had_tmpdir = env->GetVar(kTmpDirVar, &g_saved_tmpdir.Get());
  if (!env->SetVar(kTmpDirVar, root.value())) {
    DeleteFile(root, true);
    return false;
  }
  g_temp_root.Get() = root;
  return true;
}

void DeleteLauncherTempDir() {
  if (g_temp_root.Get().empty())
    return;
  if (!DeleteFile(g_temp_root.Get(), true))
    LOG(WARNING) << "Failed to delete " << g_temp_root.Get().value();
  g_temp_root.Get().clear();
  std::unique_ptr<Environment> env(Environment::Create());
  if (g_had_tmpdir)
    env->SetVar(kTmpDirVar, g_saved_tmpdir.Get());
  else
    env->UnSetVar(kTmpDirVar);
}

void KillSpawnedTestProcesses() {
  // The lock keeps new children from starting and reaped ones from going
  // missing while we signal them.
  AutoLock lock(g_live_processes_lock.Get());
  g_stopping = true;

  fprintf(stdout, "Sending SIGTERM to %zu child processes... ", g_live_processes.Get().size());
  fflush(stdout);

  for (const auto& pair : g_live_processes.Get()) {
    // Whole process groups: grandchildren go too.
    kill((-1) * (pair.first), SIGTERM);
  }
  // And what left its child's group.
  SignalDescendants(SIGTERM);

  fprintf(stdout, "done.\nGiving processes a chance to terminate cleanly... ");
  fflush(stdout);

  // The grace period ends early once every signalled group is empty: no
  // process is left to use the rest of it. The workers reap their children
  // meanwhile; only their removal from the map waits for the lock.
  const TimeTicks grace_end = TimeTicks::Now() + TimeDelta::FromMilliseconds(500);
  while (!AllChildProcessGroupsGone()) {
    const TimeDelta left = grace_end - TimeTicks::Now();
    if (left <= TimeDelta())
      break;
    PlatformThread::Sleep(std::min(left, TimeDelta::FromMilliseconds(2)));
  }

  fprintf(stdout, "done.\n");
  fflush(stdout);

  fprintf(stdout, "Sending SIGKILL to %zu child processes... ", g_live_processes.Get().size());
  fflush(stdout);

  for (const auto& pair : g_live_processes.Get())
    kill((-1) * (pair.first), SIGKILL);

  // Nothing outlives the launcher: the workers reap the children, and the
  // groups empty as their members die. A process may still be forking.
  const TimeTicks gone_end = TimeTicks::Now() + TimeDelta::FromSeconds(kKilledGroupsGoneSeconds);
  while (!AllChildProcessGroupsGone() && TimeTicks::Now() < gone_end) {
    SignalDescendants(SIGKILL);
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(1));
  }

  fprintf(stdout, "done.\n");
  fflush(stdout);
}

// Parses the environment variable `var` into `result` and removes it, so
// that no child shards again. True when unset or a valid integer.
bool TakeInt32FromEnvironment(const char* const var, int32_t* result) {
  std::unique_ptr<Environment> env(Environment::Create());
  std::string str_val;

  if (!env->GetVar(var, &str_val))
    return true;

  if (!env->UnSetVar(var)) {
    LOG(ERROR) << "Invalid environment: we could not unset " << var << ".\n";
    return false;
  }

  int value;
  if (!StringToInt(str_val, &value)) {
    LOG(ERROR) << "Invalid environment: " << var << " is not an integer.\n";
    return false;
  }
  *result = value;
  return true;
}

bool UnsetEnvironmentVariableIfExists(const std::string& name) {
  std::unique_ptr<Environment> env(Environment::Create());
  std::string str_val;

  if (!env->GetVar(name, &str_val))
    return true;

  return env->UnSetVar(name);
}

// Bot mode: output is always captured and filtered runs still retry.
bool BotModeEnabled() {
  std::unique_ptr<Environment> env(Environment::Create());
  return CommandLine::ForCurrentProcess()->HasSwitch(switches::kTestLauncherBotMode) ||
         env->HasVar(kBotModeEnvVar);
}

// What the test framework makes of each of its flags. A flag it does not
// know, or a value it cannot read, makes every child print its help and run
// nothing.
enum class GTestFlagValue { kBool, kInt, kString };
const struct {
  const char* name;
  GTestFlagValue value;
} kGTestFlags[] = {
    {"gtest_also_run_disabled_tests", GTestFlagValue::kBool},
    {"gtest_break_on_failure", GTestFlagValue::kBool},
    {"gtest_brief", GTestFlagValue::kBool},
    {"gtest_catch_exceptions", GTestFlagValue::kBool},
    {"gtest_color", GTestFlagValue::kString},
    {"gtest_death_test_style", GTestFlagValue::kString},
    {"gtest_death_test_use_fork", GTestFlagValue::kBool},
    {"gtest_fail_fast", GTestFlagValue::kBool},
    {"gtest_filter", GTestFlagValue::kString},
    {"gtest_flagfile", GTestFlagValue::kString},
    {"gtest_help", GTestFlagValue::kBool},
    {"gtest_internal_run_death_test", GTestFlagValue::kString},
    {"gtest_list_tests", GTestFlagValue::kBool},
    {"gtest_output", GTestFlagValue::kString},
    {"gtest_print_time", GTestFlagValue::kBool},
    {"gtest_print_utf8", GTestFlagValue::kBool},
    {"gtest_random_seed", GTestFlagValue::kInt},
    {"gtest_recreate_environments_when_repeating", GTestFlagValue::kBool},
    {"gtest_repeat", GTestFlagValue::kInt},
    {"gtest_shuffle", GTestFlagValue::kBool},
    {"gtest_stack_trace_depth", GTestFlagValue::kInt},
    {"gtest_stream_result_to", GTestFlagValue::kString},
    {"gtest_throw_on_failure", GTestFlagValue::kBool},
};

}  // namespace

bool CheckGTestFlags(const CommandLine& command_line, std::string* error) {
  for (const auto& pair : command_line.GetSwitches()) {
    // The test framework reads only the underscore spelling and answers any
    // other with its help text: every child would run nothing.
    if (StartsWith(pair.first, "gtest-", CompareCase::kSensitive)) {
      std::string underscored = pair.first;
      std::replace(underscored.begin(), underscored.end(), '-', '_');
      *error = "Unknown flag --" + pair.first + ": the test framework's flags are spelled with "
               "underscores (--" + underscored + ").";
      return false;
    }
    if (!StartsWith(pair.first, "gtest_", CompareCase::kSensitive))
      continue;
    const auto* flag = std::find_if(std::begin(kGTestFlags), std::end(kGTestFlags),
                                    [&](const auto& f) { return pair.first == f.name; });
    if (flag == std::end(kGTestFlags)) {
      *error = "Unknown flag --" + pair.first + " (--gtest_help lists the flags).";
      return false;
    }
    int ignored;
    // An empty filter means every test, as it does to the test framework; the
    // children get their filter from a file instead.
    if ((flag->value == GTestFlagValue::kString && pair.second.empty() &&
         pair.first != kGTestFilterFlag && pair.first != kGTestOutputFlag) ||
        (flag->value == GTestFlagValue::kInt && !StringToInt(pair.second, &ignored))) {
      *error = "Invalid value for --" + pair.first + ": \"" + pair.second + "\".";
      return false;
    }
  }
  return true;
}

bool ExpandGTestFlagfile(CommandLine* command_line, std::string* error) {
  if (!command_line->HasSwitch(kGTestFlagfileFlag))
    return true;
  const FilePath path = command_line->GetSwitchValuePath(kGTestFlagfileFlag);
  std::string contents;
  if (!ReadFileToString(path, &contents)) {
    *error = "Cannot read the flag file given with --" + std::string(kGTestFlagfileFlag) + ": " +
             path.value() + ".";
    return false;
  }
  // Collected first: a bad line leaves the command line as it was.
  std::vector<std::pair<std::string, std::string>> flags;
  for (const std::string& line : SplitString(contents, "\n", kTrimWhitespace, kSplitNonEmpty)) {
    const size_t dashes = StartsWith(line, "--", CompareCase::kSensitive)  ? 2
                          : StartsWith(line, "-", CompareCase::kSensitive) ? 1
                                                                           : 0;
    const size_t equals = line.find('=');
    const std::string name = line.substr(dashes, equals == std::string::npos ? std::string::npos
                                                                             : equals - dashes);
    // As the test framework itself: a flag file holds its flags only.
    if (!dashes || !StartsWith(name, "gtest_", CompareCase::kSensitive) ||
        name == kGTestFlagfileFlag) {
      *error = "The flag file " + path.value() +
               " may hold only the test framework's flags, one a line, not: " + line;
      return false;
    }
    if (command_line->HasSwitch(name)) {
      *error = "--" + name + " is given both on the command line and in the flag file " +
               path.value() + ".";
      return false;
    }
    flags.emplace_back(name, equals == std::string::npos ? std::string() : line.substr(equals + 1));
  }
  for (const auto& flag : flags)
    command_line->AppendSwitchASCII(flag.first, flag.second);
  return true;
}

namespace {

// The child's command line: the same program and switches, except those
// only the launcher acts on (repeating, the final XML report).
CommandLine PrepareCommandLineForGTest(const CommandLine& command_line,
                                       const std::string& wrapper) {
  CommandLine new_command_line(command_line.GetProgram());
  CommandLine::SwitchMap switches = command_line.GetSwitches();

  switches.erase(kGTestRepeatFlag);
  switches.erase(kGTestOutputFlag);

  for (const auto& pair : switches)
    new_command_line.AppendSwitchNative(pair.first, pair.second);

  // An empty wrapper adds nothing.
  new_command_line.PrependWrapper(wrapper);

  return new_command_line;
}

// Waits at most |timeout| for the child |process| to end, as
// Process::WaitForExitWithTimeout does, but wakes the moment the child ends:
// that wait polls with sleeps of up to a quarter of a second, a delay every
// batch would add to the run. The exit status is then collected at once.
bool WaitForChildGTestProcess(const Process& process, TimeDelta timeout, int* exit_code) {
  ScopedFD pidfd(static_cast<int>(syscall(SYS_pidfd_open, process.Pid(), 0)));
  if (!pidfd.is_valid())
    return process.WaitForExitWithTimeout(timeout, exit_code);

  const TimeTicks deadline = TimeTicks::Now() + timeout;
  struct pollfd poll_fd = {pidfd.get(), POLLIN, 0};
  for (;;) {
    const TimeDelta remaining = deadline - TimeTicks::Now();
    if (remaining <= TimeDelta())
      return false;
    // Rounded up, so that the wait never ends before the deadline.
    const int timeout_ms = static_cast<int>(
        std::min<int64_t>((remaining.InMicroseconds() + 999) / 1000, 0x7fffffff));
    const int result = poll(&poll_fd, 1, timeout_ms);
    if (result > 0)
      break;
    if (result < 0 && errno != EINTR)
      return process.WaitForExitWithTimeout(remaining, exit_code);
  }
  // The child has ended: its status is there to collect. Should it not be
  // yet, wait out the rest of the time the usual way.
  return process.WaitForExitWithTimeout(TimeDelta(), exit_code) ||
         process.WaitForExitWithTimeout(std::max(deadline - TimeTicks::Now(), TimeDelta()),
                                        exit_code);
}

void RunCallback(const TestLauncher::GTestProcessCompletedCallback& callback,
                 int exit_code,
                 const TimeDelta& elapsed_time,
                 bool was_timeout,
                 const std::string& output) {
  callback.Run(exit_code, elapsed_time, was_timeout, output);
}

void DoLaunchChildTestProcess(
    const CommandLine& command_line,
    TimeDelta timeout,
    const TestLauncher::LaunchOptions& test_launch_options,
    bool redirect_stdio,
    SingleThreadTaskRunner* task_runner,
    const TestLauncher::GTestProcessCompletedCallback& completed_callback,
    const TestLauncher::GTestProcessLaunchedCallback& launched_callback) {
  TimeTicks start_time = TimeTicks::Now();

  FilePath output_file;
  bool output_file_created = false;
  {
    // Under the lock, so that no file appears in the temporary directory
    // once a stopping launcher may be removing it.
    AutoLock lock(g_live_processes_lock.Get());
    if (g_stopping)
      return;
    output_file_created = CreateTemporaryFile(&output_file);
  }
  if (!output_file_created) {
    LOG(ERROR) << "Failed to create a temporary file for a child's output.";
    task_runner->PostTask(FROM_HERE, Bind(&RunCallback, completed_callback, -1,
                                          TimeTicks::Now() - start_time, false, std::string()));
    return;
  }

  LaunchOptions options;
  // Own group, so that what the child starts can be killed with it.
  options.new_process_group = true;

  FileHandleMappingVector fds_mapping;
  ScopedFD output_file_fd;

  if (redirect_stdio) {
    output_file_fd.reset(open(output_file.value().c_str(), O_RDWR));
    CHECK(output_file_fd.is_valid());

    fds_mapping.push_back(std::make_pair(output_file_fd.get(), STDOUT_FILENO));
    fds_mapping.push_back(std::make_pair(output_file_fd.get(), STDERR_FILENO));
  }
  if (test_launch_options.fds_to_remap) {
    fds_mapping.insert(fds_mapping.end(), test_launch_options.fds_to_remap->begin(),
                       test_launch_options.fds_to_remap->end());
  }
  if (!fds_mapping.empty())
    options.fd_mappings = &fds_mapping;
  ChildPreExec pre_exec(getpid(), !redirect_stdio);
  options.pre_exec_delegate = &pre_exec;

  DCHECK(options.new_process_group);

  bool was_timeout = false;
  int exit_code = 0;
  TimeTicks launch_time;
  {
    Process process;
    {
      AutoLock lock(g_live_processes_lock.Get());
      if (g_stopping)
        return;
      launch_time = TimeTicks::Now();
      process = LaunchProcess(command_line, options);
      if (process.IsValid())
        g_live_processes.Get().insert(std::make_pair(process.Pid(), command_line));
    }

    if (!process.IsValid()) {
      exit_code = -1;
    } else {
      if (!launched_callback.is_null())
        launched_callback.Run(process.Handle(), process.Pid());

      if (!WaitForChildGTestProcess(process, timeout, &exit_code)) {
        // The child outlived its time.
        was_timeout = true;
        exit_code = -1;
        process.Terminate(-1, true);
      }

      {
        AutoLock lock(g_live_processes_lock.Get());

        // A crashed or hung test may leave processes behind.
        if (exit_code != 0)
          KillProcessGroup(process.Handle());

        g_live_processes.Get().erase(process.Pid());
        ReapEndedOrphans();
      }

      g_tracer.Get().RecordProcessExecution(launch_time, TimeTicks::Now() - launch_time);
    }
  }

  if (redirect_stdio)
    output_file_fd.reset();

  // Gone only when the launcher is stopping and has removed its files.
  std::string output_file_contents;
  if (!ReadFileToString(output_file, &output_file_contents))
    LOG(WARNING) << "Failed to read " << output_file.AsUTF8Unsafe();

  if (!DeleteFile(output_file, false)) {
    LOG(WARNING) << "Failed to delete " << output_file.AsUTF8Unsafe();
  }

  // The completion always runs on the launching thread.
  task_runner->PostTask(FROM_HERE,
                        Bind(&RunCallback, completed_callback, exit_code,
                             TimeTicks::Now() - start_time, was_timeout, output_file_contents));
}

}  // namespace

TestLauncher::TestLauncher(TestLauncherDelegate* launcher_delegate, size_t parallel_jobs)
    : launcher_delegate_(launcher_delegate),
      total_shards_(1),
      shard_index_(0),
      cycles_(1),
      has_at_least_one_positive_filter_(false),
      test_found_count_(0),
      test_started_count_(0),
      test_finished_count_(0),
      test_success_count_(0),
      test_broken_count_(0),
      retry_count_(0),
      retry_limit_(0),
      force_run_broken_tests_(false),
      run_result_(true),
      watchdog_timer_(FROM_HERE,
                      TimeDelta::FromSeconds(kOutputTimeoutSeconds),
                      this,
                      &TestLauncher::OnOutputTimeout),
      parallel_jobs_(parallel_jobs) {}

TestLauncher::~TestLauncher() {
  if (worker_thread_) {
    worker_thread_->Stop();
    worker_thread_.reset();
  }
  worker_pool_owner_.reset();
  DeleteLauncherTempDir();
}

bool TestLauncher::Run() {
  if (!Init())
    return false;

  int requested_cycles = cycles_;

  CHECK_EQ(0, pipe(g_shutdown_pipe));

  struct sigaction action;
  memset(&action, 0, sizeof(action));
  sigemptyset(&action.sa_mask);
  action.sa_handler = &ShutdownPipeSignalHandler;

  // A closed terminal, a CI's hang-up, a user signal, a timer or a CPU limit
  // ends the run as SIGTERM does.
  for (int signal_number : kStopSignals)
    CHECK_EQ(0, sigaction(signal_number, &action, nullptr));
  action.sa_handler = &IgnoreSigpipe;
  CHECK_EQ(0, sigaction(SIGPIPE, &action, nullptr));

  // What the children leave behind, in a new group or session of its own,
  // becomes the launcher's to find and end.
  PCHECK(prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);

  shutdown_pipe_watch_ = FileDescriptorWatcher::WatchReadable(
      g_shutdown_pipe[0], Bind(&TestLauncher::OnShutdownPipeReadable, Unretained(this)));

  watchdog_timer_.Reset();

  ThreadTaskRunnerHandle::Get()->PostTask(
      FROM_HERE, Bind(&TestLauncher::RunTestIteration, Unretained(this)));

  RunLoop().Run();

  shutdown_pipe_watch_.reset();

  // Nothing the run started outlives it, not even what passing tests left.
  KillDescendants(TimeDelta::FromMilliseconds(500));

  if (requested_cycles != 1)
    results_tracker_.PrintSummaryOfAllIterations();

  // A run whose results could not be kept has not told anyone it passed.
  if (!SaveSummaries(std::vector<std::string>()))
    run_result_ = false;

  return run_result_;
}

void TestLauncher::LaunchChildGTestProcess(
    const CommandLine& command_line,
    const std::string& wrapper,
    TimeDelta timeout,
    const LaunchOptions& options,
    const GTestProcessCompletedCallback& completed_callback,
    const GTestProcessLaunchedCallback& launched_callback) {
  DCHECK(thread_checker_.CalledOnValidThread());

  CommandLine new_command_line(PrepareCommandLineForGTest(command_line, wrapper));

  // Parallel children must not interleave their output; bots want it in
  // the snippets.
  bool redirect_stdio = (parallel_jobs_ > 1) || BotModeEnabled();

  GetTaskRunner()->PostTask(
      FROM_HERE,
      Bind(&DoLaunchChildTestProcess, new_command_line, timeout, options, redirect_stdio,
           RetainedRef(ThreadTaskRunnerHandle::Get()),
           Bind(&TestLauncher::OnLaunchTestProcessFinished, Unretained(this),
                completed_callback),
           launched_callback));
}

void TestLauncher::OnTestFinished(const TestResult& original_result) {
  ++test_finished_count_;

  TestResult result(original_result);

  if (result.output_snippet.length() > kOutputSnippetBytesLimit) {
    if (result.status == TestResult::TEST_SUCCESS)
      result.status = TestResult::TEST_EXCESSIVE_OUTPUT;

    // Keep the end of the output, where a failure usually shows.
    result.output_snippet =
        StringPrintf("<truncated (%zu bytes)>\n", result.output_snippet.length()) +
        result.output_snippet.substr(result.output_snippet.length() - kOutputSnippetBytesKept) +
        "\n";
  }

  bool print_snippet = false;
  std::string print_test_stdio("auto");
  if (CommandLine::ForCurrentProcess()->HasSwitch(switches::kTestLauncherPrintTestStdio)) {
    print_test_stdio = CommandLine::ForCurrentProcess()->GetSwitchValueASCII(
        switches::kTestLauncherPrintTestStdio);
  }
  if (print_test_stdio == "auto") {
    print_snippet = (result.status != TestResult::TEST_SUCCESS);
  } else if (print_test_stdio == "always") {
    print_snippet = true;
  } else if (print_test_stdio == "never") {
    print_snippet = false;
  } else {
    LOG(WARNING) << "Invalid value of " << switches::kTestLauncherPrintTestStdio << ": "
                 << print_test_stdio;
  }
  if (print_snippet) {
    std::vector<std::string> snippet_lines =
        SplitString(result.output_snippet, "\n", kKeepWhitespace, kSplitAll);
    if (snippet_lines.size() > kOutputSnippetLinesLimit) {
      size_t truncated_size = snippet_lines.size() - kOutputSnippetLinesLimit;
      snippet_lines.erase(snippet_lines.begin(), snippet_lines.begin() + truncated_size);
      snippet_lines.insert(snippet_lines.begin(), "<truncated>");
    }
    fprintf(stdout, "%s", JoinString(snippet_lines, "\n").c_str());
    fflush(stdout);
  }

  // A test that skipped itself did what it meant to: it is neither retried
  // nor a failure of the run.
  if (result.status == TestResult::TEST_SUCCESS || result.status == TestResult::TEST_SKIPPED) {
    ++test_success_count_;
  } else {
    tests_to_retry_.insert(result.full_name);
  }

  results_tracker_.AddTestResult(result);

  std::string status_line(
      StringPrintf("[%zu/%zu] %s ", test_finished_count_, test_started_count_,
                   result.full_name.c_str()));
  if (result.status == TestResult::TEST_SUCCESS || result.status == TestResult::TEST_FAILURE ||
      result.status == TestResult::TEST_FAILURE_ON_EXIT ||
      result.status == TestResult::TEST_EXCESSIVE_OUTPUT) {
    status_line.append(StringPrintf("(%lld ms)",
                                    static_cast<long long>(result.elapsed_time.InMilliseconds())));
  } else if (result.status == TestResult::TEST_TIMEOUT) {
    status_line.append("(TIMED OUT)");
  } else if (result.status == TestResult::TEST_CRASH) {
    status_line.append("(CRASHED)");
  } else if (result.status == TestResult::TEST_SKIPPED) {
    status_line.append("(SKIPPED)");
  } else if (result.status == TestResult::TEST_UNKNOWN) {
    status_line.append("(UNKNOWN)");
  } else {
    // Fail very loudly so it's not ignored.
    CHECK(false) << "Unhandled test result status: " << result.status;
  }
  fprintf(stdout, "%s\n", status_line.c_str());
  fflush(stdout);

  // We just printed a status line, reset the watchdog timer.
  watchdog_timer_.Reset();

  // A hang between tests shows as an unknown result, so those count as
  // broken too.
  if (result.status == TestResult::TEST_TIMEOUT || result.status == TestResult::TEST_UNKNOWN) {
    test_broken_count_++;
  }
  size_t broken_threshold = std::max(kMinBrokenTestsThreshold, test_found_count_ / 10);
  if (!force_run_broken_tests_ && test_broken_count_ >= broken_threshold) {
    fprintf(stdout, "Too many badly broken tests (%zu), exiting now.\n", test_broken_count_);
    fflush(stdout);

    KillSpawnedTestProcesses();

    results_tracker_.MarkIncomplete(StringPrintf(
        "The launcher stopped early after too many badly broken tests (%zu); tests that had "
        "not finished are missing.",
        test_broken_count_));
    SaveSummaries({"BROKEN_TEST_EARLY_EXIT", kUnreliableResultsTag});
    DeleteLauncherTempDir();

    exit(1);
  }

  if (test_finished_count_ != test_started_count_)
    return;

  if (tests_to_retry_.empty() || retry_count_ >= retry_limit_) {
    OnTestIterationFinished();
    return;
  }

  if (!force_run_broken_tests_ && tests_to_retry_.size() >= broken_threshold) {
    fprintf(stdout, "Too many failing tests (%zu), skipping retries.\n", tests_to_retry_.size());
    fflush(stdout);

    results_tracker_.AddGlobalTag("BROKEN_TEST_SKIPPED_RETRIES");
    results_tracker_.AddGlobalTag(kUnreliableResultsTag);

    OnTestIterationFinished();
    return;
  }

  retry_count_++;

  std::vector<std::string> test_names(tests_to_retry_.begin(), tests_to_retry_.end());

  tests_to_retry_.clear();

  size_t retry_started_count = launcher_delegate_->RetryTests(this, test_names);
  if (retry_started_count == 0) {
    // The run fails, but every requested iteration still runs.
    run_result_ = false;

    OnTestIterationFinished();
    return;
  }

  fprintf(stdout, "Retrying %zu test%s (retry #%zu)\n", retry_started_count,
          retry_started_count > 1 ? "s" : "", retry_count_);
  fflush(stdout);

  test_started_count_ += retry_started_count;
}

bool TestLauncher::Init() {
  // The flags of a user's flag file act as if given on the command line;
  // the children get a flag file of their own.
  std::string flag_error;
  if (!ExpandGTestFlagfile(CommandLine::ForCurrentProcess(), &flag_error)) {
    LOG(ERROR) << flag_error;
    return false;
  }
  const CommandLine* command_line = CommandLine::ForCurrentProcess();

  // Refused before any child could print the test framework's help instead.
  if (!CheckGTestFlags(*command_line, &flag_error)) {
    LOG(ERROR) << flag_error;
    return false;
  }

  if (!CreateLauncherTempDir()) {
    LOG(ERROR) << "Failed to create the launcher's temporary directory.";
    return false;
  }

  // Sharding: the switches win over the environment. Half a setting would
  // silently run shard 0 of some other count.
  const bool has_total_switch = command_line->HasSwitch(switches::kTestLauncherTotalShards);
  if (has_total_switch != command_line->HasSwitch(switches::kTestLauncherShardIndex)) {
    LOG(ERROR) << "--" << switches::kTestLauncherTotalShards << " and --"
               << switches::kTestLauncherShardIndex << " must be given together.";
    return false;
  }
  {
    std::unique_ptr<Environment> env(Environment::Create());
    if (!has_total_switch && env->HasVar(kTestTotalShards) != env->HasVar(kTestShardIndex)) {
      LOG(ERROR) << "Invalid environment: " << kTestTotalShards << " and " << kTestShardIndex
                 << " must be set together.";
      return false;
    }
  }
  if (has_total_switch) {
    if (!StringToInt(command_line->GetSwitchValueASCII(switches::kTestLauncherTotalShards),
                     &total_shards_)) {
      LOG(ERROR) << "Invalid value for " << switches::kTestLauncherTotalShards;
      return false;
    }
    if (!StringToInt(command_line->GetSwitchValueASCII(switches::kTestLauncherShardIndex),
                     &shard_index_)) {
      LOG(ERROR) << "Invalid value for " << switches::kTestLauncherShardIndex;
      return false;
    }
    fprintf(stdout, "Using sharding settings from command line. This is shard %d/%d\n",
            shard_index_, total_shards_);
    fflush(stdout);
  } else {
    if (!TakeInt32FromEnvironment(kTestTotalShards, &total_shards_))
      return false;
    if (!TakeInt32FromEnvironment(kTestShardIndex, &shard_index_))
      return false;
    fprintf(stdout, "Using sharding settings from environment. This is shard %d/%d\n",
            shard_index_, total_shards_);
    fflush(stdout);
  }
  if (shard_index_ < 0 || total_shards_ < 0 || shard_index_ >= total_shards_) {
    LOG(ERROR) << "Invalid sharding settings: we require 0 <= " << kTestShardIndex << " < "
               << kTestTotalShards << ", but you have " << kTestShardIndex << "="
               << shard_index_ << ", " << kTestTotalShards << "=" << total_shards_ << ".\n";
    return false;
  }

  // This launcher shards; the children must not shard again.
  CHECK(UnsetEnvironmentVariableIfExists("GTEST_TOTAL_SHARDS"));
  CHECK(UnsetEnvironmentVariableIfExists("GTEST_SHARD_INDEX"));

  if (command_line->HasSwitch(kGTestRepeatFlag) &&
      !StringToInt(command_line->GetSwitchValueASCII(kGTestRepeatFlag), &cycles_)) {
    LOG(ERROR) << "Invalid value for " << kGTestRepeatFlag;
    return false;
  }

  if (command_line->HasSwitch(switches::kTestLauncherRetryLimit)) {
    int retry_limit = -1;
    if (!StringToInt(command_line->GetSwitchValueASCII(switches::kTestLauncherRetryLimit),
                     &retry_limit) ||
        retry_limit < 0) {
      LOG(ERROR) << "Invalid value for " << switches::kTestLauncherRetryLimit;
      return false;
    }

    retry_limit_ = retry_limit;
  } else if (!command_line->HasSwitch(kGTestFilterFlag) || BotModeEnabled()) {
    retry_limit_ = 3;
  }

  if (command_line->HasSwitch(switches::kTestLauncherForceRunBrokenTests))
    force_run_broken_tests_ = true;

  if (command_line->HasSwitch(switches::kTestLauncherJobs)) {
    size_t jobs = 0U;
    if (!StringToSizeT(command_line->GetSwitchValueASCII(switches::kTestLauncherJobs), &jobs) ||
        !jobs) {
      LOG(ERROR) << "Invalid value for " << switches::kTestLauncherJobs;
      return false;
    }

    parallel_jobs_ = jobs;
  } else if (command_line->HasSwitch(kGTestFilterFlag) && !BotModeEnabled()) {
    // A filtered run outside bot mode is usually someone debugging.
    parallel_jobs_ = 1U;
  }

  fprintf(stdout, "Using %zu parallel jobs.\n", parallel_jobs_);
  fflush(stdout);
  if (parallel_jobs_ < 2U) {
    worker_thread_.reset(new Thread("test_launcher"));
    worker_thread_->Start();
  } else {
    SequencedWorkerPool::EnableForProcess();
    worker_pool_owner_.reset(new SequencedWorkerPoolOwner(parallel_jobs_, "test_launcher"));
  }

  std::vector<std::string> positive_file_filter;
  if (command_line->HasSwitch(switches::kTestLauncherFilterFile)) {
    FilePath filter_file_path =
        MakeAbsoluteFilePath(command_line->GetSwitchValuePath(switches::kTestLauncherFilterFile));
    std::string filter;
    if (filter_file_path.empty() || !ReadFileToString(filter_file_path, &filter)) {
      LOG(ERROR) << "Failed to read the filter file.";
      return false;
    }

    ParseTestFilterFile(filter, &positive_file_filter, &negative_test_filter_);
  }

  // The part after the first '-' of the filter holds the exclusions.
  std::vector<std::string> positive_gtest_filter;
  ParseGTestFilter(command_line->GetSwitchValueASCII(kGTestFilterFlag), &positive_gtest_filter,
                   &negative_test_filter_);

  if (!launcher_delegate_->GetTests(&tests_)) {
    LOG(ERROR) << "Failed to get list of tests.";
    return false;
  }

  CombinePositiveTestFilters(std::move(positive_gtest_filter), std::move(positive_file_filter));

  if (!results_tracker_.Init(*command_line)) {
    LOG(ERROR) << "Failed to initialize test results tracker.";
    return false;
  }
  if (command_line->HasSwitch(switches::kTestLauncherSummaryOutput)) {
    const FilePath summary_path =
        command_line->GetSwitchValuePath(switches::kTestLauncherSummaryOutput);
    if (!CheckResultFileWritable(summary_path)) {
      LOG(ERROR) << "Cannot write the summary file: " << summary_path.value() << ".";
      return false;
    }
  }

  results_tracker_.AddGlobalTag("MODE_RELEASE");
  // The tags name the platform this build is for.
  results_tracker_.AddGlobalTag("OS_LINUX");
  results_tracker_.AddGlobalTag("OS_POSIX");
  results_tracker_.AddGlobalTag("CPU_64_BITS");

  return true;
}

void TestLauncher::CombinePositiveTestFilters(std::vector<std::string> filter_a,
                                              std::vector<std::string> filter_b) {
  has_at_least_one_positive_filter_ = !filter_a.empty() || !filter_b.empty();
  if (!has_at_least_one_positive_filter_)
    return;
  // With both filters, only tests that both admit can run.
  if (!filter_a.empty() && !filter_b.empty()) {
    for (size_t i = 0; i < tests_.size(); i++) {
      std::string test_name = FormatFullTestName(tests_[i].test_case_name, tests_[i].test_name);
      bool found_a = false;
      bool found_b = false;
      for (size_t k = 0; k < filter_a.size(); ++k) {
        found_a = found_a || MatchPattern(test_name, filter_a[k]);
      }
      for (size_t k = 0; k < filter_b.size(); ++k) {
        found_b = found_b || MatchPattern(test_name, filter_b[k]);
      }
      if (found_a && found_b) {
        positive_test_filter_.push_back(test_name);
      }
    }
  } else if (!filter_a.empty()) {
    positive_test_filter_ = std::move(filter_a);
  } else {
    positive_test_filter_ = std::move(filter_b);
  }
}

void TestLauncher::RunTests() {
  std::vector<std::string> test_names;
  const CommandLine* command_line = CommandLine::ForCurrentProcess();
  for (const TestIdentifier& test_id : tests_) {
    std::string test_name = FormatFullTestName(test_id.test_case_name, test_id.test_name);

    results_tracker_.AddTest(test_name, test_id.file, test_id.line);

    if (test_name.find("DISABLED") != std::string::npos) {
      results_tracker_.AddDisabledTest(test_name);

      // Skip disabled tests unless explicitly requested.
      if (!command_line->HasSwitch(kGTestRunDisabledTestsFlag))
        continue;
    }

    if (!launcher_delegate_->ShouldRunTest(test_id.test_case_name, test_id.test_name)) {
      continue;
    }

    // Found means before filtering and sharding.
    test_found_count_++;

    std::string test_name_no_disabled = TestNameWithoutDisabledPrefix(test_name);

    if (has_at_least_one_positive_filter_) {
      bool found = false;
      for (const std::string& filter : positive_test_filter_) {
        if (MatchPattern(test_name, filter) || MatchPattern(test_name_no_disabled, filter)) {
          found = true;
          break;
        }
      }

      if (!found)
        continue;
    }
    bool excluded = false;
    for (const std::string& filter : negative_test_filter_) {
      if (MatchPattern(test_name, filter) || MatchPattern(test_name_no_disabled, filter)) {
        excluded = true;
        break;
      }
    }
    if (excluded)
      continue;

    if (SuperFastHash(test_name.data(), test_name.size()) % total_shards_ !=
        static_cast<uint32_t>(shard_index_)) {
      continue;
    }

    test_names.push_back(test_name);
  }

  // A summary exists even if the launcher dies from here on.
  MaybeSaveSummaryAsJSON({"EARLY_SUMMARY", kUnreliableResultsTag});

  test_started_count_ = launcher_delegate_->RunTests(this, test_names);

  if (test_started_count_ == 0) {
    fprintf(stdout, "0 tests run\n");
    fflush(stdout);

    ThreadTaskRunnerHandle::Get()->PostTask(
        FROM_HERE, Bind(&TestLauncher::RunTestIteration, Unretained(this)));
  }
}

void TestLauncher::RunTestIteration() {
  const bool stop_on_failure = CommandLine::ForCurrentProcess()->HasSwitch(kGTestBreakOnFailure);
  if (cycles_ == 0 || (stop_on_failure && test_success_count_ != test_finished_count_)) {
    MessageLoop::current()->QuitWhenIdle();
    return;
  }

  // -1 repeats without end.
  cycles_ = (cycles_ == -1) ? cycles_ : cycles_ - 1;

  test_found_count_ = 0;
  test_started_count_ = 0;
  test_finished_count_ = 0;
  test_success_count_ = 0;
  test_broken_count_ = 0;
  retry_count_ = 0;
  tests_to_retry_.clear();
  results_tracker_.OnTestIterationStarting();

  ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE,
                                          Bind(&TestLauncher::RunTests, Unretained(this)));
}

bool TestLauncher::MaybeSaveSummaryAsJSON(const std::vector<std::string>& additional_tags) {
  bool saved = true;
  const CommandLine* command_line = CommandLine::ForCurrentProcess();
  if (command_line->HasSwitch(switches::kTestLauncherSummaryOutput)) {
    FilePath summary_path(
        command_line->GetSwitchValuePath(switches::kTestLauncherSummaryOutput));
    if (!results_tracker_.SaveSummaryAsJSON(summary_path, additional_tags)) {
      LOG(ERROR) << "Failed to save test launcher output summary.";
      saved = false;
    }
  }
  if (command_line->HasSwitch(switches::kTestLauncherTrace)) {
    FilePath trace_path(command_line->GetSwitchValuePath(switches::kTestLauncherTrace));
    if (!g_tracer.Get().Dump(trace_path)) {
      LOG(ERROR) << "Failed to save test launcher trace.";
    }
  }
  return saved;
}

bool TestLauncher::SaveSummaries(const std::vector<std::string>& additional_tags) {
  const bool json_saved = MaybeSaveSummaryAsJSON(additional_tags);
  return results_tracker_.SaveSummaryAsXML() && json_saved;
}

void TestLauncher::OnTestIterationFinished() {
  TestResultsTracker::TestStatusMap tests_by_status(
      results_tracker_.GetTestStatusMapForCurrentIteration());
  if (!tests_by_status[TestResult::TEST_UNKNOWN].empty())
    results_tracker_.AddGlobalTag(kUnreliableResultsTag);

  // Success means nothing is left to retry: flakes that passed on a retry
  // do not fail the run.
  if (tests_to_retry_.empty()) {
    fprintf(stdout, "SUCCESS: all tests passed.\n");
    fflush(stdout);
  } else {
    // The run fails, but every requested iteration still runs.
    run_result_ = false;
  }

  results_tracker_.PrintSummaryOfCurrentIteration();

  ThreadTaskRunnerHandle::Get()->PostTask(
      FROM_HERE, Bind(&TestLauncher::RunTestIteration, Unretained(this)));
}

void TestLauncher::OnOutputTimeout() {
  DCHECK(thread_checker_.CalledOnValidThread());

  AutoLock lock(g_live_processes_lock.Get());

  fprintf(stdout, "Still waiting for the following processes to finish:\n");

  for (const auto& pair : g_live_processes.Get())
    fprintf(stdout, "\t%s\n", pair.second.GetCommandLineString().c_str());

  fflush(stdout);

  // Repeat the listing while nothing else is printed.
  watchdog_timer_.Reset();
}

void TestLauncher::OnShutdownPipeReadable() {
  fprintf(stdout, "\nCaught signal. Killing spawned test processes...\n");
  fflush(stdout);

  unsigned char signal_number = 0;
  if (HANDLE_EINTR(read(g_shutdown_pipe[0], &signal_number, 1)) != 1)
    signal_number = 0;

  KillSpawnedTestProcesses();

  // Keep what ran so far: the summaries are marked as incomplete.
  results_tracker_.MarkIncomplete(StringPrintf(
      "The launcher was stopped by signal %d (%s); tests that had not finished are missing.",
      signal_number, strsignal(signal_number)));
  SaveSummaries({kUnreliableResultsTag});
  DeleteLauncherTempDir();

  // At once: no exit callbacks while threads may be mid-way.
  _exit(1);
}

scoped_refptr<TaskRunner> TestLauncher::GetTaskRunner() {
  CHECK(!!worker_pool_owner_ != !!worker_thread_);
  if (worker_pool_owner_)
    return worker_pool_owner_->pool();
  CHECK(worker_thread_->IsRunning());
  return worker_thread_->task_runner();
}

void TestLauncher::OnLaunchTestProcessFinished(const GTestProcessCompletedCallback& callback,
                                               int exit_code,
                                               const TimeDelta& elapsed_time,
                                               bool was_timeout,
                                               const std::string& output) {
  DCHECK(thread_checker_.CalledOnValidThread());

  callback.Run(exit_code, elapsed_time, was_timeout, output);
}

void ParseGTestFilter(const std::string& filter,
                      std::vector<std::string>* positive,
                      std::vector<std::string>* negative) {
  const size_t dash_pos = filter.find('-');
  for (const std::string& pattern :
       SplitString(filter.substr(0, dash_pos), ":", kTrimWhitespace, kSplitAll)) {
    positive->push_back(pattern);
  }
  if (dash_pos == std::string::npos)
    return;
  for (const std::string& pattern :
       SplitString(filter.substr(dash_pos + 1), ":", kTrimWhitespace, kSplitAll)) {
    negative->push_back(pattern);
  }
}

void ParseTestFilterFile(const std::string& contents,
                         std::vector<std::string>* positive,
                         std::vector<std::string>* negative) {
  for (const std::string& line : SplitString(contents, "\n", kTrimWhitespace, kSplitAll)) {
    if (line.empty() || line[0] == '#')
      continue;
    if (line[0] == '-')
      negative->push_back(line.substr(1));
    else
      positive->push_back(line);
  }
}

std::string GetTestOutputSnippet(const TestResult& result, const std::string& full_output) {
  size_t run_pos = full_output.find(std::string("[ RUN      ] ") + result.full_name);
  if (run_pos == std::string::npos)
    return std::string();

  size_t end_pos = full_output.find(std::string("[  FAILED  ] ") + result.full_name, run_pos);
  // End at the OK line only if the test still counts as passed: it may
  // have crashed after printing it.
  if (end_pos == std::string::npos && result.status == TestResult::TEST_SUCCESS) {
    end_pos = full_output.find(std::string("[       OK ] ") + result.full_name, run_pos);
  }
  if (end_pos != std::string::npos) {
    size_t newline_pos = full_output.find("\n", end_pos);
    if (newline_pos != std::string::npos)
      end_pos = newline_pos + 1;
  }

  std::string snippet(full_output.substr(run_pos));
  if (end_pos != std::string::npos)
    snippet = full_output.substr(run_pos, end_pos - run_pos);

  return snippet;
}

}  // namespace base
