#ifndef BASE_TRACE_EVENT_TRACE_EVENT_FILTER_H_
#define BASE_TRACE_EVENT_TRACE_EVENT_FILTER_H_

#include "base/macros.h"

namespace base {
namespace trace_event {

class TraceEvent;

// Sees the events of the categories its configuration selects before they
// are recorded. Called on any thread without a lock: implementations must
// be safe to call concurrently.
class TraceEventFilter {
 public:
  TraceEventFilter();
  virtual ~TraceEventFilter();

  // True to keep the event.
  virtual bool FilterTraceEvent(const TraceEvent& trace_event) const = 0;

  // Told when a complete event of a filtered category ends.
  virtual void EndEvent(const char* category_name, const char* event_name) const;

 private:
  DISALLOW_COPY_AND_ASSIGN(TraceEventFilter);
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_TRACE_EVENT_FILTER_H_
