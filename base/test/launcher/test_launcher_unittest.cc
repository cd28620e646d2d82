#include "base/test/launcher/test_launcher.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/base_paths.h"
#include "base/bind.h"
#include "base/command_line.h"
#include "base/environment.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_file.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/path_service.h"
#include "base/posix/eintr_wrapper.h"
#include "base/process/launch.h"
#include "base/process/process_handle.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "base/test/launcher/launcher_selftest_runner.h"
#include "base/test/launcher/test_launcher_tracer.h"
#include "base/test/test_message_loop.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace base {

// Drives one child launch through a launcher that only has its worker.
class TestLauncherChildProcessTest : public testing::Test {
 protected:
  class NoTestsDelegate : public TestLauncherDelegate {
   public:
    bool GetTests(std::vector<TestIdentifier>* /*output*/) override { return true; }
    bool ShouldRunTest(const std::string&, const std::string&) override { return true; }
    size_t RunTests(TestLauncher*, const std::vector<std::string>&) override { return 0; }
    size_t RetryTests(TestLauncher*, const std::vector<std::string>&) override { return 0; }
  };

  struct Completion {
    int exit_code = 0;
    bool was_timeout = false;
    std::string output;
  };

  static void Record(Completion* completion,
                     const Closure& quit,
                     int exit_code,
                     const TimeDelta& /*elapsed*/,
                     bool was_timeout,
                     const std::string& output) {
    completion->exit_code = exit_code;
    completion->was_timeout = was_timeout;
    completion->output = output;
    quit.Run();
  }

  // Runs `command_line` as a child with `timeout`; two jobs, so the output
  // is captured.
  Completion Launch(const CommandLine& command_line,
                    TimeDelta timeout,
                    const TestLauncher::GTestProcessLaunchedCallback& launched =
                        TestLauncher::GTestProcessLaunchedCallback()) {
    TestMessageLoop loop(MessageLoop::TYPE_IO);
    NoTestsDelegate delegate;
    TestLauncher launcher(&delegate, 2);
    launcher.worker_thread_.reset(new Thread("test_launcher"));
    launcher.worker_thread_->Start();

    Completion completion;
    RunLoop run_loop;
    launcher.LaunchChildGTestProcess(
        command_line, std::string(), timeout, TestLauncher::LaunchOptions(),
        Bind(&Record, &completion, run_loop.QuitClosure()), launched);
    run_loop.Run();
    return completion;
  }

  static CommandLine SelfTest(const std::string& filter) {
    FilePath exe_dir;
    PathService::Get(DIR_EXE, &exe_dir);
    CommandLine command_line(exe_dir.AppendASCII("launcher_selftest"));
    command_line.AppendSwitch("single-process-tests");
    command_line.AppendSwitchASCII("gtest_filter", filter);
    return command_line;
  }
};

// Runs on the launcher's worker between the start of a child and the wait
// for it: holds the wait back until |path| exists.
void WaitForPath(const FilePath& path, ProcessHandle /*handle*/, ProcessId /*pid*/) {
  // Generous: the machine may be busy.
  const TimeTicks deadline = TimeTicks::Now() + TimeDelta::FromMinutes(2);
  while (!PathExists(path) && TimeTicks::Now() < deadline)
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(1));
}

TEST_F(TestLauncherChildProcessTest, AChildPastItsTimeLimitIsKilled) {
  // The hanging test says when it has begun; the child's time limit runs
  // from the end of the launch callback, so a slow start cannot use it up
  // and a short limit suffices.
  ScopedTempDir state_dir;
  ASSERT_TRUE(state_dir.CreateUniqueTempDir());
  const char kStateDirVariable[] = "LAUNCHER_SELFTEST_STATE_DIR";
  std::unique_ptr<Environment> env(Environment::Create());
  ASSERT_FALSE(env->HasVar(kStateDirVariable));
  ASSERT_TRUE(env->SetVar(kStateDirVariable, state_dir.GetPath().value()));
  Completion completion =
      Launch(SelfTest("SelfTestHang.*"), TimeDelta::FromMilliseconds(50),
             Bind(&WaitForPath, state_dir.GetPath().AppendASCII("hang_started")));
  EXPECT_TRUE(env->UnSetVar(kStateDirVariable));

  EXPECT_TRUE(completion.was_timeout);
  EXPECT_EQ(-1, completion.exit_code);
  // What it printed before it was killed is kept.
  EXPECT_NE(std::string::npos, completion.output.find("[ RUN      ] SelfTestHang.Hangs"));
}

// The end of a child is seen when it happens, and its status decoded: an
// exit code as it is, death by a signal as -1.
TEST_F(TestLauncherChildProcessTest, AChildInTimeReportsItsExitCode) {
  const struct {
    const char* filter;
    int exit_code;
    const char* output;
  } kCases[] = {
      {"SelfTestPass.Pass01", 0, "[       OK ] SelfTestPass.Pass01"},
      {"SelfTestFail.AlwaysFails", 1, "[  FAILED  ] SelfTestFail.AlwaysFails"},
      {"SelfTestFailOnExit.PassesThenProcessFails", 3,
       "[       OK ] SelfTestFailOnExit.PassesThenProcessFails"},
      {"SelfTestCrash.B_Crashes", -1, "[ RUN      ] SelfTestCrash.B_Crashes"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.filter);
    // Generous: only a hang would reach it.
    Completion completion = Launch(SelfTest(c.filter), TimeDelta::FromMinutes(2));
    EXPECT_FALSE(completion.was_timeout);
    EXPECT_EQ(c.exit_code, completion.exit_code);
    EXPECT_NE(std::string::npos, completion.output.find(c.output));
  }
}

namespace {

TEST(TestLauncherTest, OutputSnippetCutting) {
  const std::string kOutput =
      "noise\n"
      "[ RUN      ] A.BarBaz\n"
      "barbaz says\n"
      "[       OK ] A.BarBaz (1 ms)\n"
      "[ RUN      ] A.Bar\n"
      "bar says\n"
      "[  FAILED  ] A.Bar (2 ms)\n"
      "[ RUN      ] A.Ok\n"
      "[       OK ] A.Ok (0 ms)\n"
      "[ RUN      ] A.Crash\n"
      "dying";
  const struct {
    const char* name;
    TestResult::Status status;
    const char* snippet;
  } kCases[] = {
      {"A.Bar", TestResult::TEST_FAILURE,
       // A plain substring search: A.BarBaz's start line matches first.
       "[ RUN      ] A.BarBaz\nbarbaz says\n[       OK ] A.BarBaz (1 ms)\n[ RUN      ] "
       "A.Bar\nbar says\n[  FAILED  ] A.Bar (2 ms)\n"},
      {"A.Ok", TestResult::TEST_SUCCESS, "[ RUN      ] A.Ok\n[       OK ] A.Ok (0 ms)\n"},
      // No longer a success: the OK line does not end it.
      {"A.Ok", TestResult::TEST_FAILURE_ON_EXIT,
       "[ RUN      ] A.Ok\n[       OK ] A.Ok (0 ms)\n[ RUN      ] A.Crash\ndying"},
      {"A.Crash", TestResult::TEST_CRASH, "[ RUN      ] A.Crash\ndying"},
      {"A.Missing", TestResult::TEST_UNKNOWN, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TestResult result;
    result.full_name = c.name;
    result.status = c.status;
    EXPECT_EQ(c.snippet, GetTestOutputSnippet(result, kOutput));
  }
}

TEST(TestLauncherTracerTest, DumpsOneCompleteEventPerProcess) {
  ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  const FilePath path = temp_dir.GetPath().AppendASCII("trace.json");

  TestLauncherTracer tracer;
  ASSERT_TRUE(tracer.Dump(path));
  std::string json;
  ASSERT_TRUE(ReadFileToString(path, &json));
  std::unique_ptr<Value> value = JSONReader().ReadToValue(json);
  const ListValue* events = nullptr;
  ASSERT_TRUE(value && value->GetAsList(&events));
  EXPECT_TRUE(events->empty());

  const TimeTicks start = TimeTicks::Now();
  for (int i = 0; i < 3; ++i)
    tracer.RecordProcessExecution(start, TimeDelta::FromMicroseconds(250 + i));
  ASSERT_TRUE(tracer.Dump(path));
  ASSERT_TRUE(ReadFileToString(path, &json));
  value = JSONReader().ReadToValue(json);
  ASSERT_TRUE(value && value->GetAsList(&events));
  ASSERT_EQ(3u, events->GetSize());
  const DictionaryValue* event = nullptr;
  ASSERT_TRUE(events->GetDictionary(2, &event));
  std::string text;
  int number = -1;
  EXPECT_TRUE(event->GetString("name", &text));
  EXPECT_EQ("process #2", text);
  EXPECT_TRUE(event->GetString("ph", &text));
  EXPECT_EQ("X", text);
  EXPECT_TRUE(event->GetInteger("dur", &number));
  EXPECT_EQ(252, number);
  EXPECT_TRUE(event->GetInteger("pid", &number));
  EXPECT_EQ(0, number);
  EXPECT_TRUE(event->GetInteger("ts", &number));
  EXPECT_GE(number, 0);

  EXPECT_FALSE(tracer.Dump(temp_dir.GetPath().AppendASCII("missing").AppendASCII("trace.json")));
}

// A whole launcher process, told to stop by the signal of the parameter.
class LauncherSignalTest : public LauncherProcessTest, public testing::WithParamInterface<int> {};

TEST_P(LauncherSignalTest, KillsTheChildrenAndKeepsTheSummary) {
  // Three children wait to be killed, one of them beside a grandchild in a
  // session of its own, while the fourth slot keeps starting short ones, so
  // children are being launched when the signal comes.
  Process launcher = Start({"--gtest_filter=SelfTestSignal.*:SelfTestBroken.*",
                            "--test-launcher-jobs=4", "--test-launcher-batch-limit=1",
                            "--test-launcher-force-run-broken-tests",
                            "--gtest_output=xml:" + Path("out.xml").value()});
  ASSERT_TRUE(launcher.IsValid());

  // Wait until the waiting children and the grandchild run and the passing
  // test is reported.
  std::vector<int> pids;
  const TimeTicks deadline = TimeTicks::Now() + kRunTimeout;
  while (TimeTicks::Now() < deadline) {
    std::string output;
    ReadFileToString(Path("output.txt"), &output);
    const std::vector<int> found = {PidFrom("pid_1"), PidFrom("pid_2"), PidFrom("pid_3"),
                                    PidFrom("grandchild_pid")};
    if (output.find("SelfTestSignal.A_Passes (") != std::string::npos &&
        std::find(found.begin(), found.end(), 0) == found.end()) {
      pids = found;
      break;
    }
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(5));
  }
  ASSERT_EQ(4u, pids.size());

  ASSERT_EQ(0, kill(launcher.Pid(), GetParam()));
  Run run = Finish(launcher);
  EXPECT_EQ(1, run.exit_code);
  EXPECT_NE(std::string::npos, run.output.find("Caught signal. Killing spawned test processes..."));
  EXPECT_NE(std::string::npos, run.output.find("Sending SIGKILL to ")) << run.output;
  // Every child is gone by the time the launcher has exited, the one that
  // ignores SIGTERM through the SIGKILL round, and so are its files.
  for (int pid : pids)
    EXPECT_TRUE(WaitForProcessGone(pid)) << pid;
  EXPECT_EQ(std::vector<int>(), SelftestProcessesLeft());
  EXPECT_EQ(std::vector<std::string>(), TempEntriesLeft());

  // The summary holds what finished, marked as incomplete.
  EXPECT_EQ(std::vector<std::string>({"SUCCESS"}), Statuses(run, "SelfTestSignal.A_Passes"));
  EXPECT_TRUE(Statuses(run, "SelfTestSignal.Waits1").empty());
  EXPECT_EQ(1u, GlobalTags(run).count("UNRELIABLE_RESULTS"));
  std::string xml;
  ASSERT_TRUE(ReadFileToString(Path("out.xml"), &xml));
  EXPECT_NE(std::string::npos, xml.find("<testcase name=\"A_Passes\" status=\"run\"")) << xml;
  EXPECT_TRUE(IsWellFormedXml(xml)) << xml;
  EXPECT_NE(std::string::npos, xml.find("<property name=\"incomplete\" value=\"true\"/>")) << xml;
  EXPECT_NE(std::string::npos, xml.find("<error message=\"The launcher was stopped by signal " +
                                        std::to_string(GetParam()) + " ("))
      << xml;

  // CI's closing line, read from this summary, says the run failed.
  const std::string line = SummarizeResults();
  // Short failing tests may finish before the signal: however many did,
  // the one passing test stays passed and the run counts as failed.
  EXPECT_TRUE(StartsWith(line, "tests: 1 passed, ", CompareCase::kSensitive)) << line;
  EXPECT_EQ(std::string::npos, line.find(" 0 failed")) << line;
}

// A closed terminal, the user signals, timers and a CPU limit stop the
// launcher as a termination request does.
INSTANTIATE_TEST_SUITE_P(Signals,
                         LauncherSignalTest,
                         testing::Values(SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU,
                                         SIGVTALRM, SIGPROF),
                         [](const testing::TestParamInfo<int>& info) {
                           std::string name = sigabbrev_np(info.param);
                           return name;
                         });

// A signal while a test's own child lives beside it in its process group:
// the launcher still writes both summaries and exits at once, leaving no
// process and no file behind.
class LauncherStopTest : public LauncherProcessTest, public testing::WithParamInterface<int> {};

TEST_P(LauncherStopTest, StopsAtOnceBesideAGrandchild) {
  // One job: the waiting test starts first, the passing ones wait for it.
  Process launcher = Start({"--gtest_filter=SelfTestStop.*:SelfTestPass.*",
                            "--test-launcher-jobs=1", "--test-launcher-batch-limit=1",
                            "--gtest_output=xml:" + Path("out.xml").value()});
  ASSERT_TRUE(launcher.IsValid());
  const TimeTicks deadline = TimeTicks::Now() + kRunTimeout;
  while ((!PidFrom("stop_pid") || !PidFrom("stop_grandchild_pid")) && TimeTicks::Now() < deadline)
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(5));
  const int pids[] = {PidFrom("stop_pid"), PidFrom("stop_grandchild_pid")};
  ASSERT_TRUE(pids[0] && pids[1]);

  // A batch has files only while it runs: the twelve waiting ones have none
  // yet for the stop to remove.
  std::vector<std::string> files;
  FileEnumerator enumerator(Path("tmp"), true, FileEnumerator::INCLUDE_FILES);
  for (FilePath path = enumerator.Next(); !path.empty(); path = enumerator.Next())
    files.push_back(path.BaseName().value());
  EXPECT_GE(3u, files.size()) << JoinString(files, " ");

  const TimeTicks signalled = TimeTicks::Now();
  ASSERT_EQ(0, kill(launcher.Pid(), GetParam()));
  Run run = Finish(launcher);
  const TimeDelta took = TimeTicks::Now() - signalled;
  // Well within a CI runner's wait before it kills outright (the zombie of
  // the grandchild held it for over ten seconds); slack for a busy machine.
  EXPECT_GT(TimeDelta::FromSeconds(3), took) << took.InMilliseconds() << " ms";
  EXPECT_EQ(1, run.exit_code);

  ASSERT_TRUE(run.summary) << run.output;
  EXPECT_EQ(1u, GlobalTags(run).count("UNRELIABLE_RESULTS"));
  std::string xml;
  ASSERT_TRUE(ReadFileToString(Path("out.xml"), &xml));
  EXPECT_TRUE(IsWellFormedXml(xml)) << xml;
  for (int pid : pids)
    EXPECT_TRUE(WaitForProcessGone(pid)) << pid;
  EXPECT_EQ(std::vector<int>(), SelftestProcessesLeft());
  EXPECT_EQ(std::vector<std::string>(), TempEntriesLeft());
}

INSTANTIATE_TEST_SUITE_P(Signals,
                         LauncherStopTest,
                         testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                           std::string name = sigabbrev_np(info.param);
                           return name;
                         });

// A launcher killed outright takes its running children with it.
TEST_F(LauncherProcessTest, ChildrenDieWithAKilledLauncher) {
  Process launcher = Start({"--gtest_filter=SelfTestSignal.Waits1:SelfTestSignal.Waits2",
                            "--test-launcher-jobs=2", "--test-launcher-batch-limit=1"});
  ASSERT_TRUE(launcher.IsValid());
  const TimeTicks deadline = TimeTicks::Now() + kRunTimeout;
  while ((!PidFrom("pid_1") || !PidFrom("pid_2")) && TimeTicks::Now() < deadline)
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(5));
  ASSERT_TRUE(PidFrom("pid_1") && PidFrom("pid_2"));
  ASSERT_EQ(0, kill(launcher.Pid(), SIGKILL));
  Finish(launcher);
  EXPECT_TRUE(WaitForProcessGone(PidFrom("pid_1")));
  EXPECT_TRUE(WaitForProcessGone(PidFrom("pid_2")));
}

// What a passing test left running ends with the run.
TEST_F(LauncherProcessTest, NothingATestLeftBehindOutlivesTheRun) {
  Run run = RunLauncher({"--gtest_filter=SelfTestOrphan.*:SelfTestPass.Pass01",
                         "--test-launcher-jobs=2"});
  EXPECT_EQ(0, run.exit_code) << run.output;
  ASSERT_NE(0, PidFrom("orphan_pid"));
  EXPECT_TRUE(WaitForProcessGone(PidFrom("orphan_pid")));
  EXPECT_EQ(std::vector<int>(), SelftestProcessesLeft());
}

// A reader that stops reading (`| head`) does not stop the run: its
// results still reach the summaries, whether the children's output goes
// through the launcher or straight to the closed pipe.
TEST_F(LauncherProcessTest, AClosedOutputPipeDoesNotStopTheRun) {
  for (const char* jobs : {"--test-launcher-jobs=1", "--test-launcher-jobs=3"}) {
    SCOPED_TRACE(jobs);
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    ScopedFD read_end(fds[0]);
    ScopedFD write_end(fds[1]);
    Process launcher =
        Start({"--gtest_filter=SelfTestPass.*", jobs, "--test-launcher-batch-limit=1",
               "--gtest_output=xml:" + Path("out.xml").value()},
              EnvironmentMap(), write_end.get());
    ASSERT_TRUE(launcher.IsValid());
    write_end.reset();
    // The first lines come before any test has run.
    char buffer[64];
    ASSERT_GT(HANDLE_EINTR(read(read_end.get(), buffer, sizeof(buffer))), 0);
    read_end.reset();

    Run run = Finish(launcher);
    EXPECT_EQ(0, run.exit_code) << run.output;
    EXPECT_EQ(12u, TestsRun(run).size());
    std::string xml;
    ASSERT_TRUE(ReadFileToString(Path("out.xml"), &xml));
    EXPECT_NE(std::string::npos, xml.find("<testsuites name=\"AllTests\" tests=\"12\" failures=\"0\""))
        << xml;
    EXPECT_EQ(std::vector<std::string>(), TempEntriesLeft());
    EXPECT_EQ(std::vector<int>(), SelftestProcessesLeft());
  }
}

}  // namespace
}  // namespace base
