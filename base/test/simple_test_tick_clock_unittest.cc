/*
 * Checks the clock's start, its exact sums, its upper limit and its refusal of negative steps;
 * each test makes its own clock, so none depends on another.
 */
#include "base/test/simple_test_tick_clock.h"

#include <limits>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(SimpleTestTickClockTest, StartsAtZeroAndMovesOnlyWhenAdvanced) {
  SimpleTestTickClock clock;
  EXPECT_EQ(TimeTicks(), clock.NowTicks());

  clock.Advance(TimeDelta());
  EXPECT_EQ(TimeTicks(), clock.NowTicks());

  clock.Advance(TimeDelta::FromMilliseconds(5));
  clock.Advance(TimeDelta::FromMicroseconds(7));
  // 5 ms is 5000 microseconds, and 7 more make 5007.
  EXPECT_EQ(TimeTicks() + TimeDelta::FromMicroseconds(5007), clock.NowTicks());
}

TEST(SimpleTestTickClockTest, AdvanceSaturatesAtTheMaximum) {
  SimpleTestTickClock clock;
  clock.Advance(TimeDelta::Max());
  clock.Advance(TimeDelta::FromSeconds(1));
  EXPECT_EQ(TimeTicks() + TimeDelta::Max(), clock.NowTicks());
  // A sum that wrapped round would be negative and fail here.
  EXPECT_GT(clock.NowTicks(), TimeTicks());
}

TEST(SimpleTestTickClockDeathTest, NegativeAdvanceIsFatal) {
  SimpleTestTickClock clock;
  EXPECT_DEATH(clock.Advance(TimeDelta::FromSeconds(-1)), "delta >= TimeDelta");
}

}  // namespace
}  // namespace base
