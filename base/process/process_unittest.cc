/*
 * Checks waiting, terminating, moving and parent lookup against real processes: helper children, a
 * forked grandchild and the test process itself. Several tests preset exit_code to -100, which is
 * neither an exit status nor the -1 of a signal, so an untouched output can be told from a written
 * one. Children are reaped in differing ways, since what a wait reports depends on whether the
 * status is still there to collect.
 */
#include "base/process/process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_file.h"
#include "base/process/kill.h"
#include "base/process/launch.h"
#include "base/process/process_test_util.h"
#include "gtest/gtest.h"

namespace base {
namespace {

Process LaunchChild(const std::vector<std::string>& args, const LaunchOptions& options) {
  return LaunchProcess(TestChildArgv(args), options);
}

TEST(ProcessTest, ExitedChildIsReapedAtOnce) {
  LaunchOptions options;
  Process process = LaunchChild({"exit", "3"}, options);
  ASSERT_TRUE(process.IsValid());
  // Let it finish without collecting its status.
  siginfo_t info;
  // WNOWAIT leaves the ended child as a zombie, so its status is still there for the wait under
  // test.
  ASSERT_EQ(0, waitid(P_PID, static_cast<id_t>(process.Pid()), &info, WEXITED | WNOWAIT));
  int exit_code = -100;
  // With a zero timeout the wait must still look once, and find the status that is already there.
  EXPECT_TRUE(process.WaitForExitWithTimeout(TimeDelta(), &exit_code));
  EXPECT_EQ(3, exit_code);
}

TEST(ProcessTest, TimedWaitOnRunningChild) {
  Process process = LaunchChild({"hang"}, LaunchOptions());
  ASSERT_TRUE(process.IsValid());
  int exit_code = -100;
  TimeTicks start = TimeTicks::Now();
  EXPECT_FALSE(process.WaitForExitWithTimeout(TimeDelta::FromMilliseconds(100), &exit_code));
  // Only the lower bound is checked, as a busy machine can stretch the wait by an unknown amount.
  EXPECT_GE(TimeTicks::Now() - start, TimeDelta::FromMilliseconds(100));
  EXPECT_EQ(-100, exit_code);

  // Ended by a signal: true with -1.
  ASSERT_EQ(0, kill(process.Pid(), SIGKILL));
  EXPECT_TRUE(process.WaitForExitWithTimeout(TimeDelta::Max(), &exit_code));
  EXPECT_EQ(-1, exit_code);
}

TEST(ProcessTest, TerminateAndWait) {
  Process process = LaunchChild({"hang"}, LaunchOptions());
  ASSERT_TRUE(process.IsValid());
  EXPECT_TRUE(process.Terminate(0, true));
  // Terminate reaped it: the wait finds no such process and succeeds.
  EXPECT_TRUE(process.WaitForExitWithTimeout(TimeDelta::FromSeconds(10), nullptr));
}

TEST(ProcessTest, WaitForReapedChildSucceeds) {
  Process process = LaunchChild({"exit", "0"}, LaunchOptions());
  ASSERT_TRUE(process.IsValid());
  // Collects the status behind the Process object's back, so the wait below has none to report and
  // exit_code keeps its -100.
  ASSERT_EQ(process.Pid(), waitpid(process.Pid(), nullptr, 0));
  int exit_code = -100;
  EXPECT_TRUE(process.WaitForExitWithTimeout(TimeDelta::FromSeconds(10), &exit_code));
  EXPECT_EQ(-100, exit_code);
}

TEST(ProcessTest, WaitForNonChild) {
  // A grandchild: the middle process forks it and exits, so we are not its
  // parent. It exits when the pipe it reads reaches end of file.
  int control[2];
  int report[2];
  ASSERT_EQ(0, pipe(control));
  ASSERT_EQ(0, pipe(report));
  pid_t middle = fork();
  ASSERT_GE(middle, 0);
  if (middle == 0) {
    pid_t grandchild = fork();
    if (grandchild == 0) {
      // The grandchild inherited this write end; while it held it, its own read could never reach
      // end of file.
      close(control[1]);
      char c;
      while (read(control[0], &c, 1) > 0) {
      }
      _exit(0);
    }
    (void)!write(report[1], &grandchild, sizeof(grandchild));
    // _exit skips the exit handlers and stdio flushing that the forked copy shares with the test
    // process.
    _exit(0);
  }
  close(control[0]);
  close(report[1]);
  pid_t grandchild = 0;
  // Blocks until the middle process has sent the pid, which the test cannot learn from fork
  // because the grandchild is not its own.
  ASSERT_EQ(static_cast<ssize_t>(sizeof(grandchild)),
            read(report[0], &grandchild, sizeof(grandchild)));
  close(report[0]);
  // Once the middle process is gone, its copy of control[1] is closed too, leaving the one held
  // here as the last write end.
  ASSERT_EQ(middle, waitpid(middle, nullptr, 0));

  Process process(grandchild);
  int exit_code = -100;
  EXPECT_FALSE(process.WaitForExitWithTimeout(TimeDelta::FromMilliseconds(50), &exit_code));
  // Closing the last write end ends the grandchild's read loop, so the wait that timed out above
  // can now succeed.
  close(control[1]);
  EXPECT_TRUE(process.WaitForExitWithTimeout(TimeDelta::FromSeconds(30), &exit_code));
  EXPECT_EQ(-100, exit_code);
}

TEST(ProcessTest, KillProcessGroup) {
  LaunchOptions options;
  // Gives the child a group of its own, so the group kill does not hit the test process.
  options.new_process_group = true;
  Process process = LaunchChild({"hang"}, options);
  ASSERT_TRUE(process.IsValid());
  EXPECT_TRUE(KillProcessGroup(process.Handle()));
  int exit_code = 0;
  EXPECT_TRUE(process.WaitForExitWithTimeout(TimeDelta::FromSeconds(30), &exit_code));
  EXPECT_EQ(-1, exit_code);
  // The wait above reaped the child, so the second kill finds no group and must both fail and log;
  // the capture has to start before it.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(KillProcessGroup(process.Handle()));
  EXPECT_NE(std::string::npos,
            testing::internal::GetCapturedStderr().find("Unable to terminate process group"));
}

TEST(ProcessTest, MoveAndIds) {
  Process a(GetCurrentProcessHandle());
  EXPECT_EQ(getpid(), a.Pid());
  Process b(std::move(a));
  EXPECT_FALSE(a.IsValid());
  EXPECT_TRUE(b.IsValid());
  Process c;
  c = std::move(b);
  EXPECT_FALSE(b.IsValid());
  EXPECT_EQ(getpid(), c.Handle());
  EXPECT_EQ(getppid(), GetParentProcessId(GetCurrentProcId()));
  // The number lies above the largest pid Linux hands out, so there is no /proc entry to read and
  // the lookup gives -1.
  EXPECT_EQ(-1, GetParentProcessId(0x7ffffff0));
}

TEST(ProcessDeathTest, InvalidUses) {
  EXPECT_DEATH(Process().Terminate(0, false), "IsValid");
  // To kill(), a negative pid means a process group, so a negative handle must be stopped before a
  // signal is sent.
  EXPECT_DEATH(Process(-5).Terminate(0, false), "process_ > 0");
  Process p(GetCurrentProcessHandle());
  // The pointer makes both sides of the assignment the same object without spelling out a
  // self-move, which compilers may warn about.
  Process* alias = &p;
  EXPECT_DEATH(p = std::move(*alias), "this != &other");
}

}  // namespace
}  // namespace base
