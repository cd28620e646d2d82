#ifndef UI_GFX_GENERIC_SHARED_MEMORY_ID_H_
#define UI_GFX_GENERIC_SHARED_MEMORY_ID_H_

#include <stdint.h>

#include "base/trace_event/memory_allocator_dump_guid.h"

namespace gfx {

// The id of a shared memory buffer (GPU memory buffers use it too), unique
// within the process that made the buffer.
struct GenericSharedMemoryId {
  constexpr GenericSharedMemoryId() = default;
  constexpr explicit GenericSharedMemoryId(int id) : id(id) {}

  bool operator==(const GenericSharedMemoryId& other) const {
    return id == other.id;
  }
  bool operator!=(const GenericSharedMemoryId& other) const {
    return id != other.id;
  }
  bool operator<(const GenericSharedMemoryId& other) const {
    return id < other.id;
  }

  int id = 0;
};

// The memory-dump guid of a buffer: the same in every process that knows the
// tracing process id of the buffer's owner.
base::trace_event::MemoryAllocatorDumpGuid GetGenericSharedMemoryGUIDForTracing(
    uint64_t tracing_process_id,
    GenericSharedMemoryId buffer_id);

}  // namespace gfx

#endif  // UI_GFX_GENERIC_SHARED_MEMORY_ID_H_
