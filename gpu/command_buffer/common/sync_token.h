#ifndef GPU_COMMAND_BUFFER_COMMON_SYNC_TOKEN_H_
#define GPU_COMMAND_BUFFER_COMMON_SYNC_TOKEN_H_

#include <stddef.h>
#include <stdint.h>

#include "gpu/command_buffer/common/command_buffer_id.h"
#include "gpu/command_buffer/common/constants.h"

namespace gpu {

// A fence in a command buffer's stream: the point after which work that
// waits on the token may run. The GL sync-token entry points read and write
// it as 24 raw bytes, so its layout is fixed.
struct SyncToken {
  // The empty token: no namespace, nothing else set.
  SyncToken();
  SyncToken(CommandBufferNamespace namespace_id,
            int32_t extra_data_field,
            CommandBufferId command_buffer_id,
            uint64_t release_count);

  void Set(CommandBufferNamespace namespace_id,
           int32_t extra_data_field,
           CommandBufferId command_buffer_id,
           uint64_t release_count);
  void Clear();

  // Marks the token as verified (flushed to the service).
  void SetVerifyFlush() { verified_flush_ = true; }

  bool HasData() const { return namespace_id_ != CommandBufferNamespace::INVALID; }

  // The 24 bytes of the token, as the GL entry points take them.
  int8_t* GetData() { return reinterpret_cast<int8_t*>(this); }
  const int8_t* GetConstData() const {
    return reinterpret_cast<const int8_t*>(this);
  }

  bool verified_flush() const { return verified_flush_; }
  CommandBufferNamespace namespace_id() const { return namespace_id_; }
  int32_t extra_data_field() const { return extra_data_field_; }
  CommandBufferId command_buffer_id() const { return command_buffer_id_; }
  uint64_t release_count() const { return release_count_; }

  // Compares the fields, never the padding.
  bool operator==(const SyncToken& other) const;
  bool operator!=(const SyncToken& other) const { return !(*this == other); }

 private:
  bool verified_flush_;
  CommandBufferNamespace namespace_id_;
  // Two bytes of padding here.
  int32_t extra_data_field_;
  CommandBufferId command_buffer_id_;
  uint64_t release_count_;

  friend struct SyncTokenLayout;
};

static_assert(sizeof(SyncToken) == 24, "SyncToken is passed as 24 raw bytes");

}  // namespace gpu

#endif  // GPU_COMMAND_BUFFER_COMMON_SYNC_TOKEN_H_
