#ifndef MEDIA_FILTERS_FRAME_PROCESSOR_H_
#define MEDIA_FILTERS_FRAME_PROCESSOR_H_

#include <stdint.h>

#include <map>
#include <memory>

#include "base/callback.h"
#include "base/macros.h"
#include "base/time/time.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decode_timestamp.h"
#include "media/base/media_log.h"
#include "media/base/stream_parser.h"
#include "media/base/stream_parser_buffer.h"

namespace media {

class ChunkDemuxerStream;
class MseTrackBuffer;

// Runs the coded frame processing of one source: places each parsed frame
// on the presentation timeline (timestamp offset, segments or sequence
// mode), detects discontinuities, applies the append window and hands the
// surviving frames to each track's stream.
class FrameProcessor {
 public:
  typedef base::Callback<void(base::TimeDelta)> UpdateDurationCB;

  // Old track id to new.
  typedef std::map<StreamParser::TrackId, StreamParser::TrackId> TrackIdChanges;

  FrameProcessor(const UpdateDurationCB& update_duration_cb,
                 const scoped_refptr<MediaLog>& media_log);
  ~FrameProcessor();

  // True for "sequence" mode, false for "segments" mode (the default).
  void SetSequenceMode(bool sequence_mode);

  // A timestamp offset newly set from outside; the caller passes the same
  // value to later ProcessFrames() calls.
  void SetGroupStartTimestampIfInSequenceMode(base::TimeDelta timestamp_offset);

  bool AddTrack(StreamParser::TrackId id, ChunkDemuxerStream* stream);

  // Re-keys the track buffers after an initialisation segment renumbered
  // the tracks.
  bool UpdateTrackIds(const TrackIdChanges& track_id_changes);

  void SetAllTrackBuffersNeedRandomAccessPoint();

  // Resets coded frame processing; in sequence mode the current coded frame
  // group continues.
  void Reset();

  void OnPossibleAudioConfigUpdate(const AudioDecoderConfig& config);

  // Processes one batch of frames; |timestamp_offset| may be rewritten in
  // sequence mode. False fails the append.
  bool ProcessFrames(const StreamParser::BufferQueueMap& buffer_queue_map,
                     base::TimeDelta append_window_start,
                     base::TimeDelta append_window_end,
                     base::TimeDelta* timestamp_offset);

 private:
  friend class FrameProcessorTest;

  MseTrackBuffer* FindTrack(StreamParser::TrackId id);

  void NotifyStartOfCodedFrameGroup(DecodeTimestamp start_timestamp);

  bool FlushProcessedFrames();

  // Trims an audio frame that straddles the append window and attaches a
  // preroll frame; true when |buffer| changed.
  bool HandlePartialAppendWindowTrimming(base::TimeDelta append_window_start,
                                         base::TimeDelta append_window_end,
                                         const scoped_refptr<StreamParserBuffer>& buffer);

  bool ProcessFrame(const scoped_refptr<StreamParserBuffer>& frame,
                    base::TimeDelta append_window_start,
                    base::TimeDelta append_window_end,
                    base::TimeDelta* timestamp_offset);

  // How long the preroll candidate lasted, when its duration is an estimate
  // and a frame of its track at |next_timestamp| follows it as closely as
  // the discontinuity test allows; else kNoTimestamp.
  base::TimeDelta DerivedPrerollCandidateDuration(const MseTrackBuffer& track_buffer,
                                                  StreamParser::TrackId track_id,
                                                  base::TimeDelta next_timestamp) const;

  // Processes the preroll candidate as a frame of its own when the frame at
  // |presentation_timestamp| shows that it reaches into the window; false
  // when that fails the append.
  bool KeepEstimatedPrerollCandidateReachingWindow(const MseTrackBuffer& track_buffer,
                                                   StreamParser::TrackId track_id,
                                                   base::TimeDelta presentation_timestamp,
                                                   base::TimeDelta append_window_start,
                                                   base::TimeDelta append_window_end);

  std::map<StreamParser::TrackId, std::unique_ptr<MseTrackBuffer>> track_buffers_;

  // The last audio frame seen wholly before the append window start.
  scoped_refptr<StreamParserBuffer> audio_preroll_buffer_;
  // While that one's duration is an estimate, the candidate it replaced.
  scoped_refptr<StreamParserBuffer> audio_preroll_buffer_before_;

  AudioDecoderConfig current_audio_config_;
  base::TimeDelta sample_duration_;

  bool sequence_mode_ = false;

  // Unset when no coded frame group is in progress.
  DecodeTimestamp coded_frame_group_last_dts_ = kNoDecodeTimestamp();

  // Sequence mode: where the next frame must start; unset once used.
  base::TimeDelta group_start_timestamp_;

  base::TimeDelta group_end_timestamp_;

  UpdateDurationCB update_duration_cb_;

  scoped_refptr<MediaLog> media_log_;

  int num_dropped_preroll_warnings_ = 0;
  int num_dts_beyond_pts_warnings_ = 0;

  DISALLOW_COPY_AND_ASSIGN(FrameProcessor);
};

}  // namespace media

#endif  // MEDIA_FILTERS_FRAME_PROCESSOR_H_
