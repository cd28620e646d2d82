/*
 * Builds one named node of a memory dump and collects its attributes in a TracedValue. The
 * identifier is either passed in or hashed from the tracing process id and the name. After that,
 * each AddScalar() call appends a dictionary with type, units and value under the attribute's
 * name.
 */
#include "base/trace_event/memory_allocator_dump.h"

#include "base/logging.h"
#include "base/strings/stringprintf.h"
#include "base/trace_event/trace_log.h"

namespace base {
namespace trace_event {

const char MemoryAllocatorDump::kNameSize[] = "size";
const char MemoryAllocatorDump::kNameObjectCount[] = "object_count";
const char MemoryAllocatorDump::kTypeScalar[] = "scalar";
const char MemoryAllocatorDump::kUnitsBytes[] = "bytes";
const char MemoryAllocatorDump::kUnitsObjects[] = "objects";

MemoryAllocatorDump::MemoryAllocatorDump(const std::string& absolute_name,
                                         ProcessMemoryDump* process_memory_dump,
                                         const MemoryAllocatorDumpGuid& guid)
    : absolute_name_(absolute_name),
      process_memory_dump_(process_memory_dump),
      attributes_(new TracedValue),
      guid_(guid) {
  // Must come first: the next check reads the first and last characters, which an empty name
  // lacks.
  DCHECK(!absolute_name.empty());
  DCHECK(absolute_name[0] != '/' && *absolute_name.rbegin() != '/');
  // A 64-bit value has at most 16 hexadecimal digits, so AddScalar() can reuse the buffer without
  // growing it.
  string_conversion_buffer_.reserve(16);
}

// The identifier is unique within the process and stable across processes
// that share the tracing process id.
MemoryAllocatorDump::MemoryAllocatorDump(const std::string& absolute_name,
                                         ProcessMemoryDump* process_memory_dump)
    : MemoryAllocatorDump(
          absolute_name,
          process_memory_dump,
          MemoryAllocatorDumpGuid(StringPrintf("%d:%s",
                                               TraceLog::GetInstance()->process_id(),
                                               absolute_name.c_str()))) {}

MemoryAllocatorDump::~MemoryAllocatorDump() {}

void MemoryAllocatorDump::AddScalar(const char* name, const char* units, uint64_t value) {
  // As text the value keeps all 64 bits, where a JSON number read as a double loses precision
  // above 2^53. 4096 becomes "1000".
  SStringPrintf(&string_conversion_buffer_, "%llx", static_cast<unsigned long long>(value));
  attributes_->BeginDictionary(name);
  attributes_->SetString("type", kTypeScalar);
  attributes_->SetString("units", units ? units : "");
  attributes_->SetString("value", string_conversion_buffer_);
  attributes_->EndDictionary();
}

}  // namespace trace_event
}  // namespace base
