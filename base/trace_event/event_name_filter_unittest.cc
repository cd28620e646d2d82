/*
 * Checks one filter holding a single name and one holding none against the same events: the exact
 * name, a longer one, a shorter one and one in another case.
 */
#include "base/trace_event/event_name_filter.h"

#include <memory>

#include "base/trace_event/trace_event_impl.h"
#include "base/trace_event/trace_log.h"
#include "gtest/gtest.h"

namespace base {
namespace trace_event {

namespace {

TEST(EventNameFilterTest, WholeNameExactMatch) {
  std::unique_ptr<EventNameFilter::EventNamesWhitelist> whitelist(
      new EventNameFilter::EventNamesWhitelist({"MessageLoop::RunTask"}));
  // The set moves into the filter, leaving the local pointer null.
  EventNameFilter filter(std::move(whitelist));
  EventNameFilter empty(std::make_unique<EventNameFilter::EventNamesWhitelist>());
  struct {
    const char* name;
    bool accepted;
  } cases[] = {
      {"MessageLoop::RunTask", true},
      {"MessageLoop::RunTask2", false},
      {"messageloop::runtask", false},
      {"MessageLoop", false},
  };
  for (const auto& c : cases) {
    TraceEvent event;
    // Only the name varies between cases; the filter reads no other field.
    event.Initialize(1, TimeTicks::FromInternalValue(1), ThreadTicks(), 'X',
                     TraceLog::GetCategoryGroupEnabled("cat"), c.name, nullptr, 0, 0, 0, nullptr,
                     nullptr, nullptr, nullptr, TRACE_EVENT_FLAG_NONE);
    EXPECT_EQ(c.accepted, filter.FilterTraceEvent(event)) << c.name;
    EXPECT_FALSE(empty.FilterTraceEvent(event)) << c.name;
  }
}

}  // namespace

}  // namespace trace_event
}  // namespace base
