/*
 * Supplies the one part of parsing that depends on the ADTS format, decoding a frame header, while
 * the base class queues the input, finds the frames and emits the buffers; ParseFrameHeader() is
 * const, so it carries nothing in the parser from one frame to the next.
 */
#ifndef MEDIA_FORMATS_MPEG_ADTS_STREAM_PARSER_H_
#define MEDIA_FORMATS_MPEG_ADTS_STREAM_PARSER_H_

#include <stdint.h>

#include <vector>

#include "base/macros.h"
#include "media/formats/mpeg/mpeg_audio_stream_parser_base.h"

namespace media {

// The stream parser of AAC in ADTS frames ("audio/aac").
class ADTSStreamParser : public MPEGAudioStreamParserBase {
 public:
  ADTSStreamParser();
  ~ADTSStreamParser() override;

  // MPEGAudioStreamParserBase overrides.
  int ParseFrameHeader(const uint8_t* data,
                       int size,
                       int* frame_size,
                       int* sample_rate,
                       ChannelLayout* channel_layout,
                       int* sample_count,
                       bool* metadata_frame,
                       std::vector<uint8_t>* extra_data) const override;

 private:
  DISALLOW_COPY_AND_ASSIGN(ADTSStreamParser);
};

}  // namespace media

#endif  // MEDIA_FORMATS_MPEG_ADTS_STREAM_PARSER_H_
