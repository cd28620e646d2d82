#include "base/process/process.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "base/debug/activity_tracker.h"
#include "base/files/scoped_file.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/third_party/dynamic_annotations/dynamic_annotations.h"

namespace base {

namespace {

pid_t WaitpidRetryingOnEintr(pid_t pid, int* status, int options) {
  pid_t ret;
  do {
    ret = waitpid(pid, status, options);
  } while (ret == -1 && errno == EINTR);
  return ret;
}

void SleepFor(TimeDelta delta) {
  struct timespec sleep_time;
  sleep_time.tv_sec = static_cast<time_t>(delta.InMicroseconds() / Time::kMicrosecondsPerSecond);
  sleep_time.tv_nsec = static_cast<long>((delta.InMicroseconds() % Time::kMicrosecondsPerSecond) *
                                         Time::kNanosecondsPerMicrosecond);
  struct timespec remaining;
  while (nanosleep(&sleep_time, &remaining) == -1 && errno == EINTR)
    sleep_time = remaining;
}

// Waits for a child of this process, collecting its status.
bool WaitpidWithTimeout(ProcessHandle handle, int* status, TimeDelta wait) {
  if (wait == TimeDelta::Max())
    return WaitpidRetryingOnEintr(handle, status, 0) > 0;

  pid_t ret_pid = WaitpidRetryingOnEintr(handle, status, WNOHANG);
  static const int64_t kMaxSleepInMicroseconds = 1 << 18;  // ~256 milliseconds.
  int64_t max_sleep_time_usecs = 1 << 10;                  // ~1 millisecond.
  int64_t double_sleep_time = 0;

  // If the process hasn't exited yet, sleep in growing steps and poll again.
  TimeTicks wakeup_time = TimeTicks::Now() + wait;
  while (ret_pid == 0) {
    TimeTicks now = TimeTicks::Now();
    if (now > wakeup_time)
      break;
    // The cap doubles every fourth sleep, counting from the first.
    int64_t sleep_time_usecs = std::min((wakeup_time - now).InMicroseconds(), max_sleep_time_usecs);
    SleepFor(TimeDelta::FromMicroseconds(sleep_time_usecs));
    ret_pid = WaitpidRetryingOnEintr(handle, status, WNOHANG);

    if ((max_sleep_time_usecs < kMaxSleepInMicroseconds) && (double_sleep_time++ % 4 == 0)) {
      max_sleep_time_usecs *= 2;
    }
  }
  return ret_pid > 0;
}

// Waits for a process that is not our child: its status cannot be
// collected, only its end observed.
bool WaitForSingleNonChildProcess(ProcessHandle handle, TimeDelta wait) {
  DCHECK_GT(handle, 0);
  DCHECK_GT(wait, TimeDelta());

  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, handle, 0));
  if (pidfd < 0) {
    // Already gone.
    if (errno == ESRCH)
      return true;
    DPLOG(ERROR) << "pidfd_open (" << handle << ")";
    return false;
  }
  ScopedFD scoped_pidfd(pidfd);

  const bool wait_forever = wait == TimeDelta::Max();
  TimeTicks deadline;
  if (!wait_forever)
    deadline = TimeTicks::Now() + wait;

  struct pollfd poll_fd = {pidfd, POLLIN, 0};
  for (;;) {
    int timeout_ms = -1;
    if (!wait_forever) {
      TimeDelta remaining = deadline - TimeTicks::Now();
      if (remaining <= TimeDelta())
        return false;
      // Round up so that a remainder below a millisecond still waits.
      timeout_ms = static_cast<int>(
          std::min<int64_t>((remaining.InMicroseconds() + 999) / 1000, 0x7fffffff));
    }
    int result = poll(&poll_fd, 1, timeout_ms);
    if (result == -1 && errno == EINTR)
      continue;
    if (result < 0) {
      DPLOG(ERROR) << "poll (wait " << handle << ")";
      return false;
    }
    if (result == 0)
      return false;
    // Readable means the process has ended.
    return (poll_fd.revents & POLLIN) != 0;
  }
}

}  // namespace

Process::Process(ProcessHandle handle) : process_(handle) {}

Process::Process(Process&& other) : process_(other.process_) {
  other.process_ = kNullProcessHandle;
}

Process& Process::operator=(Process&& other) {
  DCHECK_NE(this, &other);
  process_ = other.process_;
  other.process_ = kNullProcessHandle;
  return *this;
}

Process::~Process() = default;

bool Process::IsValid() const {
  return process_ != kNullProcessHandle;
}

ProcessHandle Process::Handle() const {
  return process_;
}

ProcessId Process::Pid() const {
  DCHECK(IsValid());
  return GetProcId(process_);
}

bool Process::Terminate(int /* exit_code */, bool wait) const {
  DCHECK(IsValid());
  CHECK_GT(process_, 0);

  bool did_terminate = kill(process_, SIGTERM) == 0;

  if (wait && did_terminate) {
    int tries = 60;
    if (RunningOnValgrind()) {
      // Everything is slower under a memory checker.
      tries *= 2;
    }

    unsigned sleep_ms = 4;

    // The process may not end at once after SIGTERM; poll for a while.
    bool exited = false;
    while (tries-- > 0) {
      pid_t pid = WaitpidRetryingOnEintr(process_, nullptr, WNOHANG);
      if (pid == process_) {
        exited = true;
        break;
      }
      if (pid == -1) {
        if (errno == ECHILD) {
          // Someone else reaped it: it has ended.
          exited = true;
          break;
        }
        DPLOG(ERROR) << "Error waiting for process " << process_;
      }

      usleep(sleep_ms * 1000);
      const unsigned kMaxSleepMs = 1000;
      if (sleep_ms < kMaxSleepMs)
        sleep_ms *= 2;
    }

    // It ignored SIGTERM.
    if (!exited)
      did_terminate = kill(process_, SIGKILL) == 0;
  }

  if (!did_terminate)
    DPLOG(ERROR) << "Unable to terminate process " << process_;

  return did_terminate;
}

bool Process::WaitForExitWithTimeout(TimeDelta timeout, int* exit_code) const {
  debug::ScopedProcessWaitActivity process_activity(tracked_objects::GetProgramCounter(), this);
  ProcessHandle handle = Handle();
  ProcessId parent_pid = GetParentProcessId(handle);
  ProcessId our_pid = GetCurrentProcId();
  if (parent_pid != our_pid) {
    // Not our child: we can observe its end but not its exit status.
    return WaitForSingleNonChildProcess(handle, timeout);
  }

  int status = -1;
  if (!WaitpidWithTimeout(handle, &status, timeout))
    return false;
  if (WIFSIGNALED(status)) {
    if (exit_code)
      *exit_code = -1;
    return true;
  }
  if (WIFEXITED(status)) {
    if (exit_code)
      *exit_code = WEXITSTATUS(status);
    return true;
  }
  return false;
}

}  // namespace base
