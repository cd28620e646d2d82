/*
 * Creates, duplicates and maps shared buffers through the core. Callers see no result code: a
 * failure shows up as an invalid handle or an empty mapping.
 */
#include "tether/public/cpp/system/buffer.h"

namespace tether {

// static
ScopedSharedBufferHandle SharedBufferHandle::Create(uint64_t num_bytes) {
  const TetherCreateSharedBufferOptions options = {sizeof(TetherCreateSharedBufferOptions),
                                                   TETHER_CREATE_SHARED_BUFFER_OPTIONS_FLAG_NONE};
  SharedBufferHandle handle;
  // The handle starts out invalid, so it stays so if the core stores nothing.
  TetherCreateSharedBuffer(&options, num_bytes, handle.mutable_value());
  return MakeScopedHandle(handle);
}

ScopedSharedBufferHandle SharedBufferHandle::Clone(AccessMode access_mode) const {
  ScopedSharedBufferHandle result;
  // An invalid handle never reaches the core.
  if (!is_valid())
    return result;

  const TetherDuplicateBufferHandleOptions options = {
      sizeof(TetherDuplicateBufferHandleOptions),
      access_mode == AccessMode::READ_ONLY ? TETHER_DUPLICATE_BUFFER_HANDLE_OPTIONS_FLAG_READ_ONLY
                                           : TETHER_DUPLICATE_BUFFER_HANDLE_OPTIONS_FLAG_NONE};
  SharedBufferHandle result_handle;
  TetherDuplicateBufferHandle(value(), &options, result_handle.mutable_value());
  result.reset(result_handle);
  return result;
}

ScopedSharedBufferMapping SharedBufferHandle::Map(uint64_t size) const {
  void* buffer = nullptr;
  // The mapping starts at offset 0. If buffer stays null, the returned owner tests false and
  // unmaps nothing.
  TetherMapBuffer(value(), 0, size, &buffer, TETHER_MAP_BUFFER_FLAG_NONE);
  return ScopedSharedBufferMapping(buffer);
}

}  // namespace tether
