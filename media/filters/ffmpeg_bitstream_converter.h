#ifndef MEDIA_FILTERS_FFMPEG_BITSTREAM_CONVERTER_H_
#define MEDIA_FILTERS_FFMPEG_BITSTREAM_CONVERTER_H_

struct AVPacket;

namespace media {

// Rewrites the packets of one demuxed stream in place.
class FFmpegPacketConverter {
 public:
  virtual ~FFmpegPacketConverter() {}

  // On success |packet| holds the converted data (timestamps, flags and
  // side data carry over); on failure it is left as it was.
  virtual bool ConvertPacket(AVPacket* packet) = 0;
};

}  // namespace media

#endif  // MEDIA_FILTERS_FFMPEG_BITSTREAM_CONVERTER_H_
