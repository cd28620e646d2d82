#ifndef MEDIA_FORMATS_WEBM_WEBM_CLUSTER_PARSER_H_
#define MEDIA_FORMATS_WEBM_WEBM_CLUSTER_PARSER_H_

#include <stdint.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/macros.h"
#include "media/base/audio_codecs.h"
#include "media/base/media_log.h"
#include "media/base/stream_parser.h"
#include "media/base/stream_parser_buffer.h"
#include "media/base/timestamp_constants.h"
#include "media/formats/webm/vorbis_duration_parser.h"
#include "media/formats/webm/webm_parser.h"
#include "media/formats/webm/webm_tracks_parser.h"

namespace media {

// Parses the blocks of Cluster elements into buffers per track. A buffer
// whose duration is not known yet (no BlockDuration, no default duration)
// is held back until the next block of its track or the end of the
// Cluster, and while it is, nothing at or after its timestamp is handed
// out on any track.
class WebMClusterParser : public WebMParserClient {
 public:
  typedef StreamParser::TrackId TrackId;
  typedef std::deque<scoped_refptr<StreamParserBuffer>> BufferQueue;
  typedef std::map<TrackId, const BufferQueue> TextBufferQueueMap;

  // The estimates for the last block of a track in a Cluster when no
  // duration has been seen on it yet.
  enum {
    kDefaultAudioBufferDurationInMs = 23,  // About 1024 samples at 44.1 kHz.
    kDefaultVideoBufferDurationInMs = 63,  // 16 fps: long rather than short.
  };

  // Opus frame durations in microseconds, by the TOC configuration number
  // (RFC 6716, section 3.1).
  static const uint16_t kOpusFrameDurationsMu[];

 private:
  // One track's buffers on their way out.
  class Track {
   public:
    Track(int track_num,
          bool is_video,
          base::TimeDelta default_duration,
          const scoped_refptr<MediaLog>& media_log);
    Track(const Track& other);
    ~Track();

    int track_num() const { return track_num_; }

    // The buffers made ready by the last ExtractReadyBuffers().
    const BufferQueue& ready_buffers() const { return ready_buffers_; }

    // Takes |buffer| and, when it has no duration, holds it back until the
    // next buffer. Its |encoded_duration|, when known, serves instead of an
    // estimate if no next buffer comes while encoded durations agree with
    // the timestamps. False for a buffer that cannot follow the last one.
    bool AddBuffer(const scoped_refptr<StreamParserBuffer>& buffer,
                   base::TimeDelta encoded_duration = kNoTimestamp);

    // Gives a held-back buffer its encoded or else estimated duration and
    // queues it.
    void ApplyDurationEstimateIfNeeded();

    // Whether the last encoded duration checked against the timestamps
    // agreed with them; true until one is checked.
    void set_encoded_durations_agree(bool agree) { encoded_durations_agree_ = agree; }

    void ClearReadyBuffers();

    // Moves the queued buffers with a decode timestamp below |before| to
    // the ready buffers.
    void ExtractReadyBuffers(const DecodeTimestamp before);

    // The decode timestamp of the held-back buffer, or the greatest one.
    DecodeTimestamp GetReadyUpperBound() const;

    // Drops every buffer; the duration estimate survives.
    void Reset();

    base::TimeDelta default_duration() const { return default_duration_; }

    // The longest a frame of the track's codec lasts, given to the buffers
    // whose duration is estimated; kNoTimestamp when nothing bounds it.
    void set_longest_possible_duration(base::TimeDelta duration) {
      longest_possible_duration_ = duration;
    }

   private:
    bool QueueBuffer(const scoped_refptr<StreamParserBuffer>& buffer);
    base::TimeDelta GetDurationEstimate();

    int track_num_;
    bool is_video_;
    BufferQueue buffers_;
    scoped_refptr<StreamParserBuffer> last_added_buffer_missing_duration_;
    base::TimeDelta last_added_buffer_encoded_duration_;
    bool encoded_durations_agree_;
    BufferQueue ready_buffers_;

    // kNoTimestamp, or positive.
    base::TimeDelta default_duration_;

    // The smallest (audio, text) or largest (video) duration seen.
    base::TimeDelta estimated_next_frame_duration_;

    base::TimeDelta longest_possible_duration_;

    int num_duration_estimates_;
    scoped_refptr<MediaLog> media_log_;
  };

  typedef std::map<int, Track> TextTrackMap;

 public:
  WebMClusterParser(int64_t timecode_scale,
                    int audio_track_num,
                    base::TimeDelta audio_default_duration,
                    int video_track_num,
                    base::TimeDelta video_default_duration,
                    const WebMTracksParser::TextTracks& text_tracks,
                    const std::set<int64_t>& ignored_tracks,
                    const std::string& audio_encryption_key_id,
                    const std::string& video_encryption_key_id,
                    const AudioCodec audio_codec,
                    const scoped_refptr<MediaLog>& media_log,
                    const std::vector<uint8_t>& audio_codec_private = std::vector<uint8_t>());
  ~WebMClusterParser() override;

  // Drops the partly parsed Cluster and every buffer.
  void Reset();

  // Returns the bytes consumed, 0 when a whole element is not here yet, or
  // -1 on error. The buffers made ready by the last call are dropped first.
  int Parse(const uint8_t* buf, int size);

  base::TimeDelta cluster_start_time() const { return cluster_start_time_; }

  // Whether the last Parse() ended a Cluster.
  bool cluster_ended() const { return cluster_ended_; }

  // Fills the empty |buffers| with the ready buffers, by track number.
  void GetBuffers(StreamParser::BufferQueueMap* buffers);

  // The ready buffers of the text tracks that have some.
  const TextBufferQueueMap& GetTextBuffers();

 private:
  // WebMParserClient methods.
  WebMParserClient* OnListStart(int id) override;
  bool OnListEnd(int id) override;
  bool OnUInt(int id, int64_t val) override;
  bool OnBinary(int id, const uint8_t* data, int size) override;

  bool ParseBlock(bool is_simple_block,
                  const uint8_t* buf,
                  int size,
                  const uint8_t* additional,
                  int additional_size,
                  int64_t duration,
                  int64_t discard_padding,
                  bool reference_block_set);
  bool OnBlock(bool is_simple_block,
               int64_t track_num,
               int timecode,
               int64_t duration,
               const uint8_t* data,
               int size,
               const uint8_t* additional,
               int additional_size,
               int64_t discard_padding,
               bool is_keyframe);

  void ResetTextTracks();
  void UpdateReadyBuffers();
  Track* FindTextTrack(int64_t track_num);

  // The duration in an Opus packet's TOC, or kNoTimestamp.
  base::TimeDelta TryGetEncodedAudioDuration(const uint8_t* data, int size);
  base::TimeDelta ReadOpusDuration(const uint8_t* data, int size);

  // The time from a Vorbis packet to the next, as its mode tells, or
  // kNoTimestamp. Read on every clear Vorbis block, in stream
  // order, with the block's |timestamp|.
  base::TimeDelta ReadVorbisDuration(base::TimeDelta timestamp, const uint8_t* data, int size);

  // The time |samples| last, to the microsecond.
  static base::TimeDelta SamplesToTime(int samples, int sample_rate);

  // Ticks to a time; kNoTimestamp when out of range.
  base::TimeDelta TicksToTime(double ticks) const;

  scoped_refptr<MediaLog> media_log_;
  int num_duration_errors_;

  double timecode_multiplier_;  // Microseconds per tick.

  std::set<int64_t> ignored_tracks_;
  std::string audio_encryption_key_id_;
  std::string video_encryption_key_id_;
  const AudioCodec audio_codec_;

  // Initialized only for Vorbis audio with readable headers; packets are
  // read only on a clear track.
  VorbisDurationParser vorbis_parser_;

  WebMListParser parser_;

  int64_t last_block_timecode_;
  std::unique_ptr<uint8_t[]> block_data_;
  int block_data_size_;
  int64_t block_duration_;
  int64_t block_add_id_;
  std::unique_ptr<uint8_t[]> block_additional_data_;
  int block_additional_data_size_;
  int64_t discard_padding_;
  bool discard_padding_set_;
  bool reference_block_set_;

  int64_t cluster_timecode_;
  base::TimeDelta cluster_start_time_;
  bool cluster_ended_;

  // How far a block's timestamp may lie from where a duration says it is.
  const base::TimeDelta timestamp_tolerance_;

  // Where the last Vorbis packet may have ended, or kNoTimestamp when
  // unknown: one time, or a span for the first packet of a run.
  base::TimeDelta vorbis_next_earliest_;
  base::TimeDelta vorbis_next_latest_;

  Track audio_;
  Track video_;
  TextTrackMap text_track_map_;

  TextBufferQueueMap text_buffers_map_;

  DISALLOW_COPY_AND_ASSIGN(WebMClusterParser);
};

}  // namespace media

#endif  // MEDIA_FORMATS_WEBM_WEBM_CLUSTER_PARSER_H_
