#ifndef BASE_TRACE_EVENT_TRACE_EVENT_MEMORY_OVERHEAD_TEST_UTIL_H_
#define BASE_TRACE_EVENT_TRACE_EVENT_MEMORY_OVERHEAD_TEST_UTIL_H_

#include <stddef.h>

namespace base {
namespace trace_event {

class TraceEventMemoryOverhead;

// The object count of the type named |type_name|, found by content. A tally
// finds types by address, and a test's literal need not share the address of
// the library's (sanitizer builds do not merge literals across files).
size_t GetOverheadCountByName(const TraceEventMemoryOverhead& overhead, const char* type_name);

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_TRACE_EVENT_MEMORY_OVERHEAD_TEST_UTIL_H_
