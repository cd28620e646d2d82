/*
 * Builds, wraps, copies, zeroes, converts and scales planar float buses, then compares their
 * samples with constants or with a second bus. The fixture supplies the comparison helpers and
 * owns the separate channel arrays that wrapping buses point into, so those arrays outlive the
 * buses of a test body. Conversion tests share one small stereo vector, held interleaved per
 * sample type and once in planar form, and run the integer types through both the byte-count and
 * the traits overloads. Death tests match the text of the failed check, so rewording a condition
 * in the bus code can break them.
 */
#include "media/base/audio_bus.h"

#include <stdint.h>
#include <string.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "base/memory/aligned_memory.h"
#include "base/strings/stringprintf.h"
#include "gtest/gtest.h"
#include "media/base/audio_parameters.h"
#include "media/base/audio_sample_types.h"
#include "media/base/channel_layout.h"

namespace media {

namespace {

const int kChannels = 6;
// 511 floats take 2044 bytes, which is not a multiple of 16, so channels packed into one block
// need a padding frame to stay aligned.
const int kFrameCount = 511;

// Five frames of two channels in each sample type, and the planar floats
// they stand for.
const int kTestVectorChannelCount = 2;
const int kTestVectorFrameCount = 5;
const uint8_t kTestVectorUint8[] = {0, 128, 255, 0, 191, 64, 128, 255, 128, 128};
const int16_t kTestVectorInt16[] = {-32768, 0, 32767, -32768, 16383, -16384, 0, 32767, 0, 0};
const int32_t kTestVectorInt32[] = {
    std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max(),
    std::numeric_limits<int32_t>::min(), 1073741823, -1073741824, 0,
    std::numeric_limits<int32_t>::max(), 0, 0};
const float kTestVectorFloat32[] = {-1.0f, 0.0f, 1.0f, -1.0f, 0.5f, -0.5f, 0.0f, 1.0f, 0.0f,
                                    0.0f};
// Rows are channels and columns are frames: frame f of channel c is interleaved element f * 2 + c.
// Frame 2, for example, is elements 4 and 5, 0.5 and -0.5.
const float kTestVectorResult[][kTestVectorFrameCount] = {{-1.0f, 1.0f, 0.5f, 0.0f, 0.0f},
                                                          {0.0f, -1.0f, -0.5f, 1.0f, 0.0f}};

// 32-bit 0.5 becomes one more than half of the maximum.
const int32_t kTestVectorInt32FromResult[] = {
    std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max(),
    std::numeric_limits<int32_t>::min(), 1073741824, -1073741824, 0,
    std::numeric_limits<int32_t>::max(), 0, 0};

// The 5.1 layout has six channels, so a bus built from these parameters must match kChannels and
// kFrameCount.
AudioParameters TestParameters() {
  return AudioParameters(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_5_1, 48000, 32,
                         kFrameCount);
}

// Gives each channel its own value, so swapped or overlapping channels show up. A base of 0 leaves
// channel 0 silent; a base of 1 makes all channels non-zero.
void FillChannels(AudioBus* bus, float base) {
  for (int ch = 0; ch < bus->channels(); ++ch) {
    for (int i = 0; i < bus->frames(); ++i)
      bus->channel(ch)[i] = base + ch;
  }
}

}  // namespace

// Keeps the arrays behind wrapped buses alive for the whole test and frees them on teardown, since
// a wrapping bus does not own its channels.
class AudioBusTest : public testing::Test {
 protected:
  ~AudioBusTest() override {
    for (float* data : channel_buffers_)
      base::AlignedFree(data);
  }

  // Makes one separate aligned allocation per channel, with unspecified contents. The fixture
  // keeps ownership, so callers must not free the pointers and may drop the returned vector.
  std::vector<float*> AllocateChannels(int channels, int frames) {
    std::vector<float*> result;
    for (int i = 0; i < channels; ++i) {
      result.push_back(static_cast<float*>(
          base::AlignedAlloc(sizeof(float) * frames, AudioBus::kChannelAlignment)));
      channel_buffers_.push_back(result.back());
    }
    return result;
  }

  // Overwrites the samples and leaves them zero, so a test that cares about existing contents must
  // check them before calling this.
  void VerifyShapeAndAlignment(AudioBus* bus) {
    EXPECT_EQ(kChannels, bus->channels());
    EXPECT_EQ(kFrameCount, bus->frames());
    for (int ch = 0; ch < bus->channels(); ++ch) {
      // The alignment is a power of two, so masking with 16 - 1 = 15 keeps the address bits that
      // must be zero.
      ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(bus->channel(ch)) & (AudioBus::kChannelAlignment - 1));
    }
    // All channels are filled before the first is read back. If two shared memory, the earlier one
    // would now hold the later one's number.
    FillChannels(bus, 0);
    for (int ch = 0; ch < bus->channels(); ++ch)
      VerifyValue(bus->channel(ch), bus->frames(), ch);
    bus->Zero();
    for (int ch = 0; ch < bus->channels(); ++ch)
      VerifyValue(bus->channel(ch), bus->frames(), 0);
  }

  // A failed ASSERT returns from this helper alone: the rest of this channel is skipped, but the
  // caller carries on.
  void VerifyValue(const float* data, int size, float value) {
    for (int i = 0; i < size; ++i)
      ASSERT_FLOAT_EQ(value, data[i]) << "i=" << i;
  }

  // Compares shapes first, because the loops index both buses by the counts of |result|. An
  // |epsilon| of 0 selects ASSERT_FLOAT_EQ, which still accepts a difference of 4 units in the
  // last place; other values are an absolute tolerance.
  void VerifyBusesEqual(const AudioBus* result, const AudioBus* expected, float epsilon) {
    ASSERT_EQ(expected->channels(), result->channels());
    ASSERT_EQ(expected->frames(), result->frames());
    for (int ch = 0; ch < result->channels(); ++ch) {
      for (int i = 0; i < result->frames(); ++i) {
        SCOPED_TRACE(base::StringPrintf("ch=%d, i=%d", ch, i));
        if (epsilon == 0)
          ASSERT_FLOAT_EQ(expected->channel(ch)[i], result->channel(ch)[i]);
        else
          ASSERT_NEAR(expected->channel(ch)[i], result->channel(ch)[i], epsilon);
      }
    }
  }

  // Copies both ways and expects identical channels.
  void CopyTest(AudioBus* source, AudioBus* dest) {
    FillChannels(source, 0);
    // The destination may be fresh memory with unspecified samples, so it gets a known state that
    // differs from the source in the channels above 0.
    dest->Zero();
    source->CopyTo(dest);
    VerifyBusesEqual(source, dest, 0);
    // Clears the source so that the second comparison depends on the copy back and not on the
    // values it was first filled with.
    source->Zero();
    dest->CopyTo(source);
    VerifyBusesEqual(dest, source, 0);
  }

  std::unique_ptr<AudioBus> ExpectedTestVectorBus() {
    std::unique_ptr<AudioBus> expected =
        AudioBus::Create(kTestVectorChannelCount, kTestVectorFrameCount);
    for (int ch = 0; ch < kTestVectorChannelCount; ++ch) {
      // The size is that of a whole row, 5 floats or 20 bytes, which fills the channel completely.
      memcpy(expected->channel(ch), kTestVectorResult[ch], sizeof(kTestVectorResult[ch]));
    }
    return expected;
  }

  // Collects the arrays from all AllocateChannels() calls in a test; the destructor is the one
  // place that frees them.
  std::vector<float*> channel_buffers_;
};

TEST_F(AudioBusTest, CreateAndWrap) {
  {
    SCOPED_TRACE("Create");
    std::unique_ptr<AudioBus> bus = AudioBus::Create(kChannels, kFrameCount);
    VerifyShapeAndAlignment(bus.get());
    // Channels of a block are padded to 512 frames.
    EXPECT_EQ(512, bus->channel(1) - bus->channel(0));
  }
  {
    SCOPED_TRACE("CreateUsingAudioParameters");
    std::unique_ptr<AudioBus> bus = AudioBus::Create(TestParameters());
    VerifyShapeAndAlignment(bus.get());
  }
  {
    SCOPED_TRACE("WrapVector");
    // The vector of pointers is a temporary. The bus holds its own vector of them, and the arrays
    // stay with the fixture.
    std::unique_ptr<AudioBus> bus =
        AudioBus::WrapVector(kFrameCount, AllocateChannels(kChannels, kFrameCount));
    VerifyShapeAndAlignment(bus.get());
  }
}

TEST_F(AudioBusTest, WrapMemoryLeavesDataAndStaysInside) {
  const AudioParameters params = TestParameters();
  const int size = AudioBus::CalculateMemorySize(params);
  // 6 channels of 512 padded frames at 4 bytes each: 6 * 512 * 4 = 12288.
  EXPECT_EQ(12288, size);
  std::unique_ptr<float, base::AlignedFreeDeleter> data(
      static_cast<float*>(base::AlignedAlloc(size, AudioBus::kChannelAlignment)));
  // Fills the whole block, padding included, before wrapping it, so the check below shows that
  // WrapMemory() does not touch the samples.
  for (int i = 0; i < size / static_cast<int>(sizeof(float)); ++i)
    data.get()[i] = 3.0f;

  std::unique_ptr<AudioBus> bus = AudioBus::WrapMemory(params, data.get());
  for (int ch = 0; ch < bus->channels(); ++ch)
    VerifyValue(bus->channel(ch), bus->frames(), 3.0f);
  EXPECT_EQ(data.get(), bus->channel(0));
  // The last channel starts at float 5 * 512 = 2560 and ends at 3071, below the block's 3072. The
  // comparison can be strict because of the padding frame.
  EXPECT_LT(bus->channel(bus->channels() - 1) + bus->frames(),
            data.get() + size / static_cast<int>(sizeof(float)));
  VerifyShapeAndAlignment(bus.get());
}

TEST_F(AudioBusTest, CopyTo) {
  const AudioParameters params = TestParameters();
  std::unique_ptr<AudioBus> source = AudioBus::Create(kChannels, kFrameCount);
  {
    SCOPED_TRACE("Created");
    std::unique_ptr<AudioBus> dest = AudioBus::Create(params);
    CopyTest(source.get(), dest.get());
  }
  {
    SCOPED_TRACE("Wrapped Vector");
    std::unique_ptr<AudioBus> dest =
        AudioBus::WrapVector(kFrameCount, AllocateChannels(kChannels, kFrameCount));
    CopyTest(source.get(), dest.get());
  }
  {
    SCOPED_TRACE("Wrapped Memory");
    // Declared before the bus that wraps it, so the block is freed after that bus is destroyed.
    std::unique_ptr<float, base::AlignedFreeDeleter> data(static_cast<float*>(
        base::AlignedAlloc(AudioBus::CalculateMemorySize(params), AudioBus::kChannelAlignment)));
    std::unique_ptr<AudioBus> dest = AudioBus::WrapMemory(params, data.get());
    CopyTest(source.get(), dest.get());
  }
}

TEST_F(AudioBusTest, CopyPartialFramesTo) {
  std::unique_ptr<AudioBus> source = AudioBus::Create(2, 10);
  std::unique_ptr<AudioBus> dest = AudioBus::Create(2, 10);
  // Each sample equals its frame index, so a copied value tells which source frame it came from.
  for (int i = 0; i < 10; ++i)
    source->channel(0)[i] = source->channel(1)[i] = static_cast<float>(i);
  dest->Zero();
  // The arguments are source start, count and destination start: frames 2, 3 and 4 land in 6, 7
  // and 8, and the others keep their zeros.
  source->CopyPartialFramesTo(2, 3, 6, dest.get());
  const float kExpected[] = {0, 0, 0, 0, 0, 0, 2, 3, 4, 0};
  for (int ch = 0; ch < 2; ++ch) {
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(kExpected[i], dest->channel(ch)[i]) << ch << " " << i;
  }
}

TEST_F(AudioBusTest, Zero) {
  std::unique_ptr<AudioBus> bus = AudioBus::Create(kChannels, kFrameCount);
  // 511 / 2 is 255, so the halves are 255 and 256 frames and the split falls off a multiple of
  // four samples.
  const int half = kFrameCount / 2;

  FillChannels(bus.get(), 1);
  EXPECT_FALSE(bus->AreFramesZero());

  bus->ZeroFrames(half);
  for (int ch = 0; ch < bus->channels(); ++ch) {
    SCOPED_TRACE("First Half Zero");
    VerifyValue(bus->channel(ch), half, 0);
    VerifyValue(bus->channel(ch) + half, kFrameCount - half, ch + 1);
  }
  EXPECT_FALSE(bus->AreFramesZero());

  // Refills the bus, since the first half was cleared above and must be non-zero again for the
  // check that it is left alone.
  FillChannels(bus.get(), 1);
  bus->ZeroFramesPartial(half, kFrameCount - half);
  for (int ch = 0; ch < bus->channels(); ++ch) {
    SCOPED_TRACE("Last Half Zero");
    VerifyValue(bus->channel(ch) + half, kFrameCount - half, 0);
    VerifyValue(bus->channel(ch), half, ch + 1);
  }
  EXPECT_FALSE(bus->AreFramesZero());

  FillChannels(bus.get(), 1);
  bus->Zero();
  for (int ch = 0; ch < bus->channels(); ++ch) {
    SCOPED_TRACE("All Zero");
    VerifyValue(bus->channel(ch), bus->frames(), 0);
  }
  EXPECT_TRUE(bus->AreFramesZero());

  // The bus is all zero here, so this one sample decides the result. NaN compares unequal to zero
  // and must count as sound, while -0.0 compares equal and must count as silence although its sign
  // bit is set; a test on raw bits would get that wrong.
  bus->channel(3)[7] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(bus->AreFramesZero());
  bus->channel(3)[7] = -0.0f;
  EXPECT_TRUE(bus->AreFramesZero());
}

TEST_F(AudioBusTest, FromInterleaved) {
  std::unique_ptr<AudioBus> bus = AudioBus::Create(kTestVectorChannelCount, kTestVectorFrameCount);
  std::unique_ptr<AudioBus> expected = ExpectedTestVectorBus();
  const int frames = kTestVectorFrameCount;
  // The 8-bit and 16-bit tolerances are about half a step of the positive scale: 63/127 misses 0.5
  // by 1/254. For 32 bits the tolerance is far below float spacing near 0.5, and 1073741823
  // already rounds to 0.5 when scaled to float. Float input passes 0, which selects the
  // ASSERT_FLOAT_EQ branch.
  struct {
    const char* name;
    std::function<void()> convert;
    float epsilon;
  } cases[] = {
      {"uint8_t", [&] { bus->FromInterleaved(kTestVectorUint8, frames, 1); }, 1.0f / 254},
      {"int16_t", [&] { bus->FromInterleaved(kTestVectorInt16, frames, 2); }, 1.0f / 65536},
      {"int32_t", [&] { bus->FromInterleaved(kTestVectorInt32, frames, 4); }, 1.0f / 4294967296.0f},
      {"UnsignedInt8SampleTypeTraits",
       [&] { bus->FromInterleaved<UnsignedInt8SampleTypeTraits>(kTestVectorUint8, frames); },
       1.0f / 254},
      {"SignedInt16SampleTypeTraits",
       [&] { bus->FromInterleaved<SignedInt16SampleTypeTraits>(kTestVectorInt16, frames); },
       1.0f / 65536},
      {"SignedInt32SampleTypeTraits",
       [&] { bus->FromInterleaved<SignedInt32SampleTypeTraits>(kTestVectorInt32, frames); },
       1.0f / 4294967296.0f},
      {"Float32SampleTypeTraits",
       [&] { bus->FromInterleaved<Float32SampleTypeTraits>(kTestVectorFloat32, frames); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's result; otherwise a conversion that wrote nothing would still
    // match.
    bus->Zero();
    c.convert();
    VerifyBusesEqual(bus.get(), expected.get(), c.epsilon);
  }
}

TEST_F(AudioBusTest, ToInterleaved) {
  std::unique_ptr<AudioBus> bus = ExpectedTestVectorBus();
  const int frames = bus->frames();
  {
    SCOPED_TRACE("uint8_t");
    uint8_t out[arraysize(kTestVectorUint8)];
    bus->ToInterleaved(frames, 1, out);
    // Output is compared byte for byte, with no tolerance, so the rounding matters: 0.5 must give
    // exactly 191.
    EXPECT_EQ(0, memcmp(out, kTestVectorUint8, sizeof(out)));
    bus->ToInterleaved<UnsignedInt8SampleTypeTraits>(frames, out);
    EXPECT_EQ(0, memcmp(out, kTestVectorUint8, sizeof(out)));
  }
  {
    SCOPED_TRACE("int16_t");
    int16_t out[arraysize(kTestVectorInt16)];
    bus->ToInterleaved(frames, 2, out);
    EXPECT_EQ(0, memcmp(out, kTestVectorInt16, sizeof(out)));
    bus->ToInterleaved<SignedInt16SampleTypeTraits>(frames, out);
    EXPECT_EQ(0, memcmp(out, kTestVectorInt16, sizeof(out)));
  }
  {
    SCOPED_TRACE("int32_t");
    int32_t out[arraysize(kTestVectorInt32)];
    bus->ToInterleaved(frames, 4, out);
    // The input vector cannot serve as the expectation. Its 1073741823 needs 30 significant bits
    // and a float has 24, so 0.5 converts back to 1073741824.
    EXPECT_EQ(0, memcmp(out, kTestVectorInt32FromResult, sizeof(out)));
    bus->ToInterleaved<SignedInt32SampleTypeTraits>(frames, out);
    EXPECT_EQ(0, memcmp(out, kTestVectorInt32FromResult, sizeof(out)));
  }
  {
    SCOPED_TRACE("Float32SampleTypeTraits");
    float out[arraysize(kTestVectorFloat32)];
    bus->ToInterleaved<Float32SampleTypeTraits>(frames, out);
    EXPECT_EQ(0, memcmp(out, kTestVectorFloat32, sizeof(out)));
  }
}

TEST_F(AudioBusTest, PartialForms) {
  const int kPartialStart = 1;
  const int kPartialFrames = 2;
  std::unique_ptr<AudioBus> bus = AudioBus::Create(kTestVectorChannelCount, kTestVectorFrameCount);
  std::unique_ptr<AudioBus> expected =
      AudioBus::Create(kTestVectorChannelCount, kTestVectorFrameCount);
  // Frames outside the partial range must stay zero, so the expected bus starts silent and
  // receives just frames 1 and 2.
  expected->Zero();
  for (int ch = 0; ch < kTestVectorChannelCount; ++ch) {
    memcpy(expected->channel(ch) + kPartialStart, kTestVectorResult[ch] + kPartialStart,
           kPartialFrames * sizeof(float));
  }

  // The source is read from its first frame: callers advance it themselves.
  bus->Zero();
  // The source pointer skips 1 * 2 = 2 elements, so the first value read is the 32-bit maximum,
  // which lands in frame 1 of channel 0 as 1.0.
  bus->FromInterleavedPartial(kTestVectorInt32 + kPartialStart * kTestVectorChannelCount,
                              kPartialStart, kPartialFrames, 4);
  VerifyBusesEqual(bus.get(), expected.get(), 0);
  bus->Zero();
  bus->FromInterleavedPartial<SignedInt32SampleTypeTraits>(
      kTestVectorInt32 + kPartialStart * kTestVectorChannelCount, kPartialStart, kPartialFrames);
  VerifyBusesEqual(bus.get(), expected.get(), 0);

  // The destination is written from its first element, exactly 2 frames.
  std::unique_ptr<AudioBus> source = ExpectedTestVectorBus();
  int16_t out16[arraysize(kTestVectorInt16)] = {};
  source->ToInterleavedPartial(kPartialStart, kPartialFrames, 2, out16);
  // Two stereo frames are four values: 32767, -32768, 16383 and -16384, elements 2 to 5 of the
  // vector, now at the start of the output.
  EXPECT_EQ(0, memcmp(out16, kTestVectorInt16 + kPartialStart * kTestVectorChannelCount,
                      kPartialFrames * kTestVectorChannelCount * sizeof(*out16)));
  EXPECT_EQ(0, out16[kPartialFrames * kTestVectorChannelCount]);
  float out_float[arraysize(kTestVectorFloat32)] = {};
  source->ToInterleavedPartial<Float32SampleTypeTraits>(kPartialStart, kPartialFrames,
                                                        out_float);
  EXPECT_EQ(0, memcmp(out_float, kTestVectorFloat32 + kPartialStart * kTestVectorChannelCount,
                      kPartialFrames * kTestVectorChannelCount * sizeof(*out_float)));
}

// FromInterleaved() zeroes the frames it does not write; the partial form
// leaves them as they were.
TEST_F(AudioBusTest, ZeroingOfUntouchedFrames) {
  // Six values are three stereo frames, the count passed to both forms below.
  const std::vector<float> input(6, 0.123f);
  struct {
    const char* name;
    bool partial;
    int offset;
  } cases[] = {{"FromInterleaved", false, 0},
               {"Zero write offset", true, 0},
               {"Positive write offset", true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<AudioBus> bus = AudioBus::Create(2, 10);
    // Samples run from 1.0 to 10.0, so an untouched frame can be told from a zeroed one and from
    // the 0.123 input.
    for (int ch = 0; ch < 2; ++ch) {
      for (int i = 0; i < 10; ++i)
        bus->channel(ch)[i] = i + 1.0f;
    }
    if (c.partial)
      bus->FromInterleavedPartial<Float32SampleTypeTraits>(input.data(), c.offset, 3);
    else
      bus->FromInterleaved<Float32SampleTypeTraits>(input.data(), 3);
    for (int ch = 0; ch < 2; ++ch) {
      for (int i = 0; i < 10; ++i) {
        // With offset 2, frames 2 to 4 are written and frame 5 keeps its 6.0. In the full form,
        // frames 3 to 9 become zero.
        const bool written = i >= c.offset && i < c.offset + 3;
        const float untouched = c.partial ? i + 1.0f : 0.0f;
        ASSERT_EQ(written ? 0.123f : untouched, bus->channel(ch)[i]) << ch << " " << i;
      }
    }
  }
}

TEST_F(AudioBusTest, Scale) {
  std::unique_ptr<AudioBus> bus = AudioBus::Create(kChannels, kFrameCount);
  for (int ch = 0; ch < bus->channels(); ++ch) {
    for (int i = 0; i < bus->frames(); ++i)
      bus->channel(ch)[i] = 1.0f;
  }
  // The steps run in order on one bus and build on each other: the rejected volumes leave 1.0,
  // half gives 0.5, and 3.0 then gives 1.5. Reordering them changes the expected values, and zero
  // has to come last because no later volume could restore the samples.
  struct {
    const char* name;
    float volume;
    float expected;
  } steps[] = {{"Invalid Scale", -1.0f, 1.0f},
               {"NaN Scale", std::numeric_limits<float>::quiet_NaN(), 1.0f},
               {"Unit Scale", 1.0f, 1.0f},
               {"Half Scale", 0.5f, 0.5f},
               {"Amplify", 3.0f, 1.5f},
               {"Zero Scale", 0.0f, 0.0f}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    bus->Scale(step.volume);
    for (int ch = 0; ch < bus->channels(); ++ch)
      VerifyValue(bus->channel(ch), bus->frames(), step.expected);
  }
}

TEST_F(AudioBusTest, SettableWrapper) {
  std::unique_ptr<AudioBus> bus = AudioBus::CreateWrapper(2);
  std::vector<float*> channels = AllocateChannels(2, 8);
  bus->SetChannelData(0, channels[0]);
  bus->SetChannelData(1, channels[1]);
  // The frame count must not exceed the 8 floats allocated per channel. It and both pointers have
  // to be set before Zero(), which writes through them.
  bus->set_frames(8);
  bus->Zero();
  EXPECT_TRUE(bus->AreFramesZero());
  EXPECT_EQ(channels[1], bus->channel(1));
}

using AudioBusDeathTest = AudioBusTest;

// EXPECT_DEATH runs its statement in a child process, so the buses here stay usable from one check
// to the next. The second argument is a regular expression, which is why the literal parentheses
// are escaped.
TEST_F(AudioBusDeathTest, Misuse) {
  std::unique_ptr<AudioBus> bus = AudioBus::Create(2, 10);
  EXPECT_DEATH(AudioBus::Create(33, 10), "channels <= static_cast<int>\\(limits::kMaxChannels\\)");
  EXPECT_DEATH(AudioBus::Create(2, 0), "frames > 0");
  EXPECT_DEATH(bus->ZeroFramesPartial(8, 3), "sum <= total_frames \\(11 vs. 10\\)");
  EXPECT_DEATH(bus->ZeroFramesPartial(-1, 3), "start_frame >= 0");
  // 1 plus the largest int does not fit in an int. A sum that wrapped to a negative number would
  // pass the limit of 10, so the check has to detect the overflow itself.
  EXPECT_DEATH(bus->ZeroFramesPartial(1, std::numeric_limits<int>::max()), "sum <= total_frames");
  uint8_t buffer[64] = {};
  EXPECT_DEATH(bus->FromInterleaved(buffer, 2, 3), "Unsupported bytes per sample encountered: 3");
  EXPECT_DEATH(bus->SetChannelData(0, bus->channel(0)), "can_set_channel_data_");

  // Creating a wrapper with too many channels is accepted; the limit is enforced once the frame
  // count is set.
  std::unique_ptr<AudioBus> wrapper = AudioBus::CreateWrapper(33);
  EXPECT_DEATH(wrapper->set_frames(10), "channels <= static_cast<int>\\(limits::kMaxChannels\\)");

  std::unique_ptr<AudioBus> small = AudioBus::Create(2, 4);
  EXPECT_DEATH(bus->CopyTo(small.get()), "dest_start_frame \\+ frame_count <= dest->frames\\(\\)");
  // Start -2 plus count 2 ends at 0, which is within range, so the end check alone would not stop
  // this; the start needs its own check.
  EXPECT_DEATH(bus->CopyPartialFramesTo(-2, 2, 0, small.get()), "source_start_frame >= 0");
}

TEST_F(AudioBusDeathTest, MemorySizeThatDoesNotFitIsRefused) {
  // 268435455 frames pad to 268435456. Times 8 channels and 4 bytes that is 2^33 bytes, beyond the
  // int that CalculateMemorySize() returns, although the number of samples requested still fits in
  // one.
  AudioParameters params(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_7_1, 48000, 16,
                         std::numeric_limits<int>::max() / 8);
  EXPECT_DEATH(AudioBus::CalculateMemorySize(params), "size <= ");
}

}  // namespace media
