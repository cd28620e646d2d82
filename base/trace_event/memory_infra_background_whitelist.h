#ifndef BASE_TRACE_EVENT_MEMORY_INFRA_BACKGROUND_WHITELIST_H_
#define BASE_TRACE_EVENT_MEMORY_INFRA_BACKGROUND_WHITELIST_H_

#include <string>

namespace base {
namespace trace_event {

// The providers and dump names allowed in BACKGROUND dumps. Hexadecimal
// identifiers in names are matched as "0x?".
bool IsMemoryDumpProviderWhitelisted(const char* mdp_name);
bool IsMemoryAllocatorDumpNameWhitelisted(const std::string& name);

// Replace the lists (null-terminated arrays that must outlive their use).
void SetDumpProviderWhitelistForTesting(const char* const* list);
void SetAllocatorDumpNameWhitelistForTesting(const char* const* list);

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_MEMORY_INFRA_BACKGROUND_WHITELIST_H_
