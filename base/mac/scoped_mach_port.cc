/*
 * Replaces a held send right, returning the old reference to the kernel.
 */
#include "base/mac/scoped_mach_port.h"

#include "base/logging.h"

namespace base {
namespace mac {

void ScopedMachSendRight::reset(mach_port_t port) {
  mach_port_t old = port_;
  port_ = port;
  // Setting the same name again keeps its reference.
  if (old == MACH_PORT_NULL || old == port)
    return;
  kern_return_t kr = mach_port_deallocate(mach_task_self(), old);
  if (kr != KERN_SUCCESS)
    MACH_LOG(ERROR, kr) << "ScopedMachSendRight mach_port_deallocate";
}

}  // namespace mac
}  // namespace base
