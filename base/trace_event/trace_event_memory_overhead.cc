/*
 * Tallies count, allocated bytes and resident bytes per object type, then writes the totals to a
 * process memory dump. Types are keyed by the address of their name, not its characters, so a
 * caller must pass the same array each time to reach the same entry. Entries start in a fixed
 * inline array and move to a hash map once that is full; from then on the map is the only store.
 * Adding and merging both go through FindOrInsert, while GetCount searches without inserting.
 */
#include "base/trace_event/trace_event_memory_overhead.h"

#include <algorithm>

#include "base/strings/stringprintf.h"
#include "base/trace_event/memory_allocator_dump.h"
#include "base/trace_event/process_memory_dump.h"

namespace base {
namespace trace_event {

namespace {

// The heap block of a string's characters: capacity plus the terminator,
// rounded up to the allocator's 16-byte granule; 32 for an inline string.
size_t StringHeapBlockSize(const std::string& str) {
  const size_t kMinBlock = 32;
  std::string empty;
  // An empty string's capacity is what fits inside the object, so this spots inline strings
  // without knowing the library's limit.
  if (str.capacity() <= empty.capacity())
    return kMinBlock;
  // Adding 15 and clearing the low four bits rounds up to a multiple of 16: capacity 40 gives 41 +
  // 15 = 56, then 48.
  size_t block = (str.capacity() + 1 + 15) & ~static_cast<size_t>(15);
  return std::max(kMinBlock, block);
}

}  // namespace

TraceEventMemoryOverhead::TraceEventMemoryOverhead() : inline_count_(0) {}

TraceEventMemoryOverhead::~TraceEventMemoryOverhead() {}

// Returns the entry for the type, zeroed if new. Use the pointer before the next call, since a
// move to the map leaves pointers into the inline array stale.
TraceEventMemoryOverhead::ObjectCountAndSize* TraceEventMemoryOverhead::FindOrInsert(
    const char* object_type) {
  if (map_)
    return &(*map_)[object_type];
  for (size_t i = 0; i < inline_count_; ++i) {
    if (inline_[i].type == object_type)
      return &inline_[i].value;
  }
  // A new type takes the next free slot, so slots below inline_count_ are the ones in use.
  if (inline_count_ < kInlineEntries) {
    Entry& entry = inline_[inline_count_++];
    entry.type = object_type;
    entry.value = ObjectCountAndSize{0, 0, 0};
    return &entry.value;
  }
  map_.reset(new std::unordered_map<const char*, ObjectCountAndSize>());
  // Existing totals are carried over before the new type is added, so nothing counted so far is
  // lost.
  for (size_t i = 0; i < inline_count_; ++i)
    (*map_)[inline_[i].type] = inline_[i].value;
  inline_count_ = 0;
  ObjectCountAndSize* value = &(*map_)[object_type];
  *value = ObjectCountAndSize{0, 0, 0};
  return value;
}

// For objects whose memory is taken to be fully resident: one size serves as both figures.
void TraceEventMemoryOverhead::Add(const char* object_type, size_t size_in_bytes) {
  Add(object_type, size_in_bytes, size_in_bytes);
}

void TraceEventMemoryOverhead::Add(const char* object_type,
                                   size_t allocated_size_in_bytes,
                                   size_t resident_size_in_bytes) {
  ObjectCountAndSize* value = FindOrInsert(object_type);
  value->count++;
  value->allocated_size_in_bytes += allocated_size_in_bytes;
  value->resident_size_in_bytes += resident_size_in_bytes;
}

// Counts the string object and its character block together as one object; a capacity of 40 adds
// sizeof(std::string) + 48.
void TraceEventMemoryOverhead::AddString(const std::string& str) {
  Add("std::string", sizeof(std::string) + StringHeapBlockSize(str));
}

void TraceEventMemoryOverhead::AddSelf() {
  // The inline array is part of the object, so sizeof covers it; map entries live on the heap and
  // are added by key and value size.
  size_t size = sizeof(*this);
  if (map_)
    size += map_->size() * (sizeof(const char*) + sizeof(ObjectCountAndSize));
  Add("TraceEventMemoryOverhead", size);
}

// Returns 0 for a type that was never added, and leaves the tally unchanged.
size_t TraceEventMemoryOverhead::GetCount(const char* object_type) const {
  if (map_) {
    auto it = map_->find(object_type);
    return it == map_->end() ? 0 : it->second.count;
  }
  for (size_t i = 0; i < inline_count_; ++i) {
    if (inline_[i].type == object_type)
      return inline_[i].value.count;
  }
  return 0;
}

// Sums entry by entry; a type known only to the other tally is created at zero first. This may
// move the entries here to the map.
void TraceEventMemoryOverhead::Update(const TraceEventMemoryOverhead& other) {
  other.ForEach([this](const char* type, const ObjectCountAndSize& other_value) {
    ObjectCountAndSize* value = FindOrInsert(type);
    value->count += other_value.count;
    value->allocated_size_in_bytes += other_value.allocated_size_in_bytes;
    value->resident_size_in_bytes += other_value.resident_size_in_bytes;
  });
}

void TraceEventMemoryOverhead::DumpInto(const char* base_name, ProcessMemoryDump* pmd) const {
  ForEach([base_name, pmd](const char* type, const ObjectCountAndSize& value) {
    // Each type gets its own dump below the base name, so base "x" and type "y" give "x/y".
    const std::string dump_name = StringPrintf("%s/%s", base_name, type);
    MemoryAllocatorDump* mad = pmd->CreateAllocatorDump(dump_name);
    mad->AddScalar(MemoryAllocatorDump::kNameSize, MemoryAllocatorDump::kUnitsBytes,
                   value.allocated_size_in_bytes);
    mad->AddScalar("resident_size", MemoryAllocatorDump::kUnitsBytes, value.resident_size_in_bytes);
    mad->AddScalar(MemoryAllocatorDump::kNameObjectCount, MemoryAllocatorDump::kUnitsObjects,
                   value.count);
  });
}

}  // namespace trace_event
}  // namespace base
