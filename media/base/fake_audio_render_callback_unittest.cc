/*
 * Checks that the generated wave runs on between calls, and how half-filling, volume and delay
 * conversion behave. One test compares two short renders with a single long one; the other reads
 * single samples against the sine formula.
 */
#include "media/base/fake_audio_render_callback.h"

#include <memory>

#include "gtest/gtest.h"
#include "media/base/audio_bus.h"

namespace media {

TEST(FakeAudioRenderCallbackTest, ContinuesThePhaseAcrossCalls) {
  FakeAudioRenderCallback split(0.01, 48000);
  FakeAudioRenderCallback whole(0.01, 48000);
  EXPECT_EQ(-1, split.last_channel_count());
  EXPECT_EQ(base::TimeDelta::Max(), split.last_delay());

  std::unique_ptr<AudioBus> half = AudioBus::Create(2, 64);
  std::unique_ptr<AudioBus> full = AudioBus::Create(2, 128);
  EXPECT_EQ(64, split.Render(base::TimeDelta(), base::TimeTicks(), 0, half.get()));
  // Saved now because the next Render() overwrites the same bus.
  const float first = half->channel(1)[10];
  split.Render(base::TimeDelta(), base::TimeTicks(), 0, half.get());
  whole.Render(base::TimeDelta(), base::TimeTicks(), 0, full.get());
  EXPECT_EQ(full->channel(0)[10], first);
  // Frame 10 of the second 64-frame call is frame 64 + 10 = 74 of the long one.
  EXPECT_EQ(full->channel(0)[74], half->channel(0)[10]);
  EXPECT_EQ(2, split.last_channel_count());
}

TEST(FakeAudioRenderCallbackTest, HalfFillAndVolume) {
  FakeAudioRenderCallback callback(0.1, 48000);
  callback.set_half_fill(true);
  callback.set_volume(0.5);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(1, 9);
  bus->Zero();
  EXPECT_EQ(4, callback.Render(base::TimeDelta(), base::TimeTicks(), 0, bus.get()));
  EXPECT_FLOAT_EQ(static_cast<float>(0.5 * std::sin(2 * M_PI * 0.1)), bus->channel(0)[1]);
  // 9 / 2 fills frames 0 to 3, so frame 4 still holds the zero written by Zero().
  EXPECT_EQ(0.0f, bus->channel(0)[4]);

  // The converter applies the volume: ProvideInput() does not scale.
  callback.set_half_fill(false);
  // Without this the phase would go on from 4 * 0.1 = 0.4 cycles and sample 1 would differ.
  callback.reset();
  EXPECT_EQ(0.5, callback.ProvideInput(bus.get(), 992));
  EXPECT_FLOAT_EQ(static_cast<float>(std::sin(2 * M_PI * 0.1)), bus->channel(0)[1]);
  // 992 / 48000 s is 20666.67 microseconds, with the fraction dropped.
  EXPECT_EQ(base::TimeDelta::FromMicroseconds(20666), callback.last_delay());
}

}  // namespace media
