#include "tether/edk/system/mach_port_relay.h"

#include "base/logging.h"

namespace tether {
namespace edk {

// static
bool MachPortRelay::ReceivePorts(PlatformHandleVector* handles) {
  DCHECK(handles);
  for (PlatformHandle& handle : *handles) {
    if (handle.type == PlatformHandle::Type::POSIX)
      continue;
    // No intermediate port can hold a right on this platform, and no sender
    // here names one, not even a null one.
    LOG(ERROR) << "Error receiving mach port";
    handle.port = 0;
    return false;
  }
  return true;
}

}  // namespace edk
}  // namespace tether
