/*
 * Rewrites an H.264 packet in place from length-prefixed NAL units to an Annex B byte stream. The
 * output is built in a second packet that replaces the caller's only after every step has
 * succeeded. One flag carries state between packets: until a first conversion succeeds, each call
 * parses the extradata again and puts the parameter sets in front.
 */
#include "media/filters/ffmpeg_h264_to_annex_b_bitstream_converter.h"

#include <stdint.h>

#include <memory>

#include "base/logging.h"
#include "media/ffmpeg/ffmpeg_common.h"
#include "media/formats/mp4/avc_decoder_configuration_record.h"

namespace media {

FFmpegH264ToAnnexBBitstreamConverter::FFmpegH264ToAnnexBBitstreamConverter(
    AVCodecParameters* stream_codec_parameters)
    : configuration_processed_(false), stream_codec_parameters_(stream_codec_parameters) {
  CHECK(stream_codec_parameters_);
}

FFmpegH264ToAnnexBBitstreamConverter::~FFmpegH264ToAnnexBBitstreamConverter() {}

bool FFmpegH264ToAnnexBBitstreamConverter::ConvertPacket(AVPacket* packet) {
  if (!packet || !packet->data || packet->size <= 0)
    return false;

  // The parameter sets go in front of the first packet only.
  std::unique_ptr<mp4::AVCDecoderConfigurationRecord> avc_config;
  if (!configuration_processed_) {
    if (!stream_codec_parameters_->extradata || stream_codec_parameters_->extradata_size <= 0)
      return false;
    avc_config.reset(new mp4::AVCDecoderConfigurationRecord());
    if (!converter_.ParseConfiguration(stream_codec_parameters_->extradata,
                                       stream_codec_parameters_->extradata_size,
                                       avc_config.get())) {
      return false;
    }
  }

  // The same avc_config goes to the sizing and the converting call, so the size includes the
  // parameter sets; it is null once they have been sent.
  const uint32_t output_packet_size = converter_.CalculateNeededOutputBufferSize(
      packet->data, static_cast<uint32_t>(packet->size), avc_config.get());
  // The upper bound keeps the cast to int positive and leaves room for the padding av_new_packet()
  // adds.
  if (output_packet_size == 0 ||
      output_packet_size > static_cast<uint32_t>(INT32_MAX - AV_INPUT_BUFFER_PADDING_SIZE)) {
    return false;
  }

  ScopedAVPacket dest_packet(av_packet_alloc());
  if (!dest_packet || av_new_packet(dest_packet.get(), static_cast<int>(output_packet_size)) != 0)
    return false;
  if (av_packet_copy_props(dest_packet.get(), packet) != 0)
    return false;

  // Holds the capacity going in and the bytes written coming out.
  uint32_t io_size = static_cast<uint32_t>(dest_packet->size);
  if (!converter_.ConvertNalUnitStreamToByteStream(packet->data,
                                                   static_cast<uint32_t>(packet->size),
                                                   avc_config.get(), dest_packet->data, &io_size)) {
    return false;
  }

  // Set only after success, so a failed first packet leaves the parameter sets for the next one.
  if (avc_config)
    configuration_processed_ = true;
  // Nothing unwritten is handed on.
  av_shrink_packet(dest_packet.get(), static_cast<int>(io_size));

  // Moving overwrites the fields without releasing them, so the old data has to be dropped first.
  av_packet_unref(packet);
  av_packet_move_ref(packet, dest_packet.get());
  return true;
}

}  // namespace media
