/*
 * Keeps a per-thread pseudo stack in step with the trace events that open and close, so that heap
 * allocations can be tied to the events around them. Begin and complete events push a frame in
 * FilterTraceEvent(). An end event pops it there, while a complete event has no separate end phase
 * and is popped through EndEvent(). No event is ever filtered out, and the stack is left alone
 * unless the capture mode is PSEUDO_STACK.
 */
#include "base/trace_event/heap_profiler_event_filter.h"

#include "base/logging.h"
#include "base/trace_event/category_registry.h"
#include "base/trace_event/heap_profiler_allocation_context_tracker.h"
#include "base/trace_event/trace_category.h"
#include "base/trace_event/trace_event_impl.h"

namespace base {
namespace trace_event {

namespace {

inline bool IsPseudoStackEnabled() {
  return AllocationContextTracker::capture_mode() ==
         AllocationContextTracker::CaptureMode::PSEUDO_STACK;
}

inline AllocationContextTracker* GetThreadLocalTracker() {
  return AllocationContextTracker::GetInstanceForCurrentThread();
}

}  // namespace

const char HeapProfilerEventFilter::kName[] = "heap_profiler_predicate";

HeapProfilerEventFilter::HeapProfilerEventFilter() {}
HeapProfilerEventFilter::~HeapProfilerEventFilter() {}

bool HeapProfilerEventFilter::FilterTraceEvent(const TraceEvent& trace_event) const {
  // Copied names may not outlive the event: they cannot go on the stack.
  if (!IsPseudoStackEnabled() || (trace_event.flags() & TRACE_EVENT_FLAG_COPY))
    return true;

  // The event carries just a pointer to its category's state, from which the registry finds the
  // category and its name.
  const TraceCategory* category =
      CategoryRegistry::GetCategoryByStatePtr(trace_event.category_group_enabled());
  DCHECK(category->is_valid());
  AllocationContextTracker::PseudoStackFrame frame = {category->name(), trace_event.name()};
  if (trace_event.phase() == TRACE_EVENT_PHASE_BEGIN ||
      trace_event.phase() == TRACE_EVENT_PHASE_COMPLETE) {
    AllocationContextTracker* tracker = GetThreadLocalTracker();
    if (tracker)
      tracker->PushPseudoStackFrame(frame);
  } else if (trace_event.phase() == TRACE_EVENT_PHASE_END) {
    AllocationContextTracker* tracker = GetThreadLocalTracker();
    if (tracker)
      tracker->PopPseudoStackFrame(frame);
  }
  return true;
}

// The frame must match the one pushed at the start, innermost first: same category, same name.
void HeapProfilerEventFilter::EndEvent(const char* category_name, const char* event_name) const {
  if (!IsPseudoStackEnabled())
    return;
  AllocationContextTracker* tracker = GetThreadLocalTracker();
  if (tracker)
    tracker->PopPseudoStackFrame({category_name, event_name});
}

}  // namespace trace_event
}  // namespace base
