/*
 * Tests AudioFifo through its public calls: the fill level after pushes and consumes, the order of
 * samples around the ring, the range written in the destination, and the fatal checks on misuse.
 * Buses are filled with one constant value, so a sample that is misplaced shows up as a wrong
 * number. Push() copies the samples, which lets the tests refill and reuse one bus.
 */
#include "media/base/audio_fifo.h"

#include <memory>

#include "gtest/gtest.h"
#include "media/base/audio_bus.h"

namespace media {

namespace {

void Fill(AudioBus* bus, float value) {
  for (int ch = 0; ch < bus->channels(); ++ch)
    std::fill(bus->channel(ch), bus->channel(ch) + bus->frames(), value);
}

// The ASSERT ends only this helper, at the first mismatch; the calling test carries on.
void VerifyValue(const float* data, int size, float value) {
  for (int i = 0; i < size; ++i)
    ASSERT_FLOAT_EQ(value, data[i]) << "i=" << i;
}

}  // namespace

TEST(AudioFifoTest, Construct) {
  AudioFifo fifo(6, 128);
  EXPECT_EQ(0, fifo.frames());
  EXPECT_EQ(128, fifo.max_frames());
}

TEST(AudioFifoTest, PushAndConsumeCount) {
  AudioFifo fifo(2, 128);
  std::unique_ptr<AudioBus> full = AudioBus::Create(2, 128);
  fifo.Push(full.get());
  EXPECT_EQ(128, fifo.frames());

  std::unique_ptr<AudioBus> half = AudioBus::Create(2, 64);
  fifo.Consume(half.get(), 0, 64);
  EXPECT_EQ(64, fifo.frames());
  // The full push brought the write index back to 0, so this refills the 64 slots just freed at
  // the start of the ring.
  fifo.Push(half.get());
  EXPECT_EQ(128, fifo.frames());

  fifo.Consume(full.get(), 0, 0);
  EXPECT_EQ(128, fifo.frames());
  // Reading starts at index 64, so this copy is split into 64 frames up to the end and 64 from the
  // start.
  fifo.Consume(full.get(), 0, 128);
  EXPECT_EQ(0, fifo.frames());

  fifo.Push(half.get());
  fifo.Clear();
  EXPECT_EQ(0, fifo.frames());
}

// The frame count stays right while both ring indices wrap many times.
TEST(AudioFifoTest, FramesInFifo) {
  const int kMaxFrameCount = 64;
  AudioFifo fifo(2, kMaxFrameCount);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(2, 1);
  int n = 0;
  while (fifo.frames() < kMaxFrameCount) {
    fifo.Push(bus.get());
    EXPECT_EQ(++n, fifo.frames());
  }
  while (fifo.frames() > 0) {
    fifo.Consume(bus.get(), 0, 1);
    EXPECT_EQ(--n, fifo.frames());
  }

  // 15 and 64 share no factor, so 64 pushes start once at every index of the ring, including those
  // where the copy splits.
  std::unique_ptr<AudioBus> bus15 = AudioBus::Create(2, 15);
  fifo.Push(bus15.get());
  for (int i = 0; i < kMaxFrameCount; ++i) {
    fifo.Push(bus15.get());
    fifo.Consume(bus15.get(), 0, 15);
    EXPECT_EQ(15, fifo.frames());
  }
}

// Samples come out in push order across the end of the ring.
TEST(AudioFifoTest, VerifyDataValues) {
  AudioFifo fifo(2, 10);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(2, 2);
  for (int value = 1; fifo.frames() < fifo.max_frames(); ++value) {
    Fill(bus.get(), value);
    fifo.Push(bus.get());
  }
  for (int i = 0; fifo.frames() > 0; ++i) {
    fifo.Consume(bus.get(), 0, 1);
    // Each value was pushed as two frames but is read one frame at a time: i = 0 and 1 give 1, i =
    // 2 and 3 give 2, up to 5 at i = 9.
    for (int ch = 0; ch < bus->channels(); ++ch)
      VerifyValue(bus->channel(ch), 1, 1 + i / 2);
  }

  Fill(bus.get(), 1);
  fifo.Push(bus.get());
  // One two-frame bus stays queued; 50 rounds move 100 frames, ten times around the ring.
  for (int i = 1; i <= 50; ++i) {
    fifo.Consume(bus.get(), 0, 2);
    for (int ch = 0; ch < bus->channels(); ++ch)
      VerifyValue(bus->channel(ch), 2, i);
    Fill(bus.get(), i + 1);
    fifo.Push(bus.get());
    EXPECT_EQ(2, fifo.frames());
  }
}

TEST(AudioFifoTest, ConsumeWritesOnlyTheRequestedRange) {
  AudioFifo fifo(1, 8);
  std::unique_ptr<AudioBus> source = AudioBus::Create(1, 8);
  Fill(source.get(), 2);
  fifo.Push(source.get());

  std::unique_ptr<AudioBus> dest = AudioBus::Create(1, 8);
  Fill(dest.get(), 7);
  fifo.Consume(dest.get(), 3, 4);
  VerifyValue(dest->channel(0), 3, 7);
  VerifyValue(dest->channel(0) + 3, 4, 2);
  VerifyValue(dest->channel(0) + 7, 1, 7);
}

TEST(AudioFifoTest, MisuseIsFatal) {
  AudioFifo fifo(2, 4);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(2, 4);
  fifo.Push(bus.get());
  std::unique_ptr<AudioBus> one = AudioBus::Create(2, 1);
  // The patterns match the text of the failing CHECK, so renaming a variable in the FIFO breaks
  // them. Each death happens in a child process, which leaves |fifo| full for the next line.
  EXPECT_DEATH(fifo.Push(one.get()), "source_size \\+ frames\\(\\) <= max_frames_");
  EXPECT_DEATH(fifo.Consume(bus.get(), -1, 1), "start_frame >= 0");
  EXPECT_DEATH(fifo.Consume(bus.get(), 0, -1), "frames_to_consume >= 0");
  // Four frames are available, so only the destination check can fail: 4 + 1 exceeds its 4 frames.
  EXPECT_DEATH(fifo.Consume(bus.get(), 1, 4), "frames_to_consume \\+ start_frame");
  std::unique_ptr<AudioBus> mono = AudioBus::Create(1, 4);
  EXPECT_DEATH(fifo.Consume(mono.get(), 0, 1), "destination->channels\\(\\)");
}

}  // namespace media
