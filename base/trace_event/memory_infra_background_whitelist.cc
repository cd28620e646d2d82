/*
 * Answers whether a provider or a dump name is allowed by scanning null-terminated arrays, reached
 * through two pointers that tests can swap. Provider names must match exactly; dump names first
 * have their hexadecimal identifiers collapsed, so one entry covers every address.
 */
#include "base/trace_event/memory_infra_background_whitelist.h"

#include <ctype.h>
#include <string.h>

namespace base {
namespace trace_event {

namespace {

// None of this library's providers dumps in the background.
const char* const kDumpProviderWhitelist[] = {nullptr};

const char* const kAllocatorDumpNameWhitelist[] = {
    "malloc",
    "malloc/allocated_objects",
    nullptr,
};

const char* const* g_dump_provider_whitelist = kDumpProviderWhitelist;
const char* const* g_allocator_dump_name_whitelist = kAllocatorDumpNameWhitelist;

}  // namespace

bool IsMemoryDumpProviderWhitelisted(const char* mdp_name) {
  for (size_t i = 0; g_dump_provider_whitelist[i] != nullptr; ++i) {
    if (strcmp(mdp_name, g_dump_provider_whitelist[i]) == 0)
      return true;
  }
  return false;
}

bool IsMemoryAllocatorDumpNameWhitelisted(const std::string& name) {
  // Every "0x" identifier becomes "0x?".
  const size_t length = name.size();
  std::string stripped_str;
  stripped_str.reserve(length);
  bool parsing_hex = false;
  for (size_t i = 0; i < length; ++i) {
    // Swallows the digits after "0x". The first other character ends the run and is handled below
    // as usual, so "a0x1g2" becomes "a0x?g2". The cast matters because isxdigit() is undefined for
    // negative char values.
    if (parsing_hex && isxdigit(static_cast<unsigned char>(name[i])))
      continue;
    parsing_hex = false;
    if (i + 1 < length && name[i] == '0' && name[i + 1] == 'x') {
      parsing_hex = true;
      stripped_str.append("0x?");
      // Steps over the 'x', which would otherwise end the run at once and be copied.
      ++i;
    } else {
      stripped_str.push_back(name[i]);
    }
  }

  for (size_t i = 0; g_allocator_dump_name_whitelist[i] != nullptr; ++i) {
    if (stripped_str == g_allocator_dump_name_whitelist[i])
      return true;
  }
  return false;
}

void SetDumpProviderWhitelistForTesting(const char* const* list) {
  g_dump_provider_whitelist = list;
}

void SetAllocatorDumpNameWhitelistForTesting(const char* const* list) {
  g_allocator_dump_name_whitelist = list;
}

}  // namespace trace_event
}  // namespace base
