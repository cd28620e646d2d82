/*
 * Exercises ChannelMixer in two ways: a sweep over the named layouts, which leaves it to the
 * CHECKs in the mixer to fail, and a parameterized test that compares output samples with a
 * computed value. The sweep uses the constructor that takes layouts, the parameterized test the
 * one that takes AudioParameters. Inputs hold one constant per channel, so the expected result is
 * a single number per output channel.
 */
#include "media/base/channel_mixer.h"

#include <memory>

#include "base/strings/stringprintf.h"
#include "gtest/gtest.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_parameters.h"

namespace media {

namespace {

const int kFrames = 16;

}  // namespace

TEST(ChannelMixerTest, ConstructAllPossibleLayouts) {
  for (ChannelLayout input_layout = CHANNEL_LAYOUT_MONO; input_layout <= CHANNEL_LAYOUT_MAX;
       input_layout = static_cast<ChannelLayout>(input_layout + 1)) {
    for (ChannelLayout output_layout = CHANNEL_LAYOUT_MONO; output_layout <= CHANNEL_LAYOUT_MAX;
         output_layout = static_cast<ChannelLayout>(output_layout + 1)) {
      // A discrete layout has no channel count of its own, the keyboard layout is refused by
      // ChannelMixingMatrix, and stereo downmix may only be an input.
      if (input_layout == CHANNEL_LAYOUT_DISCRETE ||
          input_layout == CHANNEL_LAYOUT_STEREO_AND_KEYBOARD_MIC ||
          output_layout == CHANNEL_LAYOUT_DISCRETE ||
          output_layout == CHANNEL_LAYOUT_STEREO_AND_KEYBOARD_MIC ||
          output_layout == CHANNEL_LAYOUT_STEREO_DOWNMIX) {
        continue;
      }
      SCOPED_TRACE(
          base::StringPrintf("Input Layout: %d, Output Layout: %d", input_layout, output_layout));
      ChannelMixer mixer(input_layout, output_layout);
      std::unique_ptr<AudioBus> input_bus =
          AudioBus::Create(ChannelLayoutToChannelCount(input_layout), kFrames);
      std::unique_ptr<AudioBus> output_bus =
          AudioBus::Create(ChannelLayoutToChannelCount(output_layout), kFrames);
      for (int ch = 0; ch < input_bus->channels(); ++ch)
        std::fill(input_bus->channel(ch), input_bus->channel(ch) + kFrames, 1.0f);
      // Nothing is compared: a matrix of the wrong shape, or a gain other than 1 on the copying
      // path, stops the test through the CHECKs in Transform().
      mixer.Transform(input_bus.get(), output_bus.get());
    }
  }
}

struct ChannelMixerTestData {
  ChannelLayout input_layout;
  int input_channels;
  ChannelLayout output_layout;
  int output_channels;
  // One constant per input channel, held for all frames.
  std::vector<float> channel_values;
  // The gain every input channel is expected to receive.
  float scale;
};

class ChannelMixerTest : public testing::TestWithParam<ChannelMixerTestData> {};

TEST_P(ChannelMixerTest, Mixing) {
  const ChannelMixerTestData& data = GetParam();
  std::unique_ptr<AudioBus> input_bus = AudioBus::Create(data.input_channels, kFrames);
  AudioParameters input_params(AudioParameters::AUDIO_PCM_LINEAR, data.input_layout, 44100, 16,
                               kFrames);
  // The mixer takes its channel count from the parameters, and for a discrete layout that count
  // has to be set by hand to match the bus.
  if (data.input_layout == CHANNEL_LAYOUT_DISCRETE)
    input_params.set_channels_for_discrete(data.input_channels);
  std::unique_ptr<AudioBus> output_bus = AudioBus::Create(data.output_channels, kFrames);
  AudioParameters output_params(AudioParameters::AUDIO_PCM_LINEAR, data.output_layout, 44100,
                                16, kFrames);
  if (data.output_layout == CHANNEL_LAYOUT_DISCRETE)
    output_params.set_channels_for_discrete(data.output_channels);

  // The loop below indexes |channel_values| by channel, so a row with too few values must stop
  // here.
  ASSERT_EQ(static_cast<int>(data.channel_values.size()), input_bus->channels());
  float expected_value = 0;
  for (int ch = 0; ch < input_bus->channels(); ++ch) {
    std::fill(input_bus->channel(ch), input_bus->channel(ch) + kFrames, data.channel_values[ch]);
    // For stereo to mono this sums to 0.5 * 0.5 + 0.75 * 0.5 = 0.625.
    expected_value += data.channel_values[ch] * data.scale;
  }

  ChannelMixer mixer(input_params, output_params);
  mixer.Transform(input_bus.get(), output_bus.get());

  for (int ch = 0; ch < output_bus->channels(); ++ch) {
    float expected = expected_value;
    // Discrete channels are matched by index and not mixed, so the sum does not apply: going from
    // 2 to 5 channels, outputs 0 and 1 carry 0.5 and 0.75 and the other three are silent.
    if (data.input_layout == CHANNEL_LAYOUT_DISCRETE)
      expected = ch < input_bus->channels() ? data.channel_values[ch] : 0;
    for (int frame = 0; frame < kFrames; ++frame)
      ASSERT_FLOAT_EQ(expected, output_bus->channel(ch)[frame]) << ch << " " << frame;
  }
}

// The six-channel row holds only because its centre, mixed at gain 1, is
// silent.
INSTANTIATE_TEST_SUITE_P(
    ChannelMixerTest, ChannelMixerTest,
    testing::Values(
        ChannelMixerTestData{CHANNEL_LAYOUT_STEREO, 2, CHANNEL_LAYOUT_MONO, 1, {0.5f, 0.75f}, 0.5f},
        ChannelMixerTestData{CHANNEL_LAYOUT_MONO, 1, CHANNEL_LAYOUT_STEREO, 2, {0.5f}, 1.0f},
        ChannelMixerTestData{CHANNEL_LAYOUT_5_1,
                             6,
                             CHANNEL_LAYOUT_MONO,
                             1,
                             {0.1f, 0.2f, 0.0f, 0.4f, 0.5f, 0.6f},
                             0.70710677f},
        ChannelMixerTestData{
            CHANNEL_LAYOUT_DISCRETE, 2, CHANNEL_LAYOUT_DISCRETE, 2, {0.5f, 0.75f}, 1.0f},
        ChannelMixerTestData{
            CHANNEL_LAYOUT_DISCRETE, 2, CHANNEL_LAYOUT_DISCRETE, 5, {0.5f, 0.75f}, 1.0f},
        ChannelMixerTestData{CHANNEL_LAYOUT_DISCRETE,
                             5,
                             CHANNEL_LAYOUT_DISCRETE,
                             2,
                             {0.1f, 0.2f, 0.3f, 0.4f, 0.5f},
                             1.0f}));

}  // namespace media
