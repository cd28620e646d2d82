/*
 * Tests the multichannel resampler in two ways. The parameterised fixture feeds it a constant and
 * bounds the error of the output, after a junk read and a flush that must leave no trace. The
 * ratio tests feed distinct tones to a multichannel resampler and to a set of mono ones, put both
 * through identical calls and demand bit-equal samples. That second comparison exposes a channel
 * that received the wrong input block, which a constant signal can't show.
 */
#include "media/base/multi_channel_resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "base/bind.h"
#include "gtest/gtest.h"
#include "media/base/audio_bus.h"
#include "media/base/sinc_resampler.h"

namespace media {

namespace {

// About 4.35 input frames per output frame, so even 128 output frames take some 557 input frames.
const float kScaleFactor = 192000.0f / 44100.0f;
const float kFillValue = 0.1f;
// A hundred times the fill value, so that junk surviving the flush pushes the error far beyond the
// allowed 0.04.
const float kJunkValue = 10.0f;

}  // namespace

// Resamples a constant after filling the resampler with junk and flushing
// it, and checks the frame delays and the error of every output sample.
class MultiChannelResamplerTest : public testing::TestWithParam<int> {
 public:
  void ProvideInput(int frame_delay, AudioBus* audio_bus) {
    // Equal delays are allowed because a resampler may read more than once within a chunk, before
    // the count of finished frames moves on.
    EXPECT_GE(frame_delay, last_frame_delay_);
    last_frame_delay_ = frame_delay;
    EXPECT_LT(frame_delay, frames_);
    EXPECT_EQ(audio_bus->channels(), audio_bus_->channels());
    const float value = fill_junk_values_ ? kJunkValue : kFillValue;
    for (int ch = 0; ch < audio_bus->channels(); ++ch)
      std::fill(audio_bus->channel(ch), audio_bus->channel(ch) + audio_bus->frames(), value);
  }

  void MultiChannelTest(int channels, int frames, double expected_max_rms_error,
                        double expected_max_error) {
    frames_ = frames;
    audio_bus_ = AudioBus::Create(channels, frames);
    MultiChannelResampler resampler(
        channels, kScaleFactor, SincResampler::kDefaultRequestSize,
        base::Bind(&MultiChannelResamplerTest::ProvideInput, base::Unretained(this)));

    fill_junk_values_ = true;
    // One output frame is enough to make the resampler read whole blocks of junk, most of which is
    // still buffered when Flush() is called.
    resampler.Resample(1, audio_bus_.get());
    resampler.Flush();
    fill_junk_values_ = false;
    // The next Resample() counts its delays from 0 again, so the lower bound from the junk pass
    // must not carry over.
    last_frame_delay_ = -1;

    resampler.Resample(frames, audio_bus_.get());
    TestValues(expected_max_rms_error, expected_max_error);
  }

  void TestValues(double expected_max_rms_error, double expected_max_error) {
    double max_error = 0;
    double sum_of_squares = 0;
    for (int ch = 0; ch < audio_bus_->channels(); ++ch) {
      for (int i = 0; i < frames_; ++i) {
        // A constant input of 0.1 should not resample to exactly zero; such a sample points to
        // output that was skipped or fed silence. The assertion leaves this method at the first
        // one.
        ASSERT_NE(0, audio_bus_->channel(ch)[i]);
        const double error = std::fabs(audio_bus_->channel(ch)[i] - kFillValue);
        max_error = std::max(max_error, error);
        sum_of_squares += error * error;
      }
    }
    // The mean is taken over the samples of all channels together, while the maximum catches a
    // single bad sample that the mean would hide.
    const double rms_error = std::sqrt(sum_of_squares / (frames_ * audio_bus_->channels()));
    EXPECT_LE(rms_error, expected_max_rms_error);
    EXPECT_LE(max_error, expected_max_error);
  }

 protected:
  int frames_ = 0;
  bool fill_junk_values_ = false;
  std::unique_ptr<AudioBus> audio_bus_;
  int last_frame_delay_ = -1;
};

TEST_P(MultiChannelResamplerTest, HighLatency) {
  MultiChannelTest(GetParam(), 8192, 0.0036, 0.04);
}

TEST_P(MultiChannelResamplerTest, LowLatency) {
  MultiChannelTest(GetParam(), 128, 0.0036, 0.04);
}

// One channel takes the direct path without chunking; the other counts go through the storage
// slots.
INSTANTIATE_TEST_SUITE_P(MultiChannelResamplerTest, MultiChannelResamplerTest,
                         testing::Values(1, 2, 6, 8));

namespace {

// A different tone on every channel, continuous across reads.
class ToneSource {
 public:
  explicit ToneSource(int channel) : channel_(channel) {}

  void Read(int frames, float* destination) {
    // |position_| survives between calls, so a block that is lost, repeated or swapped breaks the
    // tone. Channel 0 advances by 0.013 radians per sample and channel 1 by 0.026, and the second
    // term is shifted by the channel number, which makes mixed-up channels visible too.
    for (int i = 0; i < frames; ++i, ++position_)
      destination[i] = static_cast<float>(std::sin(0.013 * (channel_ + 1) * position_) +
                                          0.25 * std::sin(0.31 * position_ + channel_));
  }

 private:
  const int channel_;
  int64_t position_ = 0;
};

// Drives a multichannel resampler and one mono resampler per channel through
// the same calls; every channel must come out exactly as its mono twin.
class ResamplerTwins {
 public:
  ResamplerTwins(int channels, double ratio, int request_frames)
      : resampler_(channels, ratio, request_frames,
                   base::Bind(&ResamplerTwins::ReadAll, base::Unretained(this))) {
    // Both source vectors are filled before the twins are made: the twins keep pointers to
    // elements of |twin_sources_|, and a later emplace_back() could move those elements.
    for (int ch = 0; ch < channels; ++ch) {
      sources_.emplace_back(ch);
      twin_sources_.emplace_back(ch);
    }
    for (int ch = 0; ch < channels; ++ch) {
      twins_.push_back(std::make_unique<SincResampler>(
          ratio, request_frames,
          base::Bind(&ToneSource::Read, base::Unretained(&twin_sources_[ch]))));
    }
  }

  // Returns the number of frames that differ from the twins'.
  int Resample(int frames) {
    std::unique_ptr<AudioBus> bus = AudioBus::Create(static_cast<int>(twins_.size()), frames);
    resampler_.Resample(frames, bus.get());
    std::vector<float> expected(frames);
    int wrong = 0;
    for (size_t ch = 0; ch < twins_.size(); ++ch) {
      twins_[ch]->Resample(frames, expected.data());
      // Compared exactly, without a tolerance. The count is per channel, so a frame that is wrong
      // in two channels adds two.
      for (int i = 0; i < frames; ++i)
        wrong += bus->channel(static_cast<int>(ch))[i] != expected[i];
    }
    return wrong;
  }

  void SetRatio(double ratio) {
    resampler_.SetRatio(ratio);
    for (auto& twin : twins_)
      twin->SetRatio(ratio);
  }

  double BufferedFrames() const { return resampler_.BufferedFrames(); }

  void Flush() {
    resampler_.Flush();
    for (auto& twin : twins_)
      twin->Flush();
  }

 private:
  void ReadAll(int /* frame_delay */, AudioBus* bus) {
    // The sources of the multichannel side advance together by one block per client read, whereas
    // a twin source advances when its own mono resampler reads.
    for (int ch = 0; ch < bus->channels(); ++ch)
      sources_[ch].Read(bus->frames(), bus->channel(ch));
  }

  MultiChannelResampler resampler_;
  std::vector<ToneSource> sources_;
  std::vector<ToneSource> twin_sources_;
  std::vector<std::unique_ptr<SincResampler>> twins_;
};

}  // namespace

// A lower ratio makes the next chunks longer than the input block they start
// in has left.
TEST(MultiChannelResamplerRatioTest, LoweredRatioKeepsChannelsInStep) {
  ResamplerTwins twins(2, 1.1, 512);
  // At ratio 1.1 these 3710 frames span about 4081 input frames, close to the 4096 of eight
  // blocks, so the ratio changes near the end of a block.
  EXPECT_EQ(0, twins.Resample(3710));
  twins.SetRatio(1.0);
  EXPECT_EQ(0, twins.Resample(4096));
}

// Random ratios (small steps as the audio shifter makes, and jumps),
// request sizes and flushes, with the input block often just used up when
// the ratio changes.
TEST(MultiChannelResamplerRatioTest, MatchesMonoResamplersWhateverTheChunking) {
  // The fixed seed repeats the same sequence on each run, so a failing round and step can be
  // reproduced.
  std::mt19937 rng(20261227);
  std::uniform_real_distribution<double> ratio_dist(0.25, 4.0);
  // Skewed downwards, by 0.025 on average, because falling ratios are what lengthen the chunks.
  std::uniform_real_distribution<double> step_dist(-0.1, 0.05);
  std::uniform_int_distribution<int> action_dist(0, 9);
  const int kRequestSizes[] = {128, 512, 1024};
  for (int round = 0; round < 24; ++round) {
    // Channel counts cycle through 2 to 5 and request sizes through three values, so the 24 rounds
    // meet each of the 12 pairs twice.
    const int channels = 2 + round % 4;
    const int request_frames = kRequestSizes[round % 3];
    std::uniform_int_distribution<int> frames_dist(1, 2 * request_frames);
    SCOPED_TRACE(testing::Message() << "round " << round);
    // Odd rounds start anywhere from 0.25 to 4; even rounds start near 1, between 0.9 and 1.05.
    double ratio = round % 2 ? ratio_dist(rng) : 1.0 + step_dist(rng);
    ResamplerTwins twins(channels, ratio, request_frames);
    for (int step = 0; step < 24; ++step) {
      // The message is built here, so it shows the ratio the step began with, not one chosen
      // below.
      SCOPED_TRACE(testing::Message() << "step " << step << " ratio " << ratio);
      const int action = action_dist(rng);
      // The ranges overlap on purpose of the cases below: 0 to 3 drain the block and then change
      // the ratio, 4 and 5 change it without draining, 6 flushes, and 7 to 9 just resample. Of
      // these, 0 jumps to an unrelated ratio and 1 to 5 take a small step, held at 0.2 or above.
      if (action < 4) {
        // Up to where the next frame needs a new block.
        while (twins.BufferedFrames() > 0)
          ASSERT_EQ(0, twins.Resample(1));
      }
      if (action < 6) {
        ratio = action == 0 ? ratio_dist(rng) : std::max(0.2, ratio + step_dist(rng));
        twins.SetRatio(ratio);
      } else if (action == 6) {
        twins.Flush();
      }
      ASSERT_EQ(0, twins.Resample(frames_dist(rng)));
    }
  }
}

}  // namespace media
