/*
 * Collects the audio settings of one WebM track and turns them into an AudioDecoderConfig. While
 * the parser walks the element, OnUInt and OnFloat store the channel count and the two sample
 * rates, refusing bad or repeated values. InitializeConfig then combines them with the codec
 * fields its caller passes in, filling gaps with defaults. Nothing clears the stored values on its
 * own, so Reset must run before another track is read, or that track's values are refused as
 * duplicates.
 */
#include "media/formats/webm/webm_audio_client.h"

#include <cmath>

#include "media/base/audio_decoder_config.h"
#include "media/base/channel_layout.h"
#include "media/base/limits.h"
#include "media/formats/webm/webm_constants.h"

namespace media {

namespace {

// Opus decodes at 48 kHz whatever rate the track gives.
const int kOpusSampleRate = 48000;

// Matroska's defaults of Channels and SamplingFrequency.
const int kDefaultChannels = 1;
const double kDefaultSamplingFrequency = 8000.0;

}  // namespace

WebMAudioClient::WebMAudioClient(const scoped_refptr<MediaLog>& media_log)
    : media_log_(media_log) {
  Reset();
}

WebMAudioClient::~WebMAudioClient() = default;

// Marks each value as not given. OnUInt and OnFloat accept only values above zero, so -1 can't be
// mistaken for a parsed one.
void WebMAudioClient::Reset() {
  channels_ = -1;
  samples_per_second_ = -1;
  output_samples_per_second_ = -1;
}

bool WebMAudioClient::InitializeConfig(const std::string& codec_id,
                                       const std::vector<uint8_t>& codec_private,
                                       int64_t seek_preroll,
                                       int64_t codec_delay,
                                       const EncryptionScheme& encryption_scheme,
                                       AudioDecoderConfig* config) {
  DCHECK(config);
  const SampleFormat sample_format = kSampleFormatPlanarF32;

  AudioCodec audio_codec = kUnknownAudioCodec;
  if (codec_id == "A_VORBIS") {
    audio_codec = kCodecVorbis;
  } else if (codec_id == "A_OPUS") {
    audio_codec = kCodecOpus;
  } else {
    MEDIA_LOG(ERROR, media_log_) << "Unsupported audio codec_id " << WebMPrintable(codec_id);
    return false;
  }

  // An element left out takes its Matroska default: muxers such as
  // GStreamer's write neither for 8 kHz mono.
  const int channels = channels_ != -1 ? channels_ : kDefaultChannels;
  ChannelLayout channel_layout = GuessChannelLayout(channels);

  if (channel_layout == CHANNEL_LAYOUT_UNSUPPORTED) {
    MEDIA_LOG(ERROR, media_log_) << "Unsupported channel count " << channels;
    return false;
  }

  double samples_per_second =
      samples_per_second_ != -1 ? samples_per_second_ : kDefaultSamplingFrequency;
  // An output rate overrides the sampling rate: 22050 with an output rate of 44100 gives 44100.
  if (output_samples_per_second_ > 0)
    samples_per_second = output_samples_per_second_;
  // Checks the rate that won above, before Opus replaces it, so an Opus track with a rate out of
  // range is refused too.
  if (!(samples_per_second >= limits::kMinSampleRate &&
        samples_per_second <= limits::kMaxSampleRate)) {
    MEDIA_LOG(ERROR, media_log_) << "Unsupported sample rate " << samples_per_second;
    return false;
  }

  // The track's rate is only the rate of the input that was encoded.
  if (audio_codec == kCodecOpus)
    samples_per_second = kOpusSampleRate;

  // Vorbis needs its three header packets.
  if (audio_codec == kCodecVorbis && codec_private.empty()) {
    MEDIA_LOG(ERROR, media_log_) << "Vorbis track has no CodecPrivate.";
    return false;
  }

  // The delays are nanoseconds from the stream; both were read as signed
  // values, so a huge one is negative here and refused.
  const int64_t kMaxDelayNs = 10LL * 1000 * 1000 * 1000;
  if (seek_preroll < -1 || seek_preroll > kMaxDelayNs || codec_delay < -1 ||
      codec_delay > kMaxDelayNs) {
    MEDIA_LOG(ERROR, media_log_) << "Invalid SeekPreRoll or CodecDelay.";
    return false;
  }

  const int rate = static_cast<int>(samples_per_second);
  // Preroll goes in as microseconds, the codec delay as samples. Multiplying before dividing keeps
  // precision: 6500000 ns at 48000 Hz is 312 samples, rounded down.
  config->Initialize(
      audio_codec, sample_format, channel_layout, rate, codec_private, encryption_scheme,
      base::TimeDelta::FromMicroseconds(seek_preroll != -1 ? seek_preroll / 1000 : 0),
      codec_delay != -1 ? static_cast<int>(codec_delay * rate / 1000000000LL) : 0);
  // By now the config has been filled in, even if this returns false; the earlier failures leave
  // it untouched.
  return config->IsValidConfig();
}

bool WebMAudioClient::OnUInt(int id, int64_t val) {
  if (id == kWebMIdChannels) {
    if (channels_ != -1) {
      MEDIA_LOG(ERROR, media_log_) << "Multiple values for id " << std::hex << id
                                   << " specified. (" << channels_ << " and " << val << ")";
      return false;
    }
    // Tested at 64 bits, before the cast: 4294967298 would otherwise narrow to 2 and pass.
    if (val <= 0 || val > limits::kMaxChannels) {
      MEDIA_LOG(ERROR, media_log_) << "Unsupported channel count " << val;
      return false;
    }
    channels_ = static_cast<int>(val);
  }
  return true;
}

// Picks the member that the id belongs to, then applies the same checks to both rates. Other ids
// are accepted and ignored, so they don't stop the parse.
bool WebMAudioClient::OnFloat(int id, double val) {
  double* dst = nullptr;

  switch (id) {
    case kWebMIdSamplingFrequency:
      dst = &samples_per_second_;
      break;
    case kWebMIdOutputSamplingFrequency:
      dst = &output_samples_per_second_;
      break;
    default:
      return true;
  }

  // The negated comparison also catches NaN, for which val > 0 is false.
  if (!(val > 0) || !std::isfinite(val))
    return false;

  if (*dst != -1) {
    MEDIA_LOG(ERROR, media_log_) << "Multiple values for id " << std::hex << id
                                 << " specified (" << *dst << " and " << val << ")";
    return false;
  }

  *dst = val;
  return true;
}

bool WebMAudioClient::OnBinary(int /* id */, const uint8_t* /* data */, int /* size */) {
  // ChannelPositions is not used.
  return true;
}

}  // namespace media
