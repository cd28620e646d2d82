#ifndef MEDIA_FORMATS_MPEG_MPEG1_AUDIO_STREAM_PARSER_H_
#define MEDIA_FORMATS_MPEG_MPEG1_AUDIO_STREAM_PARSER_H_

#include <stdint.h>

#include <vector>

#include "base/macros.h"
#include "media/base/media_log.h"
#include "media/formats/mpeg/mpeg_audio_stream_parser_base.h"

namespace media {

// The stream parser of MPEG-1, MPEG-2 and MPEG-2.5 audio, layers I to III
// ("audio/mpeg"). Layer III frames holding a Xing or Info tag are skipped.
class MPEG1AudioStreamParser : public MPEGAudioStreamParserBase {
 public:
  enum {
    kHeaderSize = 4,
  };

  // The values of the header's version and layer fields.
  enum {
    kVersion1 = 3,
    kVersion2 = 2,
    kVersionReserved = 1,
    kVersion2_5 = 0,
  };

  enum {
    kLayer1 = 3,
    kLayer2 = 2,
    kLayer3 = 1,
    kLayerReserved = 0,
  };

  struct Header {
    int version;
    int layer;
    // The whole frame in bytes, header included.
    int frame_size;
    int sample_rate;
    // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel.
    int channel_mode;
    ChannelLayout channel_layout;
    // Samples per channel.
    int sample_count;
  };

  // Decodes the four header bytes at |data|; false, after a media log
  // message, for an invalid header.
  static bool ParseHeader(const scoped_refptr<MediaLog>& media_log, const uint8_t* data,
                          Header* header);

  MPEG1AudioStreamParser();
  ~MPEG1AudioStreamParser() override;

 private:
  // MPEGAudioStreamParserBase overrides.
  int ParseFrameHeader(const uint8_t* data,
                       int size,
                       int* frame_size,
                       int* sample_rate,
                       ChannelLayout* channel_layout,
                       int* sample_count,
                       bool* metadata_frame,
                       std::vector<uint8_t>* extra_data) const override;

  DISALLOW_COPY_AND_ASSIGN(MPEG1AudioStreamParser);
};

}  // namespace media

#endif  // MEDIA_FORMATS_MPEG_MPEG1_AUDIO_STREAM_PARSER_H_
