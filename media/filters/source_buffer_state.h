#ifndef MEDIA_FILTERS_SOURCE_BUFFER_STATE_H_
#define MEDIA_FILTERS_SOURCE_BUFFER_STATE_H_

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/macros.h"
#include "base/time/time.h"
#include "media/base/audio_codecs.h"
#include "media/base/decode_timestamp.h"
#include "media/base/demuxer_stream.h"
#include "media/base/media_log.h"
#include "media/base/ranges.h"
#include "media/base/stream_parser.h"
#include "media/base/video_codecs.h"

namespace media {

class ChunkDemuxerStream;
class FrameProcessor;

// The state of one source id of the chunk demuxer: its parser, its frame
// processor and its demuxer streams (owned by the demuxer), with the
// checks of each initialisation segment against the source's codecs.
// Used under the demuxer's lock only.
class SourceBufferState {
 public:
  typedef base::Callback<ChunkDemuxerStream*(DemuxerStream::Type)> CreateDemuxerStreamCB;

  typedef base::Callback<void(ChunkDemuxerStream*, const TextTrackConfig&)> NewTextTrackCB;

  // Takes the tracks of each accepted initialisation segment.
  typedef base::Callback<void(std::unique_ptr<MediaTracks>)> MediaTracksUpdatedCB;

  SourceBufferState(std::unique_ptr<StreamParser> stream_parser,
                    std::unique_ptr<FrameProcessor> frame_processor,
                    const CreateDemuxerStreamCB& create_demuxer_stream_cb,
                    const scoped_refptr<MediaLog>& media_log);
  ~SourceBufferState();

  // A null |new_text_track_cb| makes the source ignore text tracks.
  void Init(const StreamParser::InitCB& init_cb,
            const std::string& expected_codecs,
            const StreamParser::EncryptedMediaInitDataCB& encrypted_media_init_data_cb,
            const NewTextTrackCB& new_text_track_cb);

  // Must be set before the first initialisation segment is appended.
  void SetTracksWatcher(const MediaTracksUpdatedCB& tracks_updated_cb);

  // Parses |length| bytes; |timestamp_offset| may change meanwhile. The
  // parser takes 32-bit counts, so |length| is below 2^31.
  bool Append(const uint8_t* data,
              size_t length,
              base::TimeDelta append_window_start,
              base::TimeDelta append_window_end,
              base::TimeDelta* timestamp_offset);

  // Drops the parser's partial data and resets coded frame processing.
  void ResetParserState(base::TimeDelta append_window_start,
                        base::TimeDelta append_window_end,
                        base::TimeDelta* timestamp_offset);

  void Remove(base::TimeDelta start, base::TimeDelta end, base::TimeDelta duration);

  // Frees room for |newDataSize| bytes, shared out by buffered size.
  bool EvictCodedFrames(DecodeTimestamp media_time, size_t newDataSize);

  // The intersection over the source's tracks; when |ended| every track
  // counts as buffered up to the highest end of any.
  Ranges<base::TimeDelta> GetBufferedRanges(base::TimeDelta duration, bool ended) const;

  static Ranges<base::TimeDelta> ComputeRangesIntersection(
      const std::vector<Ranges<base::TimeDelta>>& active_ranges,
      bool ended);

  base::TimeDelta GetMaxBufferedDuration() const;

  // Text streams are not consulted.
  bool IsSeekWaitingForData() const;

  bool parsing_media_segment() const { return parsing_media_segment_; }

  // Calls the stream operation of the same name on every stream.
  void StartReturningData();
  void AbortReads();
  void Seek(base::TimeDelta seek_time);
  void CompletePendingReadIfPossible();
  void OnSetDuration(base::TimeDelta duration);
  void MarkEndOfStream();
  void UnmarkEndOfStream();
  void Shutdown();

  void SetMemoryLimits(DemuxerStream::Type type, size_t memory_limit);

 private:
  enum State {
    UNINITIALIZED = 0,
    PENDING_PARSER_CONFIG,
    PENDING_PARSER_INIT,
    PARSER_INITIALIZED
  };

  typedef std::map<StreamParser::TrackId, ChunkDemuxerStream*> StreamMap;

  // Parser callbacks.
  bool OnNewConfigs(std::string expected_codecs,
                    std::unique_ptr<MediaTracks> tracks,
                    const StreamParser::TextTrackConfigMap& text_configs);
  void OnNewMediaSegment();
  void OnEndOfMediaSegment();
  bool OnNewBuffers(const StreamParser::BufferQueueMap& buffer_queue_map);
  void OnSourceInitDone(const StreamParser::InitParameters& params);

  // Applies the command-line memory limits to the first streams.
  void SetStreamMemoryLimits();

  // Every stream, audio then video then text, each by track id.
  std::vector<ChunkDemuxerStream*> AllStreams() const;

  int num_missing_track_logs_ = 0;

  CreateDemuxerStreamCB create_demuxer_stream_cb_;
  NewTextTrackCB new_text_track_cb_;

  // Valid only during Append() and ResetParserState().
  base::TimeDelta* timestamp_offset_during_append_ = nullptr;
  base::TimeDelta append_window_start_during_append_;
  base::TimeDelta append_window_end_during_append_;

  bool parsing_media_segment_ = false;

  // Which tracks got coded frames in the current media segment.
  std::map<StreamParser::TrackId, bool> media_segment_has_data_for_track_;

  std::unique_ptr<StreamParser> stream_parser_;

  StreamMap audio_streams_;
  StreamMap video_streams_;
  StreamMap text_streams_;

  std::unique_ptr<FrameProcessor> frame_processor_;
  scoped_refptr<MediaLog> media_log_;
  StreamParser::InitCB init_cb_;
  State state_ = UNINITIALIZED;
  MediaTracksUpdatedCB init_segment_received_cb_;
  bool append_in_progress_ = false;
  bool first_init_segment_received_ = false;

  // The source's codec list; each initialisation segment carries exactly
  // these.
  std::vector<AudioCodec> expected_audio_codecs_;
  std::vector<VideoCodec> expected_video_codecs_;

  bool auto_update_timestamp_offset_ = false;

  DISALLOW_COPY_AND_ASSIGN(SourceBufferState);
};

}  // namespace media

#endif  // MEDIA_FILTERS_SOURCE_BUFFER_STATE_H_
