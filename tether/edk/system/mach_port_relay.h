#ifndef TETHER_EDK_SYSTEM_MACH_PORT_RELAY_H_
#define TETHER_EDK_SYSTEM_MACH_PORT_RELAY_H_

#include "tether/edk/embedder/scoped_platform_handle.h"

namespace tether {
namespace edk {

// Mach port rights cannot travel over the sockets between nodes. Where
// they exist, the root node moves them itself; on this platform every
// transferable object is a descriptor, so no node holds a relay and a
// message that names a Mach port is refused.
class MachPortRelay {
 public:
  // Turns received port names into rights, in place. Here a message that
  // names any Mach port is unusable (false); descriptors pass unchanged.
  static bool ReceivePorts(PlatformHandleVector* handles);
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_SYSTEM_MACH_PORT_RELAY_H_
