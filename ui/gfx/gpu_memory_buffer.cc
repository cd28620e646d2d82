/*
 * Sets up the empty handle state and gives buffers the same tracing guid as generic shared memory.
 */
#include "ui/gfx/gpu_memory_buffer.h"

namespace gfx {

// EMPTY_BUFFER is what makes is_null() true; the other fields play no part in it.
GpuMemoryBufferHandle::GpuMemoryBufferHandle()
    : type(EMPTY_BUFFER),
      id(0),
      handle(base::SharedMemory::NULLHandle()),
      offset(0) {}

GpuMemoryBufferHandle::GpuMemoryBufferHandle(
    const GpuMemoryBufferHandle& other) = default;

GpuMemoryBufferHandle& GpuMemoryBufferHandle::operator=(
    const GpuMemoryBufferHandle& other) = default;

GpuMemoryBufferHandle::~GpuMemoryBufferHandle() {}

base::trace_event::MemoryAllocatorDumpGuid GetGpuMemoryBufferGUIDForTracing(
    uint64_t tracing_process_id,
    GpuMemoryBufferId buffer_id) {
  return GetGenericSharedMemoryGUIDForTracing(tracing_process_id, buffer_id);
}

}  // namespace gfx
