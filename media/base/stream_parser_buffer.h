#ifndef MEDIA_BASE_STREAM_PARSER_BUFFER_H_
#define MEDIA_BASE_STREAM_PARSER_BUFFER_H_

#include <stdint.h>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "media/base/decode_timestamp.h"
#include "media/base/decoder_buffer.h"
#include "media/base/demuxer_stream.h"
#include "media/base/stream_parser.h"
#include "media/base/timestamp_constants.h"

namespace media {

// A coded frame as parsers emit it: a DecoderBuffer that also knows its
// decode time, its track, the decoder config it needs and, for audio, an
// optional preroll frame decoded only to prime the decoder.
class StreamParserBuffer : public DecoderBuffer {
 public:
  // No config assigned yet.
  enum { kInvalidConfigId = -1 };

  typedef StreamParser::TrackId TrackId;

  static scoped_refptr<StreamParserBuffer> CreateEOSBuffer();

  static scoped_refptr<StreamParserBuffer> CopyFrom(const uint8_t* data,
                                                    int data_size,
                                                    bool is_key_frame,
                                                    DemuxerStream::Type type,
                                                    TrackId track_id);
  static scoped_refptr<StreamParserBuffer> CopyFrom(const uint8_t* data,
                                                    int data_size,
                                                    const uint8_t* side_data,
                                                    int side_data_size,
                                                    bool is_key_frame,
                                                    DemuxerStream::Type type,
                                                    TrackId track_id);

  // A copy of this buffer, preroll shared, that later changes to this one
  // do not reach: what a reader takes while the stream may still settle it.
  scoped_refptr<StreamParserBuffer> Clone() const;

  // The decode timestamp, or the presentation timestamp when none was set.
  DecodeTimestamp GetDecodeTimestamp() const;
  void SetDecodeTimestamp(DecodeTimestamp timestamp);

  int GetConfigId() const { return config_id_; }
  // Also sets the preroll buffer's id, so the two decode with one config.
  void SetConfigId(int config_id);

  // "unknown", "audio", "video" or "text".
  const char* GetTypeName() const;

  DemuxerStream::Type type() const { return type_; }
  TrackId track_id() const { return track_id_; }

  const scoped_refptr<StreamParserBuffer>& preroll_buffer() const { return preroll_buffer_; }

  // Attaches |preroll_buffer| (at most once), which from then on carries
  // this buffer's timestamps and config id and has all its output discarded.
  void SetPrerollBuffer(const scoped_refptr<StreamParserBuffer>& preroll_buffer);

  // Drops the preroll buffer, when this buffer turns out to be one itself.
  void RemovePrerollBuffer() { preroll_buffer_ = nullptr; }

  // Keeps the preroll buffer's timestamp in step.
  void set_timestamp(base::TimeDelta timestamp) override;

  // An estimated duration is one no one wrote, as of a last block that
  // states none: the next frame's timestamp settles it.
  void set_is_duration_estimated(bool is_estimated) { is_duration_estimated_ = is_estimated; }
  bool is_duration_estimated() const { return is_duration_estimated_; }

  // With an estimated duration: the longest a frame of its codec can last,
  // or kNoTimestamp when nothing bounds it.
  void set_longest_possible_duration(base::TimeDelta duration) {
    longest_possible_duration_ = duration;
  }
  base::TimeDelta longest_possible_duration() const { return longest_possible_duration_; }

 private:
  StreamParserBuffer(const uint8_t* data,
                     int data_size,
                     const uint8_t* side_data,
                     int side_data_size,
                     bool is_key_frame,
                     DemuxerStream::Type type,
                     TrackId track_id);
  ~StreamParserBuffer() override;

  DecodeTimestamp decode_timestamp_ = kNoDecodeTimestamp();
  int config_id_ = kInvalidConfigId;
  DemuxerStream::Type type_;
  TrackId track_id_;
  scoped_refptr<StreamParserBuffer> preroll_buffer_;
  bool is_duration_estimated_ = false;
  base::TimeDelta longest_possible_duration_ = kNoTimestamp;

  DISALLOW_COPY_AND_ASSIGN(StreamParserBuffer);
};

}  // namespace media

#endif  // MEDIA_BASE_STREAM_PARSER_BUFFER_H_
