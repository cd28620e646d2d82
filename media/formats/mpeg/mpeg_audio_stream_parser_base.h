#ifndef MEDIA_FORMATS_MPEG_MPEG_AUDIO_STREAM_PARSER_BASE_H_
#define MEDIA_FORMATS_MPEG_MPEG_AUDIO_STREAM_PARSER_BASE_H_

#include <stdint.h>

#include <memory>
#include <vector>

#include "base/callback.h"
#include "base/macros.h"
#include "media/base/audio_codecs.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/audio_timestamp_helper.h"
#include "media/base/byte_queue.h"
#include "media/base/channel_layout.h"
#include "media/base/media_log.h"
#include "media/base/stream_parser.h"

namespace media {

class BitReader;

// The stream parser of elementary audio made of self-synchronising frames
// (ADTS AAC, MPEG audio). It skips ICY headers, ID3 tags and garbage, and
// emits each frame as one key-frame buffer; subclasses parse the header.
class MPEGAudioStreamParserBase : public StreamParser {
 public:
  // |start_code_mask| holds the bits that the first four bytes of every
  // frame have set.
  MPEGAudioStreamParserBase(uint32_t start_code_mask, AudioCodec audio_codec, int codec_delay);
  ~MPEGAudioStreamParserBase() override;

  // StreamParser implementation.
  void Init(const InitCB& init_cb,
            const NewConfigCB& config_cb,
            const NewBuffersCB& new_buffers_cb,
            bool ignore_text_tracks,
            const EncryptedMediaInitDataCB& encrypted_media_init_data_cb,
            const NewMediaSegmentCB& new_segment_cb,
            const EndMediaSegmentCB& end_of_segment_cb,
            const scoped_refptr<MediaLog>& media_log) override;
  void Flush() override;
  bool Parse(const uint8_t* buf, int size) override;

 protected:
  // Parses the header of a frame starting at |data|. Returns 0 when more
  // bytes are needed, a negative value for bytes that are no frame header,
  // and otherwise the header bytes examined. Every output but |frame_size|
  // may be null; a metadata frame is consumed but not emitted.
  virtual int ParseFrameHeader(const uint8_t* data,
                               int size,
                               int* frame_size,
                               int* sample_rate,
                               ChannelLayout* channel_layout,
                               int* sample_count,
                               bool* metadata_frame,
                               std::vector<uint8_t>* extra_data) const = 0;

  const scoped_refptr<MediaLog>& media_log() const { return media_log_; }

 private:
  enum State {
    UNINITIALIZED,
    INITIALIZED,
    PARSE_ERROR
  };

  void ChangeState(State state);

  // Each returns 0 when more bytes are needed, a negative value on an
  // error, and otherwise the bytes consumed.
  int ParseFrame(const uint8_t* data, int size, BufferQueue* buffers);
  int ParseIcecastHeader(const uint8_t* data, int size);
  int ParseID3v1(const uint8_t* data, int size);
  int ParseID3v2(const uint8_t* data, int size);

  bool ParseSyncSafeInt(BitReader* reader, int32_t* value);

  // Looks for three frames in a row in |data|. Returns the bytes before the
  // first of them that can never start a frame; |*found| tells whether the
  // three were confirmed (so a frame starts right after those bytes).
  int FindNextValidStartCode(const uint8_t* data, int size, bool* found) const;

  // Delivers |buffers|, emptying it, and ends the media segment when
  // |end_of_segment| is set.
  bool SendBuffers(BufferQueue* buffers, bool end_of_segment);

  State state_;

  InitCB init_cb_;
  NewConfigCB config_cb_;
  NewBuffersCB new_buffers_cb_;
  NewMediaSegmentCB new_segment_cb_;
  EndMediaSegmentCB end_of_segment_cb_;
  scoped_refptr<MediaLog> media_log_;

  ByteQueue queue_;

  AudioDecoderConfig config_;
  // Counts every frame since the last flush. Buffers are stamped relative
  // to |batch_start_|, its time when the last batch was sent: the source
  // buffer moves its offset on by the end of each batch, so frames keep the
  // times they would have in one batch, however the bytes were split.
  std::unique_ptr<AudioTimestampHelper> timestamp_helper_;
  base::TimeDelta batch_start_;
  bool in_media_segment_;
  const uint32_t start_code_mask_;
  const AudioCodec audio_codec_;
  const int codec_delay_;

  // Set between garbage and the next confirmed frame; the bytes that cannot
  // start a frame are dropped meanwhile, so garbage is not kept or
  // rescanned.
  bool resyncing_;

  DISALLOW_COPY_AND_ASSIGN(MPEGAudioStreamParserBase);
};

}  // namespace media

#endif  // MEDIA_FORMATS_MPEG_MPEG_AUDIO_STREAM_PARSER_BASE_H_
