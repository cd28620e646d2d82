/*
 * Checks the converter by comparing its output with a reference sine rendered directly at the
 * output format. The parameterised fixture feeds it sines whose step is scaled by the rate ratio,
 * calls Convert() and compares sample by sample within a tolerance given per format pair.
 * Converter, inputs and reference must advance in step, so the fixture's Reset() restarts them
 * together. Two plain tests cover the delay and channel count an input sees, and removal of the
 * last input.
 */
#include "media/base/audio_converter.h"

#include <stddef.h>

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "gtest/gtest.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_timestamp_helper.h"
#include "media/base/fake_audio_render_callback.h"

namespace media {

namespace {

// Sine cycles per output buffer. It must stay even, because ArbitraryOutputRequestSize converts
// half a buffer at a time and relies on that half holding whole cycles.
const int kSineCycles = 4;

}  // namespace

// (input rate, output rate, output layout, epsilon). The inputs' sines are
// chosen so that after conversion they equal a reference sine rendered
// directly at the output format.
class AudioConverterTest
    : public testing::TestWithParam<std::tuple<int, int, ChannelLayout, double>> {
 public:
  AudioConverterTest() : epsilon_(std::get<3>(GetParam())) {
    input_parameters_ = AudioParameters(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO,
                                        std::get<0>(GetParam()), 32, 2048);
    output_parameters_ = AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                         std::get<2>(GetParam()), std::get<1>(GetParam()), 16,
                                         256);
    // The buffer sizes, 2048 and 256, differ in every row, so either the FIFO or the resampler is
    // always in use.
    converter_.reset(new AudioConverter(input_parameters_, output_parameters_, false));
    audio_bus_ = AudioBus::Create(output_parameters_);
    expected_audio_bus_ = AudioBus::Create(output_parameters_);
    expected_callback_.reset(new FakeAudioRenderCallback(
        static_cast<double>(kSineCycles) / output_parameters_.frames_per_buffer(), 48000));
  }

  // Call once per test: the index starts at 0, so a second call would add the same inputs again
  // and hit the duplicate CHECK in AddInput().
  void InitializeInputs(int count) {
    // Cycles per input frame. For 44100 to 48000, 256 output frames span 235.2 input frames, so
    // the step is 4 / 235.2, about 0.017, against 4 / 256 for the reference.
    const double step =
        kSineCycles / (output_parameters_.frames_per_buffer() *
                       static_cast<double>(input_parameters_.sample_rate()) /
                       output_parameters_.sample_rate());
    for (int i = 0; i < count; ++i) {
      fake_callbacks_.push_back(std::make_unique<FakeAudioRenderCallback>(step, 48000));
      converter_->AddInput(fake_callbacks_[i].get());
    }
  }

  // Audio left in the FIFO or resampler would shift the output against a restarted reference, so
  // no part can be reset alone.
  void Reset() {
    converter_->Reset();
    for (auto& callback : fake_callbacks_)
      callback->reset();
    expected_callback_->reset();
  }

  void SetVolume(float volume) {
    for (auto& callback : fake_callbacks_)
      callback->set_volume(volume);
  }

  // Compares frames from |index| up to |frames| in each channel. The gtest expectation runs only
  // for a sample already found to be off, and the early return limits the report to that one.
  bool ValidateAudioData(int index, int frames, float scale) {
    for (int i = 0; i < audio_bus_->channels(); ++i) {
      for (int j = index; j < frames; ++j) {
        const double error =
            std::fabs(audio_bus_->channel(i)[j] - expected_audio_bus_->channel(i)[j] * scale);
        if (error > epsilon_) {
          EXPECT_NEAR(expected_audio_bus_->channel(i)[j] * scale, audio_bus_->channel(i)[j],
                      epsilon_)
              << " i=" << i << ", j=" << j;
          return false;
        }
      }
    }
    return true;
  }

  bool RenderAndValidateAudioData(float scale) {
    converter_->Convert(audio_bus_.get());
    // Rendered even when |scale| is 0, which keeps the reference in phase with the inputs for the
    // next call.
    expected_callback_->Render(base::TimeDelta(), base::TimeTicks::Now(), 0,
                               expected_audio_bus_.get());
    // Output channels the input does not have must stay silent.
    for (int i = input_parameters_.channels(); i < output_parameters_.channels(); ++i) {
      // Runs for the quad row only, where channels 2 and 3 are cleared; stereo and mono outputs
      // have no extra channels.
      std::fill(expected_audio_bus_->channel(i),
                expected_audio_bus_->channel(i) + expected_audio_bus_->frames(), 0.0f);
    }
    return ValidateAudioData(0, audio_bus_->frames(), scale);
  }

  // |inputs| must be 1 or even, since the last phase removes the odd indices and expects exactly
  // half to remain.
  void RunTest(int inputs) {
    InitializeInputs(inputs);

    SetVolume(0);
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(RenderAndValidateAudioData(0));

    Reset();

    // Input 0 is silent, so a lone input must come out as silence.
    float total_scale = 0;
    for (size_t i = 0; i < fake_callbacks_.size(); ++i) {
      // Eight inputs get 0, 1/8 up to 7/8, which add up to a scale of 3.5.
      const float volume = static_cast<float>(i) / fake_callbacks_.size();
      total_scale += volume;
      fake_callbacks_[i]->set_volume(volume);
    }
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(RenderAndValidateAudioData(total_scale));

    Reset();

    // Removed inputs contribute nothing whatever their volume.
    for (size_t i = 1; i < fake_callbacks_.size(); i += 2)
      converter_->RemoveInput(fake_callbacks_[i].get());
    SetVolume(1);
    // Of eight inputs, 0, 2, 4 and 6 remain at full volume, giving 4. A lone input is not removed
    // and gives 1.
    const float scale = inputs > 1 ? inputs / 2.0f : inputs;
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(RenderAndValidateAudioData(scale));
  }

 protected:
  std::unique_ptr<AudioConverter> converter_;
  AudioParameters input_parameters_;
  AudioParameters output_parameters_;
  std::unique_ptr<AudioBus> audio_bus_;
  std::unique_ptr<AudioBus> expected_audio_bus_;
  // The converter keeps raw pointers to these objects. Holding them by unique_ptr keeps their
  // addresses fixed while the vector grows.
  std::vector<std::unique_ptr<FakeAudioRenderCallback>> fake_callbacks_;
  std::unique_ptr<FakeAudioRenderCallback> expected_callback_;
  double epsilon_;
};

// No inputs: the destination is overwritten with silence.
TEST_P(AudioConverterTest, NoInputs) {
  // Starts from non-zero samples so that a destination left untouched fails the comparison.
  for (int ch = 0; ch < audio_bus_->channels(); ++ch)
    std::fill(audio_bus_->channel(ch), audio_bus_->channel(ch) + audio_bus_->frames(), 1.0f);
  EXPECT_TRUE(RenderAndValidateAudioData(0.0f));
}

// Takes the path where the input writes straight into the target. Only the last phase of RunTest()
// is audible here.
TEST_P(AudioConverterTest, OneInput) {
  RunTest(1);
}

// Goes through the separate mixing bus, with the first input both silent and at full volume.
TEST_P(AudioConverterTest, ManyInputs) {
  RunTest(8);
}

// Requests of another size than either buffer size are filled completely.
TEST_P(AudioConverterTest, ArbitraryOutputRequestSize) {
  // Only the converted bus shrinks, to 128 frames or 2 cycles, while the reference still advances
  // 256 frames or 4 cycles per call. Both end on a whole cycle, so each call starts in phase.
  audio_bus_ = AudioBus::Create(output_parameters_.channels(),
                                output_parameters_.frames_per_buffer() / 2);
  RunTest(1);
}

// Row 0 only rebuffers; row 1 resamples and upmixes; row 2 resamples and
// downmixes.
INSTANTIATE_TEST_SUITE_P(
    AudioConverterTest, AudioConverterTest,
    testing::Values(std::make_tuple(44100, 44100, CHANNEL_LAYOUT_STEREO, 0.00000048),
                    std::make_tuple(44100, 48000, CHANNEL_LAYOUT_QUAD, 0.033),
                    std::make_tuple(48000, 41000, CHANNEL_LAYOUT_MONO, 0.042)));

// The delay counts the resampler's and the FIFO's buffered frames, and the
// channels are mixed down before resampling.
TEST(AudioConverterTest, AudioDelayAndDiscreteChannelCount) {
  AudioParameters input_parameters(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_DISCRETE,
                                   48000, 32, 256);
  // A discrete layout does not imply a channel count, so it is set explicitly.
  input_parameters.set_channels_for_discrete(10);
  AudioParameters output_parameters(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_DISCRETE,
                                    96000, 32, 2048);
  output_parameters.set_channels_for_discrete(5);

  AudioConverter converter(input_parameters, output_parameters, false);
  FakeAudioRenderCallback callback(0.2, 48000);
  std::unique_ptr<AudioBus> audio_bus = AudioBus::Create(output_parameters);
  converter.AddInput(&callback);
  converter.Convert(audio_bus.get());

  // The initial delay is 0 and a resampler rules out the FIFO, so this is purely the resampler's
  // delay at the last pull: 1984 output frames at 96 kHz, scaled by 0.5 to 992.
  EXPECT_EQ(AudioTimestampHelper::FramesToTime(992, 48000), callback.last_delay());
  // The input still fills all 10 channels; the reduction to 5 comes after it has been pulled.
  EXPECT_EQ(input_parameters.channels(), callback.last_channel_count());
}

// Equal formats: the lone input writes straight into the destination and
// sees the delay it was given.
TEST(AudioConverterTest, PassThroughKeepsDelay) {
  AudioParameters params(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO, 48000, 32,
                         480);
  AudioConverter converter(params, params, false);
  FakeAudioRenderCallback callback(0.01, 48000);
  converter.AddInput(&callback);
  EXPECT_EQ(params.frames_per_buffer(), converter.ChunkSize());
  std::unique_ptr<AudioBus> audio_bus = AudioBus::Create(params);
  converter.ConvertWithDelay(480, audio_bus.get());
  // 480 frames at 48 kHz are 10 ms, and a rate ratio of 1 leaves them unchanged.
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(10), callback.last_delay());
  EXPECT_FALSE(audio_bus->AreFramesZero());

  converter.RemoveInput(&callback);
  EXPECT_TRUE(converter.empty());
  // The pattern matches the text of the failed CHECK condition, so renaming the list means
  // changing it too.
  EXPECT_DEATH(converter.RemoveInput(&callback), "transform_inputs_.end\\(\\)");
}

}  // namespace media
