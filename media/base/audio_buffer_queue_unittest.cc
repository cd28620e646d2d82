/*
 * Fills queues with ramps, so that a sample's value tells which buffer and frame it came from,
 * then checks the returned counts, frames() and the bus contents. VerifyBus() derives each
 * channel's expected ramp, for which it needs the source buffer's full length besides the number
 * of frames read. Several tests start a buffer's ramp where the last channel of the previous one
 * ended, so no value occurs twice.
 */
#include "media/base/audio_buffer_queue.h"

#include <stdint.h>

#include <memory>

#include "gtest/gtest.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/channel_layout.h"
#include "media/base/test_helpers.h"
#include "media/base/timestamp_constants.h"

namespace media {

namespace {

const int kSampleRate = 44100;

// Channel |ch| of a buffer of |buffer_size| frames made by MakeAudioBuffer
// starts at start + ch * buffer_size * increment.
void VerifyBus(AudioBus* bus, int offset, int frames, int buffer_size, float start,
               float increment) {
  for (int ch = 0; ch < bus->channels(); ++ch) {
    // The second channel of a 6-frame buffer that starts at 1 with step 1 begins at 1 + 1 * 6 * 1
    // = 7.
    const float v = start + ch * buffer_size * increment;
    for (int i = offset; i < offset + frames; ++i) {
      // A failed ASSERT leaves only this function; the calling test carries on.
      ASSERT_FLOAT_EQ(v + (i - offset) * increment, bus->channel(ch)[i])
          << "i=" << i << ", ch=" << ch;
    }
  }
}

// T has to be the type that |format| stores, such as int16_t for both S16 formats. The queue reads
// neither the sample rate nor the timestamp, so fixed values do.
template <typename T>
scoped_refptr<AudioBuffer> MakeTestBuffer(SampleFormat format, ChannelLayout channel_layout,
                                          T start, T step, int frames) {
  return MakeAudioBuffer<T>(format, channel_layout, ChannelLayoutToChannelCount(channel_layout),
                            kSampleRate, start, step, frames, kNoTimestamp);
}

}  // namespace

TEST(AudioBufferQueueTest, AppendAndClear) {
  const ChannelLayout kLayout = CHANNEL_LAYOUT_MONO;
  AudioBufferQueue buffer;
  EXPECT_EQ(0, buffer.frames());
  for (int i = 1; i <= 5; ++i) {
    buffer.Append(MakeTestBuffer<uint8_t>(kSampleFormatU8, kLayout, 10, 1, 8));
    EXPECT_EQ(8 * i, buffer.frames());
  }
  buffer.Clear();
  EXPECT_EQ(0, buffer.frames());
  // The queue has to be usable after Clear(), with the count starting again from zero.
  buffer.Append(MakeTestBuffer<uint8_t>(kSampleFormatU8, kLayout, 20, 1, 8));
  EXPECT_EQ(8, buffer.frames());
}

// Positions survive appends, seeks cross buffers, and reading continues with
// a new buffer after the queue was read empty.
TEST(AudioBufferQueueTest, IteratorCheck) {
  const ChannelLayout kLayout = CHANNEL_LAYOUT_MONO;
  AudioBufferQueue buffer;
  std::unique_ptr<AudioBus> bus = AudioBus::Create(1, 100);

  buffer.Append(MakeTestBuffer<float>(kSampleFormatF32, kLayout, 10.0f, 1.0f, 8));
  EXPECT_EQ(4, buffer.ReadFrames(4, 0, bus.get()));
  EXPECT_EQ(4, buffer.frames());
  // With one channel the buffer size has no effect on the expected values, so 100 is as good as 8.
  VerifyBus(bus.get(), 0, 4, 100, 10, 1);

  // Appended while the position is inside the first buffer, where 14 to 17 are still unread; the
  // total becomes 4 + 8 + 8.
  buffer.Append(MakeTestBuffer<float>(kSampleFormatF32, kLayout, 20.0f, 1.0f, 8));
  buffer.Append(MakeTestBuffer<float>(kSampleFormatF32, kLayout, 30.0f, 1.0f, 8));
  EXPECT_EQ(20, buffer.frames());
  // Drops 14 to 17, 20 to 27 and 30 to 33, which leaves 34 as the next value.
  buffer.SeekFrames(16);
  EXPECT_EQ(4, buffer.ReadFrames(4, 0, bus.get()));
  EXPECT_EQ(0, buffer.frames());
  VerifyBus(bus.get(), 0, 4, 100, 34, 1);

  // The drained buffer is still at the front of the queue, and the read has to step over it to
  // reach 40.
  buffer.Append(MakeTestBuffer<float>(kSampleFormatF32, kLayout, 40.0f, 1.0f, 8));
  buffer.Append(MakeTestBuffer<float>(kSampleFormatF32, kLayout, 50.0f, 1.0f, 8));
  EXPECT_EQ(4, buffer.ReadFrames(4, 0, bus.get()));
  VerifyBus(bus.get(), 0, 4, 100, 40, 1);
  // Drops 44 to 47 and 50 to 53.
  buffer.SeekFrames(8);
  // Asking for more than is queued is allowed and returns what there is, here 54 to 57.
  EXPECT_EQ(4, buffer.ReadFrames(100, 0, bus.get()));
  VerifyBus(bus.get(), 0, 4, 100, 54, 1);
  EXPECT_EQ(0, buffer.frames());
}

TEST(AudioBufferQueueTest, Seek) {
  AudioBufferQueue buffer;
  // Seeking by zero is valid on an empty queue; seeking past the end, as in the last line, is
  // fatal.
  buffer.SeekFrames(0);
  buffer.Append(MakeTestBuffer<float>(kSampleFormatF32, CHANNEL_LAYOUT_STEREO, 1.0f, 1.0f, 6));
  buffer.SeekFrames(2);
  EXPECT_EQ(4, buffer.frames());
  buffer.SeekFrames(4);
  EXPECT_EQ(0, buffer.frames());
  buffer.SeekFrames(0);
  EXPECT_DEATH(buffer.SeekFrames(1), "frames <= frames_");
}

// A read at a destination offset takes frames from two buffers.
TEST(AudioBufferQueueTest, ReadF32AtOffset) {
  const ChannelLayout kLayout = CHANNEL_LAYOUT_STEREO;
  AudioBufferQueue buffer;
  // The two channels hold 1 to 6 and 7 to 12, so the next buffers start at 1 + 2 * 6 = 13 and 13 +
  // 2 * 10 = 33.
  buffer.Append(MakeTestBuffer<float>(kSampleFormatF32, kLayout, 1.0f, 1.0f, 6));
  buffer.Append(MakeTestBuffer<float>(kSampleFormatF32, kLayout, 13.0f, 1.0f, 10));
  buffer.Append(MakeTestBuffer<float>(kSampleFormatF32, kLayout, 33.0f, 1.0f, 60));
  EXPECT_EQ(76, buffer.frames());

  std::unique_ptr<AudioBus> bus = AudioBus::Create(2, 100);
  EXPECT_EQ(3, buffer.ReadFrames(3, 0, bus.get()));
  VerifyBus(bus.get(), 0, 3, 6, 1, 1);
  // The last 3 frames of the first buffer land at 3 to 5, and the first 2 of the second at 6 and
  // 7.
  EXPECT_EQ(5, buffer.ReadFrames(5, 3, bus.get()));
  EXPECT_EQ(68, buffer.frames());
  VerifyBus(bus.get(), 0, 6, 6, 1, 1);
  VerifyBus(bus.get(), 6, 2, 10, 13, 1);

  // Takes the 8 frames left in the second buffer and 12 of the third, so reading resumes at 33 +
  // 12 = 45.
  buffer.SeekFrames(20);
  EXPECT_EQ(2, buffer.ReadFrames(2, 0, bus.get()));
  VerifyBus(bus.get(), 0, 2, 60, 45, 1);
}

// Every sample format the queue reads, converted to float on the way.
TEST(AudioBufferQueueTest, ReadFormats) {
  const ChannelLayout kLayout = CHANNEL_LAYOUT_STEREO;
  std::unique_ptr<AudioBus> bus = AudioBus::Create(2, 100);
  {
    AudioBufferQueue buffer;
    // 128 is the zero level of unsigned 8-bit audio, so the values 128 to 143 become 0 to 15 steps
    // of 1/127.
    buffer.Append(MakeTestBuffer<uint8_t>(kSampleFormatU8, CHANNEL_LAYOUT_4_0, 128, 1, 4));
    std::unique_ptr<AudioBus> bus4 = AudioBus::Create(4, 4);
    EXPECT_EQ(4, buffer.ReadFrames(4, 0, bus4.get()));
    VerifyBus(bus4.get(), 0, 4, 4, 0, 1.0f / 127);
  }
  // Interleaved and planar storage have to give the same bus contents.
  for (SampleFormat format : {kSampleFormatS16, kSampleFormatPlanarS16}) {
    SCOPED_TRACE(format);
    AudioBufferQueue buffer;
    buffer.Append(MakeTestBuffer<int16_t>(format, kLayout, 1, 1, 4));
    buffer.Append(MakeTestBuffer<int16_t>(format, kLayout, 9, 1, 20));
    EXPECT_EQ(6, buffer.ReadFrames(6, 0, bus.get()));
    EXPECT_EQ(18, buffer.frames());
    VerifyBus(bus.get(), 0, 4, 4, 1.0f / 32767, 1.0f / 32767);
    VerifyBus(bus.get(), 4, 2, 20, 9.0f / 32767, 1.0f / 32767);
  }
  {
    AudioBufferQueue buffer;
    buffer.Append(MakeTestBuffer<int32_t>(kSampleFormatS32, kLayout, 1, 1, 4));
    buffer.Append(MakeTestBuffer<int32_t>(kSampleFormatS32, kLayout, 9, 1, 20));
    EXPECT_EQ(6, buffer.ReadFrames(6, 0, bus.get()));
    // The step is 1 / 2147483647; the second buffer starts at 9 times that.
    VerifyBus(bus.get(), 0, 4, 4, 4.656612873077393e-10f, 4.656612873077393e-10f);
    VerifyBus(bus.get(), 4, 2, 20, 4.190951585769653e-09f, 4.656612873077393e-10f);
  }
  {
    AudioBufferQueue buffer;
    // Float samples are not scaled, so values far above 1.0 arrive unchanged.
    buffer.Append(MakeTestBuffer<float>(kSampleFormatPlanarF32, kLayout, 1.0f, 1.0f, 4));
    buffer.Append(MakeTestBuffer<float>(kSampleFormatPlanarF32, kLayout, 50.0f, 1.0f, 10));
    EXPECT_EQ(6, buffer.ReadFrames(6, 0, bus.get()));
    VerifyBus(bus.get(), 0, 4, 4, 1, 1);
    VerifyBus(bus.get(), 4, 2, 10, 50, 1);
  }
}

TEST(AudioBufferQueueTest, ReadManyChannels) {
  const ChannelLayout kLayout = CHANNEL_LAYOUT_OCTAGONAL;
  AudioBufferQueue buffer;
  // Eight channels of 6 frames use up 0 to 47, and eight of 10 frames use 48 to 127, hence the
  // next two starting values.
  buffer.Append(MakeTestBuffer<float>(kSampleFormatF32, kLayout, 0.0f, 1.0f, 6));
  buffer.Append(MakeTestBuffer<float>(kSampleFormatF32, kLayout, 48.0f, 1.0f, 10));
  buffer.Append(MakeTestBuffer<float>(kSampleFormatF32, kLayout, 128.0f, 1.0f, 60));
  std::unique_ptr<AudioBus> bus = AudioBus::Create(8, 100);
  // 6 + 10 + 14 frames: two whole buffers and part of the third, out of 76 in total.
  EXPECT_EQ(30, buffer.ReadFrames(30, 0, bus.get()));
  EXPECT_EQ(46, buffer.frames());
  VerifyBus(bus.get(), 0, 6, 6, 0, 1);
  VerifyBus(bus.get(), 6, 10, 10, 48, 1);
  VerifyBus(bus.get(), 16, 14, 60, 128, 1);
}

// Peeks neither consume frames nor move the read position.
TEST(AudioBufferQueueTest, Peek) {
  const ChannelLayout kLayout = CHANNEL_LAYOUT_4_0;
  const int kFrames = 60;
  AudioBufferQueue buffer;
  buffer.Append(MakeTestBuffer<float>(kSampleFormatF32, kLayout, 0.0f, 1.0f, kFrames));
  std::unique_ptr<AudioBus> bus1 = AudioBus::Create(4, kFrames);
  EXPECT_EQ(60, buffer.PeekFrames(60, 0, 0, bus1.get()));
  // Starts at the first frame again, as the peek before it moved nothing.
  EXPECT_EQ(30, buffer.PeekFrames(30, 0, 0, bus1.get()));
  EXPECT_EQ(60, buffer.frames());
  VerifyBus(bus1.get(), 0, 30, kFrames, 0, 1);

  std::unique_ptr<AudioBus> bus2 = AudioBus::Create(4, kFrames);
  EXPECT_EQ(30, buffer.ReadFrames(30, 0, bus2.get()));
  VerifyBus(bus2.get(), 0, 30, kFrames, 0, 1);

  // Cleared so that samples left by the earlier peeks cannot satisfy the next check.
  bus1->Zero();
  // 30 frames already read plus 10 skipped make 40 the first value.
  EXPECT_EQ(5, buffer.PeekFrames(5, 10, 0, bus1.get()));
  VerifyBus(bus1.get(), 0, 5, kFrames, 40, 1);
  EXPECT_EQ(30, buffer.frames());
  EXPECT_EQ(30, buffer.PeekFrames(60, 0, 0, bus1.get()));

  bus1->Zero();
  // The offset skips all 30 remaining frames, so nothing is copied and the cleared bus stays
  // silent.
  EXPECT_EQ(0, buffer.PeekFrames(5, 30, 0, bus1.get()));
  EXPECT_TRUE(bus1->AreFramesZero());
}

}  // namespace media
