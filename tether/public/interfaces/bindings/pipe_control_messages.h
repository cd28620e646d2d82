/*
 * Declares the run-or-close-pipe message twice: as value classes that callers fill in and own
 * through struct pointers, and as packed _Data structs that match the bytes in the payload. A
 * sender builds the values, sizes the payload with PrepareToSerialize and fills it with Serialize.
 * A receiver runs Validate on the params struct, which checks what hangs below it, and then
 * Deserialize to get values again.
 */
#ifndef TETHER_PUBLIC_INTERFACES_BINDINGS_PIPE_CONTROL_MESSAGES_H_
#define TETHER_PUBLIC_INTERFACES_BINDINGS_PIPE_CONTROL_MESSAGES_H_

// Wire layout of the messages two routers exchange about their pipe.

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <utility>

#include "base/logging.h"
#include "tether/public/cpp/bindings/lib/array_internal.h"
#include "tether/public/cpp/bindings/lib/bindings_internal.h"
#include "tether/public/cpp/bindings/lib/buffer.h"
#include "tether/public/cpp/bindings/lib/validation_context.h"
#include "tether/public/cpp/bindings/struct_ptr.h"

namespace tether {
namespace pipe_control {

constexpr uint32_t kRunOrClosePipeMessageId = 0xFFFFFFFE;

// The messages' values, written the way generated struct classes are.

class DisconnectReason;
using DisconnectReasonPtr = tether::InlinedStructPtr<DisconnectReason>;
// The pointer aliases come before the classes because each class's New() returns its own pointer
// type.
class PeerAssociatedEndpointClosedEvent;
using PeerAssociatedEndpointClosedEventPtr = tether::StructPtr<PeerAssociatedEndpointClosedEvent>;
class RunOrClosePipeInput;
using RunOrClosePipeInputPtr = tether::StructPtr<RunOrClosePipeInput>;
class RunOrClosePipeMessageParams;
using RunOrClosePipeMessageParamsPtr = tether::StructPtr<RunOrClosePipeMessageParams>;

class DisconnectReason {
 public:
  static DisconnectReasonPtr New() { return DisconnectReasonPtr::New(); }

  uint32_t custom_reason = 0;
  std::string description;
};

class PeerAssociatedEndpointClosedEvent {
 public:
  static PeerAssociatedEndpointClosedEventPtr New() {
    return PeerAssociatedEndpointClosedEventPtr::New();
  }

  uint32_t id = 0;
  // Null: closed without a reason.
  DisconnectReasonPtr disconnect_reason;
};

// A union of one member.
class RunOrClosePipeInput {
 public:
  // Serialize casts this value straight into the wire tag, so the numbers must equal those of
  // RunOrClosePipeInput_Data::Tag.
  enum class Tag : uint32_t { PEER_ASSOCIATED_ENDPOINT_CLOSED_EVENT = 0 };

  // The one tag, with a null member.
  static RunOrClosePipeInputPtr New() { return RunOrClosePipeInputPtr::New(); }

  Tag which() const { return tag_; }

  bool is_peer_associated_endpoint_closed_event() const {
    return tag_ == Tag::PEER_ASSOCIATED_ENDPOINT_CLOSED_EVENT;
  }
  // Gives a reference to the owned pointer, so a caller can change the event or move it out; the
  // tag stays as it was.
  PeerAssociatedEndpointClosedEventPtr& get_peer_associated_endpoint_closed_event() {
    CHECK(tag_ == Tag::PEER_ASSOCIATED_ENDPOINT_CLOSED_EVENT);
    return peer_associated_endpoint_closed_event_;
  }
  const PeerAssociatedEndpointClosedEventPtr& get_peer_associated_endpoint_closed_event() const {
    CHECK(tag_ == Tag::PEER_ASSOCIATED_ENDPOINT_CLOSED_EVENT);
    return peer_associated_endpoint_closed_event_;
  }
  // Takes ownership of the event. Null is accepted here and is reported later, when Serialize
  // finds it.
  void set_peer_associated_endpoint_closed_event(PeerAssociatedEndpointClosedEventPtr event) {
    tag_ = Tag::PEER_ASSOCIATED_ENDPOINT_CLOSED_EVENT;
    peer_associated_endpoint_closed_event_ = std::move(event);
  }

 private:
  // Starting with a real tag lets the getters pass their CHECK on a new union, where they give a
  // null event.
  Tag tag_ = Tag::PEER_ASSOCIATED_ENDPOINT_CLOSED_EVENT;
  PeerAssociatedEndpointClosedEventPtr peer_associated_endpoint_closed_event_;
};

class RunOrClosePipeMessageParams {
 public:
  static RunOrClosePipeMessageParamsPtr New() { return RunOrClosePipeMessageParamsPtr::New(); }

  // Null after New(), but required: a message sent without it is refused.
  RunOrClosePipeInputPtr input;
};

namespace internal {

using tether::internal::Array_Data;
using tether::internal::Pointer;
using tether::internal::StructHeader;
using tether::internal::ValidationContext;

#pragma pack(push, 1)

// Under the 1-byte packing the layout is exactly what is written: header 8, reason 4, padding 4,
// pointer 8, in total 24 bytes.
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
  // Fills the 4 bytes after id, so that the pointer starts at byte 16, a multiple of 8.
  uint32_t padding;
  Pointer<DisconnectReason_Data> disconnect_reason;
  static bool Validate(const void* data, ValidationContext* context);
};

// Stored by value inside the params, with a size and a tag in place of a StructHeader: 4 + 4 + 8 =
// 16 bytes.
struct RunOrClosePipeInput_Data {
  enum Tag : uint32_t { PEER_ASSOCIATED_ENDPOINT_CLOSED_EVENT = 0 };
  uint32_t size;
  uint32_t tag;
  Pointer<PeerAssociatedEndpointClosedEvent_Data> peer_associated_endpoint_closed_event;

  // Looks at the size alone; a union with size 16 and a null pointer is not null.
  bool is_null() const { return size == 0; }
  // Pass true for inlined when the union sits inside a struct whose memory has been claimed.
  static bool Validate(const void* data, ValidationContext* context, bool inlined);
};

struct RunOrClosePipeMessageParams_Data {
  StructHeader header;
  RunOrClosePipeInput_Data input;
  static bool Validate(const void* data, ValidationContext* context);
};

#pragma pack(pop)

// These sizes must agree with the version table used by Validate. The last one also fixes the
// union at 16 bytes, since the params add just an 8-byte header.
static_assert(sizeof(DisconnectReason_Data) == 24, "DisconnectReason is 24 bytes");
static_assert(sizeof(PeerAssociatedEndpointClosedEvent_Data) == 24, "the event is 24 bytes");
static_assert(sizeof(RunOrClosePipeMessageParams_Data) == 24, "the params are 24 bytes");

// The payload bytes |params| takes, children included.
size_t PrepareToSerialize(const RunOrClosePipeMessageParamsPtr& params);

// Writes |params| and its children, in that order, from the buffer's next
// block on. A required member left null is written as null with a warning
// (the receiver refuses the message).
void Serialize(const RunOrClosePipeMessageParamsPtr& params, tether::internal::Buffer* buffer);

// |data| must have passed RunOrClosePipeMessageParams_Data::Validate.
RunOrClosePipeMessageParamsPtr Deserialize(const RunOrClosePipeMessageParams_Data* data);

}  // namespace internal
}  // namespace pipe_control
}  // namespace tether

#endif  // TETHER_PUBLIC_INTERFACES_BINDINGS_PIPE_CONTROL_MESSAGES_H_
