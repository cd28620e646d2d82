/*
 * Sums the object counts of the tally entries whose type name has the given text, so equal names
 * held at different addresses count together; 0 if none matches.
 */
#include "base/trace_event/trace_event_memory_overhead_test_util.h"

#include <string.h>

#include "base/trace_event/trace_event_memory_overhead.h"

namespace base {
namespace trace_event {

size_t GetOverheadCountByName(const TraceEventMemoryOverhead& overhead, const char* type_name) {
  size_t count = 0;
  overhead.ForEach(
      [type_name, &count](const char* type, const TraceEventMemoryOverhead::ObjectCountAndSize& v) {
        if (strcmp(type, type_name) == 0)
          count += v.count;
      });
  return count;
}

}  // namespace trace_event
}  // namespace base
