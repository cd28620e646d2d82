#ifndef MEDIA_FILTERS_FFMPEG_AAC_BITSTREAM_CONVERTER_H_
#define MEDIA_FILTERS_FFMPEG_AAC_BITSTREAM_CONVERTER_H_

#include <stdint.h>

#include "base/macros.h"
#include "media/filters/ffmpeg_bitstream_converter.h"

struct AVCodecParameters;

namespace media {

// Turns raw AAC access units (as stored in MP4) into ADTS frames.
class FFmpegAACBitstreamConverter : public FFmpegPacketConverter {
 public:
  enum { kAdtsHeaderSize = 7 };
  // The 13-bit ADTS frame length, header included, caps the payload.
  enum { kMaxAdtsFrameSize = (1 << 13) - 1 };

  // |stream_codec_parameters| must outlive the converter; it is read anew
  // for every packet.
  explicit FFmpegAACBitstreamConverter(AVCodecParameters* stream_codec_parameters);
  ~FFmpegAACBitstreamConverter() override;

  bool ConvertPacket(AVPacket* packet) override;

 private:
  AVCodecParameters* const stream_codec_parameters_;
  bool header_generated_;
  uint8_t hdr_[kAdtsHeaderSize];
  int last_audio_profile_;
  int last_sample_rate_index_;
  int last_channel_configuration_;
  int last_frame_size_;
  int last_codec_id_;

  DISALLOW_COPY_AND_ASSIGN(FFmpegAACBitstreamConverter);
};

}  // namespace media

#endif  // MEDIA_FILTERS_FFMPEG_AAC_BITSTREAM_CONVERTER_H_
