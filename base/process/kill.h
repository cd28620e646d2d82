#ifndef BASE_PROCESS_KILL_H_
#define BASE_PROCESS_KILL_H_

#include "base/process/process_handle.h"

namespace base {

// Kills every process of the group |process_group_id| with SIGKILL.
bool KillProcessGroup(ProcessHandle process_group_id);

}  // namespace base

#endif  // BASE_PROCESS_KILL_H_
