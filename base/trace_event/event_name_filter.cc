/*
 * Accepts a trace event when its name is in the set handed over at construction.
 */
#include "base/trace_event/event_name_filter.h"

#include <utility>

#include "base/trace_event/trace_event_impl.h"

namespace base {
namespace trace_event {

// static
const char EventNameFilter::kName[] = "event_whitelist_predicate";

EventNameFilter::EventNameFilter(std::unique_ptr<EventNamesWhitelist> event_names_whitelist)
    : event_names_whitelist_(std::move(event_names_whitelist)) {}

EventNameFilter::~EventNameFilter() {}

bool EventNameFilter::FilterTraceEvent(const TraceEvent& trace_event) const {
  // Names match by content, whole and case-sensitively; an empty set rejects every event.
  return event_names_whitelist_->count(trace_event.name()) != 0;
}

}  // namespace trace_event
}  // namespace base
