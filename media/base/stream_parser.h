#ifndef MEDIA_BASE_STREAM_PARSER_H_
#define MEDIA_BASE_STREAM_PARSER_H_

#include <stdint.h>

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/demuxer_stream.h"
#include "media/base/eme_constants.h"
#include "media/base/text_track_config.h"

namespace media {

class MediaLog;
class MediaTracks;
class StreamParserBuffer;

// A container parser fed the bytes of one source in arbitrary pieces; it
// answers through the callbacks given to Init().
class StreamParser {
 public:
  typedef std::deque<scoped_refptr<StreamParserBuffer>> BufferQueue;

  // The track number inside the byte stream.
  typedef int TrackId;

  // The frames of one batch, per track.
  typedef std::map<TrackId, BufferQueue> BufferQueueMap;

  typedef std::map<TrackId, TextTrackConfig> TextTrackConfigMap;

  // What the first initialisation segment declares.
  struct InitParameters {
    explicit InitParameters(base::TimeDelta duration);

    // kInfiniteDuration until a duration is declared.
    base::TimeDelta duration;

    // The absolute time of the stream's zero point, or the null time.
    base::Time timeline_offset;

    // The frames carry no timestamps of their own; the owner advances the
    // timestamp offset by what each append covered.
    bool auto_update_timestamp_offset;

    DemuxerStream::Liveness liveness;

    int detected_audio_track_count;
    int detected_video_track_count;
    int detected_text_track_count;
  };

  // Runs once, after the first accepted initialisation segment.
  typedef base::Callback<void(const InitParameters& params)> InitCB;

  // Runs per initialisation segment; returning false fails the parse.
  typedef base::Callback<bool(std::unique_ptr<MediaTracks>, const TextTrackConfigMap&)>
      NewConfigCB;

  // Runs with each batch of frames; returning false fails the parse.
  typedef base::Callback<bool(const BufferQueueMap&)> NewBuffersCB;

  // A media segment begins or ends.
  typedef base::Callback<void()> NewMediaSegmentCB;
  typedef base::Callback<void()> EndMediaSegmentCB;

  // The container carries initialisation data for encrypted media.
  typedef base::Callback<void(EmeInitDataType, const std::vector<uint8_t>&)>
      EncryptedMediaInitDataCB;

  StreamParser();
  virtual ~StreamParser();

  // Called once, before anything else; every callback must be set.
  virtual void Init(const InitCB& init_cb,
                    const NewConfigCB& config_cb,
                    const NewBuffersCB& new_buffers_cb,
                    bool ignore_text_tracks,
                    const EncryptedMediaInitDataCB& encrypted_media_init_data_cb,
                    const NewMediaSegmentCB& new_segment_cb,
                    const EndMediaSegmentCB& end_of_segment_cb,
                    const scoped_refptr<MediaLog>& media_log) = 0;

  // Discards unparsed bytes and any partial media segment.
  virtual void Flush() = 0;

  // Consumes |size| bytes, running the callbacks for everything complete.
  // False on malformed data or when a callback said false.
  virtual bool Parse(const uint8_t* buf, int size) = 0;

 private:
  DISALLOW_COPY_AND_ASSIGN(StreamParser);
};

// Appends every buffer of |buffer_queue_map| to |merged_buffers| in decode
// order; audio goes first at equal times, then the other tracks by id.
// False when decode times run backwards, inside a track or against what
// |merged_buffers| already holds; the buffers merged up to then are left in
// |merged_buffers| for the caller to discard. No queue may be empty.
bool MergeBufferQueues(const StreamParser::BufferQueueMap& buffer_queue_map,
                       StreamParser::BufferQueue* merged_buffers);

}  // namespace media

#endif  // MEDIA_BASE_STREAM_PARSER_H_
