#include "media/base/test_helpers.h"

#include <stdint.h>

#include "media/base/audio_buffer.h"

namespace media {

template <class T>
scoped_refptr<AudioBuffer> MakeAudioBuffer(SampleFormat format, ChannelLayout channel_layout,
                                           size_t channel_count, int sample_rate, T start,
                                           T increment, size_t frames,
                                           base::TimeDelta timestamp) {
  const size_t channels = ChannelLayoutToChannelCount(channel_layout);
  scoped_refptr<AudioBuffer> output =
      AudioBuffer::CreateBuffer(format, channel_layout, static_cast<int>(channel_count),
                                sample_rate, static_cast<int>(frames));
  output->set_timestamp(timestamp);

  const bool is_planar = IsPlanar(format);

  // Values are computed in T so that integer ramps wrap at T's width.
  for (size_t ch = 0; ch < channels; ++ch) {
    T* buffer =
        reinterpret_cast<T*>(output->channel_data()[is_planar ? ch : 0]) + (is_planar ? 0 : ch);
    const size_t stride = is_planar ? 1 : channels;
    const T channel_start =
        static_cast<T>(start + static_cast<T>(static_cast<T>(ch * frames) * increment));
    for (size_t i = 0; i < frames; ++i) {
      buffer[i * stride] = static_cast<T>(channel_start + static_cast<T>(i * increment));
    }
  }
  return output;
}

#define DEFINE_MAKE_AUDIO_BUFFER_INSTANCE(type)                                             \
  template scoped_refptr<AudioBuffer> MakeAudioBuffer<type>(                                \
      SampleFormat format, ChannelLayout channel_layout, size_t channel_count,              \
      int sample_rate, type start, type increment, size_t frames, base::TimeDelta timestamp)
DEFINE_MAKE_AUDIO_BUFFER_INSTANCE(uint8_t);
DEFINE_MAKE_AUDIO_BUFFER_INSTANCE(int16_t);
DEFINE_MAKE_AUDIO_BUFFER_INSTANCE(int32_t);
DEFINE_MAKE_AUDIO_BUFFER_INSTANCE(float);
#undef DEFINE_MAKE_AUDIO_BUFFER_INSTANCE

}  // namespace media
