#ifndef MEDIA_FILTERS_FFMPEG_H264_TO_ANNEX_B_BITSTREAM_CONVERTER_H_
#define MEDIA_FILTERS_FFMPEG_H264_TO_ANNEX_B_BITSTREAM_CONVERTER_H_

#include "base/macros.h"
#include "media/filters/ffmpeg_bitstream_converter.h"
#include "media/filters/h264_to_annex_b_bitstream_converter.h"

struct AVCodecParameters;

namespace media {

// Turns length-prefixed H.264 (as stored in MP4) into an Annex B byte
// stream, with the avcC parameter sets ahead of the first packet.
class FFmpegH264ToAnnexBBitstreamConverter : public FFmpegPacketConverter {
 public:
  // |stream_codec_parameters| must outlive the converter.
  explicit FFmpegH264ToAnnexBBitstreamConverter(AVCodecParameters* stream_codec_parameters);
  ~FFmpegH264ToAnnexBBitstreamConverter() override;

  bool ConvertPacket(AVPacket* packet) override;

 private:
  H264ToAnnexBBitstreamConverter converter_;
  bool configuration_processed_;
  AVCodecParameters* const stream_codec_parameters_;

  DISALLOW_COPY_AND_ASSIGN(FFmpegH264ToAnnexBBitstreamConverter);
};

}  // namespace media

#endif  // MEDIA_FILTERS_FFMPEG_H264_TO_ANNEX_B_BITSTREAM_CONVERTER_H_
