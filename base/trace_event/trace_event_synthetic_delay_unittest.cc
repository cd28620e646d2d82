/*
 * Checks that a name leads to one record and that a reset zeroes the duration but keeps the mode.
 * The registry outlives a test, so each test uses names of its own.
 */
#include "base/trace_event/trace_event_synthetic_delay.h"

#include "gtest/gtest.h"

namespace base {
namespace trace_event {

namespace {

TEST(TraceEventSyntheticDelayTest, LookupFindsTheSameRecord) {
  TraceEventSyntheticDelay* delay = TraceEventSyntheticDelay::Lookup("test.SameRecord");
  EXPECT_EQ(delay, TraceEventSyntheticDelay::Lookup("test.SameRecord"));
  EXPECT_NE(delay, TraceEventSyntheticDelay::Lookup("test.OtherRecord"));
  EXPECT_EQ("test.SameRecord", delay->name());
}

TEST(TraceEventSyntheticDelayTest, ResetClearsDurationKeepsMode) {
  TraceEventSyntheticDelay* delay = TraceEventSyntheticDelay::Lookup("test.Reset");
  delay->SetTargetDuration(TimeDelta::FromMilliseconds(5));
  // STATIC is the initial mode, so a different one is needed to show that the reset kept it.
  delay->SetMode(TraceEventSyntheticDelay::ALTERNATING);
  ResetTraceEventSyntheticDelays();
  EXPECT_EQ(TimeDelta(), delay->target_duration());
  EXPECT_EQ(TraceEventSyntheticDelay::ALTERNATING, delay->mode());
}

}  // namespace

}  // namespace trace_event
}  // namespace base
