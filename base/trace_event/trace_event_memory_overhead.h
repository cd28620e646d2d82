#ifndef BASE_TRACE_EVENT_TRACE_EVENT_MEMORY_OVERHEAD_H_
#define BASE_TRACE_EVENT_TRACE_EVENT_MEMORY_OVERHEAD_H_

#include <stddef.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "base/macros.h"

namespace base {
namespace trace_event {

// A tally of the memory that tracing objects cost, per object type. Type
// names are static strings compared by address: every caller uses the same
// literal for the same type.
class ProcessMemoryDump;

class TraceEventMemoryOverhead {
 public:
  struct ObjectCountAndSize {
    size_t count;
    size_t allocated_size_in_bytes;
    size_t resident_size_in_bytes;
  };

  TraceEventMemoryOverhead();
  ~TraceEventMemoryOverhead();

  // One object of |object_type| with |size_in_bytes| allocated and resident.
  void Add(const char* object_type, size_t size_in_bytes);
  void Add(const char* object_type, size_t allocated_size_in_bytes, size_t resident_size_in_bytes);

  // One "std::string": the string object plus its heap block (at least 32).
  void AddString(const std::string& str);

  // The tally's own cost.
  void AddSelf();

  // Object count of |object_type|, 0 if absent.
  size_t GetCount(const char* object_type) const;

  // Adds every entry of |other| into this tally.
  void Update(const TraceEventMemoryOverhead& other);

  // One allocator dump "<base_name>/<type>" per entry, with its size,
  // resident size and object count.
  void DumpInto(const char* base_name, ProcessMemoryDump* pmd) const;

  // Calls |visitor| with each entry, in map order.
  template <typename Visitor>
  void ForEach(Visitor visitor) const {
    if (map_) {
      for (const auto& entry : *map_)
        visitor(entry.first, entry.second);
      return;
    }
    for (size_t i = 0; i < inline_count_; ++i)
      visitor(inline_[i].type, inline_[i].value);
  }

 private:
  // Up to this many types are kept inline, in insertion order.
  static const size_t kInlineEntries = 16;

  struct Entry {
    const char* type;
    ObjectCountAndSize value;
  };

  ObjectCountAndSize* FindOrInsert(const char* object_type);

  Entry inline_[kInlineEntries];
  size_t inline_count_;
  // Made once a 17th distinct type arrives; kept from then on.
  std::unique_ptr<std::unordered_map<const char*, ObjectCountAndSize>> map_;

  DISALLOW_COPY_AND_ASSIGN(TraceEventMemoryOverhead);
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_TRACE_EVENT_MEMORY_OVERHEAD_H_
