/*
 * Drives WallClockTimeSource from a fake tick clock and checks the media time it reports, whether
 * time is moving, and how media timestamps convert to tick times. Most behaviour is written as
 * scripts: a parameterized test replays a list of operations on one fresh fixture, with checks
 * placed between them. Two separate tests cover what the scripts don't compare, namely exact
 * conversions while stopped and the answer to an empty timestamp list. Time passes only through
 * explicit advances, so tick times can be compared for equality.
 */
#include "media/base/wall_clock_time_source.h"

#include <memory>
#include <vector>
#include <ostream>

#include "base/test/simple_test_tick_clock.h"
#include "gtest/gtest.h"

namespace media {

namespace {

// One scripted call of the time source, and the checks after it.
struct Op {
  enum Kind { kStart, kStop, kRate, kSetTime, kAdvance, kCheck } kind;
  // Unused by start, stop and check steps, which set it to 0. Seconds begin as an int and are cast
  // back to one when replayed, so a fractional value would count for a rate only.
  double value;          // rate, or seconds
  int expect_seconds;    // kCheck: media time in whole seconds
  bool expect_stopped;   // kCheck: time is not moving
};

Op StartTicking() { return {Op::kStart, 0, 0, false}; }
Op StopTicking() { return {Op::kStop, 0, 0, false}; }
Op Rate(double r) { return {Op::kRate, r, 0, false}; }
Op SetTime(int s) { return {Op::kSetTime, static_cast<double>(s), 0, false}; }
Op Advance(int s) { return {Op::kAdvance, static_cast<double>(s), 0, false}; }
// While moving, the current tick time must convert back to the media time.
Op Check(int seconds, bool stopped) { return {Op::kCheck, 0, seconds, stopped}; }

struct ClockCase {
  const char* name;
  std::vector<Op> ops;
};

// Printed by name rather than as gtest's byte dump, which every process of
// the suite pays at start-up.
void PrintTo(const ClockCase& c, std::ostream* os) {
  *os << c.name;
}

class WallClockTimeSourceTest : public testing::Test {
 protected:
  // The clock is handed over in the body because time_source_ is declared first and so is
  // constructed before the clock exists. After the advance each test begins at tick 1 s, so "now"
  // can't be mistaken for a null tick time.
  WallClockTimeSourceTest() : tick_clock_(new base::SimpleTestTickClock()) {
    time_source_.set_tick_clock_for_testing(tick_clock_.get());
    // The null tick time means "no reference"; keep clear of it.
    tick_clock_->Advance(base::TimeDelta::FromSeconds(1));
  }

  base::TimeTicks ConvertMediaTime(base::TimeDelta timestamp, bool* is_time_moving) {
    std::vector<base::TimeTicks> wall_clock_times;
    *is_time_moving = time_source_.GetWallClockTimes({timestamp}, &wall_clock_times);
    // One timestamp goes in, so the single result is the first entry.
    return wall_clock_times[0];
  }

  bool IsTimeStopped() {
    bool is_time_moving = false;
    // The timestamp is arbitrary: the converted time is dropped and just the moving flag is used.
    ConvertMediaTime(base::TimeDelta::FromSeconds(1), &is_time_moving);
    return !is_time_moving;
  }

  bool IsWallClockNowForMediaTimeInSeconds(int seconds) {
    bool is_time_moving = false;
    return tick_clock_->NowTicks() ==
           ConvertMediaTime(base::TimeDelta::FromSeconds(seconds), &is_time_moving);
  }

  // Even with no timestamps, one entry is expected back: the tick time belonging to the current
  // media time.
  base::TimeTicks EmptyConversion(bool* is_time_moving) {
    std::vector<base::TimeTicks> wall_clock_times;
    *is_time_moving = time_source_.GetWallClockTimes({}, &wall_clock_times);
    EXPECT_EQ(1u, wall_clock_times.size());
    return wall_clock_times[0];
  }

  WallClockTimeSource time_source_;
  std::unique_ptr<base::SimpleTestTickClock> tick_clock_;
};

class WallClockTimeSourceScriptTest : public WallClockTimeSourceTest,
                                      public testing::WithParamInterface<ClockCase> {};

TEST_P(WallClockTimeSourceScriptTest, Script) {
  int step = 0;
  for (const Op& op : GetParam().ops) {
    // Names the failing step, counted from 0, since all steps share the same few expectations.
    SCOPED_TRACE(testing::Message() << "step " << step++);
    switch (op.kind) {
      case Op::kStart:
        time_source_.StartTicking();
        break;
      case Op::kStop:
        time_source_.StopTicking();
        break;
      case Op::kRate:
        time_source_.SetPlaybackRate(op.value);
        break;
      case Op::kSetTime:
        time_source_.SetMediaTime(base::TimeDelta::FromSeconds(static_cast<int>(op.value)));
        break;
      case Op::kAdvance:
        tick_clock_->Advance(base::TimeDelta::FromSeconds(static_cast<int>(op.value)));
        break;
      case Op::kCheck:
        // InSeconds() drops the fraction, so a media time of 5.9 s would also pass as 5.
        EXPECT_EQ(op.expect_seconds, time_source_.CurrentMediaTime().InSeconds());
        EXPECT_EQ(op.expect_stopped, IsTimeStopped());
        // Skipped when stopped, because a source that has never started converts its media time to
        // a null tick time, not to now.
        if (!op.expect_stopped) {
          EXPECT_TRUE(IsWallClockNowForMediaTimeInSeconds(op.expect_seconds));
        }
        break;
    }
  }
}

// In SetPlaybackRate, 10 s at rate 0.5 give 5 s; switching to rate 2 must leave that 5 untouched,
// and 10 s more add 20, hence 25.
const ClockCase kClockCases[] = {
    {"InitialTimeIsZero", {Check(0, true)}},
    {"InitialTimeIsNotTicking", {Check(0, true), Advance(100), Check(0, true)}},
    {"InitialPlaybackRateIsOne", {StartTicking(), Check(0, false), Advance(100), Check(100, false)}},
    {"SetMediaTime", {Check(0, true), SetTime(10), Check(10, true)}},
    {"SetPlaybackRate",
     {StartTicking(), Rate(0.5), Check(0, false), Advance(10), Check(5, false), Rate(2),
      Check(5, false), Advance(10), Check(25, false)}},
    {"StopTicking",
     {StartTicking(), Check(0, false), Advance(10), Check(10, false), StopTicking(), Advance(10),
      Check(10, true)}},
    // Rate 0 freezes time; conversions then run as at rate 1.
    {"ZeroRateFreezesTime", {StartTicking(), Advance(3), Rate(0), Advance(10), Check(3, true)}},
};

INSTANTIATE_TEST_SUITE_P(, WallClockTimeSourceScriptTest, testing::ValuesIn(kClockCases),
                         [](const testing::TestParamInfo<ClockCase>& info) {
                           // Becomes the test name's suffix, so names in the table must be unique
                           // and made of letters, digits or underscores.
                           return std::string(info.param.name);
                         });

TEST_F(WallClockTimeSourceTest, ConvertsTimestampsWhenStopped) {
  const base::TimeDelta kOneSecond = base::TimeDelta::FromSeconds(1);
  bool is_time_moving = true;
  EXPECT_EQ(base::TimeTicks(), ConvertMediaTime(base::TimeDelta(), &is_time_moving));
  EXPECT_FALSE(is_time_moving);
  EXPECT_NE(base::TimeTicks(), ConvertMediaTime(kOneSecond, &is_time_moving));
  EXPECT_FALSE(is_time_moving);

  // The clock doesn't move between the two calls, so media time stays 0 but now has a reference at
  // tick 1 s: 0 converts to 1 s and one second to 2 s.
  time_source_.StartTicking();
  time_source_.StopTicking();
  EXPECT_EQ(tick_clock_->NowTicks(), ConvertMediaTime(base::TimeDelta(), &is_time_moving));
  EXPECT_FALSE(is_time_moving);
  EXPECT_EQ(tick_clock_->NowTicks() + kOneSecond, ConvertMediaTime(kOneSecond, &is_time_moving));
  EXPECT_FALSE(is_time_moving);
}

TEST_F(WallClockTimeSourceTest, EmptyMediaTimestampsReturnMediaWallClockTime) {
  bool is_time_moving = true;
  EXPECT_EQ(base::TimeTicks(), EmptyConversion(&is_time_moving));
  EXPECT_FALSE(is_time_moving);

  time_source_.StartTicking();
  EXPECT_EQ(tick_clock_->NowTicks(), EmptyConversion(&is_time_moving));
  EXPECT_TRUE(is_time_moving);

  // Stopping keeps the reference tick, so the result is still now although time no longer moves.
  time_source_.StopTicking();
  EXPECT_EQ(tick_clock_->NowTicks(), EmptyConversion(&is_time_moving));
  EXPECT_FALSE(is_time_moving);

  // Setting the media time while stopped discards the reference, so the result is null again
  // rather than now.
  time_source_.SetMediaTime(base::TimeDelta::FromSeconds(5));
  EXPECT_EQ(base::TimeTicks(), EmptyConversion(&is_time_moving));
  EXPECT_FALSE(is_time_moving);
}

}  // namespace

}  // namespace media
