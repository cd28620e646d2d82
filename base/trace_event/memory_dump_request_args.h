#ifndef BASE_TRACE_EVENT_MEMORY_DUMP_REQUEST_ARGS_H_
#define BASE_TRACE_EVENT_MEMORY_DUMP_REQUEST_ARGS_H_

#include <stdint.h>

#include "base/callback.h"

namespace base {
namespace trace_event {

// What triggered a dump.
enum class MemoryDumpType {
  PERIODIC_INTERVAL = 0,     // The scheduler's timer.
  EXPLICITLY_TRIGGERED = 1,  // Any other caller.
  PEAK_MEMORY_USAGE = 2,     // The scheduler's polling saw memory grow.
};

enum class MemoryDumpLevelOfDetail : uint32_t {
  BACKGROUND = 0,
  LIGHT = 1,
  DETAILED = 2,
};

// A global dump request as handed to the delegate.
struct MemoryDumpRequestArgs {
  uint64_t dump_guid;
  MemoryDumpType dump_type;
  MemoryDumpLevelOfDetail level_of_detail;
};

// What a provider is asked for.
struct MemoryDumpArgs {
  MemoryDumpLevelOfDetail level_of_detail;
};

// Told the dump's identifier and whether it succeeded.
typedef Callback<void(uint64_t dump_guid, bool success)> MemoryDumpCallback;

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_MEMORY_DUMP_REQUEST_ARGS_H_
