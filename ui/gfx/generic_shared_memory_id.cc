/*
 * Builds a buffer's tracing guid from its owner's process id in hex and its own id: 255 and 7 give
 * "genericsharedmemory-x-process/ff/7".
 */
#include "ui/gfx/generic_shared_memory_id.h"

#include "base/strings/stringprintf.h"

namespace gfx {

base::trace_event::MemoryAllocatorDumpGuid GetGenericSharedMemoryGUIDForTracing(
    uint64_t tracing_process_id,
    GenericSharedMemoryId buffer_id) {
  return base::trace_event::MemoryAllocatorDumpGuid(base::StringPrintf(
      "genericsharedmemory-x-process/%llx/%d",
      static_cast<unsigned long long>(tracing_process_id), buffer_id.id));
}

}  // namespace gfx
