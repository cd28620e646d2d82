#include "base/process/kill.h"

#include <signal.h>

#include "base/logging.h"

namespace base {

bool KillProcessGroup(ProcessHandle process_group_id) {
  bool result = kill(-1 * process_group_id, SIGKILL) == 0;
  if (!result)
    DPLOG(ERROR) << "Unable to terminate process group " << process_group_id;
  return result;
}

}  // namespace base
