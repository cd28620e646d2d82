/*
 * Pins down the rounding of the frame and time conversions with exact microsecond values at 48000
 * and 44100. The static functions are checked against a table, the running helper by adding frames
 * and reading its position, durations and distance to a target. The last test provokes the checks
 * on a missing base and an early target.
 */
#include "media/base/audio_timestamp_helper.h"

#include <stdint.h>

#include "gtest/gtest.h"
#include "media/base/timestamp_constants.h"

namespace media {
namespace {

using base::TimeDelta;

TEST(AudioTimestampHelperTest, FramesToTimeAndBack) {
  struct Case {
    int64_t frames;
    int64_t us;
  } cases[] = {
      {-48000, -1000000}, {0, 0}, {1, 20}, {750, 15625}, {48000, 1000000},
      {48000000000LL, 1000000000000LL},
  };
  for (const auto& c : cases) {
    // The division truncates and the way back rounds, so one frame survives: 20 us is 0.96 of a
    // frame, which rounds to 1.
    EXPECT_EQ(TimeDelta::FromMicroseconds(c.us), AudioTimestampHelper::FramesToTime(c.frames, 48000));
    EXPECT_EQ(c.frames, AudioTimestampHelper::TimeToFrames(TimeDelta::FromMicroseconds(c.us), 48000));
  }
  // Rounded to the nearest frame.
  EXPECT_EQ(0, AudioTimestampHelper::TimeToFrames(TimeDelta::FromMicroseconds(10), 48000));
  EXPECT_EQ(1, AudioTimestampHelper::TimeToFrames(TimeDelta::FromMicroseconds(21), 48000));
}

TEST(AudioTimestampHelperTest, TimestampsDoNotDrift) {
  AudioTimestampHelper helper(48000);
  helper.SetBaseTimestamp(TimeDelta());
  helper.AddFrames(390);
  // The per-frame duration is a double, so this truncates one below the
  // exact quotient.
  EXPECT_EQ(8124, helper.GetTimestamp().InMicroseconds());
  EXPECT_EQ(8125, AudioTimestampHelper::FramesToTime(390, 48000).InMicroseconds());

  AudioTimestampHelper helper44(44100);
  helper44.SetBaseTimestamp(TimeDelta());
  EXPECT_EQ(0, helper44.GetTimestamp().InMicroseconds());
  helper44.AddFrames(0);
  EXPECT_EQ(0, helper44.GetTimestamp().InMicroseconds());
  // Five frames last 113.38 us; adding up five truncated 22 us steps would give only 110.
  for (int64_t expected : {22, 45, 68, 90, 113}) {
    helper44.AddFrames(1);
    EXPECT_EQ(expected, helper44.GetTimestamp().InMicroseconds());
  }
  helper44.SetBaseTimestamp(kNoTimestamp);
  EXPECT_EQ(kNoTimestamp, helper44.base_timestamp());
  helper44.SetBaseTimestamp(TimeDelta());
  EXPECT_EQ(0, helper44.GetTimestamp().InMicroseconds());
  // The new base also cleared the count, so five frames again end at 113.
  helper44.AddFrames(5);
  EXPECT_EQ(113, helper44.GetTimestamp().InMicroseconds());
}

TEST(AudioTimestampHelperTest, FrameDurationsSumToTimestamps) {
  AudioTimestampHelper helper(44100);
  helper.SetBaseTimestamp(TimeDelta::FromMicroseconds(100));
  // Totals of 113.38, 226.76 and 340.14 us truncate to 113, 226 and 340, so the third block is 114
  // long.
  for (int64_t expected : {113, 113, 114, 113, 113, 114}) {
    const TimeDelta timestamp = helper.GetTimestamp();
    const TimeDelta duration = helper.GetFrameDuration(5);
    EXPECT_EQ(expected, duration.InMicroseconds());
    helper.AddFrames(5);
    EXPECT_EQ(timestamp + duration, helper.GetTimestamp());
  }
}

TEST(AudioTimestampHelperTest, GetFramesToTarget) {
  AudioTimestampHelper helper(44100);
  helper.SetBaseTimestamp(TimeDelta());
  // The limits lie at half frames: 11.34 us, 34.01 us and so on, at 22.68 us a frame.
  const struct {
    int first_us, last_us;
    int64_t frames;
  } kRanges[] = {{0, 11, 0}, {12, 34, 1}, {35, 56, 2}, {57, 79, 3}, {80, 102, 4}, {103, 124, 5}};
  for (const auto& range : kRanges) {
    for (int us = range.first_us; us <= range.last_us; ++us) {
      EXPECT_EQ(range.frames, helper.GetFramesToTarget(TimeDelta::FromMicroseconds(us))) << us;
    }
  }
  // From five frames in, a target of 0 us is five frames back, hence -5.
  helper.AddFrames(5);
  for (const auto& range : kRanges) {
    for (int us = range.first_us; us <= range.last_us; ++us) {
      EXPECT_EQ(range.frames - 5, helper.GetFramesToTarget(TimeDelta::FromMicroseconds(us))) << us;
    }
  }
}

TEST(AudioTimestampHelperDeathTest, NeedsABase) {
  AudioTimestampHelper helper(48000);
  EXPECT_DEATH(helper.AddFrames(1), "Check failed: base_timestamp_ != kNoTimestamp. ");
  // A target of zero lies before this base.
  helper.SetBaseTimestamp(TimeDelta::FromSeconds(1));
  EXPECT_DEATH(helper.GetFramesToTarget(TimeDelta()), "Check failed: target >= base_timestamp_. ");
}

}  // namespace
}  // namespace media
