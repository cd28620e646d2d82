/*
 * Tests that AudioHash reacts to what was played and in what order, but not to how it was cut into
 * buses, and that its text form absorbs tiny changes. The fixture fills two buses with different
 * stretches of one sine wave, and the tests copy, swap, silence or nudge samples before comparing
 * the ToString() results. A separate test pins values of DJB2Hash().
 */
#include "media/base/audio_hash.h"

#include <algorithm>
#include <memory>

#include "gtest/gtest.h"
#include "media/base/audio_bus.h"
#include "media/base/djb2.h"
#include "media/base/fake_audio_render_callback.h"

namespace media {

namespace {

const int kChannelCount = 2;
const int kFrameCount = 1024;

}  // namespace

class AudioHashTest : public testing::Test {
 public:
  AudioHashTest()
      : bus_one_(AudioBus::Create(kChannelCount, kFrameCount)),
        bus_two_(AudioBus::Create(kChannelCount, kFrameCount)),
        fake_callback_(0.01, 48000) {
    GenerateUniqueChannels(bus_one_.get());
    GenerateUniqueChannels(bus_two_.get());
  }

  // The callback continues its sine wave across calls, so every channel of
  // both buses holds a different stretch of it.
  void GenerateUniqueChannels(AudioBus* audio_bus) {
    // The one-channel wrapper points at the target's own memory, so each Render() call writes
    // straight into a single channel.
    std::unique_ptr<AudioBus> wrapper = AudioBus::CreateWrapper(1);
    wrapper->set_frames(audio_bus->frames());
    for (int ch = 0; ch < audio_bus->channels(); ++ch) {
      wrapper->SetChannelData(0, audio_bus->channel(ch));
      fake_callback_.Render(base::TimeDelta(), base::TimeTicks::Now(), 0, wrapper.get());
    }
  }

  // Starts from a new hash each time, because the sample count carried between updates would alter
  // the result.
  std::string HashOf(const AudioBus* bus) {
    AudioHash hash;
    hash.Update(bus, bus->frames());
    return hash.ToString();
  }

 protected:
  std::unique_ptr<AudioBus> bus_one_;
  std::unique_ptr<AudioBus> bus_two_;
  FakeAudioRenderCallback fake_callback_;
};

TEST_F(AudioHashTest, EqualBusesHashEqually) {
  EXPECT_EQ(HashOf(bus_one_.get()), HashOf(bus_one_.get()));
  EXPECT_NE(HashOf(bus_one_.get()), HashOf(bus_two_.get()));
  AudioHash fresh;
  EXPECT_EQ("0.00,0.00,0.00,0.00,0.00,0.00,", fresh.ToString());
}

TEST_F(AudioHashTest, OrderMatters) {
  bus_one_->CopyTo(bus_two_.get());
  const std::string original = HashOf(bus_one_.get());

  // Neighbouring samples of channel 0 go to different values of the hash (index % 6), so swapping
  // them moves their sums.
  std::swap(bus_two_->channel(0)[0], bus_two_->channel(0)[1]);
  EXPECT_NE(original, HashOf(bus_two_.get()));

  bus_one_->CopyTo(bus_two_.get());
  // Channel 1 uses index * 2 % 6 and reaches only values 0, 2 and 4, so exchanged channels are
  // summed differently.
  for (int i = 0; i < kFrameCount; ++i)
    std::swap(bus_two_->channel(0)[i], bus_two_->channel(1)[i]);
  EXPECT_NE(original, HashOf(bus_two_.get()));

  AudioHash one_then_two;
  // Needed because bus_two_ still holds bus_one_'s samples with the channels exchanged.
  GenerateUniqueChannels(bus_two_.get());
  one_then_two.Update(bus_one_.get(), kFrameCount);
  one_then_two.Update(bus_two_.get(), kFrameCount);
  AudioHash two_then_one;
  two_then_one.Update(bus_two_.get(), kFrameCount);
  two_then_one.Update(bus_one_.get(), kFrameCount);
  EXPECT_NE(one_then_two.ToString(), two_then_one.ToString());
}

TEST_F(AudioHashTest, SilenceDependsOnPosition) {
  bus_one_->Zero();
  AudioHash once;
  once.Update(bus_one_.get(), kFrameCount);
  AudioHash twice;
  twice.Update(bus_one_.get(), kFrameCount);
  twice.Update(bus_one_.get(), kFrameCount);
  EXPECT_NE(once.ToString(), twice.ToString());
}

TEST_F(AudioHashTest, IndependentOfChunking) {
  AudioHash whole;
  whole.Update(bus_one_.get(), kFrameCount);

  const int half = kFrameCount / 2;
  std::unique_ptr<AudioBus> second_half = AudioBus::CreateWrapper(kChannelCount);
  second_half->set_frames(half);
  for (int ch = 0; ch < kChannelCount; ++ch)
    second_half->SetChannelData(ch, bus_one_->channel(ch) + half);
  AudioHash halves;
  halves.Update(bus_one_.get(), half);
  halves.Update(second_half.get(), half);
  // Halves add the channels in another order, so float sums may differ slightly; the comparison
  // uses the rounded text.
  EXPECT_EQ(whole.ToString(), halves.ToString());
}

TEST_F(AudioHashTest, SmallChangesLeaveTheText) {
  bus_one_->CopyTo(bus_two_.get());
  const std::string original = HashOf(bus_one_.get());
  // 64 nudges over three hash values add about 0.002 to each, too little here to change the second
  // decimal.
  for (int i = 0; i < kFrameCount; i += 16)
    bus_two_->channel(0)[i] += 0.0001f;
  EXPECT_EQ(original, HashOf(bus_two_.get()));

  // Now about 171 nudges reach each value, adding 0.017, which is more than one step of 0.01.
  for (int i = 0; i < kFrameCount; ++i)
    bus_two_->channel(0)[i] += 0.0001f;
  EXPECT_NE(original, HashOf(bus_two_.get()));
}

TEST_F(AudioHashTest, IsEquivalent) {
  AudioHash hash;
  hash.Update(bus_one_.get(), kFrameCount);
  // Rounding to two decimals shifts a value by about 0.005 at most, within the tolerance.
  EXPECT_TRUE(hash.IsEquivalent(hash.ToString(), 0.01));
  EXPECT_FALSE(hash.IsEquivalent("100.00,0.00,0.00,0.00,0.00,0.00,", 0.01));
  // Even a huge tolerance does not help when values are missing: reading the second one fails.
  EXPECT_FALSE(hash.IsEquivalent("1.0,", 1000));
  EXPECT_FALSE(hash.IsEquivalent("", 1000));
}

TEST(DJB2HashTest, Values) {
  EXPECT_EQ(0u, DJB2Hash(nullptr, 0, 0));
  const uint8_t kBytes[] = {1, 2, 3};
  // Each step is hash * 33 + byte: from 5381 this gives 177574, 5859944 and 193378155.
  EXPECT_EQ(193378155u, DJB2Hash(kBytes, sizeof(kBytes), kDJB2HashSeed));
}

}  // namespace media
