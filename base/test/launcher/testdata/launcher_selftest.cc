// Tests with known outcomes for the launcher's process-level tests. Each
// case is picked by a filter; none of them is meant to run on its own.
//
// Environment:
//   LAUNCHER_SELFTEST_STATE_DIR  where the flaky test remembers its first run,
//                                the waiting tests write their pids and the
//                                hanging test says that it has begun.

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/environment.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/posix/eintr_wrapper.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/launcher/unit_test_launcher.h"
#include "base/test/test_suite.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "gtest/gtest.h"

namespace {

base::FilePath StateDir() {
  std::string dir;
  base::Environment::Create()->GetVar("LAUNCHER_SELFTEST_STATE_DIR", &dir);
  return base::FilePath(dir);
}

void SleepForever() {
  for (;;)
    base::PlatformThread::Sleep(base::TimeDelta::FromSeconds(1));
}

// Leaves its pid in |pid_file| of the state directory and sleeps.
void WaitToBeKilled(const char* pid_file) {
  const std::string pid = base::IntToString(getpid());
  base::WriteFile(StateDir().AppendASCII(pid_file), pid.data(), pid.size());
  SleepForever();
}

// Starts a process in a session of its own, out of reach of a kill of its
// parent's process group, that sleeps; leaves its pid in |pid_file| of the
// state directory once the process is in that session.
void StartGrandchild(const char* pid_file) {
  int ready[2];
  ASSERT_EQ(0, pipe(ready));
  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    setsid();
    close(ready[1]);
    for (;;)
      pause();
  }
  ASSERT_GT(pid, 0);
  close(ready[1]);
  char byte;
  // End of file once the child is in its session.
  ASSERT_EQ(0, HANDLE_EINTR(read(ready[0], &byte, 1)));
  close(ready[0]);
  const std::string text = base::IntToString(pid);
  ASSERT_EQ(static_cast<int>(text.size()),
            base::WriteFile(StateDir().AppendASCII(pid_file), text.data(), text.size()));
}

}  // namespace

// For the stop test, and first of all tests, so that a one-job run starts
// it before any other: a test whose own child, in the test's process group,
// sleeps beside it until both are killed.
TEST(SelfTestStop, WaitsBesideAGrandchild) {
  const pid_t pid = fork();
  if (pid == 0) {
    for (;;)
      pause();
  }
  ASSERT_GT(pid, 0);
  const std::string text = base::IntToString(pid);
  ASSERT_EQ(static_cast<int>(text.size()),
            base::WriteFile(StateDir().AppendASCII("stop_grandchild_pid"), text.data(),
                            text.size()));
  WaitToBeKilled("stop_pid");
}

// Twelve passing tests, for batching and sharding.
#define SELFTEST_PASS(n) \
  TEST(SelfTestPass, Pass##n) { EXPECT_TRUE(true); }
SELFTEST_PASS(01)
SELFTEST_PASS(02)
SELFTEST_PASS(03)
SELFTEST_PASS(04)
SELFTEST_PASS(05)
SELFTEST_PASS(06)
SELFTEST_PASS(07)
SELFTEST_PASS(08)
SELFTEST_PASS(09)
SELFTEST_PASS(10)
SELFTEST_PASS(11)
SELFTEST_PASS(12)

TEST(SelfTestPass, DISABLED_NeverRuns) {
  FAIL();
}

// A crash in the middle of a batch: the test after it is relaunched.
TEST(SelfTestCrash, A_Before) {}
TEST(SelfTestCrash, B_Crashes) {
  abort();
}
TEST(SelfTestCrash, C_After) {}

// A fault signal the test sends itself is a crash like any other.
TEST(SelfTestCrash, D_RaisesSigsegv) {
  raise(SIGSEGV);
}

// A clean exit inside a test is a crash too: the result never arrives.
TEST(SelfTestExit, A_ExitsEarly) {
  exit(0);
}
TEST(SelfTestExit, B_After) {}

// Passes, but the process fails on its way out.
TEST(SelfTestFailOnExit, PassesThenProcessFails) {
  atexit([] { _exit(3); });
}

TEST(SelfTestFail, AlwaysFails) {
  EXPECT_EQ(1, 2) << "expected failure with <xml> & \"quotes\"";
}

// A failure message no XML document may hold as it is.
TEST(SelfTestXml, FailsWithControlCharactersAndBadUTF8) {
  FAIL() << "bell\x07 escape\x1b lone\x80 cut\xC3";
}

// Fails on its first run, passes on every later one.
TEST(SelfTestFail, Flaky) {
  const base::FilePath marker = StateDir().AppendASCII("flaky_ran");
  if (!base::PathExists(marker)) {
    base::WriteFile(marker, "", 0);
    FAIL() << "first run fails";
  }
}

TEST(SelfTestHang, Hangs) {
  // Tells a waiting launcher test that the test body has begun.
  if (!StateDir().empty())
    base::WriteFile(StateDir().AppendASCII("hang_started"), "", 0);
  SleepForever();
}

TEST(SelfTestOutput, PrintsTooMuch) {
  const std::string line(1023, 'x');
  for (int i = 0; i < 400; ++i)
    printf("%s\n", line.c_str());
  fflush(stdout);
}

// Only a name that starts with the marker fails.
TEST(SelfTestMaybe, MAYBE_Marked) {}
TEST(SelfTestMaybe, NotMAYBE_Marked) {}

TEST(SelfTestOutput, Skips) {
  GTEST_SKIP() << "skipped on purpose";
}

// For the signal test: one test finishes, the others wait to be killed,
// each leaving its pid; the second one ignores SIGTERM.
TEST(SelfTestSignal, A_Passes) {}
TEST(SelfTestSignal, Waits1) {
  WaitToBeKilled("pid_1");
}
TEST(SelfTestSignal, Waits2) {
  signal(SIGTERM, SIG_IGN);
  WaitToBeKilled("pid_2");
}
TEST(SelfTestSignal, Waits3WithAGrandchild) {
  StartGrandchild("grandchild_pid");
  WaitToBeKilled("pid_3");
}

// Passes, leaving a process behind in a session of its own.
TEST(SelfTestOrphan, PassesLeavingAProcess) {
  StartGrandchild("orphan_pid");
}

// Twenty tests whose process destroys its own result file and fails: the
// launcher cannot know their results.
#define SELFTEST_BROKEN(n)                                                              \
  TEST(SelfTestBroken, Broken##n) {                                                     \
    const base::FilePath results =                                                      \
        base::CommandLine::ForCurrentProcess()->GetSwitchValuePath("test-launcher-output"); \
    base::WriteFile(results, "garbage", 7);                                             \
    _exit(1);                                                                           \
  }
SELFTEST_BROKEN(01)
SELFTEST_BROKEN(02)
SELFTEST_BROKEN(03)
SELFTEST_BROKEN(04)
SELFTEST_BROKEN(05)
SELFTEST_BROKEN(06)
SELFTEST_BROKEN(07)
SELFTEST_BROKEN(08)
SELFTEST_BROKEN(09)
SELFTEST_BROKEN(10)
SELFTEST_BROKEN(11)
SELFTEST_BROKEN(12)
SELFTEST_BROKEN(13)
SELFTEST_BROKEN(14)
SELFTEST_BROKEN(15)
SELFTEST_BROKEN(16)
SELFTEST_BROKEN(17)
SELFTEST_BROKEN(18)
SELFTEST_BROKEN(19)
SELFTEST_BROKEN(20)

int main(int argc, char** argv) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  base::TestSuite test_suite(argc, argv);
  return base::LaunchUnitTests(argc, argv,
                               base::Bind(&base::TestSuite::Run, base::Unretained(&test_suite)));
}
