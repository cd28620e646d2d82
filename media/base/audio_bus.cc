/*
 * Implements a bus of planar float audio, one pointer per channel plus a common frame count. The
 * memory comes from an aligned block the bus allocates, a caller's contiguous block, a list of
 * channel pointers, or pointers set later on a wrapper. A wrapper starts with null channels and
 * zero frames, so it needs SetChannelData() for each channel and set_frames() before samples are
 * touched. The remaining methods clear, copy and scale through those pointers, or pick an
 * interleaved conversion by sample width.
 */
#include "media/base/audio_bus.h"

#include <stddef.h>
#include <string.h>

#include <limits>

#include "base/logging.h"
#include "media/base/audio_parameters.h"
#include "media/base/limits.h"
#include "media/base/vector_math.h"

namespace media {

namespace {

// Masks the low address bits, which requires the alignment to be a power of two. Null passes this
// test, so callers that must refuse it check for it separately.
bool IsAligned(const void* ptr) {
  return (reinterpret_cast<uintptr_t>(ptr) & (AudioBus::kChannelAlignment - 1U)) == 0U;
}

// Frames rounded up to a multiple of four, so that every channel of a
// contiguous block starts on a 16-byte boundary.
size_t AlignedFrames(int frames) {
  // 5 frames become 8 and 8 stay 8. Four floats take 16 bytes, which is where the boundary comes
  // from.
  return (static_cast<size_t>(frames) + 3) & ~static_cast<size_t>(3);
}

// Bytes of a contiguous block; computed without overflow, since the channel
// limit bounds it far below SIZE_MAX.
size_t ContiguousBlockSize(int channels, int frames) {
  // Two channels of 5 frames take 4 * 2 * 8 = 64 bytes, padding included.
  return sizeof(float) * static_cast<size_t>(channels) * AlignedFrames(frames);
}

void ValidateConfig(int channels, int frames) {
  CHECK_GT(frames, 0);
  CHECK_GT(channels, 0);
  CHECK_LE(channels, static_cast<int>(limits::kMaxChannels));
}

}  // namespace

// Checks that a range lies within total_frames. An empty range at the very end passes, but with no
// frames at all even an empty range fails.
void AudioBus::CheckOverflow(int start_frame, int frames, int total_frames) {
  CHECK_GE(start_frame, 0);
  CHECK_GE(frames, 0);
  CHECK_GT(total_frames, 0);
  // Summed in 64 bits so that a huge range cannot wrap into a small one.
  const int64_t sum = static_cast<int64_t>(start_frame) + frames;
  CHECK_LE(sum, total_frames);
  CHECK_GE(sum, 0);
}

// Validation comes first so that the size is computed from positive, bounded numbers. Nothing here
// clears the block, so a caller that needs silence has to call Zero().
AudioBus::AudioBus(int channels, int frames) : frames_(frames), can_set_channel_data_(false) {
  ValidateConfig(channels, frames_);
  owned_data_.reset(static_cast<float*>(
      base::AlignedAlloc(ContiguousBlockSize(channels, frames_), AudioBus::kChannelAlignment)));
  BuildChannelData(channels, static_cast<int>(AlignedFrames(frames_)), owned_data_.get());
}

// The bus does not own this block: it must outlive the bus and span the padded size that
// CalculateMemorySize() reports.
AudioBus::AudioBus(int channels, int frames, float* data)
    : frames_(frames), can_set_channel_data_(false) {
  // The caller's block must already satisfy the channel alignment.
  CHECK(data);
  ValidateConfig(channels, frames_);
  BuildChannelData(channels, static_cast<int>(AlignedFrames(frames_)), data);
}

// Copies the pointers, not the samples, so the channels may lie anywhere as long as each is
// aligned and outlives the bus.
AudioBus::AudioBus(int frames, const std::vector<float*>& channel_data)
    : channel_data_(channel_data), frames_(frames), can_set_channel_data_(false) {
  CHECK_LE(channel_data_.size(), static_cast<size_t>(std::numeric_limits<int>::max()));
  ValidateConfig(static_cast<int>(channel_data_.size()), frames_);
  for (size_t i = 0; i < channel_data_.size(); ++i)
    CHECK(IsAligned(channel_data_[i]));
}

// Creates the wrapper state: null pointers, no frames, and the one case in which pointers and
// length may change later. The upper channel limit is applied in set_frames().
AudioBus::AudioBus(int channels) : channel_data_(channels), frames_(0),
                                   can_set_channel_data_(true) {
  CHECK_GT(channels, 0);
}

AudioBus::~AudioBus() {}

std::unique_ptr<AudioBus> AudioBus::Create(int channels, int frames) {
  return std::unique_ptr<AudioBus>(new AudioBus(channels, frames));
}

std::unique_ptr<AudioBus> AudioBus::Create(const AudioParameters& params) {
  return std::unique_ptr<AudioBus>(new AudioBus(params.channels(), params.frames_per_buffer()));
}

std::unique_ptr<AudioBus> AudioBus::CreateWrapper(int channels) {
  return std::unique_ptr<AudioBus>(new AudioBus(channels));
}

std::unique_ptr<AudioBus> AudioBus::WrapVector(int frames,
                                               const std::vector<float*>& channel_data) {
  return std::unique_ptr<AudioBus>(new AudioBus(frames, channel_data));
}

std::unique_ptr<AudioBus> AudioBus::WrapMemory(const AudioParameters& params, void* data) {
  CHECK(IsAligned(data));
  return std::unique_ptr<AudioBus>(
      new AudioBus(params.channels(), params.frames_per_buffer(), static_cast<float*>(data)));
}

// Gives the bytes WrapMemory() needs for these parameters. Padding counts: 2 channels of 441
// frames need 2 * 444 * 4 = 3552 bytes, not 3528.
int AudioBus::CalculateMemorySize(const AudioParameters& params) {
  // A size that does not fit the result would make callers allocate a short
  // block and the bus write past it.
  CHECK_GE(params.channels(), 0);
  CHECK_GE(params.frames_per_buffer(), 0);
  const size_t size = ContiguousBlockSize(params.channels(), params.frames_per_buffer());
  CHECK_LE(size, static_cast<size_t>(std::numeric_limits<int>::max()));
  return static_cast<int>(size);
}

// Replaces the pointer without freeing the old one, since a wrapper owns no samples.
void AudioBus::SetChannelData(int channel, float* data) {
  CHECK(can_set_channel_data_);
  CHECK(data);
  CHECK_GE(channel, 0);
  CHECK_LT(static_cast<size_t>(channel), channel_data_.size());
  CHECK(IsAligned(data));
  channel_data_[channel] = data;
}

// Changes the count alone; every channel set on the wrapper must hold at least this many frames.
void AudioBus::set_frames(int frames) {
  CHECK(can_set_channel_data_);
  ValidateConfig(static_cast<int>(channel_data_.size()), frames);
  frames_ = frames;
}

void AudioBus::ZeroFramesPartial(int start_frame, int frames) {
  CheckOverflow(start_frame, frames, frames_);
  // The range was checked first, so a bad start position fails even when there is nothing to
  // clear.
  if (frames <= 0)
    return;
  for (size_t i = 0; i < channel_data_.size(); ++i)
    memset(channel_data_[i] + start_frame, 0, frames * sizeof(*channel_data_[i]));
}

void AudioBus::ZeroFrames(int frames) {
  ZeroFramesPartial(0, frames);
}

void AudioBus::Zero() {
  ZeroFrames(frames_);
}

// Compares by value, so -0.0 counts as zero and NaN does not. A wrapper without frames returns
// true before any pointer is read.
bool AudioBus::AreFramesZero() const {
  for (size_t i = 0; i < channel_data_.size(); ++i) {
    for (int j = 0; j < frames_; ++j) {
      if (channel_data_[i][j] != 0.0f)
        return false;
    }
  }
  return true;
}

void AudioBus::BuildChannelData(int channels, int aligned_frames, float* data) {
  CHECK(IsAligned(data));
  // The pointers are appended, so the list must be empty for channel 0 to come first.
  CHECK_EQ(channel_data_.size(), 0U);
  channel_data_.reserve(channels);
  // Channels lie aligned_frames apart, not frames_: with 10 frames the step is 12 floats, and the
  // last two of each channel are padding.
  for (int i = 0; i < channels; ++i)
    channel_data_.push_back(data + static_cast<size_t>(i) * aligned_frames);
}

// The width alone picks the type: unsigned for 1 byte, signed for 2 and 4. Four bytes therefore
// mean int32_t, and float samples passed here would be read as integers.
void AudioBus::FromInterleaved(const void* source, int frames, int bytes_per_sample) {
  switch (bytes_per_sample) {
    case 1:
      FromInterleaved<UnsignedInt8SampleTypeTraits>(reinterpret_cast<const uint8_t*>(source),
                                                    frames);
      break;
    case 2:
      FromInterleaved<SignedInt16SampleTypeTraits>(reinterpret_cast<const int16_t*>(source),
                                                   frames);
      break;
    case 4:
      FromInterleaved<SignedInt32SampleTypeTraits>(reinterpret_cast<const int32_t*>(source),
                                                   frames);
      break;
    default:
      NOTREACHED() << "Unsupported bytes per sample encountered: " << bytes_per_sample;
      // Where NOTREACHED() does not stop the program, the requested frames become silence instead
      // of keeping old samples.
      ZeroFrames(frames);
  }
}

void AudioBus::FromInterleavedPartial(const void* source, int start_frame, int frames,
                                      int bytes_per_sample) {
  switch (bytes_per_sample) {
    case 1:
      FromInterleavedPartial<UnsignedInt8SampleTypeTraits>(
          reinterpret_cast<const uint8_t*>(source), start_frame, frames);
      break;
    case 2:
      FromInterleavedPartial<SignedInt16SampleTypeTraits>(
          reinterpret_cast<const int16_t*>(source), start_frame, frames);
      break;
    case 4:
      FromInterleavedPartial<SignedInt32SampleTypeTraits>(
          reinterpret_cast<const int32_t*>(source), start_frame, frames);
      break;
    default:
      NOTREACHED() << "Unsupported bytes per sample encountered: " << bytes_per_sample;
      // Clears just the requested range and leaves the frames around it as they were.
      ZeroFramesPartial(start_frame, frames);
  }
}

void AudioBus::ToInterleaved(int frames, int bytes_per_sample, void* dest) const {
  ToInterleavedPartial(0, frames, bytes_per_sample, dest);
}

void AudioBus::ToInterleavedPartial(int start_frame, int frames, int bytes_per_sample,
                                    void* dest) const {
  switch (bytes_per_sample) {
    case 1:
      ToInterleavedPartial<UnsignedInt8SampleTypeTraits>(start_frame, frames,
                                                         reinterpret_cast<uint8_t*>(dest));
      break;
    case 2:
      ToInterleavedPartial<SignedInt16SampleTypeTraits>(start_frame, frames,
                                                        reinterpret_cast<int16_t*>(dest));
      break;
    case 4:
      ToInterleavedPartial<SignedInt32SampleTypeTraits>(start_frame, frames,
                                                        reinterpret_cast<int32_t*>(dest));
      break;
    // An unsupported width, such as 3, writes nothing to dest.
    default:
      NOTREACHED() << "Unsupported bytes per sample encountered: " << bytes_per_sample;
  }
}

// The destination may be longer than this bus; its frames beyond the copied ones stay unchanged.
void AudioBus::CopyTo(AudioBus* dest) const {
  CopyPartialFramesTo(0, frames(), 0, dest);
}

// Channel counts must match, and both ranges must fit: 5 frames from position 2 to position 1 need
// 7 frames here and 6 in dest. The copy uses memcpy, so source and destination ranges must not
// overlap.
void AudioBus::CopyPartialFramesTo(int source_start_frame, int frame_count,
                                   int dest_start_frame, AudioBus* dest) const {
  CHECK_EQ(channels(), dest->channels());
  // Negative positions would copy from or to outside the channels.
  CHECK_GE(source_start_frame, 0);
  CHECK_GE(frame_count, 0);
  CHECK_GE(dest_start_frame, 0);
  CHECK_LE(source_start_frame + frame_count, frames());
  CHECK_LE(dest_start_frame + frame_count, dest->frames());

  for (int i = 0; i < channels(); ++i) {
    memcpy(dest->channel(i) + dest_start_frame, channel(i) + source_start_frame,
           sizeof(*channel(i)) * frame_count);
  }
}

// Multiplies in place. A volume of 1 would change nothing and is skipped, 0 clears the bus, and a
// negative or NaN volume matches neither branch and leaves the samples as they are.
void AudioBus::Scale(float volume) {
  if (volume > 0 && volume != 1) {
    for (int i = 0; i < channels(); ++i)
      vector_math::FMUL(channel(i), volume, frames(), channel(i));
  } else if (volume == 0) {
    Zero();
  }
}

}  // namespace media
