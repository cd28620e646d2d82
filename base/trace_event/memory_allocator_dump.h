#ifndef BASE_TRACE_EVENT_MEMORY_ALLOCATOR_DUMP_H_
#define BASE_TRACE_EVENT_MEMORY_ALLOCATOR_DUMP_H_

#include <stdint.h>

#include <memory>
#include <string>

#include "base/macros.h"
#include "base/trace_event/memory_allocator_dump_guid.h"
#include "base/trace_event/traced_value.h"

namespace base {
namespace trace_event {

class ProcessMemoryDump;

// One node of a process memory dump: a slash-separated name, an identifier
// and typed attributes.
class MemoryAllocatorDump {
 public:
  enum Flags {
    DEFAULT = 0,
    // Dropped unless something else keeps the node alive.
    WEAK = 1 << 0,
  };

  static const char kNameSize[];         // "size"
  static const char kNameObjectCount[];  // "object_count"
  static const char kTypeScalar[];       // "scalar"
  static const char kUnitsBytes[];       // "bytes"
  static const char kUnitsObjects[];     // "objects"

  // The identifier derives from the tracing process id and the name.
  MemoryAllocatorDump(const std::string& absolute_name, ProcessMemoryDump* process_memory_dump);
  MemoryAllocatorDump(const std::string& absolute_name,
                      ProcessMemoryDump* process_memory_dump,
                      const MemoryAllocatorDumpGuid& guid);
  ~MemoryAllocatorDump();

  // The value is written in lower-case hexadecimal.
  void AddScalar(const char* name, const char* units, uint64_t value);

  const std::string& absolute_name() const { return absolute_name_; }
  const MemoryAllocatorDumpGuid& guid() const { return guid_; }
  ProcessMemoryDump* process_memory_dump() const { return process_memory_dump_; }
  TracedValue* attributes_for_testing() const { return attributes_.get(); }

  int flags() const { return flags_; }
  void set_flags(int flags) { flags_ |= flags; }
  void clear_flags(int flags) { flags_ &= ~flags; }

 private:
  const std::string absolute_name_;
  ProcessMemoryDump* const process_memory_dump_;
  std::unique_ptr<TracedValue> attributes_;
  MemoryAllocatorDumpGuid guid_;
  int flags_ = DEFAULT;
  // Reused for number formatting.
  std::string string_conversion_buffer_;

  DISALLOW_COPY_AND_ASSIGN(MemoryAllocatorDump);
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_MEMORY_ALLOCATOR_DUMP_H_
