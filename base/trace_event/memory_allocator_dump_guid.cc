/*
 * Turns a string into a 64-bit identifier by hashing it, and prints identifiers as hexadecimal.
 */
#include "base/trace_event/memory_allocator_dump_guid.h"

#include <string.h>

#include "base/sha1.h"
#include "base/strings/stringprintf.h"

namespace base {
namespace trace_event {

namespace {

uint64_t HashString(const std::string& str) {
  unsigned char digest[kSHA1Length];
  SHA1HashBytes(reinterpret_cast<const unsigned char*>(str.data()),
                str.size(), digest);
  uint64_t hash;
  // Takes 8 of the digest's 20 bytes; memcpy avoids reading the byte array through a misaligned
  // uint64_t pointer.
  memcpy(&hash, digest, sizeof(hash));
  return hash;
}

}  // namespace

MemoryAllocatorDumpGuid::MemoryAllocatorDumpGuid(const std::string& guid_str)
    : guid_(HashString(guid_str)) {}

std::string MemoryAllocatorDumpGuid::ToString() const {
  return StringPrintf("%llx", static_cast<unsigned long long>(guid_));
}

}  // namespace trace_event
}  // namespace base
