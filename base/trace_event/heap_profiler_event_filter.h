#ifndef BASE_TRACE_EVENT_HEAP_PROFILER_EVENT_FILTER_H_
#define BASE_TRACE_EVENT_HEAP_PROFILER_EVENT_FILTER_H_

#include "base/macros.h"
#include "base/trace_event/trace_event_filter.h"

namespace base {
namespace trace_event {

class TraceEvent;

// Keeps every event; mirrors the open trace events of each thread on its
// heap-profiler pseudo stack.
class HeapProfilerEventFilter : public TraceEventFilter {
 public:
  static const char kName[];  // "heap_profiler_predicate"

  HeapProfilerEventFilter();
  ~HeapProfilerEventFilter() override;

  bool FilterTraceEvent(const TraceEvent& trace_event) const override;
  void EndEvent(const char* category_name, const char* event_name) const override;

 private:
  DISALLOW_COPY_AND_ASSIGN(HeapProfilerEventFilter);
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_HEAP_PROFILER_EVENT_FILTER_H_
