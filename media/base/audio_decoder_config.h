#ifndef MEDIA_BASE_AUDIO_DECODER_CONFIG_H_
#define MEDIA_BASE_AUDIO_DECODER_CONFIG_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "base/time/time.h"
#include "media/base/audio_codecs.h"
#include "media/base/channel_layout.h"
#include "media/base/encryption_scheme.h"
#include "media/base/sample_format.h"

namespace media {

// Describes one compressed audio stream well enough to pick and set up a
// decoder. Validity is checked by the user with IsValidConfig().
class AudioDecoderConfig {
 public:
  // An invalid config.
  AudioDecoderConfig();

  AudioDecoderConfig(AudioCodec codec,
                     SampleFormat sample_format,
                     ChannelLayout channel_layout,
                     int samples_per_second,
                     const std::vector<uint8_t>& extra_data,
                     const EncryptionScheme& encryption_scheme);

  AudioDecoderConfig(const AudioDecoderConfig& other);
  AudioDecoderConfig& operator=(const AudioDecoderConfig& other);
  ~AudioDecoderConfig();

  // Stores every value and derives the bytes per channel and per frame.
  void Initialize(AudioCodec codec,
                  SampleFormat sample_format,
                  ChannelLayout channel_layout,
                  int samples_per_second,
                  const std::vector<uint8_t>& extra_data,
                  const EncryptionScheme& encryption_scheme,
                  base::TimeDelta seek_preroll,
                  int codec_delay);

  bool IsValidConfig() const;

  // Field-by-field equality.
  bool Matches(const AudioDecoderConfig& config) const;

  // One line of name: value pairs, for logs.
  std::string AsHumanReadableString() const;

  AudioCodec codec() const { return codec_; }
  int bytes_per_channel() const { return bytes_per_channel_; }
  ChannelLayout channel_layout() const { return channel_layout_; }
  int samples_per_second() const { return samples_per_second_; }
  SampleFormat sample_format() const { return sample_format_; }
  int bytes_per_frame() const { return bytes_per_frame_; }
  base::TimeDelta seek_preroll() const { return seek_preroll_; }
  int codec_delay() const { return codec_delay_; }
  const std::vector<uint8_t>& extra_data() const { return extra_data_; }
  const EncryptionScheme& encryption_scheme() const { return encryption_scheme_; }
  bool is_encrypted() const { return encryption_scheme_.is_encrypted(); }

  // Marks the config encrypted (AES-CTR) or clear; asking for the state it
  // is already in is a programming error.
  void SetIsEncrypted(bool is_encrypted);

 private:
  AudioCodec codec_;
  SampleFormat sample_format_;
  int bytes_per_channel_;
  ChannelLayout channel_layout_;
  int samples_per_second_;
  int bytes_per_frame_;
  std::vector<uint8_t> extra_data_;
  EncryptionScheme encryption_scheme_;

  // Data to decode before a seek target, e.g. for Opus.
  base::TimeDelta seek_preroll_;

  // Frames of decoder delay at the start of the stream.
  int codec_delay_;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_DECODER_CONFIG_H_
