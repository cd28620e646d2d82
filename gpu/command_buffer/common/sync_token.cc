/*
 * Sets, clears and compares sync tokens, and pins the offsets of their fields at compile time,
 * since the token travels as raw bytes.
 */
#include "gpu/command_buffer/common/sync_token.h"

namespace gpu {

// The wire layout; checked here where the private fields are visible.
struct SyncTokenLayout {
  // The flag and the namespace take one byte each, and two bytes of padding bring the 32-bit field
  // to offset 4. The two 64-bit fields follow at 8 and 16, which makes 24 bytes in all.
  static_assert(offsetof(SyncToken, verified_flush_) == 0, "");
  static_assert(offsetof(SyncToken, namespace_id_) == 1, "");
  static_assert(offsetof(SyncToken, extra_data_field_) == 4, "");
  static_assert(offsetof(SyncToken, command_buffer_id_) == 8, "");
  static_assert(offsetof(SyncToken, release_count_) == 16, "");
};

// The command buffer id is not listed because its own default constructor makes it null.
SyncToken::SyncToken()
    : verified_flush_(false),
      namespace_id_(CommandBufferNamespace::INVALID),
      extra_data_field_(0),
      release_count_(0) {}

SyncToken::SyncToken(CommandBufferNamespace namespace_id,
                     int32_t extra_data_field,
                     CommandBufferId command_buffer_id,
                     uint64_t release_count)
    : verified_flush_(false),
      namespace_id_(namespace_id),
      extra_data_field_(extra_data_field),
      command_buffer_id_(command_buffer_id),
      release_count_(release_count) {}

// Leaves the verified flag as it was; only Clear() resets it.
void SyncToken::Set(CommandBufferNamespace namespace_id,
                    int32_t extra_data_field,
                    CommandBufferId command_buffer_id,
                    uint64_t release_count) {
  namespace_id_ = namespace_id;
  extra_data_field_ = extra_data_field;
  command_buffer_id_ = command_buffer_id;
  release_count_ = release_count;
}

void SyncToken::Clear() {
  verified_flush_ = false;
  namespace_id_ = CommandBufferNamespace::INVALID;
  extra_data_field_ = 0;
  command_buffer_id_ = CommandBufferId();
  release_count_ = 0;
}

// The verified flag counts: two tokens for the same release differ while only one of them is
// verified.
bool SyncToken::operator==(const SyncToken& other) const {
  return verified_flush_ == other.verified_flush_ &&
         namespace_id_ == other.namespace_id_ &&
         extra_data_field_ == other.extra_data_field_ &&
         command_buffer_id_ == other.command_buffer_id_ &&
         release_count_ == other.release_count_;
}

}  // namespace gpu
