/*
 * Picks the smallest header version that can carry what the message needs, sizes the message for
 * it and the parameters, and fills in the fields known at this point. The memory is zeroed, so
 * fields not set here, such as the interface id and the request id, read as 0 until they are
 * written.
 */
#include "tether/public/cpp/bindings/lib/message_builder.h"

#include "tether/public/cpp/bindings/lib/array_internal.h"
#include "tether/public/cpp/bindings/lib/bindings_internal.h"

namespace tether {
namespace internal {

namespace {

// Must be the first allocation from the buffer, so that the header lies at the start. num_bytes
// becomes 24, 32 or 48 according to the struct.
template <typename Header>
void Allocate(Buffer* buf, Header** header) {
  *header = static_cast<Header*>(buf->Allocate(sizeof(Header)));
  (*header)->num_bytes = sizeof(Header);
}

}  // namespace

MessageBuilder::MessageBuilder(uint32_t name,
                               uint32_t flags,
                               size_t payload_size,
                               size_t payload_interface_id_count) {
  if (payload_interface_id_count > 0) {
    DCHECK(payload_interface_id_count <= Array_Data<uint32_t>::kMaxNumElements);
    // The payload is aligned on its own because the id array comes after it: with 20 bytes of
    // payload the ids start at 48 + Align(20).
    InitializeMessage(Align(sizeof(MessageHeaderV2) + Align(payload_size) +
                            Array_Data<uint32_t>::GetStorageSize(
                                static_cast<uint32_t>(payload_interface_id_count))));

    MessageHeaderV2* header;
    Allocate(message_.buffer(), &header);
    header->version = 2;
    header->name = name;
    header->flags = flags;
    // The payload follows the header.
    header->payload.Set(reinterpret_cast<char*>(header) + sizeof(MessageHeaderV2));
  } else if (flags & (Message::kFlagExpectsResponse | Message::kFlagIsResponse)) {
    // A request id is needed to match a response to its request. A 40-byte payload makes 32 + 40 =
    // 72 bytes before alignment.
    InitializeMessage(Align(sizeof(MessageHeaderV1) + payload_size));

    MessageHeaderV1* header;
    Allocate(message_.buffer(), &header);
    header->version = 1;
    header->name = name;
    header->flags = flags;
  } else {
    InitializeMessage(Align(sizeof(MessageHeader) + payload_size));

    MessageHeader* header;
    Allocate(message_.buffer(), &header);
    header->version = 0;
    header->name = name;
    header->flags = flags;
  }
}

MessageBuilder::~MessageBuilder() = default;

void MessageBuilder::InitializeMessage(size_t size) {
  message_.Initialize(static_cast<uint32_t>(Align(size)), true /* zero_initialized */);
}

}  // namespace internal
}  // namespace tether
