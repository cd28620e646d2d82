#ifndef TETHER_PUBLIC_INTERFACES_BINDINGS_PIPE_CONTROL_MESSAGES_H_
#define TETHER_PUBLIC_INTERFACES_BINDINGS_PIPE_CONTROL_MESSAGES_H_

// Wire layout of the messages two routers exchange about their pipe.

#include <stdint.h>

#include "tether/public/cpp/bindings/lib/array_internal.h"
#include "tether/public/cpp/bindings/lib/bindings_internal.h"
#include "tether/public/cpp/bindings/lib/validation_context.h"

namespace tether {
namespace pipe_control {

constexpr uint32_t kRunOrClosePipeMessageId = 0xFFFFFFFE;

namespace internal {

using tether::internal::Array_Data;
using tether::internal::Pointer;
using tether::internal::StructHeader;
using tether::internal::ValidationContext;

#pragma pack(push, 1)

struct DisconnectReason_Data {
  StructHeader header;
  uint32_t custom_reason;
  uint32_t padding;
  Pointer<Array_Data<char>> description;
  static bool Validate(const void* data, ValidationContext* context);
};

struct PeerAssociatedEndpointClosedEvent_Data {
  StructHeader header;
  uint32_t id;
  uint32_t padding;
  Pointer<DisconnectReason_Data> disconnect_reason;
  static bool Validate(const void* data, ValidationContext* context);
};

struct RunOrClosePipeInput_Data {
  enum Tag : uint32_t { PEER_ASSOCIATED_ENDPOINT_CLOSED_EVENT = 0 };
  uint32_t size;
  uint32_t tag;
  Pointer<PeerAssociatedEndpointClosedEvent_Data> peer_associated_endpoint_closed_event;

  bool is_null() const { return size == 0; }
  static bool Validate(const void* data, ValidationContext* context, bool inlined);
};

struct RunOrClosePipeMessageParams_Data {
  StructHeader header;
  RunOrClosePipeInput_Data input;
  static bool Validate(const void* data, ValidationContext* context);
};

#pragma pack(pop)

static_assert(sizeof(DisconnectReason_Data) == 24, "DisconnectReason is 24 bytes");
static_assert(sizeof(PeerAssociatedEndpointClosedEvent_Data) == 24, "the event is 24 bytes");
static_assert(sizeof(RunOrClosePipeMessageParams_Data) == 24, "the params are 24 bytes");

}  // namespace internal
}  // namespace pipe_control
}  // namespace tether

#endif  // TETHER_PUBLIC_INTERFACES_BINDINGS_PIPE_CONTROL_MESSAGES_H_
