/*
 * Describes an audio stream for a decoder: codec, sample layout, rate, codec-specific extra data,
 * encryption and start-up delays. A config is filled by Initialize(), directly or through the
 * longer constructor, and neither rejects bad values, so IsValidConfig() has to be asked before
 * the config is relied on. Matches() tells whether two configs describe the same stream format.
 */
#include "media/base/audio_decoder_config.h"

#include <sstream>

#include "base/logging.h"
#include "media/base/limits.h"
#include "media/base/media_util.h"

namespace media {

// Gives a config that fails IsValidConfig() until Initialize() has filled it.
AudioDecoderConfig::AudioDecoderConfig()
    : codec_(kUnknownAudioCodec),
      sample_format_(kUnknownSampleFormat),
      bytes_per_channel_(0),
      channel_layout_(CHANNEL_LAYOUT_UNSUPPORTED),
      samples_per_second_(0),
      bytes_per_frame_(0),
      codec_delay_(0) {}

// Seek preroll and codec delay become zero here; a stream that needs either must go through
// Initialize().
AudioDecoderConfig::AudioDecoderConfig(AudioCodec codec,
                                       SampleFormat sample_format,
                                       ChannelLayout channel_layout,
                                       int samples_per_second,
                                       const std::vector<uint8_t>& extra_data,
                                       const EncryptionScheme& encryption_scheme) {
  Initialize(codec, sample_format, channel_layout, samples_per_second, extra_data,
             encryption_scheme, base::TimeDelta(), 0);
}

AudioDecoderConfig::AudioDecoderConfig(const AudioDecoderConfig& other) = default;
AudioDecoderConfig& AudioDecoderConfig::operator=(const AudioDecoderConfig& other) = default;
AudioDecoderConfig::~AudioDecoderConfig() = default;

// May be called again, replacing the earlier values.
void AudioDecoderConfig::Initialize(AudioCodec codec,
                                    SampleFormat sample_format,
                                    ChannelLayout channel_layout,
                                    int samples_per_second,
                                    const std::vector<uint8_t>& extra_data,
                                    const EncryptionScheme& encryption_scheme,
                                    base::TimeDelta seek_preroll,
                                    int codec_delay) {
  codec_ = codec;
  channel_layout_ = channel_layout;
  samples_per_second_ = samples_per_second;
  sample_format_ = sample_format;
  // Derived from the sample format, so it cannot disagree with it.
  bytes_per_channel_ = SampleFormatToBytesPerChannel(sample_format);
  extra_data_ = extra_data;
  encryption_scheme_ = encryption_scheme;
  seek_preroll_ = seek_preroll;
  codec_delay_ = codec_delay;

  int channels = ChannelLayoutToChannelCount(channel_layout_);
  // Size of one sample across all channels: stereo with 2 bytes per channel gives 4.
  bytes_per_frame_ = channels * bytes_per_channel_;
}

// The upper limit is held in bits, hence the division by 8 to compare bytes. Zero preroll and zero
// codec delay are valid, negative ones are not. Extra data and encryption are not examined.
bool AudioDecoderConfig::IsValidConfig() const {
  return codec_ != kUnknownAudioCodec && channel_layout_ != CHANNEL_LAYOUT_UNSUPPORTED &&
         bytes_per_channel_ > 0 && bytes_per_channel_ <= limits::kMaxBitsPerSample / 8 &&
         samples_per_second_ > 0 && samples_per_second_ <= limits::kMaxSampleRate &&
         sample_format_ != kUnknownSampleFormat && seek_preroll_ >= base::TimeDelta() &&
         codec_delay_ >= 0;
}

// bytes_per_frame() is left out because it follows from the channel layout and bytes per channel,
// which are both compared. Extra data must be equal byte for byte.
bool AudioDecoderConfig::Matches(const AudioDecoderConfig& config) const {
  return codec() == config.codec() && bytes_per_channel() == config.bytes_per_channel() &&
         channel_layout() == config.channel_layout() &&
         samples_per_second() == config.samples_per_second() &&
         extra_data() == config.extra_data() &&
         encryption_scheme().Matches(config.encryption_scheme()) &&
         sample_format() == config.sample_format() &&
         seek_preroll() == config.seek_preroll() && codec_delay() == config.codec_delay();
}

std::string AudioDecoderConfig::AsHumanReadableString() const {
  std::ostringstream s;
  s << "codec: " << GetCodecName(codec()) << " bytes_per_channel: " << bytes_per_channel()
    << " channel_layout: " << channel_layout() << " samples_per_second: " << samples_per_second()
    << " sample_format: " << sample_format() << " bytes_per_frame: " << bytes_per_frame()
    << " seek_preroll: " << seek_preroll().InMilliseconds() << "ms"
    << " codec_delay: " << codec_delay() << " has extra data? "
    << (extra_data().empty() ? "false" : "true")
    << " encrypted? " << (is_encrypted() ? "true" : "false");
  return s.str();
}

// Call only to change the state: with DCHECKs enabled, asking for the current state fails.
void AudioDecoderConfig::SetIsEncrypted(bool is_encrypted) {
  if (!is_encrypted) {
    DCHECK(encryption_scheme_.is_encrypted()) << "Config is already clear.";
    encryption_scheme_ = Unencrypted();
  } else {
    DCHECK(!encryption_scheme_.is_encrypted()) << "Config is already encrypted.";
    // Selects the AES-CTR scheme whatever the config held before, so a stream with another scheme
    // has to pass it to Initialize().
    encryption_scheme_ = AesCtrEncryptionScheme();
  }
}

}  // namespace media
