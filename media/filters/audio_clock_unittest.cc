/*
 * Drives the clock with hand-made writes and compares its times and buffered totals with values
 * worked out beforehand. Most tests use the fixture's clock, which starts at 0 and runs at 10 Hz,
 * so a frame lasts 100 ms and ten frames at rate 1 carry one second. Tables of steps go through
 * one checking helper that writes and compares in turn. The other tests cover the edges:
 * saturation, very long runs, suspended writes and rounding drift.
 */
#include "media/filters/audio_clock.h"

#include <cmath>
#include <memory>
#include <vector>

#include "gtest/gtest.h"

namespace media {

// One write and the front, back, contiguous and same-rate totals after it;
// -1 leaves a column unchecked.
struct WriteStep {
  // The first four fields are the arguments of WroteAudio in its order; the rest are expected
  // values in milliseconds.
  int written;
  int requested;
  int delay;
  double rate;
  int front_ms;
  int back_ms;
  int contiguous_ms;
  // CheckSteps skips this comparison when the value is negative.
  int same_rate_ms;
};

class AudioClockTest : public testing::Test {
 public:
  AudioClockTest() : sample_rate_(10), clock_(new AudioClock(base::TimeDelta(), sample_rate_)) {}

  void WroteAudio(int frames_written, int frames_requested, int delay_frames,
                  double playback_rate) {
    clock_->WroteAudio(frames_written, frames_requested, delay_frames, playback_rate);
  }

  int FrontTimestampInMilliseconds() { return clock_->front_timestamp().InMilliseconds(); }
  int BackTimestampInMilliseconds() { return clock_->back_timestamp().InMilliseconds(); }
  // Read in days because the long runs do not fit an int of milliseconds: 2485 days are about
  // 2.1e11 ms.
  int FrontTimestampInDays() { return clock_->front_timestamp().InDays(); }

  // The timestamp must lie between the clock's front and back, or the clock's own check ends the
  // process.
  int TimeUntilPlaybackInMilliseconds(int timestamp_ms) {
    return clock_->TimeUntilPlayback(base::TimeDelta::FromMilliseconds(timestamp_ms))
        .InMilliseconds();
  }

  int ContiguousAudioDataBufferedInMilliseconds() {
    base::TimeDelta total, same_rate_total;
    clock_->ContiguousAudioDataBufferedForTesting(&total, &same_rate_total);
    return total.InMilliseconds();
  }

  int ContiguousAudioDataBufferedAtSameRateInMilliseconds() {
    base::TimeDelta total, same_rate_total;
    clock_->ContiguousAudioDataBufferedForTesting(&total, &same_rate_total);
    return same_rate_total.InMilliseconds();
  }

  // The steps share one clock, so a row's expected values depend on all rows before it. The trace
  // counts writes from 1.
  void CheckSteps(const std::vector<WriteStep>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      const WriteStep& s = steps[i];
      SCOPED_TRACE(testing::Message() << "write " << i + 1);
      WroteAudio(s.written, s.requested, s.delay, s.rate);
      EXPECT_EQ(s.front_ms, FrontTimestampInMilliseconds());
      EXPECT_EQ(s.back_ms, BackTimestampInMilliseconds());
      EXPECT_EQ(s.contiguous_ms, ContiguousAudioDataBufferedInMilliseconds());
      if (s.same_rate_ms >= 0) {
        EXPECT_EQ(s.same_rate_ms, ContiguousAudioDataBufferedAtSameRateInMilliseconds());
      }
    }
  }

  int ContiguousAudioDataBufferedInDays() {
    base::TimeDelta total, same_rate_total;
    clock_->ContiguousAudioDataBufferedForTesting(&total, &same_rate_total);
    return total.InDays();
  }

 protected:
  // Stays declared before clock_, whose initialiser reads it.
  int sample_rate_;
  std::unique_ptr<AudioClock> clock_;
};


TEST_F(AudioClockTest, FrontTimestampStartsAtStartTimestamp) {
  const base::TimeDelta expected = base::TimeDelta::FromSeconds(123);
  AudioClock clock(expected, sample_rate_);
  EXPECT_EQ(expected, clock.front_timestamp());
}

TEST_F(AudioClockTest, BackTimestampStartsAtStartTimestamp) {
  const base::TimeDelta expected = base::TimeDelta::FromSeconds(123);
  AudioClock clock(expected, sample_rate_);
  EXPECT_EQ(expected, clock.back_timestamp());
}

// Rates far above any real one make media times beyond TimeDelta's range:
// they stop at its largest value instead of wrapping.
TEST_F(AudioClockTest, TimestampsSaturateAtHugeRates) {
  // Ten frames at this rate carry 1e46 microseconds, far past the int64_t range. The front still
  // reads 0 because the buffered time is the very amount just added to the back.
  WroteAudio(10, 10, 20, 1e40);
  EXPECT_EQ(base::TimeDelta(), clock_->front_timestamp());
  EXPECT_EQ(base::TimeDelta::Max(), clock_->back_timestamp());
  // Nothing delayed any more: all of it has been heard.
  WroteAudio(10, 10, 0, 1e40);
  // The front is now near 1e46 and the back near 2e46, yet both read as the largest value.
  EXPECT_EQ(base::TimeDelta::Max(), clock_->front_timestamp());
  EXPECT_EQ(base::TimeDelta::Max(), clock_->back_timestamp());
}

// The first write queues 20 silent frames and 10 of audio, and each later one expires 10. Silence
// still leads after the second write, so the contiguous total is 0; after the third, 30 frames at
// rate 1 make 3000. After the sixth the queue is 20 frames at rate 1 and 10 at 0.5: 2000 + 500 =
// 2500 in all, 2000 at the first rate, and a front of 5500 - 2500 = 3000.
TEST_F(AudioClockTest, Playback) {
  // Two seconds of device delay hold the front back at the start.
  CheckSteps({
      {10, 10, 20, 1.0, 0, 1000, 0, 0},
      {10, 10, 20, 1.0, 0, 2000, 0, 0},
      {10, 10, 20, 1.0, 0, 3000, 3000, 3000},
      {10, 10, 20, 1.0, 1000, 4000, 3000, 3000},
      {10, 10, 20, 1.0, 2000, 5000, 3000, 3000},
      {10, 10, 20, 0.5, 3000, 5500, 2500, 2000},
      {10, 10, 20, 0.5, 4000, 6000, 2000, 1000},
      {10, 10, 20, 0.5, 5000, 6500, 1500, 1500},
      {10, 10, 20, 0.5, 5500, 7000, 1500, 1500},
      {10, 10, 20, 2.0, 6000, 9000, 3000, 1000},
      {10, 10, 20, 2.0, 6500, 11000, 4500, 500},
      {10, 10, 20, 2.0, 7000, 13000, 6000, 6000},
      {10, 10, 20, 2.0, 9000, 15000, 6000, 6000},
      // Only silence written: the device plays out what it holds.
      {0, 10, 20, 2.0, 11000, 15000, 4000, 4000},
      {0, 10, 20, 2.0, 13000, 15000, 2000, 2000},
      {0, 10, 20, 2.0, 15000, 15000, 0, 0},
      {0, 10, 20, 2.0, 15000, 15000, 0, 0},
  });
}

// The front stands still while silence is heard: after the fourth write the queue is silence,
// audio, silence, so the front stays at 1000 through the fifth.
TEST_F(AudioClockTest, AlternatingAudioAndSilence) {
  CheckSteps({
      {10, 10, 20, 1.0, 0, 1000, 0, -1},    {0, 10, 20, 1.0, 0, 1000, 0, -1},
      {10, 10, 20, 1.0, 0, 2000, 1000, -1}, {0, 10, 20, 1.0, 1000, 2000, 0, -1},
      {10, 10, 20, 1.0, 1000, 3000, 1000, -1},
  });
}

// With no delay a write expires everything before it, so the front trails by the latest write
// alone and meets the back once that write is silence.
TEST_F(AudioClockTest, ZeroDelay) {
  CheckSteps({
      {10, 10, 0, 1.0, 0, 1000, 1000, -1},    {10, 10, 0, 1.0, 1000, 2000, 1000, -1},
      {10, 10, 0, 1.0, 2000, 3000, 1000, -1}, {0, 10, 0, 1.0, 3000, 3000, 0, -1},
      {0, 10, 0, 1.0, 3000, 3000, 0, -1},
  });
}

TEST_F(AudioClockTest, TimeUntilPlayback) {
  // Six seconds of delay; silence between runs at rates 1, 0.5 and 2.
  WroteAudio(10, 10, 60, 1.0);
  WroteAudio(0, 10, 60, 1.0);
  WroteAudio(10, 10, 60, 0.5);
  WroteAudio(0, 10, 60, 0.5);
  WroteAudio(10, 10, 60, 2.0);
  // The four later writes expired 40 of the 60 leading silent frames. The queue is now 20 silent,
  // 10 at rate 1, 10 silent, 10 at 0.5, 10 silent and 10 at 2, which carry 1000 + 500 + 2000 ms.
  EXPECT_EQ(0, FrontTimestampInMilliseconds());
  EXPECT_EQ(3500, BackTimestampInMilliseconds());
  EXPECT_EQ(0, ContiguousAudioDataBufferedInMilliseconds());

  // At 1000 the first audio run has just ended: 20 + 10 frames, 3000 ms, without the silence after
  // it. At 1250 that silence counts, plus half of the run at 0.5: 20 + 10 + 10 + 5 frames, 4500
  // ms.
  const struct {
    int timestamp_ms;
    int expected_ms;
  } kCases[] = {{0, 2000},    {500, 2500},  {1000, 3000}, {1250, 4500},
                {1500, 5000}, {2500, 6500}, {3500, 7000}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.timestamp_ms);
    EXPECT_EQ(c.expected_ms, TimeUntilPlaybackInMilliseconds(c.timestamp_ms));
  }
}

TEST_F(AudioClockTest, SupportsYearsWorthOfAudioData) {
  // Frame counts past 32 bits.
  const int kMaxInt = 2147483647;
  const base::TimeDelta huge = base::TimeDelta::FromSeconds(kMaxInt / sample_rate_);
  EXPECT_EQ(2485, huge.InDays());

  WroteAudio(kMaxInt, kMaxInt, 0, 1.0);
  EXPECT_EQ(0, FrontTimestampInDays());
  EXPECT_EQ(2485, ContiguousAudioDataBufferedInDays());

  WroteAudio(kMaxInt, kMaxInt, 0, 1.0);
  EXPECT_EQ(huge.InDays(), FrontTimestampInDays());
  EXPECT_EQ(huge.InDays(), ContiguousAudioDataBufferedInDays());

  WroteAudio(kMaxInt, kMaxInt, 0, 1.0);
  EXPECT_EQ((huge * 2).InDays(), FrontTimestampInDays());
  EXPECT_EQ(huge.InDays(), ContiguousAudioDataBufferedInDays());

  WroteAudio(kMaxInt, kMaxInt, 0, 1.0);
  EXPECT_EQ((huge * 3).InDays(), FrontTimestampInDays());
  EXPECT_EQ(huge.InDays(), ContiguousAudioDataBufferedInDays());

  // The device now holds a second run besides the new write.
  WroteAudio(kMaxInt, kMaxInt, kMaxInt, 1.0);
  // The delay equals all that was queued, so nothing expires: the back moves on by one write, the
  // front stays and two writes are buffered.
  EXPECT_EQ((huge * 3).InDays(), FrontTimestampInDays());
  EXPECT_EQ((huge * 2).InDays(), ContiguousAudioDataBufferedInDays());
}

TEST_F(AudioClockTest, CompensateForSuspendedWrites) {
  const int kBaseTimeMs = 6000;
  const int kDelayFrames = 2;

  WroteAudio(10, 10, 60, 1.0);
  // 60 silent frames of delay stand before the audio.
  EXPECT_EQ(kBaseTimeMs, TimeUntilPlaybackInMilliseconds(0));

  // Shorter than the 70 buffered frames: nothing to compensate.
  for (int i = 1000; i <= kBaseTimeMs; i += 1000) {
    // The delay is not zero, so it is the elapsed time, 10 to 60 frames against 70, that makes
    // this call return early. The write below then expires 10 frames, which the next round sees as
    // 1000 ms less.
    clock_->CompensateForSuspendedWrites(base::TimeDelta::FromMilliseconds(i), kDelayFrames);
    EXPECT_EQ(kBaseTimeMs - (i - 1000), TimeUntilPlaybackInMilliseconds(0));
    WroteAudio(0, 10, 60, 1.0);
  }

  // Everything has played; the next audio waits behind the new delay only.
  clock_->CompensateForSuspendedWrites(base::TimeDelta::FromMilliseconds(kBaseTimeMs + 1000),
                                       kDelayFrames);
  // The 7000 ms passed above are exactly the 70 frames queued, so the front has jumped to the back
  // at 1000 and only two silent frames lie ahead.
  EXPECT_EQ(kDelayFrames * 100, TimeUntilPlaybackInMilliseconds(1000));
}

TEST_F(AudioClockTest, CompensateForSuspendedWritesWithoutDelayDoesNothing) {
  WroteAudio(10, 10, 0, 1.0);
  // 100 s is far more than the 10 frames queued, but a zero delay returns first: the next write
  // would expire them all by itself.
  clock_->CompensateForSuspendedWrites(base::TimeDelta::FromSeconds(100), 0);
  EXPECT_EQ(0, FrontTimestampInMilliseconds());
  EXPECT_EQ(1000, BackTimestampInMilliseconds());
}

TEST_F(AudioClockTest, FramesToTimePrecision) {
  sample_rate_ = 48000;
  clock_.reset(new AudioClock(base::TimeDelta(), sample_rate_));
  const double micros_per_frame = static_cast<double>(base::Time::kMicrosecondsPerSecond) /
                                  sample_rate_;
  int64_t frames_written = 0;

  // Two hours of writes accumulate no rounding drift.
  while (clock_->back_timestamp() <= base::TimeDelta::FromHours(2)) {
    // Around 337500 writes of 21333.33 microseconds each. Rounding every one to a whole
    // microsecond would lose a third of one each time, over 0.1 s by the end.
    frames_written += 1024;
    WroteAudio(1024, 1024, 0, 1);
  }

  // The expected value is one product rounded once, so the clock's long sum has to agree with it
  // to the microsecond.
  EXPECT_EQ(std::round(frames_written * micros_per_frame),
            clock_->back_timestamp().InMicroseconds());
}

}  // namespace media
