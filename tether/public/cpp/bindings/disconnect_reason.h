#ifndef TETHER_PUBLIC_CPP_BINDINGS_DISCONNECT_REASON_H_
#define TETHER_PUBLIC_CPP_BINDINGS_DISCONNECT_REASON_H_

#include <stdint.h>

#include <string>

namespace tether {

// Why an endpoint was closed, as told to its peer.
struct DisconnectReason {
  DisconnectReason(uint32_t in_custom_reason, const std::string& in_description)
      : custom_reason(in_custom_reason), description(in_description) {}

  uint32_t custom_reason;
  std::string description;
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_DISCONNECT_REASON_H_
