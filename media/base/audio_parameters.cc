/*
 * Implements the AudioParameters value type: filling it in, checking its limits, sizing buffers,
 * printing and comparing. Construction goes through Reset(), which derives the channel count from
 * the layout; set_channels_for_discrete() can replace that count afterwards. Nothing is rejected
 * while values are being set, so IsValid() has to be asked before the sizes are relied on.
 */
#include "media/base/audio_parameters.h"

#include "base/logging.h"

namespace media {

// Not valid until Reset() or an assignment supplies real values, since zero bits and zero frames
// both fail IsValid().
AudioParameters::AudioParameters()
    : AudioParameters(AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_NONE, 0, 0, 0) {}

AudioParameters::AudioParameters(Format format, ChannelLayout channel_layout, int sample_rate,
                                 int bits_per_sample, int frames_per_buffer)
    : latency_tag_(AudioLatency::LATENCY_COUNT) {
  Reset(format, channel_layout, sample_rate, bits_per_sample, frames_per_buffer);
}

AudioParameters::AudioParameters(const AudioParameters& other) = default;
AudioParameters& AudioParameters::operator=(const AudioParameters& other) = default;
AudioParameters::~AudioParameters() = default;

void AudioParameters::Reset(Format format, ChannelLayout channel_layout, int sample_rate,
                            int bits_per_sample, int frames_per_buffer) {
  format_ = format;
  channel_layout_ = channel_layout;
  // Overwrites a count set earlier for a discrete layout, so set_channels_for_discrete() must come
  // after Reset().
  channels_ = ChannelLayoutToChannelCount(channel_layout);
  sample_rate_ = sample_rate;
  bits_per_sample_ = bits_per_sample;
  frames_per_buffer_ = frames_per_buffer;
  // Effects and microphone positions do not survive a reset; callers that need them set them
  // again.
  effects_ = NO_EFFECTS;
  mic_positions_.clear();
}

bool AudioParameters::IsValid() const {
  // The last clause ties the count to the layout, except for discrete layouts, where any count
  // within the limits passes.
  return (channels_ > 0) && (channels_ <= media::limits::kMaxChannels) &&
         (channel_layout_ > CHANNEL_LAYOUT_UNSUPPORTED) &&
         (sample_rate_ >= media::limits::kMinSampleRate) &&
         (sample_rate_ <= media::limits::kMaxSampleRate) && (bits_per_sample_ > 0) &&
         (bits_per_sample_ <= media::limits::kMaxBitsPerSample) && (frames_per_buffer_ > 0) &&
         (frames_per_buffer_ <= media::limits::kMaxFramesPerBuffer) &&
         (channel_layout_ == CHANNEL_LAYOUT_DISCRETE ||
          channels_ == ChannelLayoutToChannelCount(channel_layout_));
}

std::string AudioParameters::AsHumanReadableString() const {
  std::string s = "format: " + std::to_string(format_) +
                  " channel_layout: " + std::to_string(channel_layout_) +
                  " channels: " + std::to_string(channels_) +
                  " sample_rate: " + std::to_string(sample_rate_) +
                  " bits_per_sample: " + std::to_string(bits_per_sample_) +
                  " frames_per_buffer: " + std::to_string(frames_per_buffer_) +
                  " effects: " + std::to_string(effects_) +
                  " mic_positions: " + PointsToString(mic_positions_);
  return s;
}

int AudioParameters::GetBytesPerBuffer() const {
  // Bytes per frame come first: 16 bits * 2 channels / 8 = 4, and 4 * 4410 frames = 17640.
  return bits_per_sample_ * channels_ / 8 * frames_per_buffer_;
}

int AudioParameters::GetBytesPerSecond() const {
  return bits_per_sample_ * channels_ / 8 * sample_rate_;
}

bool AudioParameters::Equals(const AudioParameters& other) const {
  return format_ == other.format() && sample_rate_ == other.sample_rate() &&
         channel_layout_ == other.channel_layout() && channels_ == other.channels() &&
         bits_per_sample_ == other.bits_per_sample() &&
         frames_per_buffer_ == other.frames_per_buffer() && effects_ == other.effects() &&
         mic_positions_ == other.mic_positions();
}

void AudioParameters::set_channels_for_discrete(int channels) {
  // Active only where DCHECKs are enabled; elsewhere a mismatched count is stored and IsValid()
  // then returns false.
  DCHECK(channel_layout_ == CHANNEL_LAYOUT_DISCRETE ||
         channels == ChannelLayoutToChannelCount(channel_layout_));
  channels_ = channels;
}

// static
AudioParameters AudioParameters::UnavailableDeviceParams() {
  // 100 ms of 44.1 kHz stereo.
  return AudioParameters(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_STEREO, 44100, 16, 4410);
}

bool operator<(const AudioParameters& a, const AudioParameters& b) {
  if (a.format() != b.format())
    return a.format() < b.format();
  if (a.channels() != b.channels())
    return a.channels() < b.channels();
  if (a.sample_rate() != b.sample_rate())
    return a.sample_rate() < b.sample_rate();
  if (a.bits_per_sample() != b.bits_per_sample())
    return a.bits_per_sample() < b.bits_per_sample();
  // Parameters that differ only in layout, effects or microphone positions order as equivalent
  // although Equals() tells them apart, so a std::map keyed on them keeps one entry for both.
  return a.frames_per_buffer() < b.frames_per_buffer();
}

}  // namespace media
