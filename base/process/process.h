#ifndef BASE_PROCESS_PROCESS_H_
#define BASE_PROCESS_PROCESS_H_

#include "base/process/process_handle.h"
#include "base/time/time.h"

namespace base {

// The handle of a process. Owns nothing: destroying it neither waits for
// nor kills the process. Movable, not copyable.
class Process {
 public:
  explicit Process(ProcessHandle handle = kNullProcessHandle);
  Process(Process&& other);
  Process& operator=(Process&& other);
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  bool IsValid() const;
  ProcessHandle Handle() const;
  ProcessId Pid() const;

  // Sends SIGTERM; with |wait|, polls for the end for about a minute and
  // then sends SIGKILL. |exit_code| is not used here. False when no signal
  // could be sent.
  bool Terminate(int exit_code, bool wait) const;

  // Waits up to |timeout| (TimeDelta::Max() waits forever). For a child the
  // exit status goes to |exit_code| (-1 when a signal ended it); for any
  // other process the status is not available and |exit_code| is left
  // alone. False on time-out or error.
  bool WaitForExitWithTimeout(TimeDelta timeout, int* exit_code) const;

 private:
  ProcessHandle process_;
};

}  // namespace base

#endif  // BASE_PROCESS_PROCESS_H_
