#ifndef BASE_TRACE_EVENT_MEMORY_ALLOCATOR_DUMP_GUID_H_
#define BASE_TRACE_EVENT_MEMORY_ALLOCATOR_DUMP_GUID_H_

#include <stdint.h>

#include <string>

namespace base {
namespace trace_event {

// The 64-bit identifier of a node in a memory dump. Identifiers made from the
// same text are equal in every process, which lets processes that share a
// buffer point at one global node.
class MemoryAllocatorDumpGuid {
 public:
  MemoryAllocatorDumpGuid() = default;
  explicit MemoryAllocatorDumpGuid(uint64_t guid) : guid_(guid) {}
  // The first 8 bytes of the SHA-1 digest of |guid_str|, in host byte order.
  explicit MemoryAllocatorDumpGuid(const std::string& guid_str);

  uint64_t ToUint64() const { return guid_; }

  // Lower-case hexadecimal without leading zeros.
  std::string ToString() const;

  bool empty() const { return guid_ == 0u; }

  bool operator==(const MemoryAllocatorDumpGuid& other) const {
    return guid_ == other.guid_;
  }
  bool operator!=(const MemoryAllocatorDumpGuid& other) const {
    return !(*this == other);
  }
  bool operator<(const MemoryAllocatorDumpGuid& other) const {
    return guid_ < other.guid_;
  }

 private:
  uint64_t guid_ = 0u;
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_MEMORY_ALLOCATOR_DUMP_GUID_H_
