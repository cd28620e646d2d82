#include "media/base/audio_shifter.h"

#include <stddef.h>

#include <memory>
#include <tuple>
#include <vector>

#include "gtest/gtest.h"
#include "media/base/audio_bus.h"

namespace media {

namespace {

const int kSampleRate = 48000;
const int kChannels = 2;

}  // namespace

// A producer and a consumer on slightly different simulated clocks. Every
// pushed sample carries a running count, so the output can be checked for
// continuity; a marker sample shows where one stamped buffer comes out.
// The parameter (p0, p1, p2, past): frames per push 47 + p0, push interval
// 995 + 5 * p1 us, pull interval 497 + 3 * p2 us, and whether the audio is
// stamped 30 ms in the past.
class AudioShifterTest : public testing::TestWithParam<std::tuple<int, int, int, bool>> {
 public:
  AudioShifterTest()
      : shifter_(base::TimeDelta::FromMilliseconds(2000), base::TimeDelta::FromMilliseconds(3),
                 base::TimeDelta::FromMilliseconds(100), kSampleRate, kChannels),
        push_offset_(base::TimeDelta::FromMilliseconds(30)),
        pull_offset_(base::TimeDelta::FromMilliseconds(10)) {}

  void SetUp() override {
    frames_per_push_ = 47 + std::get<0>(GetParam());
    push_interval_ = base::TimeDelta::FromMicroseconds(995 + 5 * std::get<1>(GetParam()));
    test_output_ = AudioBus::Create(kChannels, 24);
    pull_interval_ = base::TimeDelta::FromMicroseconds(497 + 3 * std::get<2>(GetParam()));
    if (std::get<3>(GetParam()))
      push_offset_ = -push_offset_;
  }

  std::unique_ptr<AudioBus> MakeBus() {
    std::unique_ptr<AudioBus> bus = AudioBus::Create(kChannels, static_cast<int>(frames_per_push_));
    for (int i = 0; i < bus->frames(); ++i) {
      for (int ch = 0; ch < kChannels; ++ch)
        bus->channel(ch)[i] = static_cast<float>(sample_counter_);
      ++sample_counter_;
    }
    if (add_marker_) {
      bus->channel(0)[0] = 10000000.0f;
      add_marker_ = false;
      check_smooth_output_ = false;
    }
    return bus;
  }

  void Run(size_t loops) {
    for (size_t pushed = 0; pushed < loops;) {
      if (now_ >= next_push_) {
        shifter_.Push(MakeBus(), now_ + push_offset_);
        next_push_ += push_interval_;
        ++pushed;
      }
      if (now_ >= next_pull_) {
        shifter_.Pull(test_output_.get(), now_ + pull_offset_);
        bool silence = true;
        for (int j = 0; j < test_output_->frames(); ++j) {
          const float v = test_output_->channel(0)[j];
          if (v == 0)
            continue;
          silence = false;
          if (v > 3000000.0f) {
            marker_outputs_.push_back(now_ + pull_offset_ +
                                      base::TimeDelta::FromMicroseconds(j * 1000000 / kSampleRate));
            continue;
          }
          if (check_smooth_output_ && output_sample_ > 500) {
            EXPECT_GT(v, output_sample_ - 3) << "j = " << j;
            if (v > output_sample_ + 12)
              skip_outputs_.push_back(now_ + pull_offset_);
          }
          output_sample_ = v;
        }
        if (silence)
          silent_outputs_.push_back(now_);
        next_pull_ += pull_interval_;
      }
      now_ = std::min(next_push_, next_pull_);
    }
  }

  // Once playing, the marked buffer plays within 100 us of its stamp and
  // the output never falls silent.
  void RunAndCheckSync(size_t loops) {
    Run(100);
    const size_t expected_silent_outputs = silent_outputs_.size();
    Run(loops);
    add_marker_ = true;
    ASSERT_TRUE(marker_outputs_.empty());
    const base::TimeTicks expected_mark_time = next_push_ + push_offset_;
    Run(100);
    if (push_offset_ > base::TimeDelta()) {
      ASSERT_FALSE(marker_outputs_.empty());
      const base::TimeDelta actual_offset = marker_outputs_[0] - expected_mark_time;
      EXPECT_LT(actual_offset, base::TimeDelta::FromMicroseconds(100));
      EXPECT_GT(actual_offset, base::TimeDelta::FromMicroseconds(-100));
    } else {
      EXPECT_GT(marker_outputs_.size(), 0UL);
    }
    EXPECT_EQ(expected_silent_outputs, silent_outputs_.size());
  }

 protected:
  AudioShifter shifter_;
  base::TimeDelta push_interval_;
  base::TimeDelta pull_interval_;
  base::TimeDelta push_offset_;
  base::TimeDelta pull_offset_;
  base::TimeTicks next_push_;
  base::TimeTicks next_pull_;
  base::TimeTicks now_;
  std::unique_ptr<AudioBus> test_output_;
  std::vector<base::TimeTicks> silent_outputs_;
  std::vector<base::TimeTicks> skip_outputs_;
  std::vector<base::TimeTicks> marker_outputs_;
  size_t frames_per_push_ = 0;
  bool add_marker_ = false;
  bool check_smooth_output_ = true;
  size_t sample_counter_ = 0;
  double output_sample_ = 0;
};

TEST_P(AudioShifterTest, TestSync) {
  RunAndCheckSync(1000);
  EXPECT_EQ(0UL, skip_outputs_.size());
}

// A stale extra push causes at most a jump or two.
TEST_P(AudioShifterTest, TestSyncWithPush) {
  shifter_.Push(MakeBus(), now_ - push_interval_);
  RunAndCheckSync(1000);
  EXPECT_LE(skip_outputs_.size(), 2UL);
}

// Extra early pulls cause at most one jump.
TEST_P(AudioShifterTest, TestSyncWithPull) {
  check_smooth_output_ = false;
  Run(100);
  for (int i = 0; i < 100; ++i)
    shifter_.Pull(test_output_.get(), now_ + base::TimeDelta::FromMilliseconds(i));
  RunAndCheckSync(1000);
  EXPECT_LE(skip_outputs_.size(), 1UL);
}

// Clocks 20 % apart keep overflowing and underflowing the queue.
TEST_P(AudioShifterTest, UnderOverFlow) {
  check_smooth_output_ = false;
  frames_per_push_ = 38 + 10 * std::get<0>(GetParam());
  push_interval_ = base::TimeDelta::FromMicroseconds(900 + 100 * std::get<1>(GetParam()));
  test_output_ = AudioBus::Create(kChannels, 24);
  pull_interval_ = base::TimeDelta::FromMicroseconds(450 + 50 * std::get<2>(GetParam()));
  Run(1000);
}

// Nominal clocks, and the extremes of each clock in both directions, with
// audio stamped ahead and in the past.
INSTANTIATE_TEST_SUITE_P(, AudioShifterTest,
                         testing::Values(std::make_tuple(1, 1, 1, false),
                                         std::make_tuple(1, 1, 1, true),
                                         std::make_tuple(0, 0, 2, false),
                                         std::make_tuple(2, 2, 0, false),
                                         std::make_tuple(0, 2, 0, true),
                                         std::make_tuple(2, 0, 2, true)));

}  // namespace media
