#include "media/base/time_delta_interpolator.h"

#include <vector>
#include <ostream>

#include "base/test/simple_test_tick_clock.h"
#include "gtest/gtest.h"

namespace media {

namespace {

base::TimeDelta Sec(int s) {
  return base::TimeDelta::FromSeconds(s);
}

// One scripted call of the interpolator, with the value it must return
// where it returns one.
struct Op {
  enum Kind { kRate, kAdvance, kStart, kStop, kGet, kSetBounds, kSetUpperBound } kind;
  double value;             // rate, or seconds to advance or for a bound
  double value2;            // the upper bound of kSetBounds
  int expected_seconds;     // for kStart, kStop and kGet
};

Op Rate(double r) { return {Op::kRate, r, 0, 0}; }
Op Advance(int s) { return {Op::kAdvance, static_cast<double>(s), 0, 0}; }
Op Start(int expect) { return {Op::kStart, 0, 0, expect}; }
Op Stop(int expect) { return {Op::kStop, 0, 0, expect}; }
Op Get(int expect) { return {Op::kGet, 0, 0, expect}; }
Op Bounds(int lower, int upper) {
  return {Op::kSetBounds, static_cast<double>(lower), static_cast<double>(upper), 0};
}
Op Cap(int upper) { return {Op::kSetUpperBound, static_cast<double>(upper), 0, 0}; }

struct InterpolatorCase {
  const char* name;
  std::vector<Op> ops;
};

// Printed by name rather than as gtest's byte dump, which every process of
// the suite pays at start-up.
void PrintTo(const InterpolatorCase& c, std::ostream* os) {
  *os << c.name;
}

class TimeDeltaInterpolatorTest : public testing::TestWithParam<InterpolatorCase> {
 protected:
  TimeDeltaInterpolatorTest() : interpolator_(&tick_clock_) { interpolator_.SetPlaybackRate(1.0); }

  base::SimpleTestTickClock tick_clock_;
  TimeDeltaInterpolator interpolator_;
};

TEST_P(TimeDeltaInterpolatorTest, Script) {
  int step = 0;
  for (const Op& op : GetParam().ops) {
    SCOPED_TRACE(testing::Message() << "step " << step++);
    const base::TimeDelta expected = Sec(op.expected_seconds);
    switch (op.kind) {
      case Op::kRate:
        interpolator_.SetPlaybackRate(op.value);
        break;
      case Op::kAdvance:
        tick_clock_.Advance(Sec(static_cast<int>(op.value)));
        break;
      case Op::kStart:
        EXPECT_EQ(expected, interpolator_.StartInterpolating());
        break;
      case Op::kStop:
        EXPECT_EQ(expected, interpolator_.StopInterpolating());
        break;
      case Op::kGet:
        EXPECT_EQ(expected, interpolator_.GetInterpolatedTime());
        break;
      case Op::kSetBounds:
        interpolator_.SetBounds(Sec(static_cast<int>(op.value)), Sec(static_cast<int>(op.value2)),
                                tick_clock_.NowTicks());
        break;
      case Op::kSetUpperBound:
        interpolator_.SetUpperBound(Sec(static_cast<int>(op.value)));
        break;
    }
  }
}

const InterpolatorCase kInterpolatorCases[] = {
    {"Created", {Get(0)}},
    {"StartInterpolating_NormalSpeed", {Start(0), Advance(2), Get(2)}},
    {"StartInterpolating_DoubleSpeed", {Rate(2.0), Start(0), Advance(5), Get(10)}},
    {"StartInterpolating_HalfSpeed", {Rate(0.5), Start(0), Advance(4), Get(2)}},
    {"StartInterpolating_ZeroSpeed",
     {Start(0), Advance(2), Rate(0.0), Advance(4), Rate(1.0), Advance(8), Get(10)}},
    {"StartInterpolating_MultiSpeed",
     {Rate(0.5), Start(0), Advance(2), Rate(1.0), Advance(4), Rate(2.0), Advance(8), Get(21)}},
    {"StopInterpolating",
     {Start(0), Advance(4), Stop(4), Get(4), Advance(20), Get(4), Start(4), Advance(4), Stop(8),
      Get(8)}},
    {"SetBounds_Stopped", {Bounds(4, 100), Get(4), Bounds(16, 100), Get(16)}},
    {"SetBounds_Started", {Start(0), Advance(4), Bounds(12, 100), Advance(4), Get(16)}},
    {"SetBounds_NegativeClampsToZero", {Bounds(-4, -2), Get(0), Start(0), Advance(4), Get(0)}},
    {"SetUpperBound", {Start(0), Cap(6), Advance(4), Get(4), Advance(4), Get(6), Advance(4), Get(6)}},
    // A reached cap stays reached: time goes on from the cap once raised.
    {"SetUpperBound_MultipleTimes",
     {Start(0), Cap(120), Advance(4), Get(4), Cap(6), Advance(4), Get(6), Advance(4), Get(6),
      Cap(12), Get(6), Advance(4), Get(10), Advance(4), Get(12)}},
};

INSTANTIATE_TEST_SUITE_P(, TimeDeltaInterpolatorTest, testing::ValuesIn(kInterpolatorCases),
                         [](const testing::TestParamInfo<InterpolatorCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(TimeDeltaInterpolatorRateTest, DoesNotAdvanceWithoutRate) {
  base::SimpleTestTickClock tick_clock;
  TimeDeltaInterpolator interpolator(&tick_clock);
  interpolator.StartInterpolating();
  tick_clock.Advance(Sec(5));
  EXPECT_EQ(base::TimeDelta(), interpolator.GetInterpolatedTime());
}

}  // namespace

}  // namespace media
