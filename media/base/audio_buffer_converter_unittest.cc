/*
 * Tests the converter mainly by counting frames: the fixture sums the resampled length of
 * everything put in, and the frames that come out must equal that sum rounded up.
 * ConsumeAllOutput() adds the end-of-stream buffer itself, which forces the flush, so tests call
 * it after their last input. Sample values are not compared; single tests look at timestamps,
 * buffer identity and leftover input instead.
 */
#include "media/base/audio_buffer_converter.h"

#include <stdint.h>

#include <cmath>
#include <memory>
#include <vector>

#include "gtest/gtest.h"
#include "media/base/audio_buffer.h"
#include "media/base/test_helpers.h"

namespace media {

namespace {

const int kOutSampleRate = 44100;
const ChannelLayout kOutChannelLayout = CHANNEL_LAYOUT_STEREO;

// Each buffer is stamped zero, which makes zero the base for converted timestamps.
scoped_refptr<AudioBuffer> MakeTestBuffer(int sample_rate, ChannelLayout channel_layout,
                                          int channel_count, int frames) {
  return MakeAudioBuffer<uint8_t>(kSampleFormatU8, channel_layout, channel_count, sample_rate, 0,
                                  1, frames, base::TimeDelta::FromSeconds(0));
}

}  // namespace

class AudioBufferConverterTest : public testing::Test {
 public:
  AudioBufferConverterTest()
      : output_params_(AudioParameters::AUDIO_PCM_LOW_LATENCY, kOutChannelLayout, kOutSampleRate,
                       16, 441) {
    // Created in the body because output_params_ is declared after this member and so is not yet
    // initialized when this one is.
    audio_buffer_converter_.reset(new AudioBufferConverter(output_params_));
  }

  // The counts are cleared with the converter, or frames it has dropped would still be expected.
  // outputs_ is kept.
  void Reset() {
    audio_buffer_converter_->Reset();
    output_frames_ = 0;
    expected_output_frames_ = 0;
  }

  void AddInput(const scoped_refptr<AudioBuffer>& in) {
    if (!in->end_of_stream()) {
      // Kept as a fraction until the end: 512 frames at 48000 Hz add 470.4.
      expected_output_frames_ +=
          in->frame_count() * (static_cast<double>(output_params_.sample_rate()) /
                               in->sample_rate());
    }
    audio_buffer_converter_->AddInput(in);
  }

  void AddInput(int sample_rate, ChannelLayout layout, int frames = 512) {
    AddInput(MakeTestBuffer(sample_rate, layout, ChannelLayoutToChannelCount(layout), frames));
  }

  // An end-of-stream buffer has to be the last one out; it is neither counted nor stored in
  // outputs_.
  void ConsumeOutput() {
    ASSERT_TRUE(audio_buffer_converter_->HasNextBuffer());
    scoped_refptr<AudioBuffer> out = audio_buffer_converter_->GetNextBuffer();
    if (out->end_of_stream()) {
      EXPECT_FALSE(audio_buffer_converter_->HasNextBuffer());
      return;
    }
    outputs_.push_back(out);
    output_frames_ += out->frame_count();
    EXPECT_EQ(out->sample_rate(), output_params_.sample_rate());
    EXPECT_EQ(out->channel_layout(), output_params_.channel_layout());
    EXPECT_EQ(out->channel_count(), output_params_.channels());
  }

  void ConsumeAllOutput() {
    AddInput(AudioBuffer::CreateEOSBuffer());
    while (audio_buffer_converter_->HasNextBuffer())
      ConsumeOutput();
    // Each flush rounds its own run up, so this holds for one fractional run among whole ones. Two
    // runs ending in .4 would give one frame more than the rounded sum.
    EXPECT_EQ(output_frames_, std::ceil(expected_output_frames_));
  }

 protected:
  std::unique_ptr<AudioBufferConverter> audio_buffer_converter_;
  int output_frames_ = 0;
  double expected_output_frames_ = 0;
  std::vector<scoped_refptr<AudioBuffer>> outputs_;
  AudioParameters output_params_;
};

TEST_F(AudioBufferConverterTest, PassThrough) {
  scoped_refptr<AudioBuffer> in = MakeTestBuffer(kOutSampleRate, kOutChannelLayout, 2, 512);
  AddInput(in);
  ConsumeAllOutput();
  ASSERT_EQ(1u, outputs_.size());
  // The very same object comes out, not an equal copy.
  EXPECT_EQ(in, outputs_[0]);
}

// Each run ends with exactly its resampled length, rounded up.
TEST_F(AudioBufferConverterTest, ConvertedLengths) {
  // The 44100 Hz rows need no resampling, so their chunk is the output's 441 frames: of 512
  // frames, 441 are converted at once and 71 by the flush.
  const struct {
    int sample_rate;
    ChannelLayout layout;
    int frames;
  } kInputs[] = {
      {48000, kOutChannelLayout, 512},       // Downsample.
      {8000, kOutChannelLayout, 512},        // Upsample.
      {48000, kOutChannelLayout, 31},        // Less than one input chunk.
      {44100, CHANNEL_LAYOUT_MONO, 512},     // Upmix.
      {44100, CHANNEL_LAYOUT_5_1, 512},      // Downmix.
      {48000, CHANNEL_LAYOUT_5_1, 512},      // Resample and remix.
  };
  for (const auto& input : kInputs) {
    SCOPED_TRACE(testing::Message() << input.sample_rate << " " << input.layout << " "
                                    << input.frames);
    Reset();
    AddInput(input.sample_rate, input.layout, input.frames);
    ConsumeAllOutput();
  }
}

TEST_F(AudioBufferConverterTest, TinyBufferWaitsForEndOfStream) {
  AddInput(48000, kOutChannelLayout, 31);
  EXPECT_FALSE(audio_buffer_converter_->HasNextBuffer());
  ConsumeAllOutput();
  // 31 * 44100 / 48000 is 28.48, rounded up.
  EXPECT_EQ(29, output_frames_);
}

TEST_F(AudioBufferConverterTest, Resample_DifferingBufferSizes) {
  for (int frames : {100, 200, 300, 400, 500})
    AddInput(48000, kOutChannelLayout, frames);
  ConsumeAllOutput();
  // 1500 * 44100 / 48000 is 1378.125. The format never changes, so the five buffers form one run
  // and round up once.
  EXPECT_EQ(1379, output_frames_);
}

// Every format change flushes the old run first; timestamps stay continuous.
TEST_F(AudioBufferConverterTest, ConfigChanges) {
  AddInput(44100, kOutChannelLayout);
  AddInput(48000, CHANNEL_LAYOUT_MONO);
  AddInput(44100, CHANNEL_LAYOUT_5_1);
  AddInput(22050, kOutChannelLayout);
  ConsumeAllOutput();
  // 512 + 471 + 512 + 1024; only the 48000 Hz run has a fraction, 470.4, to round up.
  EXPECT_EQ(2519, output_frames_);
}

// Converted output is stamped from one running count of output frames,
// across format changes.
TEST_F(AudioBufferConverterTest, TimestampsContinueAcrossAChange) {
  AddInput(48000, kOutChannelLayout);
  AddInput(22050, CHANNEL_LAYOUT_MONO);
  ConsumeAllOutput();
  // With a single buffer the loop would only compare zero with zero.
  ASSERT_GE(outputs_.size(), 2u);
  int64_t frames_before = 0;
  for (const auto& out : outputs_) {
    // Derived from the total frame count each time, so that truncating to microseconds does not
    // add up over the buffers.
    EXPECT_EQ(base::TimeDelta::FromMicroseconds(frames_before * 1000000 / kOutSampleRate),
              out->timestamp());
    frames_before += out->frame_count();
  }
}

TEST_F(AudioBufferConverterTest, ConfigChangeBackToPassThrough) {
  AddInput(48000, kOutChannelLayout);
  AddInput(44100, kOutChannelLayout);
  ConsumeAllOutput();
  // 471 resampled frames, completed by the flush that the format change triggers, plus 512 passed
  // through.
  EXPECT_EQ(983, output_frames_);
}

TEST_F(AudioBufferConverterTest, ResetDropsEverything) {
  AddInput(48000, kOutChannelLayout);
  Reset();
  ConsumeAllOutput();
  // The chunk that was already converted and waiting in the output queue is gone too.
  EXPECT_EQ(0, output_frames_);

  AddInput(44100, kOutChannelLayout);
  ConsumeAllOutput();
  EXPECT_EQ(512, output_frames_);
}

TEST_F(AudioBufferConverterTest, DiscreteChannelLayout) {
  output_params_ = AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                   CHANNEL_LAYOUT_DISCRETE, kOutSampleRate, 16, 512);
  output_params_.set_channels_for_discrete(2);
  // The fixture computes its expectations from output_params_, so the member and the converter are
  // replaced together.
  audio_buffer_converter_.reset(new AudioBufferConverter(output_params_));
  // Rate and channel count match the output; the layout alone differs, and that is enough to need
  // a converter.
  AddInput(kOutSampleRate, CHANNEL_LAYOUT_STEREO);
  ConsumeAllOutput();
  EXPECT_EQ(512, output_frames_);
}

TEST_F(AudioBufferConverterTest, LargeBuffersResampling) {
  output_params_ = AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, kOutChannelLayout,
                                   kOutSampleRate, 16, 2048);
  audio_buffer_converter_.reset(new AudioBufferConverter(output_params_));
  const int kInputFrameSize = 8192;
  for (int i = 0; i < 3; ++i) {
    AddInput(48000, kOutChannelLayout, kInputFrameSize);
    while (audio_buffer_converter_->HasNextBuffer())
      ConsumeOutput();
  }
  // When resampling, the input chunk does not follow the 2048-frame output size. Each buffer is a
  // whole number of chunks, so no input may be left even though no end of stream was added.
  ASSERT_EQ(0, kInputFrameSize % audio_buffer_converter_->input_buffer_size_for_testing());
  EXPECT_EQ(0, audio_buffer_converter_->input_frames_left_for_testing());
}

TEST_F(AudioBufferConverterTest, MismatchedChannelCountIsFatal) {
  // Two channels contradict a mono layout, and ResetConverter() dies when it sets the channel
  // count.
  EXPECT_DEATH(audio_buffer_converter_->AddInput(MakeTestBuffer(48000, CHANNEL_LAYOUT_MONO, 2, 8)),
               "CHANNEL_LAYOUT_DISCRETE");
}

}  // namespace media
