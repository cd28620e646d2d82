#include "media/base/multi_channel_resampler.h"

#include <cmath>
#include <memory>

#include "base/bind.h"
#include "gtest/gtest.h"
#include "media/base/audio_bus.h"

namespace media {

namespace {

const float kScaleFactor = 192000.0f / 44100.0f;
const float kFillValue = 0.1f;
const float kJunkValue = 10.0f;

}  // namespace

// Resamples a constant after filling the resampler with junk and flushing
// it, and checks the frame delays and the error of every output sample.
class MultiChannelResamplerTest : public testing::TestWithParam<int> {
 public:
  void ProvideInput(int frame_delay, AudioBus* audio_bus) {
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
    resampler.Resample(1, audio_bus_.get());
    resampler.Flush();
    fill_junk_values_ = false;
    last_frame_delay_ = -1;

    resampler.Resample(frames, audio_bus_.get());
    TestValues(expected_max_rms_error, expected_max_error);
  }

  void TestValues(double expected_max_rms_error, double expected_max_error) {
    double max_error = 0;
    double sum_of_squares = 0;
    for (int ch = 0; ch < audio_bus_->channels(); ++ch) {
      for (int i = 0; i < frames_; ++i) {
        ASSERT_NE(0, audio_bus_->channel(ch)[i]);
        const double error = std::fabs(audio_bus_->channel(ch)[i] - kFillValue);
        max_error = std::max(max_error, error);
        sum_of_squares += error * error;
      }
    }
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

INSTANTIATE_TEST_SUITE_P(MultiChannelResamplerTest, MultiChannelResamplerTest,
                         testing::Values(1, 2, 6, 8));

}  // namespace media
