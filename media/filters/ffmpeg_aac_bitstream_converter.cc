#include "media/filters/ffmpeg_aac_bitstream_converter.h"

#include <string.h>

#include "base/logging.h"
#include "media/ffmpeg/ffmpeg_common.h"

namespace media {

namespace {

// Fills the 7-byte ADTS header; false for a profile or channel count ADTS
// cannot describe.
bool GenerateAdtsHeader(int codec, int audio_profile, int sample_rate_index, int channels,
                        int frame_length, uint8_t* hdr) {
  DCHECK_EQ(codec, AV_CODEC_ID_AAC);

  int profile;
  switch (audio_profile) {
    case FF_PROFILE_AAC_MAIN:
      profile = 0;
      break;
    case FF_PROFILE_AAC_HE:
    case FF_PROFILE_AAC_HE_V2:
    case FF_PROFILE_AAC_LOW:
      profile = 1;
      break;
    case FF_PROFILE_AAC_SSR:
      profile = 2;
      break;
    case FF_PROFILE_AAC_LTP:
      profile = 3;
      break;
    default:
      LOG(ERROR) << "[" << __func__ << "] unsupported audio profile:" << audio_profile;
      return false;
  }

  int channel_configuration;
  if (channels >= 1 && channels <= 6) {
    channel_configuration = channels;
  } else if (channels == 8) {
    channel_configuration = 7;
  } else {
    LOG(ERROR) << "[" << __func__ << "] unsupported number of audio channels:" << channels;
    return false;
  }

  hdr[0] = 0xFF;
  hdr[1] = 0xF1;  // MPEG-4, layer 0, no CRC.
  hdr[2] = static_cast<uint8_t>((profile << 6) | (sample_rate_index << 2) |
                                ((channel_configuration >> 2) & 0x1));
  hdr[3] = static_cast<uint8_t>(((channel_configuration & 0x3) << 6) | ((frame_length >> 11) & 0x3));
  hdr[4] = static_cast<uint8_t>((frame_length >> 3) & 0xFF);
  hdr[5] = static_cast<uint8_t>(((frame_length & 0x7) << 5) | 0x1F);  // Fullness 0x7FF.
  hdr[6] = 0xFC;                                                    // One raw block.
  return true;
}

}  // namespace

FFmpegAACBitstreamConverter::FFmpegAACBitstreamConverter(
    AVCodecParameters* stream_codec_parameters)
    : stream_codec_parameters_(stream_codec_parameters),
      header_generated_(false),
      last_audio_profile_(0),
      last_sample_rate_index_(0),
      last_channel_configuration_(0),
      last_frame_size_(0),
      last_codec_id_(0) {
  CHECK(stream_codec_parameters_);
  memset(hdr_, 0, sizeof(hdr_));
}

FFmpegAACBitstreamConverter::~FFmpegAACBitstreamConverter() {}

bool FFmpegAACBitstreamConverter::ConvertPacket(AVPacket* packet) {
  if (!packet || !packet->data)
    return false;

  const uint8_t* extradata = stream_codec_parameters_->extradata;
  if (!extradata) {
    LOG(ERROR) << "extradata is null";
    return false;
  }
  if (stream_codec_parameters_->extradata_size <= 1) {
    LOG(ERROR) << "extradata too small to contain MP4A header";
    return false;
  }

  // A payload the 13-bit length field cannot describe is refused rather
  // than written with a wrapped length.
  if (packet->size < 0 || packet->size > kMaxAdtsFrameSize - kAdtsHeaderSize) {
    LOG(ERROR) << "AAC packet of " << packet->size << " bytes does not fit an ADTS frame";
    return false;
  }
  const int frame_length = packet->size + kAdtsHeaderSize;

  int sample_rate_index = ((extradata[0] & 0x07) << 1) | (extradata[1] >> 7);
  if (sample_rate_index > 12)
    sample_rate_index = 4;

  const int codec_id = stream_codec_parameters_->codec_id;
  const int profile = stream_codec_parameters_->profile;
  const int channels = stream_codec_parameters_->ch_layout.nb_channels;
  if (!header_generated_ || codec_id != last_codec_id_ || profile != last_audio_profile_ ||
      sample_rate_index != last_sample_rate_index_ ||
      channels != last_channel_configuration_ || frame_length != last_frame_size_) {
    if (codec_id != AV_CODEC_ID_AAC) {
      LOG(ERROR) << "not an AAC stream: " << codec_id;
      return false;
    }
    header_generated_ =
        GenerateAdtsHeader(codec_id, profile, sample_rate_index, channels, frame_length, hdr_);
    last_codec_id_ = codec_id;
    last_audio_profile_ = profile;
    last_sample_rate_index_ = sample_rate_index;
    last_channel_configuration_ = channels;
    last_frame_size_ = frame_length;
  }
  if (!header_generated_)
    return false;

  ScopedAVPacket dest_packet(av_packet_alloc());
  if (!dest_packet || av_new_packet(dest_packet.get(), frame_length) != 0)
    return false;
  memcpy(dest_packet->data, hdr_, kAdtsHeaderSize);
  memcpy(dest_packet->data + kAdtsHeaderSize, packet->data, packet->size);
  if (av_packet_copy_props(dest_packet.get(), packet) != 0)
    return false;

  av_packet_unref(packet);
  av_packet_move_ref(packet, dest_packet.get());
  return true;
}

}  // namespace media
