#ifndef UI_GFX_GPU_MEMORY_BUFFER_H_
#define UI_GFX_GPU_MEMORY_BUFFER_H_

#include <stddef.h>
#include <stdint.h>

#include "base/memory/shared_memory.h"
#include "base/trace_event/memory_allocator_dump_guid.h"
#include "ui/gfx/buffer_types.h"
#include "ui/gfx/generic_shared_memory_id.h"
#include "ui/gfx/geometry/size.h"

// An opaque client-side buffer that GL images are made from (the same
// declaration as the GL headers').
typedef struct _ClientBuffer* ClientBuffer;

namespace gfx {

class ColorSpace;

enum GpuMemoryBufferType {
  EMPTY_BUFFER,
  SHARED_MEMORY_BUFFER,
  IO_SURFACE_BUFFER,
  GPU_MEMORY_BUFFER_TYPE_LAST = IO_SURFACE_BUFFER
};

using GpuMemoryBufferId = GenericSharedMemoryId;

// What another process needs to map a GPU memory buffer.
struct GpuMemoryBufferHandle {
  // An empty handle.
  GpuMemoryBufferHandle();
  GpuMemoryBufferHandle(const GpuMemoryBufferHandle& other);
  GpuMemoryBufferHandle& operator=(const GpuMemoryBufferHandle& other);
  ~GpuMemoryBufferHandle();

  bool is_null() const { return type == EMPTY_BUFFER; }

  GpuMemoryBufferType type;
  GpuMemoryBufferId id;
  base::SharedMemoryHandle handle;
  // Byte offset of the buffer's data within the shared memory.
  uint32_t offset;
};

// A buffer that the GPU can read and the CPU can map, plane by plane.
class GpuMemoryBuffer {
 public:
  virtual ~GpuMemoryBuffer() {}

  // Maps every plane; false on failure. memory() is valid until Unmap().
  virtual bool Map() = 0;
  virtual void* memory(size_t plane) = 0;
  virtual void Unmap() = 0;

  virtual Size GetSize() const = 0;
  virtual BufferFormat GetFormat() const = 0;

  // Bytes per row of |plane|.
  virtual int stride(size_t plane) const = 0;

  // The colour space the buffer is shown in when scanned out directly.
  virtual void SetColorSpaceForScanout(const ColorSpace& /*color_space*/) {}

  virtual GpuMemoryBufferId GetId() const = 0;
  virtual GpuMemoryBufferHandle GetHandle() const = 0;

  // The buffer as the GL image entry points take it.
  virtual ClientBuffer AsClientBuffer() = 0;
};

// The memory-dump guid of a GPU memory buffer: named like any shared memory
// buffer.
base::trace_event::MemoryAllocatorDumpGuid GetGpuMemoryBufferGUIDForTracing(
    uint64_t tracing_process_id,
    GpuMemoryBufferId buffer_id);

}  // namespace gfx

#endif  // UI_GFX_GPU_MEMORY_BUFFER_H_
