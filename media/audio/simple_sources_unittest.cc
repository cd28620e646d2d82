/*
 * Drives the sine, beeping and file sources by calling OnMoreData directly, with no audio stream
 * behind them, and compares the samples left in the bus. File tests write small WAV files to
 * temporary paths, and beep tests inject a manual clock so that elapsed time is exact. Where a
 * source may leave the bus untouched, the test zeroes it first, because old samples would
 * otherwise be mistaken for output.
 */
#include "media/audio/simple_sources.h"

#include <limits>
#include <memory>

#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/macros.h"
#include "base/test/simple_test_tick_clock.h"
#include "gtest/gtest.h"
#include "media/base/audio_bus.h"

namespace media {
namespace {

// 0x8080 is 32896, or 32896 - 65536 = -32640 as a signed 16-bit value; negative samples are scaled
// by 32768.
const float kHigh16 = -32640.0f / 32768.0f;  // Sample 0x8080.

// A complete stereo 16-bit 48000 Hz WAV file holding one frame, value 1 on
// both channels.
const char kTestAudioData[] = {
    'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
    16, 0, 0, 0, 1, 0, 2, 0, static_cast<char>(0x80), static_cast<char>(0xbb), 0, 0,
    0, 0x77, 0x01, 0,  // Byte rate 96000, as stored.
    2, 0, 16, 0, 'd', 'a', 't', 'a', 4, 0, 0, 0, 1, 0, 1, 0};
// A list of characters gets no terminating zero, so this is the exact file size: 48 bytes, 8 more
// than the stored RIFF size of 40.
const int kTestAudioDataSize = static_cast<int>(sizeof(kTestAudioData));
const int kNumFrames = 10;

// Matches the rate, width and channel count of the test file, so samples come through the
// converter with their values unchanged. Ten frames against one in the file leave nine to be
// filled with silence.
const AudioParameters kFileParams(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO,
                                  48000, 16, kNumFrames);

// Writes |data| into a new temporary file.
base::FilePath WriteTestFile(const char* data, int size) {
  base::FilePath path;
  EXPECT_TRUE(base::CreateTemporaryFile(&path));
  // The file already exists at this point. It is closed when the function returns, before a source
  // opens the path.
  base::File file(path, base::File::FLAG_OPEN_OR_CREATE | base::File::FLAG_WRITE);
  EXPECT_EQ(size, file.WriteAtCurrentPos(data, size));
  EXPECT_EQ(size, file.GetLength());
  return path;
}

void VerifyContainsTestFile(const AudioBus& bus) {
  EXPECT_FLOAT_EQ(1.0f / ((1 << 15) - 1), bus.channel(0)[0]);
  EXPECT_FLOAT_EQ(1.0f / ((1 << 15) - 1), bus.channel(1)[0]);
  for (int ch = 0; ch < bus.channels(); ++ch) {
    for (int i = 1; i < bus.frames(); ++i)
      EXPECT_EQ(0.0f, bus.channel(ch)[i]) << ch << ":" << i;
  }
}

bool IsSilent(const AudioBus& bus) {
  for (int ch = 0; ch < bus.channels(); ++ch) {
    for (int i = 0; i < bus.frames(); ++i) {
      if (bus.channel(ch)[i] != 0.0f)
        return false;
    }
  }
  return true;
}

// The sources under test ignore the delay, the timestamp and the skipped-frame count, so fixed
// values will do.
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
  // Sample 20 is the sine of a rounded pi, not an exact zero, so the zero crossings need a
  // tolerance.
  const float epsilon = std::numeric_limits<float>::epsilon();
  EXPECT_NEAR(0, data[0], epsilon);
  // One sample is 1/40 of a period: sin(2 * pi / 40) = 0.15643446.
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
  // Twice the cap, so the cap and not the bus size decides the count of 100.
  std::unique_ptr<AudioBus> bus = AudioBus::Create(1, 2 * kSampleCap);
  EXPECT_EQ(kSampleCap, OnMoreData(&source, bus.get()));
  EXPECT_EQ(0, OnMoreData(&source, bus.get()));
  source.Reset();
  EXPECT_EQ(kSampleCap, OnMoreData(&source, bus.get()));
  // The call that produced nothing counts as well, and Reset does not clear the counter.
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

TEST(SimpleSources, FileSourceTestDataWithoutLooping) {
  FileSource source(kFileParams, WriteTestFile(kTestAudioData, kTestAudioDataSize), false);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(2, kNumFrames);
  bus->Zero();
  EXPECT_EQ(kNumFrames, OnMoreData(&source, bus.get()));
  VerifyContainsTestFile(*bus);
  // The second call returns without writing, so the first call's frame would still be there
  // without this.
  bus->Zero();
  OnMoreData(&source, bus.get());
  EXPECT_TRUE(IsSilent(*bus));
}

// The first call uses up the only frame, so the second has to rewind; zeroing in between proves
// that the frame was written again.
TEST(SimpleSources, FileSourceTestDataWithLooping) {
  FileSource source(kFileParams, WriteTestFile(kTestAudioData, kTestAudioDataSize), true);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(2, kNumFrames);
  OnMoreData(&source, bus.get());
  bus->Zero();
  OnMoreData(&source, bus.get());
  VerifyContainsTestFile(*bus);
}

// The two paths fail at different stages: the first when the file is opened, the second when
// WavAudioHandler::Create checks the tag.
TEST(SimpleSources, BadFilesStaySilent) {
  // The size is passed because the data contains zero bytes, at which a plain C string would end.
  std::string corrupt(kTestAudioData, kTestAudioDataSize);
  corrupt[3] = '0';  // Damages the "RIFF" tag.
  const base::FilePath paths[] = {
      base::FilePath().Append("does").Append("not").Append("exist"),
      WriteTestFile(corrupt.data(), kTestAudioDataSize),
  };
  for (const base::FilePath& path : paths) {
    FileSource source(kFileParams, path, false);
    std::unique_ptr<AudioBus> bus = AudioBus::Create(2, kNumFrames);
    bus->Zero();
    EXPECT_EQ(0, OnMoreData(&source, bus.get()));
    EXPECT_TRUE(IsSilent(*bus));
  }
}

// Enough to tell the buffers apart, since a beeping buffer opens with the high half period and a
// quiet one is all zero.
bool StartsWithBeep(const AudioBus& bus) {
  return bus.channel(0)[0] == kHigh16;
}

// Counts the buffers of a beep started by a call after more than 500 ms.
int BeepBuffers(int sample_rate, int frames) {
  const AudioParameters params(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_MONO,
                               sample_rate, 16, frames);
  base::SimpleTestTickClock clock;
  BeepingSource source(params, &clock);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(params);
  // The clock moves only once. The first call uses 500 of the 510 ms, so later buffers can beep
  // only as the continuation of the same beep.
  clock.Advance(base::TimeDelta::FromMilliseconds(510));
  int beeping = 0;
  // Four calls are more than the longest beep expected here, so one that failed to stop would
  // raise the count.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(frames, OnMoreData(&source, bus.get()));
    if (StartsWithBeep(*bus)) {
      ++beeping;
      // Half a period high, half low, restarting in each buffer.
      const int half = sample_rate / 400 / 2;
      // At 48000 Hz half a period is 60 frames: frame 59 is the last high one and frame 60 the
      // first at zero.
      EXPECT_EQ(kHigh16, bus->channel(0)[half - 1]);
      EXPECT_EQ(0, bus->channel(0)[half]);
    }
  }
  return beeping;
}

// 48000 * 20 / 480 / 1000 is 2 buffers; with 8000 Hz and 1024 frames the same division yields 0,
// yet one buffer still beeps.
TEST(SimpleSources, BeepLastsTheWholeBuffersOf20Ms) {
  EXPECT_EQ(2, BeepBuffers(48000, 480));
  // 20 ms is shorter than one buffer: one buffer beeps.
  EXPECT_EQ(1, BeepBuffers(8000, 1024));
}

// The accumulated time before each decision is 500, 501, 491, 500, 502 and 2 ms, as the beeps at
// 501 and 502 leave 1 and 2 ms behind. A beep fills a single buffer with these parameters, so none
// spills into the next step.
TEST(SimpleSources, AutomaticBeepsComeEvery500MsOnAverage) {
  const AudioParameters params(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_MONO, 8000, 16,
                               1024);
  base::SimpleTestTickClock clock;
  BeepingSource source(params, &clock);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(params);
  // Each step advances the clock, pulls one buffer and says whether it beeps:
  // exactly 500 ms is not enough, and the excess of a late beep carries over.
  const struct {
    int advance_ms;
    bool beeps;
  } kSteps[] = {{500, false}, {1, true}, {490, false}, {9, false}, {2, true}, {0, false}};
  for (size_t i = 0; i < arraysize(kSteps); ++i) {
    clock.Advance(base::TimeDelta::FromMilliseconds(kSteps[i].advance_ms));
    OnMoreData(&source, bus.get());
    EXPECT_EQ(kSteps[i].beeps, StartsWithBeep(*bus)) << "step " << i;
  }
}

}  // namespace media
