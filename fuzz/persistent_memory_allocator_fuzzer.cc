// A persistent memory segment may be written by another process: reading or
// extending a damaged one must mark it corrupt, never crash or leave it.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <memory>

#include "base/logging.h"
#include "base/metrics/persistent_memory_allocator.h"

namespace {

const size_t kMinSegment = 128;
const size_t kMaxSegment = 1 << 20;

void Walk(base::PersistentMemoryAllocator* allocator) {
  allocator->Name();
  base::PersistentMemoryAllocator::Iterator iter(allocator);
  uint32_t type;
  base::PersistentMemoryAllocator::Reference ref;
  while ((ref = iter.GetNext(&type)) != 0) {
    size_t size = allocator->GetAllocSize(ref);
    if (size) {
      const char* data = allocator->GetAsArray<char>(ref, type, size);
      CHECK(data);
      CHECK(data >= static_cast<const char*>(allocator->data()) &&
            data + size <= static_cast<const char*>(allocator->data()) + allocator->size());
    }
  }
}

}  // namespace

// Damaged segments are the point here: their error lines would only flood the
// log and slow every run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size = std::min(size, kMaxSegment);
  size_t segment_size = std::max(kMinSegment, (size + 7) & ~size_t{7});
  std::unique_ptr<uint64_t[]> memory(new uint64_t[segment_size / 8]());
  memcpy(memory.get(), data, size);

  {
    base::PersistentMemoryAllocator reader(memory.get(), segment_size, 0, "", true);
    Walk(&reader);
  }
  base::PersistentMemoryAllocator writer(memory.get(), segment_size, 0, "", false);
  for (int i = 0; i < 4; ++i) {
    base::PersistentMemoryAllocator::Reference ref = writer.Allocate(24, 7);
    if (ref)
      writer.MakeIterable(ref);
  }
  Walk(&writer);
  return 0;
}
