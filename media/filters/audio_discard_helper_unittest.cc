/*
 * Feeds hand-made pairs of packet and decoded output to AudioDiscardHelper and checks which frames
 * survive and what time they get. The decoded samples form a rising ramp, so the value left at an
 * index shows which frames were cut, not just how many. Each test builds its own helper, but the
 * calls within a test share that helper's pending discards and clock, so their order matters.
 * Several tests change and reuse one encoded buffer between calls to stand for successive packets.
 */
#include "media/filters/audio_discard_helper.h"

#include <memory>

#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/decoder_buffer.h"
#include "media/base/test_helpers.h"
#include "media/base/timestamp_constants.h"
#include "gtest/gtest.h"

namespace media {

namespace {

// At this rate 1 ms is exactly 48 frames, so the paddings used below, down to a sixteenth of
// kDuration (30 frames), convert without rounding.
const int kSampleRate = 48000;
const float kDataStep = 0.01f;
const base::TimeDelta kDuration = base::TimeDelta::FromMilliseconds(10);
// Has to stay equal to kDuration at kSampleRate (0.01 s * 48000 = 480); the expected durations and
// frame counts rely on both describing the same span.
const size_t kTestFrames = 480;

// The one-byte payload is just filler: the helper reads the timestamp, duration, discard padding
// and end-of-stream state, never the data. Tests that need padding set it afterwards.
scoped_refptr<DecoderBuffer> MakeEncodedTestBuffer(base::TimeDelta timestamp,
                                                   base::TimeDelta duration) {
  scoped_refptr<DecoderBuffer> result = new DecoderBuffer(1);
  result->set_timestamp(timestamp);
  result->set_duration(duration);
  return result;
}

// Frame i holds i * kDataStep, so a sample tells where it stood before trimming.
scoped_refptr<AudioBuffer> MakeDecodedTestBuffer(int frames) {
  // The buffer starts with kNoTimestamp, so a real timestamp seen after ProcessBuffers() must have
  // been written by the helper.
  return MakeAudioBuffer<float>(kSampleFormatPlanarF32, CHANNEL_LAYOUT_MONO, 1, kSampleRate, 0.0f,
                                kDataStep, frames, kNoTimestamp);
}

// Copies a single frame into a one-frame bus and returns its first channel. The index counts from
// the buffer's current start, so after a front trim of 240 frames index 0 yields 240 * kDataStep =
// 2.4. The index must lie below the current frame count.
float ExtractDecodedData(const scoped_refptr<AudioBuffer>& buffer, int index) {
  std::unique_ptr<AudioBus> bus = AudioBus::Create(buffer->channel_count(), 1);
  buffer->ReadFrames(1, index, 0, bus.get());
  return bus->channel(0)[0];
}

DecoderBuffer::DiscardPadding Padding(base::TimeDelta front, base::TimeDelta back) {
  return DecoderBuffer::DiscardPadding(front, back);
}

base::TimeDelta Us(int64_t us) {
  return base::TimeDelta::FromMicroseconds(us);
}

}  // namespace

// Zero, an exact 10 ms (480 frames) and two values on either side of a half frame pin down the
// rounding.
TEST(AudioDiscardHelperTest, TimeDeltaToFrames) {
  AudioDiscardHelper helper(kSampleRate, 0, false);
  EXPECT_EQ(0u, helper.TimeDeltaToFrames(base::TimeDelta()));
  EXPECT_EQ(static_cast<size_t>(kSampleRate / 100), helper.TimeDeltaToFrames(kDuration));
  // Half up: 47999.088 frames is 47999, 47999.568 is 48000.
  EXPECT_EQ(static_cast<size_t>(kSampleRate - 1), helper.TimeDeltaToFrames(Us(999981)));
  EXPECT_EQ(static_cast<size_t>(kSampleRate), helper.TimeDeltaToFrames(Us(999991)));
}

TEST(AudioDiscardHelperTest, TimeDeltaToFramesOfStreamValues) {
  AudioDiscardHelper helper(kSampleRate, 0, false);
  // Negative durations return before any arithmetic, so the smallest representable value is as
  // harmless as -1 us.
  EXPECT_EQ(0u, helper.TimeDeltaToFrames(Us(-1)));
  EXPECT_EQ(0u, helper.TimeDeltaToFrames(base::TimeDelta::Min()));
  // Saturation yields 2^63 - 1, which lies above 2^62; a wrapped or zero result would fail here.
  EXPECT_GT(helper.TimeDeltaToFrames(kInfiniteDuration), static_cast<size_t>(1) << 62);
}

// With no discard of any kind the buffer passes whole. The packet claims 9 ms but 480 frames were
// decoded, and the expected 10 ms shows that timing follows the frame count rather than the
// packet's duration.
TEST(AudioDiscardHelperTest, BasicProcessBuffers) {
  AudioDiscardHelper helper(kSampleRate, 0, false);
  ASSERT_FALSE(helper.initialized());

  // The estimated duration of the input differs from what was decoded.
  scoped_refptr<DecoderBuffer> encoded_buffer =
      MakeEncodedTestBuffer(base::TimeDelta(), base::TimeDelta::FromMilliseconds(9));
  scoped_refptr<AudioBuffer> decoded_buffer = MakeDecodedTestBuffer(kTestFrames);

  ASSERT_TRUE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  ASSERT_TRUE(helper.initialized());
  EXPECT_EQ(base::TimeDelta(), decoded_buffer->timestamp());
  EXPECT_EQ(kDuration, decoded_buffer->duration());
  EXPECT_EQ(static_cast<int>(kTestFrames), decoded_buffer->frame_count());

  helper.Reset(0);
  ASSERT_FALSE(helper.initialized());
  // No output means nothing to deliver, so the result is false even though nothing was discarded.
  ASSERT_FALSE(helper.ProcessBuffers(encoded_buffer, nullptr));
}

// Input that starts before zero must not produce negative output times: the base becomes max(0, -1
// s) = 0, and no frames are cut to make up for the second before zero.
TEST(AudioDiscardHelperTest, NegativeTimestampClampsToZero) {
  AudioDiscardHelper helper(kSampleRate, 0, false);
  ASSERT_FALSE(helper.initialized());
  scoped_refptr<DecoderBuffer> encoded_buffer =
      MakeEncodedTestBuffer(-base::TimeDelta::FromSeconds(1), kDuration);
  scoped_refptr<AudioBuffer> decoded_buffer = MakeDecodedTestBuffer(kTestFrames);

  ASSERT_TRUE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  ASSERT_TRUE(helper.initialized());
  EXPECT_EQ(base::TimeDelta(), decoded_buffer->timestamp());
  EXPECT_EQ(kDuration, decoded_buffer->duration());
  EXPECT_EQ(static_cast<int>(kTestFrames), decoded_buffer->frame_count());
}

// Half a buffer of initial discard removes frames [0, 240). The rest plays for 5 ms from time
// zero, because cut frames take up no output time, and its first sample is the one that stood at
// frame 240.
TEST(AudioDiscardHelperTest, ProcessBuffersWithInitialDiscard) {
  AudioDiscardHelper helper(kSampleRate, 0, false);
  ASSERT_FALSE(helper.initialized());
  const int kDiscardFrames = kTestFrames / 2;
  // Reset() has to come before the first ProcessBuffers() call, since that call already consumes
  // the discard.
  helper.Reset(kDiscardFrames);

  scoped_refptr<DecoderBuffer> encoded_buffer = MakeEncodedTestBuffer(base::TimeDelta(), kDuration);
  scoped_refptr<AudioBuffer> decoded_buffer = MakeDecodedTestBuffer(kTestFrames);

  ASSERT_TRUE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  ASSERT_TRUE(helper.initialized());
  EXPECT_EQ(base::TimeDelta(), decoded_buffer->timestamp());
  EXPECT_EQ(kDuration / 2, decoded_buffer->duration());
  EXPECT_EQ(kDiscardFrames, decoded_buffer->frame_count());
  ASSERT_FLOAT_EQ(kDiscardFrames * kDataStep, ExtractDecodedData(decoded_buffer, 0));
}

// A discard of 720 frames spans two 480-frame buffers, which exercises the remainder that stays in
// discard_frames_ between calls.
TEST(AudioDiscardHelperTest, ProcessBuffersWithLargeInitialDiscard) {
  AudioDiscardHelper helper(kSampleRate, 0, false);
  ASSERT_FALSE(helper.initialized());
  const int kDiscardFrames = kTestFrames * 1.5;
  helper.Reset(kDiscardFrames);

  scoped_refptr<DecoderBuffer> encoded_buffer = MakeEncodedTestBuffer(base::TimeDelta(), kDuration);
  scoped_refptr<AudioBuffer> decoded_buffer = MakeDecodedTestBuffer(kTestFrames);

  // The whole first buffer goes; the rest of the discard carries on.
  ASSERT_FALSE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  // The base time comes from the first input, whether or not its output is kept.
  ASSERT_TRUE(helper.initialized());

  encoded_buffer = MakeEncodedTestBuffer(kDuration, kDuration);
  decoded_buffer = MakeDecodedTestBuffer(kTestFrames);
  ASSERT_TRUE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  // Still zero although this packet is stamped 10 ms: the dropped buffer added no frames to the
  // clock. Only the remaining 720 - 480 = 240 frames are cut here.
  EXPECT_EQ(base::TimeDelta(), decoded_buffer->timestamp());
  EXPECT_EQ(kDuration / 2, decoded_buffer->duration());
  EXPECT_EQ(static_cast<int>(kTestFrames / 2), decoded_buffer->frame_count());
  ASSERT_FLOAT_EQ(kTestFrames / 2 * kDataStep, ExtractDecodedData(decoded_buffer, 0));
}

// Passing the same pair twice makes the second input timestamp equal to the first, which counts as
// not increasing.
TEST(AudioDiscardHelperTest, AllowNonMonotonicTimestamps) {
  AudioDiscardHelper helper(kSampleRate, 0, false);
  ASSERT_FALSE(helper.initialized());
  scoped_refptr<DecoderBuffer> encoded_buffer = MakeEncodedTestBuffer(base::TimeDelta(), kDuration);
  scoped_refptr<AudioBuffer> decoded_buffer = MakeDecodedTestBuffer(kTestFrames);

  ASSERT_TRUE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  ASSERT_TRUE(helper.initialized());
  EXPECT_EQ(base::TimeDelta(), decoded_buffer->timestamp());
  EXPECT_EQ(kDuration, decoded_buffer->duration());
  EXPECT_EQ(static_cast<int>(kTestFrames), decoded_buffer->frame_count());

  // The same input timestamp again only warns; output time runs on.
  ASSERT_TRUE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  // The buffer is stamped in place, so the second call overwrites the first stamp. The clock stood
  // at 480 frames, which is 10 ms.
  EXPECT_EQ(kDuration, decoded_buffer->timestamp());
  EXPECT_EQ(kDuration, decoded_buffer->duration());
  EXPECT_EQ(static_cast<int>(kTestFrames), decoded_buffer->frame_count());
}

// With no decoder delay, back padding comes straight off the end of its own buffer: 5 ms is 240
// frames, leaving [0, 240).
TEST(AudioDiscardHelperTest, DiscardEndPadding) {
  AudioDiscardHelper helper(kSampleRate, 0, false);
  ASSERT_FALSE(helper.initialized());
  scoped_refptr<DecoderBuffer> encoded_buffer = MakeEncodedTestBuffer(base::TimeDelta(), kDuration);
  encoded_buffer->set_discard_padding(Padding(base::TimeDelta(), kDuration / 2));
  scoped_refptr<AudioBuffer> decoded_buffer = MakeDecodedTestBuffer(kTestFrames);

  ASSERT_TRUE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  ASSERT_TRUE(helper.initialized());
  EXPECT_EQ(base::TimeDelta(), decoded_buffer->timestamp());
  EXPECT_EQ(kDuration / 2, decoded_buffer->duration());
  EXPECT_EQ(static_cast<int>(kTestFrames / 2), decoded_buffer->frame_count());
}

// A back padding of 20 ms asks for 960 frames from a buffer of 480. The buffer is dropped rather
// than trimmed to nothing, and the base time has been set by then.
TEST(AudioDiscardHelperTest, BadDiscardEndPadding) {
  AudioDiscardHelper helper(kSampleRate, 0, false);
  ASSERT_FALSE(helper.initialized());
  scoped_refptr<DecoderBuffer> encoded_buffer = MakeEncodedTestBuffer(base::TimeDelta(), kDuration);
  encoded_buffer->set_discard_padding(Padding(base::TimeDelta(), kDuration * 2));
  scoped_refptr<AudioBuffer> decoded_buffer = MakeDecodedTestBuffer(kTestFrames);

  ASSERT_FALSE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  ASSERT_TRUE(helper.initialized());
}

// Paddings come from files: negative ones drop the buffer, they never reach
// a trim or a check.
TEST(AudioDiscardHelperTest, NegativeDiscardPaddingDropsTheBuffer) {
  // Front alone, back alone, and both at the lowest value, so that neither half of the check can
  // hide behind the other.
  const DecoderBuffer::DiscardPadding kPaddings[] = {
      Padding(-Us(1), base::TimeDelta()),
      Padding(base::TimeDelta(), -Us(1)),
      Padding(base::TimeDelta::Min(), base::TimeDelta::Min()),
  };
  for (const auto& padding : kPaddings) {
    // Runs with and without a decoder delay, because the two take different paths through the
    // padding code once the sign check is passed.
    for (size_t delay : {size_t{0}, size_t{240}}) {
      // A fresh helper for each case keeps a pending discard or clock from one case out of the
      // next.
      AudioDiscardHelper helper(kSampleRate, delay, false);
      scoped_refptr<DecoderBuffer> encoded_buffer =
          MakeEncodedTestBuffer(base::TimeDelta(), kDuration);
      encoded_buffer->set_discard_padding(padding);
      scoped_refptr<AudioBuffer> decoded_buffer = MakeDecodedTestBuffer(kTestFrames);
      EXPECT_FALSE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
      // The sign check comes before every cut, so a refused buffer keeps all its frames.
      EXPECT_EQ(static_cast<int>(kTestFrames), decoded_buffer->frame_count());
    }
  }
}

// Inputs outside the helper's model drop the buffer instead of trimming
// outside it: a front padding that starts before the buffer, a delayed end discard on a
// buffer shorter than the delay, an infinite padding with an unknown duration.
TEST(AudioDiscardHelperTest, PaddingsOutsideTheBufferDropIt) {
  {
    // More was cut by the initial discard than the delay covers.
    AudioDiscardHelper helper(kSampleRate, 100, false);
    // The initial discard takes 300 of 480 frames while the delay accounts for only 100, so the
    // packet's front padding would have to start 200 frames before the buffer's new start.
    helper.Reset(300);
    scoped_refptr<DecoderBuffer> encoded_buffer =
        MakeEncodedTestBuffer(base::TimeDelta(), kDuration);
    // A nonzero front padding (48 frames) is needed to reach that check; with none, the buffer
    // would be delivered with its last 180 frames.
    encoded_buffer->set_discard_padding(Padding(kDuration / 10, base::TimeDelta()));
    EXPECT_FALSE(helper.ProcessBuffers(encoded_buffer, MakeDecodedTestBuffer(kTestFrames)));
  }
  {
    AudioDiscardHelper helper(kSampleRate, 240, false);
    scoped_refptr<DecoderBuffer> encoded_buffer =
        MakeEncodedTestBuffer(base::TimeDelta(), kDuration);
    // 120 frames of back padding fall into the next buffer...
    encoded_buffer->set_discard_padding(Padding(base::TimeDelta(), kDuration / 4));
    // Delivered whole: all 120 frames are shorter than the 240-frame delay, so none are cut from
    // this buffer.
    ASSERT_TRUE(helper.ProcessBuffers(encoded_buffer, MakeDecodedTestBuffer(kTestFrames)));
    // ... which holds fewer frames than the delay.
    encoded_buffer = MakeEncodedTestBuffer(kDuration, kDuration);
    scoped_refptr<AudioBuffer> short_buffer = MakeDecodedTestBuffer(100);
    // The pending cut would cover [120, 240) of a 100-frame buffer. The end is compared with the
    // frame count before trimming, which is why the count below is unchanged.
    EXPECT_FALSE(helper.ProcessBuffers(encoded_buffer, short_buffer));
    EXPECT_EQ(100, short_buffer->frame_count());
  }
  {
    AudioDiscardHelper helper(kSampleRate, 240, false);
    scoped_refptr<DecoderBuffer> encoded_buffer =
        MakeEncodedTestBuffer(base::TimeDelta(), kNoTimestamp);
    // With a decoder delay an infinite padding is measured by the packet's duration, so an unknown
    // duration leaves no usable frame count. Without a delay the duration would not be read.
    encoded_buffer->set_discard_padding(Padding(kInfiniteDuration, base::TimeDelta()));
    EXPECT_FALSE(helper.ProcessBuffers(encoded_buffer, MakeDecodedTestBuffer(kTestFrames)));
  }
}

// Initial discard and back padding meet in one buffer: 120 frames go from the front and 120 from
// the back, leaving [120, 360), which is 240 frames or 5 ms.
TEST(AudioDiscardHelperTest, InitialDiscardAndDiscardEndPadding) {
  AudioDiscardHelper helper(kSampleRate, 0, false);
  ASSERT_FALSE(helper.initialized());
  scoped_refptr<DecoderBuffer> encoded_buffer = MakeEncodedTestBuffer(base::TimeDelta(), kDuration);
  encoded_buffer->set_discard_padding(Padding(base::TimeDelta(), kDuration / 4));
  scoped_refptr<AudioBuffer> decoded_buffer = MakeDecodedTestBuffer(kTestFrames);
  const int kDiscardFrames = kTestFrames / 4;
  helper.Reset(kDiscardFrames);

  ASSERT_TRUE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  ASSERT_TRUE(helper.initialized());
  EXPECT_EQ(base::TimeDelta(), decoded_buffer->timestamp());
  EXPECT_EQ(kDuration / 2, decoded_buffer->duration());
  EXPECT_EQ(static_cast<int>(kTestFrames / 2), decoded_buffer->frame_count());
  ASSERT_FLOAT_EQ(kDiscardFrames * kDataStep, ExtractDecodedData(decoded_buffer, 0));
}

// Initial discard and front padding add up instead of overlapping: [0, 120) goes first, then the
// next 60 frames, then the last 30. The 270 frames left last 270 / 48000 s = 5625 us.
TEST(AudioDiscardHelperTest, InitialDiscardAndDiscardPadding) {
  AudioDiscardHelper helper(kSampleRate, 0, false);
  ASSERT_FALSE(helper.initialized());
  scoped_refptr<DecoderBuffer> encoded_buffer = MakeEncodedTestBuffer(base::TimeDelta(), kDuration);
  encoded_buffer->set_discard_padding(Padding(kDuration / 8, kDuration / 16));
  scoped_refptr<AudioBuffer> decoded_buffer = MakeDecodedTestBuffer(kTestFrames);
  helper.Reset(kTestFrames / 4);

  ASSERT_TRUE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  ASSERT_TRUE(helper.initialized());
  EXPECT_EQ(base::TimeDelta(), decoded_buffer->timestamp());
  EXPECT_EQ(Us(5625), decoded_buffer->duration());
  EXPECT_EQ(270, decoded_buffer->frame_count());  // 480 - 120 - 60 - 30
}

// Follows one helper through four packets whose decoded output lags by 240 frames. Frames [0, 240)
// of each buffer belong to the previous packet and [240, 480) to the current one, so every padding
// is shifted by the delay and may spill into the next buffer.
TEST(AudioDiscardHelperTest, InitialDiscardAndDiscardPaddingAndDecoderDelay) {
  const size_t kDecoderDelay = 240;
  AudioDiscardHelper helper(kSampleRate, kDecoderDelay, false);
  ASSERT_FALSE(helper.initialized());
  helper.Reset(kDecoderDelay);

  // The initial discard takes 240 frames and the front padding, starting at
  // 0, the other 240: nothing is left.
  scoped_refptr<DecoderBuffer> encoded_buffer = MakeEncodedTestBuffer(base::TimeDelta(), kDuration);
  encoded_buffer->set_discard_padding(Padding(kDuration / 2, base::TimeDelta()));
  scoped_refptr<AudioBuffer> decoded_buffer = MakeDecodedTestBuffer(kTestFrames);
  ASSERT_FALSE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  ASSERT_TRUE(helper.initialized());

  // The front padding removes frames [240, 480); the 120-frame back padding
  // is shorter than the delay, so it applies to the next buffer.
  encoded_buffer->set_timestamp(kDuration);
  encoded_buffer->set_discard_padding(Padding(kDuration / 2, kDuration / 4));
  decoded_buffer = MakeDecodedTestBuffer(kTestFrames);
  ASSERT_FLOAT_EQ(0.0f, ExtractDecodedData(decoded_buffer, 0));
  // The tolerance is a thousandth of a step, loose enough for float rounding yet far too tight to
  // confuse neighbouring frames.
  ASSERT_NEAR(kDecoderDelay * kDataStep, ExtractDecodedData(decoded_buffer, kDecoderDelay),
              kDataStep / 1000);
  ASSERT_TRUE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  // The first buffer was dropped whole, so this one opens the output timeline at zero despite its
  // 10 ms input timestamp.
  EXPECT_EQ(base::TimeDelta(), decoded_buffer->timestamp());
  EXPECT_EQ(kDuration / 2, decoded_buffer->duration());
  EXPECT_EQ(240, decoded_buffer->frame_count());
  // The front padding cut the middle of the lagged stream, not the head of the buffer: frame 0
  // belongs to the previous packet and is still there.
  ASSERT_FLOAT_EQ(0.0f, ExtractDecodedData(decoded_buffer, 0));

  // The delayed end discard removes [120, 240); a 240-frame back padding
  // equals the delay and moves wholly into the next buffer.
  encoded_buffer->set_timestamp(kDuration * 2);
  encoded_buffer->set_discard_padding(Padding(base::TimeDelta(), kDuration / 2));
  decoded_buffer = MakeDecodedTestBuffer(kTestFrames);
  ASSERT_TRUE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  // The 240 frames delivered so far put the clock at 5 ms. Keeping 360 of these 480 frames adds
  // 7.5 ms.
  EXPECT_EQ(kDuration / 2, decoded_buffer->timestamp());
  EXPECT_EQ(3 * kDuration / 4, decoded_buffer->duration());
  EXPECT_EQ(360, decoded_buffer->frame_count());
  ASSERT_FLOAT_EQ(0.0f, ExtractDecodedData(decoded_buffer, 0));
  // Frame 240 now stands at index 120, which proves that the cut lay inside the buffer and not at
  // either end.
  ASSERT_FLOAT_EQ(120 * 2 * kDataStep, ExtractDecodedData(decoded_buffer, 120));

  encoded_buffer->set_timestamp(kDuration * 3);
  // This packet has no padding of its own, so the 240 frames cut below come entirely from what the
  // previous packet left pending.
  encoded_buffer->set_discard_padding(Padding(base::TimeDelta(), base::TimeDelta()));
  decoded_buffer = MakeDecodedTestBuffer(kTestFrames);
  ASSERT_FLOAT_EQ(0.0f, ExtractDecodedData(decoded_buffer, 0));
  ASSERT_TRUE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  // The clock stands at 240 + 360 = 600 frames, or 12.5 ms, while the input timestamp has reached
  // 30 ms.
  EXPECT_EQ(kDuration / 2 + 3 * kDuration / 4, decoded_buffer->timestamp());
  EXPECT_EQ(kDuration / 2, decoded_buffer->duration());
  EXPECT_EQ(240, decoded_buffer->frame_count());
  ASSERT_FLOAT_EQ(240 * kDataStep, ExtractDecodedData(decoded_buffer, 0));
}

// The same discards as in InitialDiscardAndDiscardPadding, but for a decoder that returns each
// packet's output one packet late. The result must match: 480 - 120 - 60 - 30 = 270 frames.
TEST(AudioDiscardHelperTest, DelayedDiscardInitialDiscardAndDiscardPadding) {
  AudioDiscardHelper helper(kSampleRate, 0, true);
  ASSERT_FALSE(helper.initialized());
  scoped_refptr<DecoderBuffer> encoded_buffer = MakeEncodedTestBuffer(base::TimeDelta(), kDuration);
  encoded_buffer->set_discard_padding(Padding(kDuration / 8, kDuration / 16));
  // Reset() also clears the held padding, so calling it after the first packet would lose that
  // packet's front and back padding.
  helper.Reset(kTestFrames / 4);

  // The first packet's output comes with the second packet.
  ASSERT_FALSE(helper.ProcessBuffers(encoded_buffer, nullptr));
  // A call without output still sets the base, so the later buffer is stamped from the first
  // packet's time of zero.
  ASSERT_TRUE(helper.initialized());

  encoded_buffer = MakeEncodedTestBuffer(kDuration, kDuration);
  scoped_refptr<AudioBuffer> decoded_buffer = MakeDecodedTestBuffer(kTestFrames);
  // The padding applied here was held from the first packet; the second packet sets none itself.
  ASSERT_TRUE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  EXPECT_EQ(base::TimeDelta(), decoded_buffer->timestamp());
  EXPECT_EQ(Us(5625), decoded_buffer->duration());
  EXPECT_EQ(270, decoded_buffer->frame_count());
}

// Without a decoder delay an infinite front padding covers exactly the buffer it came with,
// whatever its length.
TEST(AudioDiscardHelperTest, CompleteDiscard) {
  AudioDiscardHelper helper(kSampleRate, 0, false);
  ASSERT_FALSE(helper.initialized());
  helper.Reset(0);

  scoped_refptr<DecoderBuffer> encoded_buffer = MakeEncodedTestBuffer(base::TimeDelta(), kDuration);
  encoded_buffer->set_discard_padding(Padding(kInfiniteDuration, base::TimeDelta()));
  scoped_refptr<AudioBuffer> decoded_buffer = MakeDecodedTestBuffer(kTestFrames);
  ASSERT_FALSE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  ASSERT_TRUE(helper.initialized());

  // The next kept buffer takes the time the dropped one would have had.
  encoded_buffer->set_timestamp(kDuration);
  encoded_buffer->set_discard_padding(Padding(base::TimeDelta(), base::TimeDelta()));
  decoded_buffer = MakeDecodedTestBuffer(kTestFrames / 2);
  ASSERT_TRUE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  EXPECT_EQ(base::TimeDelta(), decoded_buffer->timestamp());
  EXPECT_EQ(kDuration / 2, decoded_buffer->duration());
  EXPECT_EQ(static_cast<int>(kTestFrames / 2), decoded_buffer->frame_count());
  // A zero sample at the front means nothing was carried over: the infinite padding was counted as
  // the 480 frames present, so no remainder was left for this buffer.
  ASSERT_FLOAT_EQ(0.0f, ExtractDecodedData(decoded_buffer, 0));
}

// Three packets are needed: the first delivers only its infinite padding, the second brings the
// output which that padding removes, and the third shows that the padding was used once.
TEST(AudioDiscardHelperTest, CompleteDiscardWithDelayedDiscard) {
  AudioDiscardHelper helper(kSampleRate, 0, true);
  ASSERT_FALSE(helper.initialized());
  helper.Reset(0);

  scoped_refptr<DecoderBuffer> encoded_buffer = MakeEncodedTestBuffer(base::TimeDelta(), kDuration);
  encoded_buffer->set_discard_padding(Padding(kInfiniteDuration, base::TimeDelta()));
  scoped_refptr<AudioBuffer> decoded_buffer = MakeDecodedTestBuffer(kTestFrames);
  ASSERT_FALSE(helper.ProcessBuffers(encoded_buffer, nullptr));
  ASSERT_TRUE(helper.initialized());

  // The held infinite padding applies to this buffer.
  encoded_buffer->set_timestamp(kDuration);
  // Changing the shared encoded buffer does not disturb the held padding, because the helper keeps
  // its own copy. The zero padding set here is swapped in for the third packet.
  encoded_buffer->set_discard_padding(Padding(base::TimeDelta(), base::TimeDelta()));
  ASSERT_FALSE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));

  encoded_buffer->set_timestamp(kDuration * 2);
  decoded_buffer = MakeDecodedTestBuffer(kTestFrames / 2);
  ASSERT_TRUE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  EXPECT_EQ(base::TimeDelta(), decoded_buffer->timestamp());
  EXPECT_EQ(kDuration / 2, decoded_buffer->duration());
  EXPECT_EQ(static_cast<int>(kTestFrames / 2), decoded_buffer->frame_count());
  ASSERT_FLOAT_EQ(0.0f, ExtractDecodedData(decoded_buffer, 0));
}

// An infinite padding meets both an initial discard and a decoder delay. The initial discard takes
// the 240 lagging frames, so the packet's audio starts at index 0 of what is left, but only 240 of
// its 480 frames are in this buffer.
TEST(AudioDiscardHelperTest, CompleteDiscardWithInitialDiscardDecoderDelay) {
  const size_t kDecoderDelay = 240;
  AudioDiscardHelper helper(kSampleRate, kDecoderDelay, false);
  ASSERT_FALSE(helper.initialized());
  helper.Reset(kDecoderDelay);

  scoped_refptr<DecoderBuffer> encoded_buffer = MakeEncodedTestBuffer(base::TimeDelta(), kDuration);
  encoded_buffer->set_discard_padding(Padding(kInfiniteDuration, base::TimeDelta()));
  scoped_refptr<AudioBuffer> decoded_buffer = MakeDecodedTestBuffer(kTestFrames);
  ASSERT_FALSE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  ASSERT_TRUE(helper.initialized());

  // 240 frames of the infinite padding (taken from the input's 10 ms) are
  // still pending and come off the front of this buffer.
  encoded_buffer->set_timestamp(kDuration);
  encoded_buffer->set_discard_padding(Padding(base::TimeDelta(), base::TimeDelta()));
  // A double-length buffer leaves enough frames to tell a carried discard of 240 from a whole
  // packet of 480.
  decoded_buffer = MakeDecodedTestBuffer(kTestFrames * 2);
  ASSERT_TRUE(helper.ProcessBuffers(encoded_buffer, decoded_buffer));
  EXPECT_EQ(base::TimeDelta(), decoded_buffer->timestamp());
  // 960 - 240 = 720 frames last 15 ms, that is 20 ms less the 5 ms still owed to the padding.
  EXPECT_EQ(kDuration * 2 - kDuration / 2, decoded_buffer->duration());
  EXPECT_EQ(static_cast<int>(kTestFrames * 2 - kDecoderDelay), decoded_buffer->frame_count());
  ASSERT_FLOAT_EQ(kDecoderDelay * kDataStep, ExtractDecodedData(decoded_buffer, 0));
}

}  // namespace media
