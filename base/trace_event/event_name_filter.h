/*
 * Declares a trace event filter that owns a set of names and decides on each event by looking its
 * name up there.
 */
#ifndef BASE_TRACE_EVENT_EVENT_NAME_FILTER_H_
#define BASE_TRACE_EVENT_EVENT_NAME_FILTER_H_

#include <memory>
#include <string>
#include <unordered_set>

#include "base/macros.h"
#include "base/trace_event/trace_event_filter.h"

namespace base {
namespace trace_event {

// Keeps the events whose name is in a fixed whitelist.
class EventNameFilter : public TraceEventFilter {
 public:
  using EventNamesWhitelist = std::unordered_set<std::string>;
  static const char kName[];

  // Takes over the set, which must not be null: filtering dereferences it unchecked.
  explicit EventNameFilter(std::unique_ptr<EventNamesWhitelist>);
  ~EventNameFilter() override;

  bool FilterTraceEvent(const TraceEvent&) const override;

 private:
  // Const, so the names stay fixed once the filter is built.
  std::unique_ptr<const EventNamesWhitelist> event_names_whitelist_;

  DISALLOW_COPY_AND_ASSIGN(EventNameFilter);
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_EVENT_NAME_FILTER_H_
