#ifndef MEDIA_BASE_AUDIO_BUS_H_
#define MEDIA_BASE_AUDIO_BUS_H_

#include <stdint.h>

#include <memory>
#include <vector>

#include "base/macros.h"
#include "base/memory/aligned_memory.h"
#include "media/base/audio_sample_types.h"

namespace media {

class AudioParameters;

// Planar float audio: a fixed number of channels, each an array of the same
// number of frames, nominally in [-1.0, 1.0] and stored unclamped. A bus owns
// one aligned block for all its channels or wraps memory its caller owns.
// Every frame range is checked before memory is touched.
class AudioBus {
 public:
  // Every channel pointer is a multiple of this many bytes.
  enum { kChannelAlignment = 16 };

  // An owned bus; its samples are unspecified until written.
  static std::unique_ptr<AudioBus> Create(int channels, int frames);
  static std::unique_ptr<AudioBus> Create(const AudioParameters& params);

  // A bus whose channels are set one at a time with SetChannelData() and
  // whose frame count is set with set_frames().
  static std::unique_ptr<AudioBus> CreateWrapper(int channels);

  // A bus over caller channel arrays of at least |frames| floats each.
  static std::unique_ptr<AudioBus> WrapVector(int frames,
                                              const std::vector<float*>& channel_data);

  // A bus laid over a caller block of at least CalculateMemorySize(params)
  // bytes, exactly as an owned bus lies in its own block.
  static std::unique_ptr<AudioBus> WrapMemory(const AudioParameters& params, void* data);
  static int CalculateMemorySize(const AudioParameters& params);

  virtual ~AudioBus();

  // Interleaved integer samples of 1, 2 or 4 bytes. FromInterleaved zeroes
  // the frames it does not write; the partial form leaves them.
  void FromInterleaved(const void* source, int frames, int bytes_per_sample);
  void FromInterleavedPartial(const void* source, int start_frame, int frames,
                              int bytes_per_sample);
  void ToInterleaved(int frames, int bytes_per_sample, void* dest) const;
  void ToInterleavedPartial(int start_frame, int frames, int bytes_per_sample,
                            void* dest) const;

  // The same for any sample type with traits.
  template <class SourceSampleTypeTraits>
  void FromInterleaved(const typename SourceSampleTypeTraits::ValueType* source_buffer,
                       int num_frames_to_write);
  template <class SourceSampleTypeTraits>
  void FromInterleavedPartial(const typename SourceSampleTypeTraits::ValueType* source_buffer,
                              int write_offset_in_frames, int num_frames_to_write);
  template <class TargetSampleTypeTraits>
  void ToInterleaved(int num_frames_to_read,
                     typename TargetSampleTypeTraits::ValueType* dest_buffer) const;
  template <class TargetSampleTypeTraits>
  void ToInterleavedPartial(int read_offset_in_frames, int num_frames_to_read,
                            typename TargetSampleTypeTraits::ValueType* dest_buffer) const;

  // Copies all frames into |dest|, which needs the same channel count and at
  // least as many frames.
  void CopyTo(AudioBus* dest) const;
  void CopyPartialFramesTo(int source_start_frame, int frame_count, int dest_start_frame,
                           AudioBus* dest) const;

  float* channel(int channel) { return channel_data_[channel]; }
  const float* channel(int channel) const { return channel_data_[channel]; }

  // Settable wrappers only.
  void SetChannelData(int channel, float* data);
  void set_frames(int frames);

  int channels() const { return static_cast<int>(channel_data_.size()); }
  int frames() const { return frames_; }

  void Zero();
  void ZeroFrames(int frames);
  void ZeroFramesPartial(int start_frame, int frames);

  // True when every sample within frames() is zero (a NaN is not).
  bool AreFramesZero() const;

  // Multiplies every sample by |volume|; a volume of 0 zeroes the bus, and
  // a negative or NaN volume changes nothing.
  void Scale(float volume);

 protected:
  AudioBus(int channels, int frames);
  AudioBus(int channels, int frames, float* data);
  AudioBus(int frames, const std::vector<float*>& channel_data);
  explicit AudioBus(int channels);

 private:
  void BuildChannelData(int channels, int aligned_frames, float* data);

  static void CheckOverflow(int start_frame, int frames, int total_frames);

  template <class SourceSampleTypeTraits>
  static void CopyConvertFromInterleavedSourceToAudioBus(
      const typename SourceSampleTypeTraits::ValueType* source_buffer,
      int write_offset_in_frames, int num_frames_to_write, AudioBus* dest);

  template <class TargetSampleTypeTraits>
  static void CopyConvertFromAudioBusToInterleavedTarget(
      const AudioBus* source, int read_offset_in_frames, int num_frames_to_read,
      typename TargetSampleTypeTraits::ValueType* dest_buffer);

  std::unique_ptr<float, base::AlignedFreeDeleter> owned_data_;
  std::vector<float*> channel_data_;
  int frames_;
  bool can_set_channel_data_;

  DISALLOW_COPY_AND_ASSIGN(AudioBus);
};

template <class SourceSampleTypeTraits>
void AudioBus::FromInterleaved(const typename SourceSampleTypeTraits::ValueType* source_buffer,
                               int num_frames_to_write) {
  FromInterleavedPartial<SourceSampleTypeTraits>(source_buffer, 0, num_frames_to_write);
  ZeroFramesPartial(num_frames_to_write, frames_ - num_frames_to_write);
}

template <class SourceSampleTypeTraits>
void AudioBus::FromInterleavedPartial(
    const typename SourceSampleTypeTraits::ValueType* source_buffer, int write_offset_in_frames,
    int num_frames_to_write) {
  CheckOverflow(write_offset_in_frames, num_frames_to_write, frames_);
  CopyConvertFromInterleavedSourceToAudioBus<SourceSampleTypeTraits>(
      source_buffer, write_offset_in_frames, num_frames_to_write, this);
}

template <class TargetSampleTypeTraits>
void AudioBus::ToInterleaved(int num_frames_to_read,
                             typename TargetSampleTypeTraits::ValueType* dest_buffer) const {
  ToInterleavedPartial<TargetSampleTypeTraits>(0, num_frames_to_read, dest_buffer);
}

template <class TargetSampleTypeTraits>
void AudioBus::ToInterleavedPartial(
    int read_offset_in_frames, int num_frames_to_read,
    typename TargetSampleTypeTraits::ValueType* dest_buffer) const {
  CheckOverflow(read_offset_in_frames, num_frames_to_read, frames_);
  CopyConvertFromAudioBusToInterleavedTarget<TargetSampleTypeTraits>(
      this, read_offset_in_frames, num_frames_to_read, dest_buffer);
}

// static
template <class SourceSampleTypeTraits>
void AudioBus::CopyConvertFromInterleavedSourceToAudioBus(
    const typename SourceSampleTypeTraits::ValueType* source_buffer, int write_offset_in_frames,
    int num_frames_to_write, AudioBus* dest) {
  const int channels = dest->channels();
  for (int ch = 0; ch < channels; ++ch) {
    float* channel_data = dest->channel(ch);
    for (int target_frame_index = write_offset_in_frames, read_pos_in_source = ch;
         target_frame_index < write_offset_in_frames + num_frames_to_write;
         ++target_frame_index, read_pos_in_source += channels) {
      channel_data[target_frame_index] =
          SourceSampleTypeTraits::ToFloat(source_buffer[read_pos_in_source]);
    }
  }
}

// static
template <class TargetSampleTypeTraits>
void AudioBus::CopyConvertFromAudioBusToInterleavedTarget(
    const AudioBus* source, int read_offset_in_frames, int num_frames_to_read,
    typename TargetSampleTypeTraits::ValueType* dest_buffer) {
  const int channels = source->channels();
  for (int ch = 0; ch < channels; ++ch) {
    const float* channel_data = source->channel(ch);
    for (int source_frame_index = read_offset_in_frames, write_pos_in_dest = ch;
         source_frame_index < read_offset_in_frames + num_frames_to_read;
         ++source_frame_index, write_pos_in_dest += channels) {
      dest_buffer[write_pos_in_dest] =
          TargetSampleTypeTraits::FromFloat(channel_data[source_frame_index]);
    }
  }
}

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_BUS_H_
