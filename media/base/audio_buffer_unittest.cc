/*
 * Exercises AudioBuffer and AudioBufferMemoryPool: copying, conversion to float, trimming,
 * durations, plane layout, recycling of storage and the checks that stop misuse. The content tests
 * follow one path: fill a buffer with a ramp or a known stamp, optionally trim it, read it into an
 * AudioBus with ReadFrames() and compare frame by frame. The ramps run on from one channel to the
 * next, so a swapped channel or a shifted frame shows up as a wrong value. The pool tests compare
 * storage addresses and the pool's size before and after the last reference goes.
 */
#include "media/base/audio_buffer.h"

#include <stdint.h>
#include <string.h>

#include <condition_variable>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include "base/macros.h"
#include "gtest/gtest.h"
#include "media/base/audio_bus.h"
#include "media/base/limits.h"
#include "media/base/test_helpers.h"
#include "media/base/timestamp_constants.h"

namespace media {

namespace {

// A low rate that keeps the arithmetic whole: 48 frames last exactly 10 ms, which the duration
// checks below rely on.
const int kSampleRate = 4800;

// Expects channel ch, frame i of |bus| to hold
// start_offset + start + ch * bus->frames() * increment + i * increment for
// frames [offset, offset + frames).
void VerifyBusWithOffset(AudioBus* bus, int offset, int frames, float start, float start_offset,
                         float increment) {
  // The failing ASSERT leaves just this helper, so the calling test carries on with its next
  // statement.
  for (int ch = 0; ch < bus->channels(); ++ch) {
    // The step between channels uses the whole bus length, not the number of frames checked. The
    // bus therefore has to be as long as the buffer was when it was filled: with 20 frames and
    // increment 1, channel 1 begins 20 above channel 0 even if 10 frames are verified.
    const float v = start_offset + start + ch * bus->frames() * increment;
    // The ramp is indexed by the absolute bus frame, so a check that begins at offset 240 expects
    // v + 240 first. Callers correct for frames cut out earlier through start_offset.
    for (int i = offset; i < offset + frames; ++i)
      ASSERT_FLOAT_EQ(v + i * increment, bus->channel(ch)[i]) << "i=" << i << ", ch=" << ch;
  }
}

void VerifyBus(AudioBus* bus, int frames, float start, float increment) {
  VerifyBusWithOffset(bus, 0, frames, start, 0, increment);
}

}  // namespace

// Copies a buffer from its own accessors and expects the same metadata back, then checks that an
// end-of-stream buffer carries no timestamp and a zero duration.
TEST(AudioBufferTest, CopyFromAndEndOfStream) {
  scoped_refptr<AudioBuffer> original = MakeAudioBuffer<uint8_t>(
      kSampleFormatU8, CHANNEL_LAYOUT_MONO, 1, kSampleRate, 1, 1, 48, base::TimeDelta());
  // A single plane pointer is enough here because U8 is interleaved; a planar format would need
  // one pointer per channel.
  scoped_refptr<AudioBuffer> copy = AudioBuffer::CopyFrom(
      kSampleFormatU8, original->channel_layout(), original->channel_count(),
      original->sample_rate(), original->frame_count(), &original->channel_data()[0],
      original->timestamp());
  EXPECT_EQ(original->frame_count(), copy->frame_count());
  EXPECT_EQ(original->timestamp(), copy->timestamp());
  EXPECT_EQ(original->duration(), copy->duration());
  EXPECT_EQ(original->sample_rate(), copy->sample_rate());
  EXPECT_EQ(original->channel_count(), copy->channel_count());
  EXPECT_EQ(original->channel_layout(), copy->channel_layout());
  EXPECT_FALSE(original->end_of_stream());

  scoped_refptr<AudioBuffer> eos = AudioBuffer::CreateEOSBuffer();
  EXPECT_TRUE(eos->end_of_stream());
  EXPECT_EQ(kNoTimestamp, eos->timestamp());
  EXPECT_EQ(base::TimeDelta(), eos->duration());
}

// The frame count must be the number passed in, whatever the sample width. Both calls consume the
// 32 bytes exactly: 16 frames * 2 channels * 1 byte, and 2 frames * 4 channels * 4 bytes. A larger
// count would read past the array.
TEST(AudioBufferTest, FrameSize) {
  const uint8_t kTestData[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                               11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                               22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
  const uint8_t* const data[] = {kTestData};
  const base::TimeDelta kTimestamp = base::TimeDelta::FromMicroseconds(1337);
  EXPECT_EQ(16, AudioBuffer::CopyFrom(kSampleFormatU8, CHANNEL_LAYOUT_STEREO, 2, kSampleRate, 16,
                                      data, kTimestamp)
                    ->frame_count());
  EXPECT_EQ(2, AudioBuffer::CopyFrom(kSampleFormatF32, CHANNEL_LAYOUT_4_0, 4, kSampleRate, 2,
                                     data, kTimestamp)
                   ->frame_count());
}

// Every readable format converts to float and reads at any offsets, one
// frame at a time as well as all at once.
TEST(AudioBufferTest, ReadFormats) {
  {
    SCOPED_TRACE("U8");
    // U8 is centred on 128, so a ramp from 128 reads as 0, 1/127, 2/127 and so on. Four channels
    // of 10 frames reach 128 + 39 = 167, which stays inside a byte.
    scoped_refptr<AudioBuffer> buffer = MakeAudioBuffer<uint8_t>(
        kSampleFormatU8, CHANNEL_LAYOUT_4_0, 4, kSampleRate, 128, 1, 10, base::TimeDelta());
    std::unique_ptr<AudioBus> bus = AudioBus::Create(4, 10);
    buffer->ReadFrames(10, 0, 0, bus.get());
    VerifyBus(bus.get(), 10, 0, 1.0f / 127);
    // Clearing the bus first makes the second pass prove itself; otherwise the values left by the
    // bulk read would satisfy the check.
    bus->Zero();
    for (int i = 0; i < 10; ++i)
      buffer->ReadFrames(1, i, i, bus.get());
    VerifyBus(bus.get(), 10, 0, 1.0f / 127);
  }
  {
    SCOPED_TRACE("S16");
    scoped_refptr<AudioBuffer> buffer = MakeAudioBuffer<int16_t>(
        kSampleFormatS16, CHANNEL_LAYOUT_STEREO, 2, kSampleRate, 1, 1, 10, base::TimeDelta());
    std::unique_ptr<AudioBus> bus = AudioBus::Create(2, 10);
    buffer->ReadFrames(10, 0, 0, bus.get());
    VerifyBus(bus.get(), 10, 1.0f / 32767, 1.0f / 32767);
  }
  {
    SCOPED_TRACE("S32");
    scoped_refptr<AudioBuffer> buffer = MakeAudioBuffer<int32_t>(
        kSampleFormatS32, CHANNEL_LAYOUT_STEREO, 2, kSampleRate, 1, 1, 20, base::TimeDelta());
    std::unique_ptr<AudioBus> bus = AudioBus::Create(2, 20);
    buffer->ReadFrames(20, 0, 0, bus.get());
    // 32-bit samples scale by 2^-31 on both sides of zero.
    const float kStep = 1.0f / 2147483648.0f;
    VerifyBus(bus.get(), 20, kStep, kStep);
    bus->Zero();
    // Source frame 10 holds sample 11, hence the start of 11 steps. Channel 1 is expected from 31
    // steps, 20 further on, since the bus is as long as the buffer.
    buffer->ReadFrames(10, 10, 0, bus.get());
    VerifyBus(bus.get(), 10, 11 * kStep, kStep);
  }
  {
    SCOPED_TRACE("F32");
    scoped_refptr<AudioBuffer> buffer = MakeAudioBuffer<float>(
        kSampleFormatF32, CHANNEL_LAYOUT_STEREO, 2, kSampleRate, 1.0f, 1.0f, 20,
        base::TimeDelta());
    std::unique_ptr<AudioBus> bus = AudioBus::Create(2, 20);
    // Float samples are expected back unscaled and unclipped, so the ramp can run well beyond 1.0.
    buffer->ReadFrames(10, 0, 0, bus.get());
    VerifyBus(bus.get(), 10, 1, 1);
    bus->Zero();
    buffer->ReadFrames(10, 10, 0, bus.get());
    VerifyBus(bus.get(), 10, 11, 1);
  }
  {
    SCOPED_TRACE("PlanarS16");
    scoped_refptr<AudioBuffer> buffer = MakeAudioBuffer<int16_t>(
        kSampleFormatPlanarS16, CHANNEL_LAYOUT_STEREO, 2, kSampleRate, 1, 1, 20,
        base::TimeDelta());
    std::unique_ptr<AudioBus> bus = AudioBus::Create(2, 20);
    buffer->ReadFrames(10, 0, 0, bus.get());
    VerifyBus(bus.get(), 10, 1.0f / 32767, 1.0f / 32767);
    bus->Zero();
    // Going from the last frame to the first shows that a read depends on its offsets alone and
    // not on where the previous read stopped.
    for (int i = 19; i >= 0; --i)
      buffer->ReadFrames(1, i, i, bus.get());
    VerifyBus(bus.get(), 20, 1.0f / 32767, 1.0f / 32767);
    // Reading nothing changes nothing.
    buffer->ReadFrames(0, 0, 0, bus.get());
    buffer->ReadFrames(0, 0, 10, bus.get());
    buffer->ReadFrames(0, 10, 0, bus.get());
    VerifyBus(bus.get(), 20, 1.0f / 32767, 1.0f / 32767);
  }
  {
    SCOPED_TRACE("PlanarF32");
    scoped_refptr<AudioBuffer> buffer = MakeAudioBuffer<float>(
        kSampleFormatPlanarF32, CHANNEL_LAYOUT_4_0, 4, kSampleRate, 1.0f, 1.0f, 100,
        base::TimeDelta());
    std::unique_ptr<AudioBus> bus = AudioBus::Create(4, 100);
    buffer->ReadFrames(100, 0, 0, bus.get());
    VerifyBus(bus.get(), 100, 1, 1);
    bus->Zero();
    // Reads from the middle of each plane to the front of the bus: source frame 50 holds 51 in
    // channel 0, and channel 1 follows 100 higher.
    buffer->ReadFrames(20, 50, 0, bus.get());
    VerifyBus(bus.get(), 20, 51, 1);
  }
}

// Every integer and float format a decoder hands over reads out at its
// nominal scale, planar or interleaved, from any offset and after trims.
TEST(AudioBufferTest, ReadFramesOfEveryDecodedFormat) {
  // 3 channels * 7 frames give 21 positions for 16 values, so each value is stored at least once
  // and the first five come round again. The odd sizes also keep the interleaved stride from being
  // a power of two.
  constexpr int kChannels = 3;
  constexpr int kFrames = 7;
  // Extremes and small values of each width, as raw sample bits.
  const int64_t kValues[] = {0, 1, -1, 2, -2, 1000, -1000, 12345678, -12345678,
                             std::numeric_limits<int32_t>::max(),
                             std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int16_t>::max(),
                             std::numeric_limits<int16_t>::min(), 127, -128, 255};
  // Maps a position to a value independently of the format: channel 2, frame 6 is index 20, which
  // wraps to 4 and yields -2.
  auto value_at = [&](int ch, int frame) {
    return kValues[(ch * kFrames + frame) % arraysize(kValues)];
  };
  // The nominal float of a sample, from the format's own definition.
  struct Format {
    SampleFormat format;
    const char* name;
    // Stores value_at(ch, frame) in the format and returns its float.
    double (*store)(uint8_t* dest, int64_t value);
  } const kFormats[] = {
      {kSampleFormatU8, "U8",
       [](uint8_t* dest, int64_t value) {
         // Keeps the low byte, so -1 is stored as 255 and reads as 1.0, while -128 is stored as
         // 128 and reads as silence. The two halves have different divisors so that 0 gives
         // exactly -1.0 and 255 exactly 1.0.
         const int v = static_cast<int>(value & 0xff);
         *dest = static_cast<uint8_t>(v);
         return v < 128 ? (v - 128) / 128.0 : (v - 128) / 127.0;
       }},
      {kSampleFormatS16, "S16",
       [](uint8_t* dest, int64_t value) {
         // Narrowing keeps the low 16 bits: the largest int32_t becomes -1 here, and the smallest
         // becomes 0. As with U8, each sign has its own divisor, so both extremes land on exactly
         // -1.0 and 1.0.
         const int16_t v = static_cast<int16_t>(value);
         // memcpy writes the sample through a byte pointer without any aliasing or alignment
         // assumption.
         memcpy(dest, &v, sizeof(v));
         return v < 0 ? v / 32768.0 : v / 32767.0;
       }},
      {kSampleFormatPlanarS16, "PlanarS16",
       [](uint8_t* dest, int64_t value) {
         const int16_t v = static_cast<int16_t>(value);
         memcpy(dest, &v, sizeof(v));
         return v < 0 ? v / 32768.0 : v / 32767.0;
       }},
      {kSampleFormatS32, "S32",
       [](uint8_t* dest, int64_t value) {
         const int32_t v = static_cast<int32_t>(value);
         memcpy(dest, &v, sizeof(v));
         // One divisor serves both signs: the minimum gives exactly -1.0, and the maximum rounds
         // to 1.0 once compared as a float.
         return v / 2147483648.0;
       }},
      {kSampleFormatS24, "S24",
       [](uint8_t* dest, int64_t value) {
         // 24 significant bits in the high bits of a 32-bit word.
         const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(value) << 8);
         memcpy(dest, &v, sizeof(v));
         // With the sample in the upper bits the 32-bit scale applies unchanged: a value of 1 is
         // stored as 256 and reads as 256 / 2^31 = 2^-23.
         return v / 2147483648.0;
       }},
      {kSampleFormatPlanarS32, "PlanarS32",
       [](uint8_t* dest, int64_t value) {
         const int32_t v = static_cast<int32_t>(value);
         memcpy(dest, &v, sizeof(v));
         return v / 2147483648.0;
       }},
      {kSampleFormatF32, "F32",
       [](uint8_t* dest, int64_t value) {
         // Dividing by a power of two adds no rounding of its own. Many results lie far outside
         // [-1, 1], for instance 12345678 / 4096 is about 3014, so the test also demands that
         // float samples are not clipped.
         const float v = static_cast<float>(value) / 4096.0f;
         memcpy(dest, &v, sizeof(v));
         return static_cast<double>(v);
       }},
      {kSampleFormatPlanarF32, "PlanarF32",
       [](uint8_t* dest, int64_t value) {
         const float v = static_cast<float>(value) / 4096.0f;
         memcpy(dest, &v, sizeof(v));
         return static_cast<double>(v);
       }},
  };

  for (const auto& f : kFormats) {
    SCOPED_TRACE(f.name);
    scoped_refptr<AudioBuffer> buffer = AudioBuffer::CreateBuffer(
        f.format, CHANNEL_LAYOUT_SURROUND, kChannels, kSampleRate, kFrames);
    // Used as the distance between samples of one channel in planar data, and between neighbouring
    // channels in interleaved data.
    const int bytes = SampleFormatToBytesPerChannel(f.format);
    double expected[kChannels][kFrames];
    for (int ch = 0; ch < kChannels; ++ch) {
      for (int i = 0; i < kFrames; ++i) {
        // Planar samples go to frame i of the channel's own plane. Interleaved ones share plane 0:
        // channel 1 of frame 2 is sample 2 * 3 + 1 = 7.
        uint8_t* dest = IsPlanar(f.format)
                            ? buffer->channel_data()[ch] + i * bytes
                            : buffer->channel_data()[0] + (i * kChannels + ch) * bytes;
        expected[ch][i] = f.store(dest, value_at(ch, i));
      }
    }

    std::unique_ptr<AudioBus> bus = AudioBus::Create(kChannels, kFrames);
    bus->Zero();
    // Moves source frames 2 to 6 into bus frames 1 to 5. Bus frames 0 and 6 lie outside the
    // request and must keep the zeros written just before, which catches a read that spills over
    // either edge.
    buffer->ReadFrames(kFrames - 2, 2, 1, bus.get());
    for (int ch = 0; ch < kChannels; ++ch) {
      EXPECT_EQ(0.0f, bus->channel(ch)[0]);
      for (int i = 2; i < kFrames; ++i)
        EXPECT_FLOAT_EQ(expected[ch][i], bus->channel(ch)[i - 1]) << "ch " << ch << " " << i;
      EXPECT_EQ(0.0f, bus->channel(ch)[kFrames - 1]);
    }

    // Cut frames 1-2 and the first frame: the rest moves to the front.
    buffer->TrimRange(1, 3);
    buffer->TrimStart(1);
    ASSERT_EQ(kFrames - 3, buffer->frame_count());
    // Source frames 3 to 6 are left and must now be read from offset 0, hence the shift by three
    // in the comparison.
    buffer->ReadFrames(kFrames - 3, 0, 0, bus.get());
    for (int ch = 0; ch < kChannels; ++ch) {
      for (int i = 3; i < kFrames; ++i)
        EXPECT_FLOAT_EQ(expected[ch][i], bus->channel(ch)[i - 3]) << "ch " << ch << " " << i;
    }
  }
}

// Channel pointers are kept in the buffer for small counts and on the heap
// beyond: every count up to the limit gets one aligned, separate plane per
// channel (one for interleaved formats) that reads back what was written.
TEST(AudioBufferTest, ChannelDataForEveryChannelCount) {
  constexpr int kFrames = 5;
  for (int channels : {1, 2, 7, 8, 9, 16, static_cast<int>(limits::kMaxChannels)}) {
    for (SampleFormat format : {kSampleFormatPlanarF32, kSampleFormatF32}) {
      SCOPED_TRACE(testing::Message() << channels << " channels, format " << format);
      scoped_refptr<AudioBuffer> buffer = AudioBuffer::CreateBuffer(
          format, CHANNEL_LAYOUT_DISCRETE, channels, kSampleRate, kFrames);
      // A reference into the buffer, valid while the buffer lives.
      const AudioBufferChannelData& planes = buffer->channel_data();
      const bool planar = IsPlanar(format);
      ASSERT_EQ(planar ? static_cast<size_t>(channels) : 1u, planes.size());
      ASSERT_FALSE(planes.empty());
      // Counting during iteration ties the two ways of access together: begin() to end() must
      // visit the same planes, in the same order and number, as operator[] with size().
      size_t seen = 0;
      for (uint8_t* plane : planes) {
        EXPECT_EQ(planes[seen++], plane);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(plane) % 32);
      }
      EXPECT_EQ(planes.size(), seen);
      for (int ch = 0; ch < channels; ++ch) {
        for (int i = 0; i < kFrames; ++i) {
          // Each sample gets a value of its own, since ch * 100 + i cannot collide with fewer than
          // 100 frames. These are small whole numbers, exact in a float, so the read-back can be
          // compared with plain equality.
          float* sample = planar ? reinterpret_cast<float*>(planes[ch]) + i
                                 : reinterpret_cast<float*>(planes[0]) + i * channels + ch;
          *sample = static_cast<float>(ch * 100 + i);
        }
      }
      std::unique_ptr<AudioBus> bus = AudioBus::Create(channels, kFrames);
      buffer->ReadFrames(kFrames, 0, 0, bus.get());
      for (int ch = 0; ch < channels; ++ch) {
        for (int i = 0; i < kFrames; ++i)
          ASSERT_EQ(static_cast<float>(ch * 100 + i), bus->channel(ch)[i]) << ch << " " << i;
      }
    }
  }
  // Without storage there is no plane.
  EXPECT_TRUE(AudioBuffer::CreateEmptyBuffer(CHANNEL_LAYOUT_STEREO, 2, kSampleRate, kFrames,
                                             base::TimeDelta())
                  ->channel_data()
                  .empty());
}

// An empty buffer has a length and a duration but no samples, and must read as silence.
TEST(AudioBufferTest, EmptyBuffer) {
  const int kFrames = 48;
  scoped_refptr<AudioBuffer> buffer = AudioBuffer::CreateEmptyBuffer(
      CHANNEL_LAYOUT_4_0, 4, kSampleRate, kFrames, base::TimeDelta());
  EXPECT_EQ(kFrames, buffer->frame_count());
  EXPECT_EQ(base::TimeDelta(), buffer->timestamp());
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(10), buffer->duration());
  EXPECT_FALSE(buffer->end_of_stream());

  std::unique_ptr<AudioBus> bus = AudioBus::Create(4, kFrames);
  // Filling the bus with a non-zero value shows that ReadFrames() really writes zeros for a buffer
  // without storage; a bus left untouched would still hold 7.
  for (int ch = 0; ch < 4; ++ch) {
    for (int i = 0; i < kFrames; ++i)
      bus->channel(ch)[i] = 7.0f;
  }
  buffer->ReadFrames(kFrames, 0, 0, bus.get());
  // Start 0 with increment 0 turns the ramp check into a check for silence in every channel.
  VerifyBus(bus.get(), kFrames, 0, 0);

  // Silence can be trimmed anywhere: there is no storage to move.
  buffer->TrimRange(10, 20);
  EXPECT_EQ(kFrames - 10, buffer->frame_count());
}

// Trims one buffer from both ends until nothing is left, checking length, duration and contents
// after each cut. The timestamp has to stay at zero even when frames go from the front.
TEST(AudioBufferTest, Trim) {
  const int kFrames = 480;
  const base::TimeDelta kTenMs = base::TimeDelta::FromMilliseconds(10);
  scoped_refptr<AudioBuffer> buffer = MakeAudioBuffer<float>(
      kSampleFormatPlanarF32, CHANNEL_LAYOUT_4_0, 4, kSampleRate, 0.0f, 1.0f, kFrames,
      base::TimeDelta());
  std::unique_ptr<AudioBus> bus = AudioBus::Create(4, kFrames);

  // The steps build on each other: 480 frames become 432, 384, 192 and finally 0. Trims at the
  // start add up in expected_first_value (48, then 48 + 192 = 240), while trims at the end leave
  // it alone.
  struct Step {
    bool trim_start;
    int frames;
    int expected_frames;
    int expected_first_value;
  } steps[] = {{true, 48, 432, 48}, {false, 48, 384, 48}, {true, 192, 192, 240},
               {false, 192, 0, 0}};
  EXPECT_EQ(10 * kTenMs, buffer->duration());
  for (const auto& step : steps) {
    if (step.trim_start)
      buffer->TrimStart(step.frames);
    else
      buffer->TrimEnd(step.frames);
    EXPECT_EQ(base::TimeDelta(), buffer->timestamp());
    EXPECT_EQ(step.expected_frames, buffer->frame_count());
    // Works in units of 48 frames, or 10 ms: 432 frames are 9 units, so 90 ms. The trim sizes have
    // to stay multiples of 48 for this division to be exact.
    EXPECT_EQ(step.expected_frames / 48 * kTenMs, buffer->duration());
    // After the last step the buffer is empty, so there is nothing to read and that step's
    // expected first value goes unused.
    if (buffer->frame_count() > 0) {
      buffer->ReadFrames(buffer->frame_count(), 0, 0, bus.get());
      // Each channel's ramp starts at ch * kFrames in the original buffer.
      for (int ch = 0; ch < 4; ++ch) {
        for (int i = 0; i < buffer->frame_count(); ++i)
          ASSERT_EQ(ch * kFrames + step.expected_first_value + i, bus->channel(ch)[i]);
      }
    }
  }
}

// Parameterized by sample format so that the same cuts run on planar and interleaved storage,
// where removing frames from the middle has to move different runs of bytes.
class AudioBufferTrimRangeTest : public testing::TestWithParam<SampleFormat> {};

TEST_P(AudioBufferTrimRangeTest, TrimRange) {
  const int kFrames = 480;
  const int kTrimLength = 48;
  const base::TimeDelta kTenMs = base::TimeDelta::FromMilliseconds(10);
  scoped_refptr<AudioBuffer> buffer = MakeAudioBuffer<float>(
      GetParam(), CHANNEL_LAYOUT_4_0, 4, kSampleRate, 0.0f, 1.0f, kFrames, base::TimeDelta());
  std::unique_ptr<AudioBus> bus = AudioBus::Create(4, kFrames);

  // Each step: the trim, then the two pieces (offset, frames, start,
  // start_offset) the remaining frames must read back as.
  struct Step {
    // Selects the trim method; b is read for a range only and is 0 otherwise.
    int kind;  // 0: range, 1: start, 2: end.
    int a;
    int b;
    int first_frames, first_start;
    // The second piece begins at bus frame first_frames, where the expected value is second_start
    // + second_offset + first_frames. After the first step that is 0 + 48 + 240 = 288, the first
    // frame behind the cut. After the fourth it is 48 + 96 + 192 = 336.
    int second_start, second_offset;
  } steps[] = {
      {0, 240, 288, 240, 0, 0, 48},  {1, 48, 0, 192, 48, 48, 48},
      {2, 48, 0, 192, 48, 48, 48},   {0, 192, 240, 192, 48, 48, 96},
      {0, 240, 288, 192, 48, 48, 96}, {0, 0, 48, 144, 96, 96, 96},
  };
  int expected_frames = kFrames;
  // Every step acts on what the earlier ones left. The fifth cuts [240, 288) when 288 frames
  // remain, so its range touches the end, and the sixth begins at frame 0; both edges of
  // TrimRange() are covered.
  for (const auto& step : steps) {
    switch (step.kind) {
      case 0:
        buffer->TrimRange(step.a, step.b);
        break;
      case 1:
        buffer->TrimStart(step.a);
        break;
      case 2:
        buffer->TrimEnd(step.a);
        break;
    }
    // Holds because each step removes exactly 48 frames, whichever method it uses. A new step of
    // another length would need its own count.
    expected_frames -= kTrimLength;
    EXPECT_EQ(expected_frames, buffer->frame_count());
    EXPECT_EQ(expected_frames / kTrimLength * kTenMs, buffer->duration());
    EXPECT_EQ(base::TimeDelta(), buffer->timestamp());
    // The second and third steps expect the same two pieces, so without clearing, a read that
    // wrote nothing would pass on the previous step's samples.
    bus->Zero();
    buffer->ReadFrames(buffer->frame_count(), 0, 0, bus.get());
    VerifyBusWithOffset(bus.get(), 0, step.first_frames, step.first_start, 0, 1);
    VerifyBusWithOffset(bus.get(), step.first_frames, expected_frames - step.first_frames,
                        step.second_start, step.second_offset, 1);
  }
}

// A parameterized test runs for the values listed here and not at all without such a list.
INSTANTIATE_TEST_SUITE_P(Formats, AudioBufferTrimRangeTest,
                         testing::Values(kSampleFormatPlanarF32, kSampleFormatF32));

// A pool hands out a block again only after its buffer's last reference is
// gone, and only for a buffer of the same size; a buffer the client still
// holds keeps its samples.
TEST(AudioBufferTest, PoolReusesOnlyReleasedMemory) {
  for (SampleFormat format : {kSampleFormatPlanarF32, kSampleFormatS16}) {
    SCOPED_TRACE(format);
    scoped_refptr<AudioBufferMemoryPool> pool(new AudioBufferMemoryPool());
    // Captures the pool by reference, so each call uses whatever the variable holds at that
    // moment. No buffer is created after the pool is set to null below.
    auto create = [&](int frames) {
      return AudioBuffer::CreateBuffer(format, CHANNEL_LAYOUT_STEREO, 2, kSampleRate, frames,
                                       pool);
    };
    scoped_refptr<AudioBuffer> held = create(100);
    // Treats the storage as one run of data_size() bytes from the first plane. The pattern is
    // checked at the end, when the other buffers have been overwritten.
    memset(held->channel_data()[0], 0x5a, held->data_size());
    const uint8_t* const held_data = held->channel_data()[0];

    scoped_refptr<AudioBuffer> released = create(100);
    // Kept for comparing addresses; the memory behind it is not read through this pointer once the
    // buffer has gone.
    const uint8_t* const released_data = released->channel_data()[0];
    // With two references, dropping the first must leave the pool empty. The block comes back on
    // the second drop.
    scoped_refptr<AudioBuffer> second_reference = released;
    released = nullptr;
    EXPECT_EQ(0u, pool->GetPoolSizeForTesting());
    second_reference = nullptr;
    EXPECT_EQ(1u, pool->GetPoolSizeForTesting());

    // Another size leaves the block where it is.
    scoped_refptr<AudioBuffer> other_size = create(50);
    EXPECT_NE(released_data, other_size->channel_data()[0]);
    EXPECT_EQ(1u, pool->GetPoolSizeForTesting());

    // The size matches this time, so the same block must come out and the pool must be empty
    // again. Length and timestamp are then checked to be those of a new buffer, with nothing left
    // from the previous user.
    scoped_refptr<AudioBuffer> reused = create(100);
    EXPECT_EQ(released_data, reused->channel_data()[0]);
    EXPECT_EQ(0u, pool->GetPoolSizeForTesting());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(reused->channel_data()[0]) % 32);
    EXPECT_EQ(100, reused->frame_count());
    EXPECT_EQ(kNoTimestamp, reused->timestamp());

    // Nothing handed out is the held buffer's, whose bytes stay as written.
    scoped_refptr<AudioBuffer> fresh = create(100);
    // The braced list copies the three references for the length of the loop. The copies are gone
    // before the releases below.
    for (const auto& b : {other_size, reused, fresh}) {
      memset(b->channel_data()[0], 0, b->data_size());
      EXPECT_NE(held_data, b->channel_data()[0]);
    }
    for (size_t i = 0; i < held->data_size(); ++i)
      ASSERT_EQ(0x5a, held_data[i]) << i;

    // Buffers may outlive the pool's other owners.
    pool = nullptr;
    reused = nullptr;
    fresh = nullptr;
  }
}

// The duration is the frame count over the rate, truncated to whole
// microseconds, after trims and a relabelled rate, pooled or not.
TEST(AudioBufferTest, DurationFollowsTrimsAndRate) {
  scoped_refptr<AudioBufferMemoryPool> pool(new AudioBufferMemoryPool());
  for (const bool pooled : {false, true}) {
    SCOPED_TRACE(pooled);
    scoped_refptr<AudioBuffer> buffer =
        AudioBuffer::CreateBuffer(kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 2, 44100, 1000,
                                  pooled ? pool : nullptr);
    // 1000 / 44100 s is 22675.7 us, so rounding to nearest would fail here. After the trim, 900 /
    // 44100 s is 20408.2 us.
    EXPECT_EQ(base::TimeDelta::FromMicroseconds(22675), buffer->duration());
    buffer->TrimEnd(100);
    EXPECT_EQ(base::TimeDelta::FromMicroseconds(20408), buffer->duration());
    // Relabelling keeps the 900 frames and changes their length in time: 900 / 48000 s is exactly
    // 18750 us.
    buffer->AdjustSampleRate(48000);
    EXPECT_EQ(base::TimeDelta::FromMicroseconds(18750), buffer->duration());
    // One frame remains, and 1 / 48000 s = 20.8 us must give 20. The duration has to come from the
    // remaining count, as subtracting truncated pieces could drift.
    buffer->TrimStart(899);
    EXPECT_EQ(base::TimeDelta::FromMicroseconds(20), buffer->duration());
  }
}

// A pooled buffer handed out as a raw reference holds that one reference
// only; its samples, planar or not, for few channels or many, are its own
// and aligned; its last release gives its storage back to the pool for the
// next buffer of that shape.
TEST(AudioBufferTest, PooledBufferReferenceIsTheOnlyOne) {
  // The cases vary layout and plane count, and include sizes that do not fill an alignment unit:
  // 33 float frames take 132 bytes, so the next plane can start at byte 160 at the earliest.
  const struct {
    SampleFormat format;
    ChannelLayout layout;
    int channels;
    int frames;
  } kCases[] = {
      {kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 2, 1024},
      {kSampleFormatPlanarS16, CHANNEL_LAYOUT_MONO, 1, 7},
      {kSampleFormatS16, CHANNEL_LAYOUT_5_1, 6, 100},
      {kSampleFormatPlanarF32, CHANNEL_LAYOUT_DISCRETE, 9, 33},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.format << " " << c.channels << " " << c.frames);
    scoped_refptr<AudioBufferMemoryPool> pool(new AudioBufferMemoryPool());
    // The raw pointer carries one reference that the caller has to give back, here with the single
    // Release() below. Until then the buffer is used without a scoped_refptr.
    AudioBuffer* buffer = AudioBuffer::CreatePooledBufferReference(c.format, c.layout, c.channels,
                                                                   kSampleRate, c.frames, pool);
    ASSERT_TRUE(buffer);
    EXPECT_TRUE(buffer->HasOneRef());
    EXPECT_EQ(c.frames, buffer->frame_count());
    EXPECT_EQ(kNoTimestamp, buffer->timestamp());

    // Each plane is aligned and holds its frames without touching another.
    const size_t plane_bytes = static_cast<size_t>(c.frames) *
                               SampleFormatToBytesPerChannel(c.format) *
                               (IsPlanar(c.format) ? 1 : c.channels);
    const AudioBufferChannelData& planes = buffer->channel_data();
    ASSERT_EQ(IsPlanar(c.format) ? static_cast<size_t>(c.channels) : 1u, planes.size());
    // All planes are stamped before any is checked. Were two to overlap, the later stamp would
    // have overwritten the earlier one and the second loop would find it.
    for (size_t i = 0; i < planes.size(); ++i) {
      EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(planes[i]) % 32) << i;
      memset(planes[i], static_cast<int>(i + 1), plane_bytes);
    }
    for (size_t i = 0; i < planes.size(); ++i) {
      for (size_t b = 0; b < plane_bytes; ++b)
        ASSERT_EQ(static_cast<uint8_t>(i + 1), planes[i][b]) << i << " " << b;
    }

    // Taken before the release, because planes refers into the buffer and must not be used
    // afterwards.
    const uint8_t* const storage = planes[0];
    EXPECT_EQ(0u, pool->GetPoolSizeForTesting());
    buffer->Release();
    EXPECT_EQ(1u, pool->GetPoolSizeForTesting());
    // The same format, channel count and length must get the block just returned, which takes the
    // pool back to empty.
    scoped_refptr<AudioBuffer> next =
        AudioBuffer::CreateBuffer(c.format, c.layout, c.channels, kSampleRate, c.frames, pool);
    EXPECT_EQ(storage, next->channel_data()[0]);
    EXPECT_EQ(0u, pool->GetPoolSizeForTesting());
  }
}

// Buffers made on one thread and released on another, as a decoder's and a
// renderer's are: neither memory a buffer still holds nor its object is
// handed out again, whichever thread lets go last.
TEST(AudioBufferTest, PoolServesAMakerAndAReleaserOnTwoThreads) {
  scoped_refptr<AudioBufferMemoryPool> pool(new AudioBufferMemoryPool());
  // Guards queue and done, which both threads use. The buffers themselves are checked outside the
  // lock.
  std::mutex lock;
  std::condition_variable ready;
  std::deque<scoped_refptr<AudioBuffer>> queue;
  bool done = false;
  // Written by the releasing thread alone and read here after join(), so it needs no lock.
  int corrupt = 0;
  // Compares every byte with the timestamp's low byte. The timestamp lives in the buffer object
  // and the bytes in its storage, so reuse of either one while the buffer is still referenced
  // shows as a mismatch.
  auto intact = [](const AudioBuffer& buffer) {
    const uint8_t stamp = static_cast<uint8_t>(buffer.timestamp().InMicroseconds());
    const uint8_t* data = buffer.channel_data()[0];
    for (size_t i = 0; i < buffer.data_size(); ++i) {
      if (data[i] != stamp)
        return false;
    }
    return true;
  };
  std::thread releaser([&] {
    for (;;) {
      // Declared outside the locked block so that the check and the release, at the end of this
      // iteration, happen after the lock is dropped and can run alongside the maker's allocations.
      scoped_refptr<AudioBuffer> buffer;
      {
        std::unique_lock<std::mutex> hold(lock);
        ready.wait(hold, [&] { return done || !queue.empty(); });
        // The wait ends with an empty queue only once done is set, so everything still queued is
        // checked before the thread leaves.
        if (queue.empty())
          return;
        buffer = std::move(queue.front());
        queue.pop_front();
      }
      if (!intact(*buffer))
        ++corrupt;
    }
  });

  // Touched by the making thread alone, hence without the lock.
  std::deque<scoped_refptr<AudioBuffer>> held;
  for (int i = 0; i < 20000; ++i) {
    // Every third buffer has 40 frames instead of 100, so blocks of two sizes pass through the
    // pool in a mixed order.
    scoped_refptr<AudioBuffer> buffer = AudioBuffer::CreateBuffer(
        kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 2, kSampleRate, i % 3 ? 100 : 40, pool);
    // Timestamp and fill byte must come from the same i % 256, since intact() compares one with
    // the other.
    buffer->set_timestamp(base::TimeDelta::FromMicroseconds(i % 256));
    memset(buffer->channel_data()[0], i % 256, buffer->data_size());
    if (i % 8 == 0) {
      // Some stay here a while, and are released on this thread.
      held.push_back(std::move(buffer));
      // One buffer in eight stays here, and the oldest goes once there are more than 20. It has
      // then been held for 160 iterations, long enough for much other storage to be recycled
      // around it.
      if (held.size() > 20) {
        EXPECT_TRUE(intact(*held.front())) << i;
        held.pop_front();
      }
      // The buffer has been moved into held, so it must not reach the queue below.
      continue;
    }
    std::lock_guard<std::mutex> hold(lock);
    queue.push_back(std::move(buffer));
    ready.notify_one();
  }
  {
    // Setting done under the lock keeps the change from falling between the other thread's test of
    // its condition and its sleep, where the notification would be lost.
    std::lock_guard<std::mutex> hold(lock);
    done = true;
    ready.notify_one();
  }
  // Must come before corrupt is read and before the locals captured by the thread go away.
  releaser.join();
  EXPECT_EQ(0, corrupt);
  for (const auto& buffer : held)
    EXPECT_TRUE(intact(*buffer));
}

// Each EXPECT_DEATH statement runs in a child process, so the buffer here keeps its 10 frames
// throughout. The patterns quote the failed condition, which ties them to the names used in those
// checks.
TEST(AudioBufferDeathTest, Misuse) {
  scoped_refptr<AudioBuffer> buffer = MakeAudioBuffer<float>(
      kSampleFormatF32, CHANNEL_LAYOUT_STEREO, 2, kSampleRate, 0.0f, 1.0f, 10,
      base::TimeDelta());
  // Large enough for both reads below, so that the source range is what fails: frames 8 to 12 are
  // asked of a buffer with 10.
  std::unique_ptr<AudioBus> bus = AudioBus::Create(2, 10);
  EXPECT_DEATH(buffer->ReadFrames(2, -1, 0, bus.get()), "source_frame_offset >= 0");
  EXPECT_DEATH(buffer->ReadFrames(5, 8, 0, bus.get()),
               "source_frame_offset \\+ frames_to_copy <= adjusted_frame_count_");
  EXPECT_DEATH(buffer->TrimStart(11), "frames_to_trim <= adjusted_frame_count_");
  EXPECT_DEATH(buffer->TrimEnd(11), "frames_to_trim <= adjusted_frame_count_");
  EXPECT_DEATH(buffer->TrimEnd(-1), "frames_to_trim >= 0");
  EXPECT_DEATH(buffer->TrimRange(-1, 2), "start >= 0");
  EXPECT_DEATH(AudioBuffer::CreateBuffer(kSampleFormatF32, CHANNEL_LAYOUT_STEREO, 2,
                                         kSampleRate, 0),
               "frame_count > 0");
  // A size that does not fit is refused instead of allocating short.
  EXPECT_DEATH(AudioBuffer::CreateBuffer(kSampleFormatF32, CHANNEL_LAYOUT_STEREO, 2,
                                         kSampleRate, std::numeric_limits<int>::max() / 2),
               "data_size_per_channel <= ");
  // The same checks guard buffers made in a pool's storage.
  scoped_refptr<AudioBufferMemoryPool> pool(new AudioBufferMemoryPool());
  EXPECT_DEATH(
      AudioBuffer::CreateBuffer(kSampleFormatF32, CHANNEL_LAYOUT_STEREO, 2, kSampleRate, 0, pool),
      "frame_count > 0");
  // About 1.07 billion frames of two 4-byte samples come to some 8.6 billion bytes, more than an
  // int can express.
  EXPECT_DEATH(AudioBuffer::CreatePooledBufferReference(kSampleFormatF32, CHANNEL_LAYOUT_STEREO, 2,
                                                        kSampleRate,
                                                        std::numeric_limits<int>::max() / 2, pool),
               "data_size_per_channel <= ");
  scoped_refptr<AudioBuffer> eos = AudioBuffer::CreateEOSBuffer();
  EXPECT_DEATH(eos->AdjustSampleRate(48000), "Check failed: !end_of_stream_. ");
}

}  // namespace media
