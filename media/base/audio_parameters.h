#ifndef MEDIA_BASE_AUDIO_PARAMETERS_H_
#define MEDIA_BASE_AUDIO_PARAMETERS_H_

#include <string>
#include <vector>

#include "media/base/audio_latency.h"
#include "media/base/audio_point.h"
#include "media/base/channel_layout.h"
#include "media/base/limits.h"

namespace media {

// Describes an audio stream as the device layer, renderers, converters and
// buses see it. A plain value; IsValid() says whether it is usable.
class AudioParameters {
 public:
  enum Format {
    AUDIO_PCM_LINEAR = 0,       // PCM through the ordinary output path.
    AUDIO_PCM_LOW_LATENCY = 1,  // PCM through the low-latency path.
    AUDIO_FAKE = 4,             // Needs no audio device.
  };

  // Bit flags of platform audio effects; 0 means none.
  enum PlatformEffectsMask {
    NO_EFFECTS = 0x0,
  };

  AudioParameters();
  AudioParameters(Format format, ChannelLayout channel_layout, int sample_rate,
                  int bits_per_sample, int frames_per_buffer);
  AudioParameters(const AudioParameters& other);
  AudioParameters& operator=(const AudioParameters& other);
  ~AudioParameters();

  // Rewrites every field but the latency tag.
  void Reset(Format format, ChannelLayout channel_layout, int sample_rate, int bits_per_sample,
             int frames_per_buffer);

  bool IsValid() const;
  std::string AsHumanReadableString() const;

  int GetBytesPerBuffer() const;
  int GetBytesPerSecond() const;

  // Compares everything but the latency tag.
  bool Equals(const AudioParameters& other) const;

  // Parameters reported when no device is available.
  static AudioParameters UnavailableDeviceParams();

  void set_format(Format format) { format_ = format; }
  Format format() const { return format_; }
  ChannelLayout channel_layout() const { return channel_layout_; }
  int channels() const { return channels_; }
  int sample_rate() const { return sample_rate_; }
  int bits_per_sample() const { return bits_per_sample_; }
  int frames_per_buffer() const { return frames_per_buffer_; }

  void set_effects(int effects) { effects_ = effects; }
  int effects() const { return effects_; }

  void set_mic_positions(const std::vector<Point>& mic_positions) {
    mic_positions_ = mic_positions;
  }
  const std::vector<Point>& mic_positions() const { return mic_positions_; }

  void set_latency_tag(AudioLatency::LatencyType latency_tag) { latency_tag_ = latency_tag; }
  AudioLatency::LatencyType latency_tag() const { return latency_tag_; }

  // Only a discrete layout may carry a channel count other than its own.
  void set_channels_for_discrete(int channels);

 private:
  Format format_;
  ChannelLayout channel_layout_;
  int channels_;
  int sample_rate_;
  int bits_per_sample_;
  int frames_per_buffer_;
  int effects_;
  std::vector<Point> mic_positions_;
  AudioLatency::LatencyType latency_tag_;
};

// Orders by format, channels, sample rate, bits per sample and frames per
// buffer; other fields do not take part.
bool operator<(const AudioParameters& a, const AudioParameters& b);

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_PARAMETERS_H_
