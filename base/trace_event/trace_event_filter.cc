/*
 * Supplies an empty EndEvent, so a filter with no interest in event ends need not override it.
 */
#include "base/trace_event/trace_event_filter.h"

namespace base {
namespace trace_event {

TraceEventFilter::TraceEventFilter() {}

TraceEventFilter::~TraceEventFilter() {}

void TraceEventFilter::EndEvent(const char* /* category_name */,
                                const char* /* event_name */) const {}

}  // namespace trace_event
}  // namespace base
