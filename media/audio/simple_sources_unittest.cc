#include "media/audio/simple_sources.h"

#include <limits>
#include <memory>

#include "base/threading/platform_thread.h"
#include "gtest/gtest.h"
#include "media/base/audio_bus.h"

namespace media {
namespace {

const float kHigh16 = -32640.0f / 32768.0f;  // Sample 0x8080.

int OnMoreData(AudioOutputStream::AudioSourceCallback* source, AudioBus* bus) {
  return source->OnMoreData(base::TimeDelta(), base::TimeTicks::Now(), 0, bus);
}

}  // namespace

TEST(SimpleSources, SineWaveAudioSource) {
  const AudioParameters params(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_MONO, 8000, 16,
                               1024);
  SineWaveAudioSource source(1, 200, 8000);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(params);
  EXPECT_EQ(1024, OnMoreData(&source, bus.get()));
  EXPECT_EQ(1, source.callbacks());
  EXPECT_EQ(0, source.errors());

  const float* data = bus->channel(0);
  const float epsilon = std::numeric_limits<float>::epsilon();
  EXPECT_NEAR(0, data[0], epsilon);
  EXPECT_FLOAT_EQ(0.15643446f, data[1]);
  EXPECT_LT(data[1], data[2]);
  EXPECT_LT(data[2], data[3]);
  // Half a period: 8000 / 200 / 2 samples.
  EXPECT_NEAR(0, data[20], epsilon);
  EXPECT_FLOAT_EQ(-0.15643446f, data[21]);
  EXPECT_GT(data[21], data[22]);
  EXPECT_GT(data[22], data[23]);
}

TEST(SimpleSources, SineWaveAudioCapped) {
  SineWaveAudioSource source(1, 200, 8000);
  const int kSampleCap = 100;
  source.CapSamples(kSampleCap);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(1, 2 * kSampleCap);
  EXPECT_EQ(kSampleCap, OnMoreData(&source, bus.get()));
  EXPECT_EQ(0, OnMoreData(&source, bus.get()));
  source.Reset();
  EXPECT_EQ(kSampleCap, OnMoreData(&source, bus.get()));
  EXPECT_EQ(3, source.callbacks());
  EXPECT_EQ(0, source.errors());
}

TEST(SimpleSources, OnError) {
  SineWaveAudioSource source(1, 200, 8000);
  source.OnError(nullptr);
  EXPECT_EQ(1, source.errors());
  source.OnError(nullptr);
  EXPECT_EQ(2, source.errors());
}

// Counts the buffers of a beep started by a call after more than 500 ms.
int BeepBuffers(int sample_rate, int frames) {
  const AudioParameters params(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_MONO,
                               sample_rate, 16, frames);
  BeepingSource source(params);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(params);
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(510));
  int beeping = 0;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(frames, OnMoreData(&source, bus.get()));
    if (bus->channel(0)[0] == kHigh16) {
      ++beeping;
      // Half a period high, half low, restarting in each buffer.
      const int half = sample_rate / 400 / 2;
      EXPECT_EQ(kHigh16, bus->channel(0)[half - 1]);
      EXPECT_EQ(0, bus->channel(0)[half]);
    }
  }
  return beeping;
}

TEST(SimpleSources, BeepLastsTheWholeBuffersOf20Ms) {
  EXPECT_EQ(2, BeepBuffers(48000, 480));
  // 20 ms is shorter than one buffer: one buffer beeps.
  EXPECT_EQ(1, BeepBuffers(8000, 1024));
}

TEST(SimpleSources, NoBeepBefore500Ms) {
  const AudioParameters params(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO, 48000,
                               16, 480);
  BeepingSource source(params);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(params);
  const base::TimeTicks start = base::TimeTicks::Now();
  OnMoreData(&source, bus.get());
  if (base::TimeTicks::Now() - start < base::TimeDelta::FromMilliseconds(500)) {
    for (int ch = 0; ch < bus->channels(); ++ch) {
      for (int i = 0; i < bus->frames(); ++i)
        ASSERT_EQ(0, bus->channel(ch)[i]);
    }
  }
}

}  // namespace media
