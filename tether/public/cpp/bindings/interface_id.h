#ifndef TETHER_PUBLIC_CPP_BINDINGS_INTERFACE_ID_H_
#define TETHER_PUBLIC_CPP_BINDINGS_INTERFACE_ID_H_

#include <stdint.h>

namespace tether {

// Names one interface endpoint within a pipe's associated group.
using InterfaceId = uint32_t;

// The interface bound to the pipe itself.
constexpr InterfaceId kMasterInterfaceId = 0x00000000u;
constexpr InterfaceId kInvalidInterfaceId = 0xFFFFFFFFu;
// Set on ids allocated by the interface-pointer side of a pipe, so the two
// sides never allocate the same id.
constexpr InterfaceId kInterfaceIdNamespaceMask = 0x80000000u;

inline bool IsMasterInterfaceId(InterfaceId id) {
  return id == kMasterInterfaceId;
}

inline bool IsValidInterfaceId(InterfaceId id) {
  return id != kInvalidInterfaceId;
}

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_INTERFACE_ID_H_
