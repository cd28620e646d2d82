/*
 * Checks the block FIFO's frame and block accounting, sample conversion, growth and fatal misuse
 * through its public interface. The two helpers share one pattern: Push() writes nothing but
 * positive samples, so ConsumeAndVerify() can tell filled frames from silent ones without
 * comparing exact values. Tests that care about order or scaling push distinct values directly
 * instead. Expected counts follow from capacity in frames (blocks times block size) minus what is
 * stored.
 */
#include "media/base/audio_block_fifo.h"

#include <stdint.h>

#include <vector>

#include "gtest/gtest.h"
#include "media/base/audio_bus.h"

namespace media {

namespace {

// 16-bit samples whose bytes are all 0x01: every sample converts to a
// positive value (257 / 32767).
void Push(AudioBlockFifo* fifo, int frames_to_push, int channels) {
  // A failed ASSERT returns from this helper only, so the calling test carries on without the
  // push.
  ASSERT_LE(frames_to_push, fifo->GetUnfilledFrames());
  // Two bytes per sample; |channels| must match the FIFO's own count, or Push() would read past
  // this vector.
  std::vector<uint8_t> data(frames_to_push * channels * 2, 1);
  fifo->Push(data.data(), frames_to_push, 2);
}

// Both expected counts describe the state after the block is removed. Testing the first and last
// frame of each channel shows that the block was filled from end to end.
void ConsumeAndVerify(AudioBlockFifo* fifo, int expected_unfilled_frames,
                      int expected_available_blocks) {
  const AudioBus* bus = fifo->Consume();
  EXPECT_EQ(expected_unfilled_frames, fifo->GetUnfilledFrames());
  EXPECT_EQ(expected_available_blocks, fifo->available_blocks());
  for (int ch = 0; ch < bus->channels(); ++ch) {
    EXPECT_GT(bus->channel(ch)[0], 0.0f);
    EXPECT_GT(bus->channel(ch)[bus->frames() - 1], 0.0f);
  }
}

}  // namespace

TEST(AudioBlockFifoTest, Construct) {
  AudioBlockFifo fifo(6, 128, 4);
  EXPECT_EQ(0, fifo.available_blocks());
  EXPECT_EQ(512, fifo.GetUnfilledFrames());
}

TEST(AudioBlockFifoTest, PushCounts) {
  struct Case {
    int frames_per_push;
    std::vector<std::pair<int, int>> unfilled_and_available;
  } cases[] = {
      {64, {{192, 0}, {128, 1}, {64, 1}, {0, 2}}},
      {128, {{128, 1}, {0, 2}}},
      {192, {{64, 1}}},
  };
  // Capacity is 2 * 128 = 256 frames, so three pushes of 64 leave 64 unfilled and one complete
  // block; the other 64 frames sit in the second.
  AudioBlockFifo fifo(2, 128, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames_per_push);
    // Each case counts from an empty FIFO, whatever the previous one left behind.
    fifo.Clear();
    for (const auto& expected : c.unfilled_and_available) {
      Push(&fifo, c.frames_per_push, 2);
      EXPECT_EQ(expected.first, fifo.GetUnfilledFrames());
      EXPECT_EQ(expected.second, fifo.available_blocks());
    }
  }
}

TEST(AudioBlockFifoTest, PushAndConsumeAcrossTheRing) {
  const int kFrames = 441;
  AudioBlockFifo fifo(2, kFrames, 4);
  for (int i = 0; i < 4; ++i)
    Push(&fifo, kFrames, 2);
  EXPECT_EQ(0, fifo.GetUnfilledFrames());
  const AudioBus* bus = fifo.Consume();
  EXPECT_EQ(2, bus->channels());
  EXPECT_EQ(kFrames, bus->frames());
  // Refills the block |bus| still points to, so |bus| must not be read for the old audio after
  // this.
  Push(&fifo, kFrames, 2);
  for (int i = 1; i <= 4; ++i)
    ConsumeAndVerify(&fifo, kFrames * i, 4 - i);

  fifo.Clear();
  for (int i = 0; i < 13; ++i)
    Push(&fifo, 128, 2);
  EXPECT_EQ(3, fifo.available_blocks());
  // 13 * 128 = 1664 frames, which is three blocks of 441 and 341 frames of a fourth.
  EXPECT_EQ(3 * kFrames + 341, fifo.GetAvailableFrames());
  for (int i = 0; i < 3; ++i)
    fifo.Consume();
  // Completes the fourth block and wraps through the other three.
  Push(&fifo, 1423, 2);
  EXPECT_EQ(4, fifo.available_blocks());
  EXPECT_EQ(0, fifo.GetUnfilledFrames());
}

TEST(AudioBlockFifoTest, PushAndConsumeSilence) {
  AudioBlockFifo fifo(2, 441, 2);
  Push(&fifo, 441, 2);
  fifo.PushSilence(441);
  EXPECT_FALSE(fifo.Consume()->AreFramesZero());
  EXPECT_TRUE(fifo.Consume()->AreFramesZero());
}

TEST(AudioBlockFifoTest, SampleConversion) {
  AudioBlockFifo fifo(1, 2, 3);
  const uint8_t bytes[] = {0, 255};
  fifo.Push(bytes, 2, 1);
  const int16_t shorts[] = {-32768, 32767};
  fifo.Push(shorts, 2, 2);
  // Two equal bytes make 0x0101 = 257 in either byte order.
  const uint8_t ones[] = {1, 1, 1, 1};
  fifo.Push(ones, 2, 2);
  for (int i = 0; i < 2; ++i) {
    const AudioBus* bus = fifo.Consume();
    EXPECT_FLOAT_EQ(-1.0f, bus->channel(0)[0]);
    EXPECT_FLOAT_EQ(1.0f, bus->channel(0)[1]);
  }
  EXPECT_FLOAT_EQ(257.0f / 32767, fifo.Consume()->channel(0)[0]);
}

// Growth keeps the partly filled block as the write block and puts the new
// blocks between it and the oldest block.
TEST(AudioBlockFifoTest, DynamicallyIncreaseCapacity) {
  const int kFrames = 441;
  AudioBlockFifo fifo(2, kFrames, 2);
  Push(&fifo, kFrames, 2);
  EXPECT_EQ(kFrames, fifo.GetUnfilledFrames());
  fifo.IncreaseCapacity(3);
  EXPECT_EQ(4 * kFrames, fifo.GetUnfilledFrames());
  EXPECT_EQ(1, fifo.available_blocks());
  ConsumeAndVerify(&fifo, 5 * kFrames, 0);

  // Of 5 * 441 = 2205 frames, 1543 are used: three full blocks and 220 frames of a fourth, leaving
  // 662.
  Push(&fifo, 1543, 2);
  EXPECT_EQ(662, fifo.GetUnfilledFrames());
  EXPECT_EQ(3, fifo.available_blocks());
  fifo.IncreaseCapacity(2);
  EXPECT_EQ(1544, fifo.GetUnfilledFrames());
  ConsumeAndVerify(&fifo, 1985, 2);
  ConsumeAndVerify(&fifo, 2426, 1);
  ConsumeAndVerify(&fifo, 2867, 0);
  // 220 + 221 = 441 completes the block that was partly filled before the growth, so the last
  // Consume() leaves all 7 * 441 = 3087 frames unfilled.
  Push(&fifo, 221, 2);
  ConsumeAndVerify(&fifo, 3087, 0);
}

// Growing a full FIFO must not overwrite the oldest block: the new blocks are
// filled next and reading continues in order.
TEST(AudioBlockFifoTest, IncreaseCapacityWhenFull) {
  AudioBlockFifo fifo(1, 2, 2);
  const int16_t first[] = {100, 100, 200, 200};
  fifo.Push(first, 2, 2);
  // Moves the read position to the second block, so the next four frames wrap and the FIFO is full
  // with its oldest block last in storage.
  fifo.Consume();
  const int16_t second[] = {300, 300, 400, 400};
  fifo.Push(first + 2, 1, 2);
  fifo.Push(second, 3, 2);
  ASSERT_EQ(0, fifo.GetUnfilledFrames());

  fifo.IncreaseCapacity(1);
  EXPECT_EQ(2, fifo.GetUnfilledFrames());
  const int16_t third[] = {500, 500};
  fifo.Push(third, 2, 2);
  // Blocks in order: {200, 300}, {300, 400}, {500, 500}.
  const float expected_first[] = {200, 300, 500};
  for (float value : expected_first)
    EXPECT_FLOAT_EQ(value / 32767, fifo.Consume()->channel(0)[0]) << value;
  EXPECT_EQ(0, fifo.available_blocks());
}

TEST(AudioBlockFifoTest, MisuseIsFatal) {
  AudioBlockFifo fifo(1, 4, 1);
  // Each death statement runs in a child process, so |fifo| stays empty here until the real push
  // of four frames below.
  EXPECT_DEATH(fifo.Consume(), "available_blocks_");
  EXPECT_DEATH(fifo.PushSilence(0), "frames > 0");
  EXPECT_DEATH(fifo.PushSilence(5), "frames <= GetUnfilledFrames");
  EXPECT_DEATH(fifo.IncreaseCapacity(0), "blocks > 0");
  fifo.PushSilence(4);
  // With the only block complete, the message must come from the block count check, not from the
  // frame check matched above.
  EXPECT_DEATH(fifo.PushSilence(1), "available_blocks_ <");
}

}  // namespace media
