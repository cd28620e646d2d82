/*
 * Checks the stretcher from outside and the search arithmetic beneath it on small inputs worked
 * out by hand. The fixture keeps the queue topped up with ramp buffers and counts what it
 * enqueues, so a test can work out how much input a rate consumed. TestPlaybackRate uses that
 * count for muted, copied and stretched rates, while WsolaTest feeds a periodic wave and compares
 * samples. Fixture tests that use ramps must call Initialize before they pull audio, since it sets
 * the format and fills the queue. The later tests call the internal functions directly and leave
 * the fixture's algorithm alone.
 */
#include "media/filters/audio_renderer_algorithm.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>
#include <ostream>

#include "base/logging.h"
#include "gtest/gtest.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/channel_layout.h"
#include "media/base/sample_format.h"
#include "media/base/test_helpers.h"
#include "media/base/timestamp_constants.h"
#include "media/filters/wsola_internals.h"

namespace media {

namespace {

// Frames in each ramp buffer. At 3000 Hz the starting capacity is 600 frames, so filling an empty
// queue takes three buffers and leaves 750.
const int kFrameSize = 250;

// A square wave of period 2 * |half_pulse_width| rising at |offset|.
void FillWithSquarePulseTrain(int half_pulse_width, int offset, int num_samples, float* data) {
  // A failed ASSERT returns from this helper alone; the calling test carries on.
  ASSERT_GE(offset, 0);
  ASSERT_LE(offset, num_samples);

  float value = -1.0f;
  int k = 0;
  // Works backwards from |offset| so that a full half pulse of -1 ends right before the rise. With
  // half width 2, offset 1 and 6 samples the result is -1, 1, 1, -1, -1, 1. Offset 0 skips this
  // loop.
  for (int n = offset - 1; n >= 0; --n, ++k) {
    if (k >= half_pulse_width) {
      value = -value;
      k = 0;
    }
    data[n] = value;
  }

  value = 1.0f;
  k = 0;
  // Starts afresh at +1, so the rise falls on |offset| whatever the first loop ended with.
  for (int n = offset; n < num_samples; ++n, ++k) {
    if (k >= half_pulse_width) {
      value = -value;
      k = 0;
    }
    data[n] = value;
  }
}

// True when all channels hold exactly |value| over the range, and also for an empty range. A false
// result means that at least one sample differs, not that all do.
bool VerifyAudioData(const AudioBus* bus, int offset, int frames, float value) {
  for (int ch = 0; ch < bus->channels(); ++ch) {
    for (int i = offset; i < offset + frames; ++i) {
      if (bus->channel(ch)[i] != value)
        return false;
    }
  }
  return true;
}

bool AudioDataIsMuted(const AudioBus* bus, int frames) {
  return VerifyAudioData(bus, 0, frames, 0.0f);
}

}  // namespace

// gtest builds a new fixture for each test, so the algorithm, its queue and the enqueue count
// start fresh every time.
class AudioRendererAlgorithmTest : public testing::Test {
 public:
  AudioRendererAlgorithmTest()
      : frames_enqueued_(0),
        channels_(0),
        channel_layout_(CHANNEL_LAYOUT_NONE),
        sample_format_(kUnknownSampleFormat),
        samples_per_second_(0) {}

  void Initialize(ChannelLayout channel_layout, SampleFormat sample_format,
                  int samples_per_second, int frames_per_buffer) {
    Initialize(channel_layout, sample_format, samples_per_second, frames_per_buffer,
               std::vector<bool>(ChannelLayoutToChannelCount(channel_layout), true));
  }

  void Initialize(ChannelLayout channel_layout, SampleFormat sample_format,
                  int samples_per_second, int frames_per_buffer,
                  std::vector<bool> channel_mask) {
    // These fields are set before the queue is filled, because MakeRampBuffer builds its buffers
    // from them.
    channels_ = ChannelLayoutToChannelCount(channel_layout);
    samples_per_second_ = samples_per_second;
    channel_layout_ = channel_layout;
    sample_format_ = sample_format;
    const int bytes_per_sample = SampleFormatToBytesPerChannel(sample_format);
    AudioParameters params(AudioParameters::AUDIO_PCM_LINEAR, channel_layout,
                           samples_per_second, bytes_per_sample * 8, frames_per_buffer);
    // Must run before the other two calls. SetChannelMask compares the mask size with the channel
    // count set here, and with a capacity still at 0 the queue would count as full and stay empty.
    algorithm_.Initialize(params);
    algorithm_.SetChannelMask(std::move(channel_mask));
    FillAlgorithmQueue();
  }

  void FillAlgorithmQueue() {
    // Stops at the first buffer that reaches the capacity, so the queue may end up to kFrameSize -
    // 1 frames above it.
    while (!algorithm_.IsQueueFull()) {
      scoped_refptr<AudioBuffer> buffer;
      switch (sample_format_) {
        case kSampleFormatU8:
          buffer = MakeRampBuffer<uint8_t>();
          break;
        case kSampleFormatS16:
          buffer = MakeRampBuffer<int16_t>();
          break;
        case kSampleFormatS32:
          buffer = MakeRampBuffer<int32_t>();
          break;
        default:
          // Planar float is not handled here; WsolaTest builds its own float buffer instead.
          CHECK(false) << "Unrecognized format " << sample_format_;
      }
      algorithm_.EnqueueBuffer(buffer);
      // Must match what was enqueued, or the consumption worked out in TestPlaybackRate would be
      // wrong.
      frames_enqueued_ += kFrameSize;
    }
  }

  // T has to be the sample type that sample_format_ names; the switch in FillAlgorithmQueue pairs
  // them.
  template <typename T>
  scoped_refptr<AudioBuffer> MakeRampBuffer() {
    return MakeAudioBuffer<T>(sample_format_, channel_layout_,
                              ChannelLayoutToChannelCount(channel_layout_), samples_per_second_,
                              1, 1, kFrameSize, kNoTimestamp);
  }

  // Pulls |total_frames_requested| frames in chunks and checks the output is
  // audible or muted as the rate says and that input went at the rate.
  void TestPlaybackRate(double playback_rate, int buffer_size_in_frames,
                        int total_frames_requested) {
    // Baselines, because a test may run several rates in a row on one algorithm and the counts
    // carry over.
    const int initial_frames_enqueued = frames_enqueued_;
    const int initial_frames_buffered = algorithm_.frames_buffered();

    std::unique_ptr<AudioBus> bus = AudioBus::Create(channels_, buffer_size_in_frames);
    // A paused algorithm returns 0 for good, which the loop below would treat as a failure, so
    // this case ends here.
    if (playback_rate == 0.0) {
      EXPECT_EQ(0, algorithm_.FillBuffer(bus.get(), 0, buffer_size_in_frames, playback_rate));
      return;
    }

    // The limits themselves are audible: 0.5 and 4.0 are stretched, 0.25 and 4.5 are muted.
    const bool expect_muted = playback_rate < 0.5 || playback_rate > 4.0;

    int frames_remaining = total_frames_requested;
    bool first_fill_buffer = true;
    while (frames_remaining > 0) {
      // The last chunk may be smaller, so that exactly the requested total is pulled.
      const int frame_requested = std::min(buffer_size_in_frames, frames_remaining);
      const int frames_written =
          algorithm_.FillBuffer(bus.get(), 0, frame_requested, playback_rate);
      // The queue is refilled after each chunk, so an empty result is an error here rather than a
      // normal shortage.
      ASSERT_GT(frames_written, 0)
          << "Requested: " << frame_requested << ", playing at " << playback_rate;

      // A single first frame may be the zero that starts the Hann window.
      if (!first_fill_buffer || frames_written > 1) {
        ASSERT_EQ(expect_muted, AudioDataIsMuted(bus.get(), frames_written));
      }
      first_fill_buffer = false;

      // Refilled before the next request, so short input does not distort the measured rate.
      FillAlgorithmQueue();
      frames_remaining -= frames_written;
    }

    // The input may be 8, 16 or 32 bit, yet usage is reported as if the queue held floats.
    EXPECT_EQ(static_cast<int64_t>(algorithm_.frames_buffered()) * channels_ *
                  static_cast<int64_t>(sizeof(float)),
              algorithm_.GetMemoryUsage());

    // Whatever was enqueued and is no longer buffered has been consumed. If 1000 frames went in
    // and the queue grew by 250, then 750 were used.
    const int frames_consumed = (frames_enqueued_ - initial_frames_enqueued) -
                                (algorithm_.frames_buffered() - initial_frames_buffered);
    CHECK_GE(frames_consumed, 0);

    if (playback_rate == 1.0) {
      // At rate 1 the frames are copied one for one, so the count must match exactly.
      EXPECT_EQ(total_frames_requested, frames_consumed);
    } else {
      const double actual_playback_rate =
          static_cast<double>(frames_consumed) / total_frames_requested;
      // One percent leaves room for input that the stretcher reads ahead or still holds, and for
      // rates such as 1.0001 that are copied at exactly 1. Over 30000 output frames at 1.25, the
      // expected 37500 input frames may be off by 375.
      EXPECT_NEAR(playback_rate, actual_playback_rate, playback_rate / 100.0);
    }
  }

  // Feeds one square pulse over and over; WSOLA must reproduce it exactly.
  void WsolaTest(double playback_rate) {
    // At this rate the stretcher has a 960-frame window, a 480-frame hop and 1440 candidate
    // positions. That range spans five of the 288-frame pulses below, so the search can find a
    // block in the right phase.
    const int kSampleRateHz = 48000;
    const ChannelLayout kChannelLayout = CHANNEL_LAYOUT_STEREO;
    const int kBytesPerSample = 2;
    const int kNumFrames = kSampleRateHz / 100;  // 10 milliseconds.

    channels_ = ChannelLayoutToChannelCount(kChannelLayout);
    AudioParameters params(AudioParameters::AUDIO_PCM_LINEAR, kChannelLayout, kSampleRateHz,
                           kBytesPerSample * 8, kNumFrames);
    algorithm_.Initialize(params);

    // One frame per call makes FillBuffer hand out its finished frames piecemeal and keep the rest
    // between calls.
    std::unique_ptr<AudioBus> output = AudioBus::Create(channels_, 1);

    // 6 ms pulses.
    const int kPulseWidthSamples = 6 * kSampleRateHz / 1000;
    const int kHalfPulseWidthSamples = kPulseWidthSamples / 2;

    // The buffer holds exactly one period, 288 frames, so enqueuing it repeatedly gives an
    // unbroken wave.
    scoped_refptr<AudioBuffer> input =
        AudioBuffer::CreateBuffer(kSampleFormatPlanarF32, kChannelLayout, channels_,
                                  kSampleRateHz, kPulseWidthSamples);
    const AudioBufferChannelData& channel_data = input->channel_data();

    // Opposite phases on the two channels.
    FillWithSquarePulseTrain(kHalfPulseWidthSamples, 0, kPulseWidthSamples,
                             reinterpret_cast<float*>(channel_data[0]));
    // With the offset at half a period, this channel is -1 for 144 frames and then +1, the reverse
    // of channel 0. A block has to suit both channels at once.
    FillWithSquarePulseTrain(kHalfPulseWidthSamples, kHalfPulseWidthSamples,
                             kPulseWidthSamples, reinterpret_cast<float*>(channel_data[1]));

    std::unique_ptr<AudioBus> pulse_buffer = AudioBus::Create(channels_, kPulseWidthSamples);

    // The overlap weights add up to 1 only within float rounding, so the comparison cannot be
    // exact.
    const float kTolerance = 0.000001f;
    // Four seconds of output.
    for (int n = 0; n < 4 * kSampleRateHz / kPulseWidthSamples; ++n) {
      int num_buffered_frames = 0;
      // Input is added just when FillBuffer returns 0, so the test also covers a starved queue.
      // The first output needs 2399 queued frames, which takes nine pulses of 288. A call that
      // returns 0 loses nothing and is simply tried again.
      while (num_buffered_frames < kPulseWidthSamples) {
        const int num_samples = algorithm_.FillBuffer(output.get(), 0, 1, playback_rate);
        ASSERT_LE(num_samples, 1);
        if (num_samples > 0) {
          output->CopyPartialFramesTo(0, num_samples, num_buffered_frames, pulse_buffer.get());
          num_buffered_frames++;
        } else {
          algorithm_.EnqueueBuffer(input);
        }
      }

      // The first pulses still carry the start-up transient.
      if (n > 3) {
        for (int m = 0; m < channels_; ++m) {
          const float* pulse_ch = pulse_buffer->channel(m);
          const float* input_ch = reinterpret_cast<const float*>(channel_data[m]);
          // The output is cut into stretches of one period, so sample k must equal sample k of the
          // input pulse. A phase slip at a block join would show up here.
          for (int k = 0; k < kPulseWidthSamples; ++k) {
            ASSERT_NEAR(input_ch[k], pulse_ch[k], kTolerance)
                << " loop " << n << " channel/sample " << m << "/" << k;
          }
        }
      }
      // Clears the old pulse so that its samples cannot stand in for ones the next round fails to
      // write.
      pulse_buffer->Zero();
    }
  }

 protected:
  AudioRendererAlgorithm algorithm_;
  // Running total of ramp frames added by FillAlgorithmQueue; buffers a test enqueues itself are
  // not counted.
  int frames_enqueued_;
  int channels_;
  ChannelLayout channel_layout_;
  SampleFormat sample_format_;
  int samples_per_second_;
};

TEST_F(AudioRendererAlgorithmTest, InitializeWithLargeParameters) {
  // The buffer is 1500 frames, so twice its size, 3000, outweighs the 600 frames that 200 ms would
  // give. The capacity must exceed one device buffer, and a flush must go back to 3000 rather than
  // to 600.
  const int kBufferSize = 0.5 * 3000;
  Initialize(CHANNEL_LAYOUT_MONO, kSampleFormatU8, 3000, kBufferSize);
  EXPECT_LT(kBufferSize, algorithm_.QueueCapacity());
  algorithm_.FlushBuffers();
  EXPECT_LT(kBufferSize, algorithm_.QueueCapacity());
}

struct RateCase {
  const char* name;
  ChannelLayout layout;
  SampleFormat format;
  int sample_rate;
  int frames_per_buffer;
  // Played in this order on one algorithm, so each rate starts from the state the previous one
  // left.
  std::vector<double> rates;
  int chunk;  // 0: 10 ms of frames.
  int total;  // 0: ten seconds of frames.
};

// Printed by name rather than as gtest's byte dump, which every process of
// the suite pays at start-up.
void PrintTo(const RateCase& c, std::ostream* os) {
  *os << c.name;
}

// Joins the fixture with a RateCase parameter, so each row of the table becomes a test with its
// own algorithm.
class AudioRendererAlgorithmRateTest : public AudioRendererAlgorithmTest,
                                       public testing::WithParamInterface<RateCase> {};

// The rates run one after the other on one algorithm.
TEST_P(AudioRendererAlgorithmRateTest, FillBuffer) {
  const RateCase& c = GetParam();
  // Called once for all the rates: the test covers changes of rate in mid-stream, with no flush in
  // between.
  Initialize(c.layout, c.format, c.sample_rate, c.frames_per_buffer);
  for (double rate : c.rates) {
    SCOPED_TRACE(rate);
    TestPlaybackRate(rate, c.chunk ? c.chunk : c.sample_rate / 100,
                     c.total ? c.total : c.sample_rate * 10);
  }
}

// The low sample rate keeps ten seconds down to 30000 frames. It also makes the window 60 frames,
// so 1.0001 gives steps of 61 and 60 and takes the copying path, as 0.9999 does with 60 and 61.
// The rows with several rates cross between muted, copied and stretched playback.
const RateCase kRateCases[] = {
    {"NormalRate", CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300, {1.0}, 0, 0},
    {"NearlyNormalFasterRate", CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300, {1.0001}, 0,
     0},
    {"NearlyNormalSlowerRate", CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300, {0.9999}, 0,
     0},
    {"OneAndAQuarterRate", CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300, {1.25}, 0, 0},
    {"OneAndAHalfRate", CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300, {1.5}, 0, 0},
    {"DoubleRate", CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300, {2.0}, 0, 0},
    {"EightTimesRate", CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300, {8.0}, 0, 0},
    {"ThreeQuartersRate", CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300, {0.75}, 0, 0},
    {"HalfRate", CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300, {0.5}, 0, 0},
    {"QuarterRate", CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300, {0.25}, 0, 0},
    {"Pause", CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300, {0.0}, 0, 0},
    {"SlowDown", CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300,
     {4.5, 3.0, 2.0, 1.0, 0.5, 0.25}, 0, 0},
    {"SpeedUp", CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300,
     {0.25, 0.5, 1.0, 2.0, 3.0, 4.5}, 0, 0},
    {"JumpAroundSpeeds", CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300,
     {2.1, 0.9, 0.6, 1.4, 0.3}, 0, 0},
    {"SmallBufferSize", CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300, {1.0, 0.5, 1.5}, 1,
     30000},
    {"LargeBufferSize", CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 44100, 441, {1.0, 0.5, 1.5},
     0, 0},
    {"LowerQualityAudio", CHANNEL_LAYOUT_MONO, kSampleFormatU8, 3000, 30, {1.0, 0.5, 1.5}, 0,
     0},
    {"HigherQualityAudio", CHANNEL_LAYOUT_STEREO, kSampleFormatS32, 3000, 30, {1.0, 0.5, 1.5},
     0, 0},
};

// The empty first argument leaves the instantiation without a prefix, so the table's name is the
// whole suffix of the test name.
INSTANTIATE_TEST_SUITE_P(, AudioRendererAlgorithmRateTest, testing::ValuesIn(kRateCases),
                         [](const testing::TestParamInfo<RateCase>& info) {
                           // gtest needs these names to be unique and made of letters, digits or
                           // underscores, so a new row must follow that.
                           return std::string(info.param.name);
                         });

TEST_F(AudioRendererAlgorithmTest, FillBufferOffset) {
  Initialize(CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(channels_, kFrameSize);
  // The bus has 250 frames. Writing 125 from offset 125 leaves the first half as a guard that must
  // not change.
  const int kHalfSize = kFrameSize / 2;

  const float kAudibleRates[] = {1.0f, 2.0f, 0.5f};
  for (float rate : kAudibleRates) {
    SCOPED_TRACE(rate);
    // For audible rates the guard is zero, so the written half must differ from zero and the first
    // half must not.
    bus->Zero();
    ASSERT_EQ(kHalfSize, algorithm_.FillBuffer(bus.get(), kHalfSize, kHalfSize, rate));
    ASSERT_TRUE(VerifyAudioData(bus.get(), 0, kHalfSize, 0));
    ASSERT_FALSE(VerifyAudioData(bus.get(), kHalfSize, kHalfSize, 0));
    FillAlgorithmQueue();
  }

  const float kMutedRates[] = {5.0f, 0.25f};
  for (float rate : kMutedRates) {
    SCOPED_TRACE(rate);
    // For muted rates the guard has to be the opposite. Silence written over zeros would prove
    // nothing, so the bus starts at 1 and just the second half may turn to 0.
    for (int ch = 0; ch < bus->channels(); ++ch)
      std::fill(bus->channel(ch), bus->channel(ch) + bus->frames(), 1.0f);
    ASSERT_EQ(kHalfSize, algorithm_.FillBuffer(bus.get(), kHalfSize, kHalfSize, rate));
    ASSERT_FALSE(VerifyAudioData(bus.get(), 0, kHalfSize, 0));
    ASSERT_TRUE(VerifyAudioData(bus.get(), kHalfSize, kHalfSize, 0));
    FillAlgorithmQueue();
  }
}

TEST_F(AudioRendererAlgorithmTest, FillBuffer_ChannelMask) {
  // Channels 1 and 3 are masked out. The mask matters on the stretched path; a plain copy would
  // pass all four channels through, so the rate below is 2.
  Initialize(CHANNEL_LAYOUT_QUAD, kSampleFormatS16, 44100, 441, {true, false, true, false});

  std::unique_ptr<AudioBus> bus = AudioBus::Create(channels_, kFrameSize);
  // Adds up the whole bus, not just the frames filled, so the request must cover the bus.
  auto channel_sum = [&bus](int ch) {
    double sum = 0;
    for (int i = 0; i < bus->frames(); ++i)
      sum += bus->channel(ch)[i];
    return sum;
  };

  // The window at 44.1 kHz is 882 frames, so one iteration finishes 441. This call takes 250 of
  // them and leaves 191 for the next.
  int frames_filled = algorithm_.FillBuffer(bus.get(), 0, kFrameSize, 2.0);
  ASSERT_GT(frames_filled, 0);
  for (int ch = 0; ch < bus->channels(); ++ch) {
    SCOPED_TRACE(ch);
    if (ch % 2 == 1)
      ASSERT_EQ(0, channel_sum(ch));
    else
      ASSERT_NE(0, channel_sum(ch));
  }

  // Changed in mid-stream, once the search buffers exist, so this call must rebuild the wrappers
  // for four channels.
  algorithm_.SetChannelMask({true, true, true, true});
  // The first 191 frames come from the iteration that ran under the old mask. The other 59 come
  // from a new one, and they are what makes channels 1 and 3 audible.
  frames_filled = algorithm_.FillBuffer(bus.get(), 0, kFrameSize, 2.0);
  ASSERT_GT(frames_filled, 0);
  for (int ch = 0; ch < bus->channels(); ++ch) {
    SCOPED_TRACE(ch);
    ASSERT_NE(0, channel_sum(ch));
  }
}

TEST_F(AudioRendererAlgorithmTest, MutedRateCarriesPartialFrames) {
  Initialize(CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(channels_, 8);
  // The queue is not refilled in this test, so any drop below this count is input that was
  // consumed.
  const int queued = algorithm_.frames_buffered();

  // 8 frames at 0.25 use exactly 2 input frames and carry nothing over. A quarter is exact in
  // binary, so the sums below reach 1 without rounding.
  ASSERT_EQ(8, algorithm_.FillBuffer(bus.get(), 0, 8, 0.25));
  EXPECT_EQ(queued - 2, algorithm_.frames_buffered());

  // 0.75 of a frame is owed; the next call pays it off.
  ASSERT_EQ(3, algorithm_.FillBuffer(bus.get(), 0, 3, 0.25));
  EXPECT_EQ(queued - 2, algorithm_.frames_buffered());
  // 0.75 + 0.25 = 1, so this single frame of output takes one whole frame of input.
  ASSERT_EQ(1, algorithm_.FillBuffer(bus.get(), 0, 1, 0.25));
  EXPECT_EQ(queued - 3, algorithm_.frames_buffered());
}

// Tiny rates render silence for the whole request and use up (almost)
// nothing; vast ones have nothing to render from a short queue.
TEST_F(AudioRendererAlgorithmTest, ExtremeMutedRates) {
  Initialize(CHANNEL_LAYOUT_STEREO, kSampleFormatS16, 3000, 300);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(channels_, 512);
  const int queued = algorithm_.frames_buffered();
  for (double rate : {4e-6, 1e-300, std::numeric_limits<double>::min(),
                      std::numeric_limits<double>::denorm_min()}) {
    SCOPED_TRACE(rate);
    // Filled with ones so that the silence checked below must have been written by this call.
    for (int ch = 0; ch < channels_; ++ch)
      std::fill(bus->channel(ch), bus->channel(ch) + bus->frames(), 1.0f);
    // Dividing the 750 queued frames by the smallest rates gives values up to infinity. They must
    // count as more than enough, not be cast to int.
    ASSERT_EQ(512, algorithm_.FillBuffer(bus.get(), 0, 512, rate));
    EXPECT_TRUE(AudioDataIsMuted(bus.get(), 512));
    // At the largest of these rates, 4e-6, the call owes 512 * 4e-6, about 0.002 of a frame, so no
    // input is dropped.
    EXPECT_EQ(queued, algorithm_.frames_buffered());
  }
  for (double rate : {1e300, std::numeric_limits<double>::max()}) {
    SCOPED_TRACE(rate);
    // 750 divided by such a rate is less than one output frame, so nothing is rendered and the
    // queue is left alone.
    EXPECT_EQ(0, algorithm_.FillBuffer(bus.get(), 0, 512, rate));
    EXPECT_EQ(queued, algorithm_.frames_buffered());
  }
}

TEST_F(AudioRendererAlgorithmTest, EmptyQueueWritesNothing) {
  AudioParameters params(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO, 48000, 16,
                         512);
  algorithm_.Initialize(params);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(2, 64);
  // The rates cover the three paths: 0.25 and 8 are muted, 1 is copied, 0.5 and 2 are stretched.
  // The stretched rates return 0 because the first iteration lacks input, not because the request
  // is empty.
  for (double rate : {0.25, 0.5, 1.0, 2.0, 8.0}) {
    SCOPED_TRACE(rate);
    EXPECT_EQ(0, algorithm_.FillBuffer(bus.get(), 0, 64, rate));
  }
}

TEST_F(AudioRendererAlgorithmTest, QueueCapacityGrowsToMaximumAndFlushRestores) {
  AudioParameters params(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO, 48000, 16,
                         512);
  algorithm_.Initialize(params);
  // 200 ms at 48 kHz is 9600 frames, more than twice the 512-frame buffer.
  EXPECT_EQ(9600, algorithm_.QueueCapacity());
  // Doubling 76800 would give 153600, so the three-second limit of 144000 applies. The repeated
  // value checks that a further call stays at the limit.
  for (int expected : {19200, 38400, 76800, 144000, 144000}) {
    algorithm_.IncreaseQueueCapacity();
    EXPECT_EQ(expected, algorithm_.QueueCapacity());
  }
  algorithm_.FlushBuffers();
  EXPECT_EQ(9600, algorithm_.QueueCapacity());
}

TEST_F(AudioRendererAlgorithmTest, DotProduct) {
  const int kChannels = 3;
  const int kFrames = 20;
  const int kHalfPulseWidth = 2;

  std::unique_ptr<AudioBus> a = AudioBus::Create(kChannels, kFrames);
  std::unique_ptr<AudioBus> b = AudioBus::Create(kChannels, kFrames);

  std::unique_ptr<float[]> dot_prod(new float[kChannels]);

  // The waves have a period of 4 samples. Against a wave at offset 0, offset 0 is in phase, offset
  // 1 is a quarter period away and offset 2 is opposite.
  FillWithSquarePulseTrain(kHalfPulseWidth, 0, kFrames, a->channel(0));
  FillWithSquarePulseTrain(kHalfPulseWidth, 1, kFrames, a->channel(1));
  FillWithSquarePulseTrain(kHalfPulseWidth, 2, kFrames, a->channel(2));

  FillWithSquarePulseTrain(kHalfPulseWidth, 0, kFrames, b->channel(0));
  FillWithSquarePulseTrain(kHalfPulseWidth, 0, kFrames, b->channel(1));
  FillWithSquarePulseTrain(kHalfPulseWidth, 0, kFrames, b->channel(2));

  internal::MultiChannelDotProduct(a.get(), 0, b.get(), 0, kFrames, dot_prod.get());
  // In phase, the 20 products are all 1. A quarter period apart they alternate between -1 and 1
  // and cancel; in opposition they are all -1.
  EXPECT_FLOAT_EQ(kFrames, dot_prod[0]);
  EXPECT_FLOAT_EQ(0, dot_prod[1]);
  EXPECT_FLOAT_EQ(-kFrames, dot_prod[2]);

  // Offsets 4 and 8 are whole periods, so the phases stay as before and just the length is halved.
  // The two offsets differ to show that each applies to its own bus.
  internal::MultiChannelDotProduct(a.get(), 4, b.get(), 8, kFrames / 2, dot_prod.get());
  EXPECT_FLOAT_EQ(kFrames / 2, dot_prod[0]);
  EXPECT_FLOAT_EQ(0, dot_prod[1]);
  EXPECT_FLOAT_EQ(-kFrames / 2, dot_prod[2]);
}

// Lengths that leave a tail after the four-wide part, or have no such part.
// The samples are multiples of 1/4, so every sum is exact.
TEST_F(AudioRendererAlgorithmTest, DotProductForAnyLength) {
  std::unique_ptr<AudioBus> a = AudioBus::Create(2, 11);
  std::unique_ptr<AudioBus> b = AudioBus::Create(2, 11);
  for (int ch = 0; ch < 2; ++ch) {
    // At i = 0, channel 0 gives 0.5 * 2.75 = 1.375 and channel 1 gives -0.5 * 3.75 = -1.875, the
    // expected values for a length of 1.
    for (int i = 0; i < 11; ++i) {
      a->channel(ch)[i] = 0.5f * (i + 1) - ch;
      b->channel(ch)[i] = 0.25f * (11 - i) + ch;
    }
  }
  const struct {
    int frames;
    float expected[2];
  } kCases[] = {
      {1, {1.375f, -1.875f}}, {3, {7.25f, -0.25f}},  {4, {11.25f, 2.75f}},
      {7, {24.5f, 17.5f}},    {11, {35.75f, 41.25f}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.frames);
    // Starts with junk so that a function which added to its output instead of setting it would
    // fail.
    float dot_prod[2] = {123.0f, 456.0f};
    internal::MultiChannelDotProduct(a.get(), 0, b.get(), 0, c.frames, dot_prod);
    EXPECT_EQ(c.expected[0], dot_prod[0]);
    EXPECT_EQ(c.expected[1], dot_prod[1]);
  }
}

TEST_F(AudioRendererAlgorithmTest, MovingBlockEnergy) {
  const int kChannels = 2;
  const int kFrames = 20;
  const int kFramesPerBlock = 3;
  // A block of 3 can start at 18 places in 20 frames, the last of them at frame 17.
  const int kNumBlocks = kFrames - (kFramesPerBlock - 1);
  std::unique_ptr<AudioBus> a = AudioBus::Create(kChannels, kFrames);
  std::unique_ptr<float[]> energies(new float[kChannels * kNumBlocks]);
  float* ch_left = a->channel(0);
  float* ch_right = a->channel(1);

  // One channel rises while the other falls, so a running sum is tested with energies that grow
  // and with ones that shrink. The first left block is 0 + 1 + 4 = 5, the first right block 361 +
  // 324 + 289 = 974.
  for (int n = 0; n < kFrames; ++n) {
    ch_left[n] = n;
    ch_right[n] = kFrames - 1 - n;
  }

  internal::MultiChannelMovingBlockEnergies(a.get(), kFramesPerBlock, energies.get());

  for (int n = 0; n < kNumBlocks; ++n) {
    float expected_energy = 0;
    for (int k = 0; k < kFramesPerBlock; ++k)
      expected_energy += ch_left[n + k] * ch_left[n + k];
    // Energies are interleaved: block n of channel k is at n * channels + k, here 2 * n and 2 * n
    // + 1.
    EXPECT_FLOAT_EQ(expected_energy, energies[2 * n]);

    expected_energy = 0;
    for (int k = 0; k < kFramesPerBlock; ++k)
      expected_energy += ch_right[n + k] * ch_right[n + k];
    EXPECT_FLOAT_EQ(expected_energy, energies[2 * n + 1]);
  }
}

TEST_F(AudioRendererAlgorithmTest, FullAndDecimatedSearch) {
  const int kFramesInSearchRegion = 12;
  const int kChannels = 2;
  // Channel 0 matches its target exactly at block 5, with samples 1, 1, 1, 0. Channel 1 has its
  // peak at frame 8, so it pulls towards other blocks and the search must weigh both channels
  // together.
  const float ch_0[] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  const float ch_1[] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 1.0f, 0.1f, 0.0f, 0.0f};
  ASSERT_EQ(sizeof(ch_0), sizeof(ch_1));
  ASSERT_EQ(static_cast<size_t>(kFramesInSearchRegion), sizeof(ch_0) / sizeof(*ch_0));
  std::unique_ptr<AudioBus> search_region = AudioBus::Create(kChannels, kFramesInSearchRegion);
  std::copy(ch_0, ch_0 + kFramesInSearchRegion, search_region->channel(0));
  std::copy(ch_1, ch_1 + kFramesInSearchRegion, search_region->channel(1));

  const int kFramePerBlock = 4;
  const float target_0[] = {1.0f, 1.0f, 1.0f, 0.0f};
  const float target_1[] = {0.0f, 1.0f, 0.1f, 1.0f};
  ASSERT_EQ(sizeof(target_0), sizeof(target_1));
  ASSERT_EQ(static_cast<size_t>(kFramePerBlock), sizeof(target_0) / sizeof(*target_0));

  std::unique_ptr<AudioBus> target = AudioBus::Create(kChannels, kFramePerBlock);
  std::copy(target_0, target_0 + kFramePerBlock, target->channel(0));
  std::copy(target_1, target_1 + kFramePerBlock, target->channel(1));

  std::unique_ptr<float[]> energy_target(new float[kChannels]);
  // The dot product of a signal with itself is its energy: 3 for channel 0, and 1 + 0.01 + 1 =
  // 2.01 for channel 1.
  internal::MultiChannelDotProduct(target.get(), 0, target.get(), 0, kFramePerBlock,
                                   energy_target.get());
  ASSERT_EQ(3.0f, energy_target[0]);
  ASSERT_EQ(2.01f, energy_target[1]);

  const int kNumCandidBlocks = kFramesInSearchRegion - (kFramePerBlock - 1);
  std::unique_ptr<float[]> energy_candid_blocks(new float[kNumCandidBlocks * kChannels]);
  internal::MultiChannelMovingBlockEnergies(search_region.get(), kFramePerBlock,
                                            energy_candid_blocks.get());

  // Checked before the searches, which take these energies as input; a mistake here would
  // otherwise look like a search fault.
  const float kExpectedCh0[] = {0, 0, 1, 2, 3, 3, 2, 1, 0};
  const float kExpectedCh1[] = {0, 0, 0, 0, 0.01f, 1.01f, 1.02f, 1.02f, 1.01f};
  for (int n = 0; n < kNumCandidBlocks; ++n)
    ASSERT_FLOAT_EQ(kExpectedCh0[n], energy_candid_blocks[2 * n]);
  for (int n = 0; n < kNumCandidBlocks; ++n)
    ASSERT_FLOAT_EQ(kExpectedCh1[n], energy_candid_blocks[2 * n + 1]);

  // An interval below zero excludes nothing.
  internal::Interval exclude_interval = std::make_pair(-100, -10);
  EXPECT_EQ(5, internal::FullSearch(0, kNumCandidBlocks - 1, exclude_interval, target.get(),
                                    search_region.get(), energy_target.get(),
                                    energy_candid_blocks.get()));

  // Excluding the best match leaves the next best.
  exclude_interval = std::make_pair(2, 5);
  // With 2 to 5 left out, block 6 is still allowed but loses. Its dot products are 2 and 0.3,
  // while block 7 has 1 and 1.01 and does far better on channel 1.
  EXPECT_EQ(7, internal::FullSearch(0, kNumCandidBlocks - 1, exclude_interval, target.get(),
                                    search_region.get(), energy_target.get(),
                                    energy_candid_blocks.get()));

  // Decimation 4 samples 0, 4 and 8 and refines around 4.
  exclude_interval = std::make_pair(-100, -10);
  // The decimated search may miss the best block: it settles on 4, while the full search finds 5.
  EXPECT_EQ(4, internal::DecimatedSearch(4, exclude_interval, target.get(),
                                         search_region.get(), energy_target.get(),
                                         energy_candid_blocks.get()));

  // OptimalIndex works out the energies itself and must agree with the full search on so small a
  // region.
  EXPECT_EQ(5, internal::OptimalIndex(search_region.get(), target.get(), exclude_interval));
}

// Integer samples keep every energy exact. Channel k holds
// (n * (k + 3)) % 7 - 3 whatever the channel count; the running energies
// of its blocks of five must be the sums of their squares.
TEST_F(AudioRendererAlgorithmTest, MovingBlockEnergyForAnyChannelCount) {
  const int kFrames = 9;
  const int kFramesPerBlock = 5;
  // Nine frames hold five blocks of five.
  const int kNumBlocks = kFrames - (kFramesPerBlock - 1);
  const float kExpected[5][kNumBlocks] = {
      {23, 18, 19, 19, 18},  // -3 0 3 -1 2 -2 1 -3 0
      {19, 19, 18, 23, 20},  // -3 1 -2 2 -1 3 0 -3 1
      {26, 18, 15, 24, 24},  // -3 2 0 -2 3 1 -1 -3 2
      {23, 15, 10, 15, 23},  // -3 3 2 1 0 -1 -2 -3 3
      {45, 45, 45, 45, 45},  // -3 throughout
  };
  // Channel counts of one, three and five use the first rows of the same table, since a channel's
  // samples do not depend on how many channels there are.
  for (int channels : {1, 3, 5}) {
    SCOPED_TRACE(channels);
    std::unique_ptr<AudioBus> input = AudioBus::Create(channels, kFrames);
    for (int k = 0; k < channels; ++k) {
      for (int n = 0; n < kFrames; ++n)
        input->channel(k)[n] = static_cast<float>((n * (k + 3)) % 7 - 3);
    }
    std::vector<float> energies(channels * kNumBlocks);
    internal::MultiChannelMovingBlockEnergies(input.get(), kFramesPerBlock, energies.data());
    for (int k = 0; k < channels; ++k) {
      // In channel 0 the first block is 9 + 0 + 9 + 1 + 4 = 23. The next one loses the leading 9
      // and gains 4 for the new -2, which gives 18.
      for (int n = 0; n < kNumBlocks; ++n)
        EXPECT_EQ(kExpected[k][n], energies[n * channels + k]) << "block " << n << " channel " << k;
    }
  }
}

// The search scores candidates several at a time; whatever the range and
// the exclusion, it must pick the best one.
TEST_F(AudioRendererAlgorithmTest, FullSearchPicksTheBestCandidate) {
  const int kChannels = 2;
  const int kBlockFrames = 37;  // Not a multiple of four: the tail counts too.
  const int kSearchFrames = kBlockFrames + 40;
  // 77 search frames and blocks of 37 leave 41 candidates, numbered 0 to 40.
  const int kNumCandidates = kSearchFrames - (kBlockFrames - 1);
  std::unique_ptr<AudioBus> search = AudioBus::Create(kChannels, kSearchFrames);
  std::unique_ptr<AudioBus> target = AudioBus::Create(kChannels, kBlockFrames);
  uint32_t noise = 1;
  for (int k = 0; k < kChannels; ++k) {
    for (int n = 0; n < kSearchFrames; ++n) {
      // A fixed seed and unsigned wraparound give the same noise on every run. Dropping the low 8
      // bits leaves 24, which a float holds exactly, so the samples lie from -0.5 up to but not
      // including 0.5.
      noise = noise * 1664525u + 1013904223u;
      search->channel(k)[n] = static_cast<float>(noise >> 8) / (1 << 24) - 0.5f;
    }
    for (int n = 0; n < kBlockFrames; ++n)
      target->channel(k)[n] = search->channel(k)[n + 17] * 0.5f + search->channel(k)[n] * 0.25f;
  }
  float energy_target[kChannels];
  internal::MultiChannelDotProduct(target.get(), 0, target.get(), 0, kBlockFrames, energy_target);
  std::vector<float> energies(kChannels * kNumCandidates);
  internal::MultiChannelMovingBlockEnergies(search.get(), kBlockFrames, energies.data());

  // The target is mostly the block at 17, partly the one at 0. A range
  // whose candidates all score below zero, or that is all excluded, gives 0.
  const struct {
    int low, high;
    internal::Interval exclude;
    int expected;
  } kCases[] = {
      {0, kNumCandidates - 1, {-10, -1}, 17}, {0, kNumCandidates - 1, {15, 19}, 0},
      {3, 3, {-10, -1}, 0},                   {5, 11, {6, 9}, 10},
      {10, 20, {10, 17}, 20},                 {0, 8, {0, 8}, 0},
  };
  // With 15 to 19 excluded, the weaker copy at 0 wins. Searching 10 to 20 without 10 to 17 leaves
  // 18, 19 and 20, and the answer 20 shows that the upper limit is itself a candidate.
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
    EXPECT_EQ(c.expected, internal::FullSearch(c.low, c.high, c.exclude, target.get(),
                                               search.get(), energy_target, energies.data()));
  }
}

TEST_F(AudioRendererAlgorithmTest, QuadraticInterpolation) {
  // Parabola 0.7 x^2 + 1.2 x + 0.8 sampled at -1, 0 and 1.
  const float kA = 0.7f;
  const float kB = 1.2f;
  const float kC = 0.8f;
  // The samples are 0.3, 0.8 and 2.7.
  const float y_values[3] = {kA - kB + kC, kC, kA + kB + kC};
  // The turning point is where the slope 2ax + b is zero, here about -0.857, between the first two
  // samples. Putting it back into the parabola gives c - b * b / (4a), about 0.286.
  const float x_star = -kB / (2.f * kA);
  const float y_star = kC - (kB * kB) / (4.f * kA);

  float extremum;
  float extremum_value;
  internal::QuadraticInterpolation(y_values, &extremum, &extremum_value);
  EXPECT_FLOAT_EQ(x_star, extremum);
  EXPECT_FLOAT_EQ(y_star, extremum_value);
}

TEST_F(AudioRendererAlgorithmTest, QuadraticInterpolation_Colinear) {
  // Equal samples have no curvature, so the usual formula would divide by zero. The result must
  // then be the middle sample: position 0 with its own value.
  const float y_values[3] = {1.0f, 1.0f, 1.0f};
  float extremum;
  float extremum_value;
  internal::QuadraticInterpolation(y_values, &extremum, &extremum_value);
  EXPECT_FLOAT_EQ(0.0f, extremum);
  EXPECT_FLOAT_EQ(1.0f, extremum_value);
}

TEST_F(AudioRendererAlgorithmTest, SymmetricHanningWindow) {
  float window[4];
  internal::GetSymmetricHanningWindow(4, window);
  // The window is 0, 0.5, 1, 0.5, with the peak on a frame and no closing zero. Entries half a
  // window apart add up to 1 (0 + 1, 0.5 + 0.5), which the overlap-add relies on to keep the level
  // constant.
  EXPECT_NEAR(0.0f, window[0], 1e-7);
  EXPECT_FLOAT_EQ(0.5f, window[1]);
  EXPECT_FLOAT_EQ(1.0f, window[2]);
  EXPECT_FLOAT_EQ(0.5f, window[3]);

  // A marker value: a window of length 0 must write nothing, so it has to survive the call.
  window[0] = 7.0f;
  internal::GetSymmetricHanningWindow(0, window);
  EXPECT_EQ(7.0f, window[0]);
}

TEST_F(AudioRendererAlgorithmTest, WsolaSlowdown) {
  // At 0.6 the search centre moves 288 input frames for each 480-frame hop of output, so input has
  // to be reused.
  WsolaTest(0.6);
}

TEST_F(AudioRendererAlgorithmTest, WsolaSpeedup) {
  // At 1.6 the centre moves 768 input frames per hop, so input has to be skipped without breaking
  // the wave.
  WsolaTest(1.6);
}

}  // namespace media
