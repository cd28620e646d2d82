#include "media/filters/frame_processor.h"

#include <stdlib.h>

#include <algorithm>
#include <set>

#include "base/logging.h"
#include "media/base/timestamp_constants.h"
#include "media/filters/chunk_demuxer.h"

namespace media {

const int kMaxDroppedPrerollWarnings = 10;
const int kMaxDtsBeyondPtsWarnings = 10;

// The coded frame processing state of one track.
class MseTrackBuffer {
 public:
  explicit MseTrackBuffer(ChunkDemuxerStream* stream);
  ~MseTrackBuffer();

  DecodeTimestamp last_decode_timestamp() const { return last_decode_timestamp_; }
  void set_last_decode_timestamp(DecodeTimestamp timestamp) { last_decode_timestamp_ = timestamp; }

  base::TimeDelta last_frame_duration() const { return last_frame_duration_; }
  // |frame|'s duration as the parser gave it, before any trimming.
  void set_last_frame_duration(const StreamParserBuffer& frame, base::TimeDelta duration) {
    last_frame_duration_ = duration;
    last_frame_continuity_limit_ = ContinuityLimit(frame, duration);
  }

  // How far after |frame| the next frame of its track may start and still
  // continue the coded frame group: twice its duration. An estimate may
  // fall well short of the real duration, and ends no group: the gap must be
  // one no frame of the codec could fill, or, when the codec sets no bound,
  // beyond twice the longest duration the track has shown.
  base::TimeDelta ContinuityLimit(const StreamParserBuffer& frame,
                                  base::TimeDelta duration) const {
    if (!frame.is_duration_estimated())
      return duration * 2;
    if (frame.longest_possible_duration() != kNoTimestamp)
      return std::max(duration * 2, frame.longest_possible_duration());
    return (longest_frame_duration_ == kNoTimestamp ? duration
                                                    : std::max(duration, longest_frame_duration_)) *
           2;
  }

  // Whether a frame decoded at |decode_timestamp| does not follow the last
  // one closely enough to continue its coded frame group.
  bool IsDiscontinuity(DecodeTimestamp decode_timestamp) const {
    if (last_decode_timestamp_ == kNoDecodeTimestamp())
      return false;
    const base::TimeDelta delta = decode_timestamp - last_decode_timestamp_;
    return delta < base::TimeDelta() || delta > last_frame_continuity_limit_;
  }

  // Remembers |frame|, an audio frame kept with an estimated duration and
  // trimmed or cut short by the window [append_window_start,
  // append_window_end), until the next frame of the track tells where it
  // ends. |start| and |duration| are its times before any trimming, and
  // |start_decode_timestamp|; |trimmable| whether it may be trimmed.
  void KeepEstimatedFrameAtWindowEdge(const scoped_refptr<StreamParserBuffer>& frame,
                                      base::TimeDelta start,
                                      DecodeTimestamp start_decode_timestamp,
                                      base::TimeDelta duration,
                                      bool trimmable,
                                      base::TimeDelta append_window_start,
                                      base::TimeDelta append_window_end) {
    estimated_frame_ = frame;
    estimated_frame_trimmable_ = trimmable;
    estimated_frame_start_ = start;
    estimated_frame_start_decode_timestamp_ = start_decode_timestamp;
    estimated_frame_latest_end_ = start + ContinuityLimit(*frame, duration);
    estimated_frame_window_start_ = append_window_start;
    estimated_frame_window_end_ = append_window_end;
  }

  // The next frame of the track starts at |next_timestamp|, and so tells
  // where the frame kept at a window edge ended. Crossing the window end, it
  // is trimmed there, or discarded whole where it may not be trimmed, as it
  // would have been dropped. Ending before the window start, it was no frame
  // of the window but the preroll of the next: it is returned, to serve as
  // that, all its output discarded meanwhile. The frame is in the stream
  // already, as the last of its range, and is changed there like a frame the
  // stream trims at a splice.
  scoped_refptr<StreamParserBuffer> SettleEstimatedFrame(base::TimeDelta next_timestamp);

  // A new config or timestamp offset: the next frame tells nothing of it.
  void ForgetEstimatedFrame() { estimated_frame_ = nullptr; }

  // Notes the duration of a frame of this track, kept or not, unless it is
  // an estimate.
  void NoteFrameDuration(const StreamParserBuffer& frame) {
    if (!frame.is_duration_estimated() &&
        (longest_frame_duration_ == kNoTimestamp || frame.duration() > longest_frame_duration_)) {
      longest_frame_duration_ = frame.duration();
    }
  }

  base::TimeDelta highest_presentation_timestamp() const {
    return highest_presentation_timestamp_;
  }

  // Whether a frame of this track was sent on since the coded frame group
  // began: before that, its stream holds nothing of the group.
  bool has_frame_in_coded_frame_group() const { return has_frame_in_coded_frame_group_; }
  void set_has_frame_in_coded_frame_group(bool has) { has_frame_in_coded_frame_group_ = has; }

  bool needs_random_access_point() const { return needs_random_access_point_; }
  void set_needs_random_access_point(bool needs) { needs_random_access_point_ = needs; }

  ChunkDemuxerStream* stream() const { return stream_; }

  void Reset();

  // Frame end times need not rise in decode order.
  void SetHighestPresentationTimestampIfIncreased(base::TimeDelta timestamp);

  void EnqueueProcessedFrame(const scoped_refptr<StreamParserBuffer>& frame);

  // Appends the queued frames to the stream; false when it refuses them.
  bool FlushProcessedFrames();

 private:
  DecodeTimestamp last_decode_timestamp_;
  base::TimeDelta last_frame_duration_;
  base::TimeDelta last_frame_continuity_limit_;
  // Survives Reset(): it is the stream's, not the coded frame group's.
  base::TimeDelta longest_frame_duration_;
  base::TimeDelta highest_presentation_timestamp_;
  bool needs_random_access_point_;
  bool has_frame_in_coded_frame_group_;
  ChunkDemuxerStream* const stream_;
  StreamParser::BufferQueue processed_frames_;

  scoped_refptr<StreamParserBuffer> estimated_frame_;
  bool estimated_frame_trimmable_ = false;
  base::TimeDelta estimated_frame_start_;
  DecodeTimestamp estimated_frame_start_decode_timestamp_;
  base::TimeDelta estimated_frame_latest_end_;
  base::TimeDelta estimated_frame_window_start_;
  base::TimeDelta estimated_frame_window_end_;

  DISALLOW_COPY_AND_ASSIGN(MseTrackBuffer);
};

MseTrackBuffer::MseTrackBuffer(ChunkDemuxerStream* stream)
    : last_decode_timestamp_(kNoDecodeTimestamp()),
      last_frame_duration_(kNoTimestamp),
      last_frame_continuity_limit_(kNoTimestamp),
      longest_frame_duration_(kNoTimestamp),
      highest_presentation_timestamp_(kNoTimestamp),
      needs_random_access_point_(true),
      has_frame_in_coded_frame_group_(false),
      stream_(stream) {
  DCHECK(stream_);
}

MseTrackBuffer::~MseTrackBuffer() {
  DVLOG(2) << __func__;
}

void MseTrackBuffer::Reset() {
  DVLOG(2) << __func__;
  last_decode_timestamp_ = kNoDecodeTimestamp();
  last_frame_duration_ = kNoTimestamp;
  last_frame_continuity_limit_ = kNoTimestamp;
  highest_presentation_timestamp_ = kNoTimestamp;
  needs_random_access_point_ = true;
  estimated_frame_ = nullptr;
}

scoped_refptr<StreamParserBuffer> MseTrackBuffer::SettleEstimatedFrame(
    base::TimeDelta next_timestamp) {
  if (!estimated_frame_)
    return nullptr;
  const scoped_refptr<StreamParserBuffer> frame = std::move(estimated_frame_);
  estimated_frame_ = nullptr;
  // A frame after a gap tells nothing.
  if (next_timestamp <= estimated_frame_start_ || next_timestamp > estimated_frame_latest_end_)
    return nullptr;
  if (next_timestamp <= estimated_frame_window_start_) {
    DVLOG(1) << "Frame at " << estimated_frame_start_.InSecondsF()
             << " with estimated duration ends before the append window start "
             << estimated_frame_window_start_.InSecondsF();
    // The next frame follows it where it started.
    last_decode_timestamp_ = estimated_frame_start_decode_timestamp_;
    frame->RemovePrerollBuffer();
    frame->set_is_duration_estimated(false);
    frame->set_duration(base::TimeDelta());
    frame->set_discard_padding(std::make_pair(kInfiniteDuration, base::TimeDelta()));
    return frame;
  }
  // Ending inside the window, it keeps the estimate for the stream to settle
  // when it appends the next frame.
  if (next_timestamp <= estimated_frame_window_end_)
    return nullptr;
  DVLOG(1) << "Trimming frame at " << frame->timestamp().InSecondsF()
           << " with estimated duration to the append window end "
           << estimated_frame_window_end_.InSecondsF() << ": the next frame starts at "
           << next_timestamp.InSecondsF();
  frame->set_is_duration_estimated(false);
  if (!estimated_frame_trimmable_) {
    frame->set_discard_padding(std::make_pair(kInfiniteDuration, base::TimeDelta()));
    return nullptr;
  }
  frame->set_discard_padding(std::make_pair(frame->discard_padding().first,
                                            next_timestamp - estimated_frame_window_end_));
  frame->set_duration(estimated_frame_window_end_ - frame->timestamp());
  return nullptr;
}

void MseTrackBuffer::SetHighestPresentationTimestampIfIncreased(base::TimeDelta timestamp) {
  if (highest_presentation_timestamp_ == kNoTimestamp ||
      timestamp > highest_presentation_timestamp_) {
    highest_presentation_timestamp_ = timestamp;
  }
}

void MseTrackBuffer::EnqueueProcessedFrame(const scoped_refptr<StreamParserBuffer>& frame) {
  processed_frames_.push_back(frame);
}

bool MseTrackBuffer::FlushProcessedFrames() {
  if (processed_frames_.empty())
    return true;

  bool result = stream_->Append(processed_frames_);
  processed_frames_.clear();
  DVLOG_IF(3, !result) << __func__ << "(): Failure appending processed frames to stream";
  return result;
}

FrameProcessor::FrameProcessor(const UpdateDurationCB& update_duration_cb,
                               const scoped_refptr<MediaLog>& media_log)
    : group_start_timestamp_(kNoTimestamp),
      update_duration_cb_(update_duration_cb),
      media_log_(media_log) {
  DVLOG(2) << __func__ << "()";
  DCHECK(!update_duration_cb.is_null());
}

FrameProcessor::~FrameProcessor() {
  DVLOG(2) << __func__ << "()";
}

void FrameProcessor::SetSequenceMode(bool sequence_mode) {
  DVLOG(2) << __func__ << "(" << sequence_mode << ")";
  if (sequence_mode) {
    DCHECK(kNoTimestamp != group_end_timestamp_);
    group_start_timestamp_ = group_end_timestamp_;
  } else if (sequence_mode_) {
    // A new coded frame group starts at the next frame.
    coded_frame_group_last_dts_ = kNoDecodeTimestamp();
  }
  sequence_mode_ = sequence_mode;
}

void FrameProcessor::SetGroupStartTimestampIfInSequenceMode(base::TimeDelta timestamp_offset) {
  DVLOG(2) << __func__ << "(" << timestamp_offset.InSecondsF() << ")";
  DCHECK(kNoTimestamp != timestamp_offset);
  if (sequence_mode_)
    group_start_timestamp_ = timestamp_offset;

  // A new offset makes a held preroll candidate useless.
  audio_preroll_buffer_ = nullptr;
  audio_preroll_buffer_before_ = nullptr;
  for (auto& entry : track_buffers_)
    entry.second->ForgetEstimatedFrame();
}

bool FrameProcessor::AddTrack(StreamParser::TrackId id, ChunkDemuxerStream* stream) {
  DVLOG(2) << __func__ << "(): id=" << id;
  if (FindTrack(id)) {
    MEDIA_LOG(ERROR, media_log_) << "Failure adding track with duplicate ID " << id;
    return false;
  }
  track_buffers_[id] = std::make_unique<MseTrackBuffer>(stream);
  return true;
}

bool FrameProcessor::UpdateTrackIds(const TrackIdChanges& track_id_changes) {
  // Checked before anything moves, so a refused change leaves the track
  // buffers as they were.
  std::set<StreamParser::TrackId> unchanged_ids;
  for (const auto& entry : track_buffers_)
    unchanged_ids.insert(entry.first);
  std::set<StreamParser::TrackId> new_ids;
  for (const auto& change : track_id_changes) {
    if (!unchanged_ids.erase(change.first) || !new_ids.insert(change.second).second) {
      MEDIA_LOG(ERROR, media_log_) << "Failure updating track id from " << change.first << " to "
                                   << change.second;
      return false;
    }
  }
  for (StreamParser::TrackId id : unchanged_ids) {
    if (new_ids.count(id)) {
      MEDIA_LOG(ERROR, media_log_) << "Track id " << id << " conflict";
      return false;
    }
  }

  // Track buffers move with their state; they are never recreated.
  std::map<StreamParser::TrackId, std::unique_ptr<MseTrackBuffer>> new_track_buffers;
  for (const auto& change : track_id_changes)
    new_track_buffers[change.second] = std::move(track_buffers_[change.first]);
  for (StreamParser::TrackId id : unchanged_ids)
    new_track_buffers[id] = std::move(track_buffers_[id]);
  track_buffers_.swap(new_track_buffers);
  return true;
}

void FrameProcessor::SetAllTrackBuffersNeedRandomAccessPoint() {
  for (auto& entry : track_buffers_)
    entry.second->set_needs_random_access_point(true);
}

void FrameProcessor::Reset() {
  DVLOG(2) << __func__ << "()";
  for (auto& entry : track_buffers_)
    entry.second->Reset();

  if (!sequence_mode_) {
    coded_frame_group_last_dts_ = kNoDecodeTimestamp();
    return;
  }

  // Sequence mode keeps the coded frame group going across the reset, so
  // the streams can join what would otherwise be gaps.
  DCHECK(kNoTimestamp != group_end_timestamp_);
  group_start_timestamp_ = group_end_timestamp_;
}

void FrameProcessor::OnPossibleAudioConfigUpdate(const AudioDecoderConfig& config) {
  DCHECK(config.IsValidConfig());

  // A new config makes a held preroll candidate useless.
  audio_preroll_buffer_ = nullptr;
  audio_preroll_buffer_before_ = nullptr;

  if (config.Matches(current_audio_config_))
    return;

  for (auto& entry : track_buffers_)
    entry.second->ForgetEstimatedFrame();

  current_audio_config_ = config;
  sample_duration_ = base::TimeDelta::FromSecondsD(1.0 / current_audio_config_.samples_per_second());
}

bool FrameProcessor::ProcessFrames(const StreamParser::BufferQueueMap& buffer_queue_map,
                                   base::TimeDelta append_window_start,
                                   base::TimeDelta append_window_end,
                                   base::TimeDelta* timestamp_offset) {
  DCHECK(timestamp_offset);

  StreamParser::BufferQueue frames;
  if (!MergeBufferQueues(buffer_queue_map, &frames)) {
    MEDIA_LOG(ERROR, media_log_) << "Parsed buffers not in DTS sequence";
    return false;
  }

  DCHECK(!frames.empty());

  for (const auto& frame : frames) {
    if (!ProcessFrame(frame, append_window_start, append_window_end, timestamp_offset)) {
      // Frames accepted so far in this batch still reach their streams.
      FlushProcessedFrames();
      return false;
    }
  }

  if (!FlushProcessedFrames())
    return false;

  update_duration_cb_.Run(group_end_timestamp_);
  return true;
}

MseTrackBuffer* FrameProcessor::FindTrack(StreamParser::TrackId id) {
  auto it = track_buffers_.find(id);
  return it == track_buffers_.end() ? nullptr : it->second.get();
}

void FrameProcessor::NotifyStartOfCodedFrameGroup(DecodeTimestamp start_timestamp) {
  DVLOG(2) << __func__ << "(" << start_timestamp.InSecondsF() << ")";
  for (auto& entry : track_buffers_) {
    entry.second->set_has_frame_in_coded_frame_group(false);
    entry.second->stream()->OnStartOfCodedFrameGroup(start_timestamp);
  }
}

bool FrameProcessor::FlushProcessedFrames() {
  DVLOG(2) << __func__ << "()";
  bool result = true;
  for (auto& entry : track_buffers_) {
    if (!entry.second->FlushProcessedFrames())
      result = false;
  }
  return result;
}

bool FrameProcessor::HandlePartialAppendWindowTrimming(
    base::TimeDelta append_window_start,
    base::TimeDelta append_window_end,
    const scoped_refptr<StreamParserBuffer>& buffer) {
  DCHECK(buffer->duration() >= base::TimeDelta());
  DCHECK_EQ(DemuxerStream::AUDIO, buffer->type());
  DCHECK(buffer->is_key_frame());

  const base::TimeDelta frame_end_timestamp = buffer->timestamp() + buffer->duration();

  // Wholly before the window: keep it as the preroll candidate; the caller
  // drops the frame itself.
  if (buffer->timestamp() < append_window_start && frame_end_timestamp <= append_window_start) {
    // A frame whose duration is estimated may turn out to reach into the
    // window; then the candidate before it primes it.
    audio_preroll_buffer_before_ = buffer->is_duration_estimated() ? audio_preroll_buffer_ : nullptr;
    audio_preroll_buffer_ = buffer;
    return false;
  }

  if (buffer->timestamp() >= append_window_end)
    return false;

  bool processed_buffer = false;

  // A candidate of another track waits for a frame of its own track.
  if (audio_preroll_buffer_ && audio_preroll_buffer_->track_id() == buffer->track_id()) {
    // An estimated duration, as of a last block whose packet cannot be read,
    // may end short of the next frame: that frame's time tells the real
    // one, when it follows as closely as the discontinuity test allows.
    const MseTrackBuffer* track_buffer = FindTrack(buffer->track_id());
    const base::TimeDelta derived_duration =
        track_buffer
            ? DerivedPrerollCandidateDuration(*track_buffer, buffer->track_id(), buffer->timestamp())
            : kNoTimestamp;
    if (derived_duration != kNoTimestamp)
      audio_preroll_buffer_->set_duration(derived_duration);
    const int64_t delta = (audio_preroll_buffer_->timestamp() + audio_preroll_buffer_->duration() -
                           buffer->timestamp())
                              .InMicroseconds();
    if (llabs(delta) < sample_duration_.InMicroseconds()) {
      DVLOG(1) << "Attaching audio preroll buffer ["
               << audio_preroll_buffer_->timestamp().InSecondsF() << ", "
               << (audio_preroll_buffer_->timestamp() + audio_preroll_buffer_->duration())
                      .InSecondsF()
               << ") to " << buffer->timestamp().InSecondsF();
      buffer->SetPrerollBuffer(audio_preroll_buffer_);
      processed_buffer = true;
    } else {
      LIMITED_MEDIA_LOG(DEBUG, media_log_, num_dropped_preroll_warnings_,
                        kMaxDroppedPrerollWarnings)
          << "Partial append window trimming dropping unused audio preroll buffer with PTS "
          << audio_preroll_buffer_->timestamp().InMicroseconds() << "us that ends too far ("
          << delta << "us) from next buffer with PTS " << buffer->timestamp().InMicroseconds()
          << "us";
    }
    // Offered to one frame only.
    audio_preroll_buffer_ = nullptr;
    audio_preroll_buffer_before_ = nullptr;
  }

  // Front overlap: keep what lies inside the window.
  if (buffer->timestamp() < append_window_start) {
    DVLOG(1) << "Truncating buffer which overlaps append window start."
             << " presentation_timestamp " << buffer->timestamp().InSecondsF()
             << " frame_end_timestamp " << frame_end_timestamp.InSecondsF()
             << " append_window_start " << append_window_start.InSecondsF();

    buffer->set_discard_padding(
        std::make_pair(append_window_start - buffer->timestamp(), base::TimeDelta()));

    // Decode time moves with presentation time, so a DTS after the PTS does
    // not look like a discontinuity later.
    const base::TimeDelta pts_delta = append_window_start - buffer->timestamp();
    buffer->set_timestamp(append_window_start);
    buffer->SetDecodeTimestamp(buffer->GetDecodeTimestamp() + pts_delta);
    buffer->set_duration(frame_end_timestamp - append_window_start);
    processed_buffer = true;
  }

  // Back overlap. An estimated end tells too little to trim by: the frame
  // is cut short for now, and trimmed once the next frame tells where it
  // ends.
  if (frame_end_timestamp > append_window_end && buffer->is_duration_estimated()) {
    buffer->set_duration(append_window_end - buffer->timestamp());
    processed_buffer = true;
  } else if (frame_end_timestamp > append_window_end) {
    DVLOG(1) << "Truncating buffer which overlaps append window end."
             << " presentation_timestamp " << buffer->timestamp().InSecondsF()
             << " frame_end_timestamp " << frame_end_timestamp.InSecondsF()
             << " append_window_end " << append_window_end.InSecondsF();

    buffer->set_discard_padding(std::make_pair(buffer->discard_padding().first,
                                               frame_end_timestamp - append_window_end));
    buffer->set_duration(append_window_end - buffer->timestamp());
    processed_buffer = true;
  }

  return processed_buffer;
}

base::TimeDelta FrameProcessor::DerivedPrerollCandidateDuration(
    const MseTrackBuffer& track_buffer,
    StreamParser::TrackId track_id,
    base::TimeDelta next_timestamp) const {
  if (!audio_preroll_buffer_ || !audio_preroll_buffer_->is_duration_estimated() ||
      audio_preroll_buffer_->track_id() != track_id) {
    return kNoTimestamp;
  }
  const base::TimeDelta derived = next_timestamp - audio_preroll_buffer_->timestamp();
  if (derived <= base::TimeDelta() ||
      derived >
          track_buffer.ContinuityLimit(*audio_preroll_buffer_, audio_preroll_buffer_->duration())) {
    return kNoTimestamp;
  }
  return derived;
}

bool FrameProcessor::KeepEstimatedPrerollCandidateReachingWindow(
    const MseTrackBuffer& track_buffer,
    StreamParser::TrackId track_id,
    base::TimeDelta presentation_timestamp,
    base::TimeDelta append_window_start,
    base::TimeDelta append_window_end) {
  const base::TimeDelta derived =
      DerivedPrerollCandidateDuration(track_buffer, track_id, presentation_timestamp);
  if (derived == kNoTimestamp || presentation_timestamp <= append_window_start)
    return true;
  // Frames of other tracks may have been processed since it. Kept now, it
  // must neither be a discontinuity nor go back in decode time within the
  // coded frame group: either would start a group behind frames their
  // streams hold. Then it stays a preroll. A track with no frame since the
  // group began is the exception to the first: its stream holds nothing of
  // the group yet and starts its part of it at this frame.
  const DecodeTimestamp trimmed_decode_timestamp =
      audio_preroll_buffer_->GetDecodeTimestamp() +
      (append_window_start - audio_preroll_buffer_->timestamp());
  const bool behind_group = coded_frame_group_last_dts_ != kNoDecodeTimestamp() &&
                            coded_frame_group_last_dts_ > trimmed_decode_timestamp;
  if ((behind_group && track_buffer.has_frame_in_coded_frame_group()) ||
      track_buffer.IsDiscontinuity(audio_preroll_buffer_->GetDecodeTimestamp())) {
    return true;
  }
  // The candidate was no preroll: it ends inside the window, and is trimmed
  // and kept before this frame, the candidate before it priming it. Its
  // times are final already: no offset again.
  const scoped_refptr<StreamParserBuffer> candidate = audio_preroll_buffer_;
  candidate->set_duration(derived);
  candidate->set_is_duration_estimated(false);
  audio_preroll_buffer_ = audio_preroll_buffer_before_;
  audio_preroll_buffer_before_ = nullptr;
  base::TimeDelta no_offset;
  const DecodeTimestamp group_last_dts = coded_frame_group_last_dts_;
  // Within the group, not the start of a new one (sequence mode would start
  // one on going back); afterwards the group's last decode time stays where
  // the other tracks took it.
  if (behind_group)
    coded_frame_group_last_dts_ = trimmed_decode_timestamp;
  if (!ProcessFrame(candidate, append_window_start, append_window_end, &no_offset))
    return false;
  if (behind_group)
    coded_frame_group_last_dts_ = std::max(group_last_dts, coded_frame_group_last_dts_);
  return true;
}

bool FrameProcessor::ProcessFrame(const scoped_refptr<StreamParserBuffer>& frame,
                                  base::TimeDelta append_window_start,
                                  base::TimeDelta append_window_end,
                                  base::TimeDelta* timestamp_offset) {
  // Each pass either sends the frame on, drops it, fails, or restarts it
  // after a discontinuity reset.
  while (true) {
    base::TimeDelta presentation_timestamp = frame->timestamp();
    DecodeTimestamp decode_timestamp = frame->GetDecodeTimestamp();
    const base::TimeDelta frame_duration = frame->duration();

    DVLOG(3) << __func__ << ": Processing frame Type=" << frame->type()
             << ", TrackID=" << frame->track_id()
             << ", PTS=" << presentation_timestamp.InSecondsF()
             << ", DTS=" << decode_timestamp.InSecondsF()
             << ", DUR=" << frame_duration.InSecondsF() << ", RAP=" << frame->is_key_frame();

    if (presentation_timestamp == kNoTimestamp) {
      MEDIA_LOG(ERROR, media_log_) << "Unknown PTS for " << frame->GetTypeName() << " frame";
      return false;
    }

    if (decode_timestamp.ToPresentationTime() > presentation_timestamp) {
      LIMITED_MEDIA_LOG(DEBUG, media_log_, num_dts_beyond_pts_warnings_,
                        kMaxDtsBeyondPtsWarnings)
          << "Parsed " << frame->GetTypeName() << " frame has DTS "
          << decode_timestamp.InMicroseconds() << "us, which is after the frame's PTS "
          << presentation_timestamp.InMicroseconds() << "us";
      DVLOG(2) << __func__ << ": WARNING: Frame DTS(" << decode_timestamp.InSecondsF()
               << ") > PTS(" << presentation_timestamp.InSecondsF() << ")";
    }

    if (frame_duration == kNoTimestamp) {
      MEDIA_LOG(ERROR, media_log_) << "Unknown duration for " << frame->GetTypeName()
                                   << " frame at PTS " << presentation_timestamp.InMicroseconds()
                                   << "us";
      return false;
    }

    if (frame_duration < base::TimeDelta()) {
      MEDIA_LOG(ERROR, media_log_) << "Negative duration " << frame_duration.InMicroseconds()
                                   << "us for " << frame->GetTypeName() << " frame at PTS "
                                   << presentation_timestamp.InMicroseconds() << "us";
      return false;
    }

    if (sequence_mode_ && group_start_timestamp_ != kNoTimestamp) {
      *timestamp_offset = group_start_timestamp_ - presentation_timestamp;
      DVLOG(3) << __func__ << ": updated timestampOffset is now "
               << timestamp_offset->InSecondsF();
      group_end_timestamp_ = group_start_timestamp_;
      SetAllTrackBuffersNeedRandomAccessPoint();
      group_start_timestamp_ = kNoTimestamp;
    }

    if (!timestamp_offset->is_zero()) {
      presentation_timestamp += *timestamp_offset;
      decode_timestamp += *timestamp_offset;
    }

    MseTrackBuffer* track_buffer = FindTrack(frame->track_id());
    if (!track_buffer) {
      MEDIA_LOG(ERROR, media_log_) << "Unknown track with type " << frame->GetTypeName()
                                   << ", frame processor track id " << frame->track_id()
                                   << ", and parser track id " << frame->track_id();
      return false;
    }
    if (frame->type() != track_buffer->stream()->type()) {
      MEDIA_LOG(ERROR, media_log_) << "Frame type " << frame->GetTypeName()
                                   << " doesn't match track buffer type "
                                   << track_buffer->stream()->type();
      return false;
    }

    // A frame kept at a window edge that turns out to end before the window
    // start primes this one, if it reaches into the window.
    const scoped_refptr<StreamParserBuffer> settled_preroll =
        track_buffer->SettleEstimatedFrame(presentation_timestamp);
    if (settled_preroll && presentation_timestamp + frame_duration > append_window_start &&
        presentation_timestamp < append_window_end) {
      audio_preroll_buffer_ = nullptr;
      audio_preroll_buffer_before_ = nullptr;
      settled_preroll->set_discard_padding(DecoderBuffer::DiscardPadding());
      settled_preroll->set_timestamp(presentation_timestamp);
      frame->SetPrerollBuffer(settled_preroll);
    }

    if (!KeepEstimatedPrerollCandidateReachingWindow(*track_buffer, frame->track_id(),
                                                      presentation_timestamp,
                                                      append_window_start, append_window_end)) {
      return false;
    }

    if (track_buffer->IsDiscontinuity(decode_timestamp)) {
      DVLOG(3) << __func__ << " : Discontinuity detected";
      if (!sequence_mode_)
        group_end_timestamp_ = presentation_timestamp;
      Reset();
      DVLOG(3) << __func__ << ": Restarting frame";
      continue;
    }

    track_buffer->NoteFrameDuration(*frame);

    base::TimeDelta frame_end_timestamp = presentation_timestamp + frame_duration;

    // A saturated end is no time on the timeline; it would reach the
    // duration as the infinite duration.
    if (frame_end_timestamp == kInfiniteDuration) {
      MEDIA_LOG(ERROR, media_log_) << frame->GetTypeName() << " frame at PTS "
                                   << presentation_timestamp.InMicroseconds()
                                   << "us ends beyond the representable time range";
      return false;
    }

    frame->set_timestamp(presentation_timestamp);
    frame->SetDecodeTimestamp(decode_timestamp);
    const base::TimeDelta untrimmed_timestamp = presentation_timestamp;
    const DecodeTimestamp untrimmed_decode_timestamp = decode_timestamp;

    // Only key frames are trimmed; a non-key frame from the parser is kept
    // or dropped whole.
    const bool trimmable =
        track_buffer->stream()->supports_partial_append_window_trimming() && frame->is_key_frame();
    if (trimmable &&
        HandlePartialAppendWindowTrimming(append_window_start, append_window_end, frame)) {
      decode_timestamp = frame->GetDecodeTimestamp();
      presentation_timestamp = frame->timestamp();
      // |frame_duration| stays untrimmed: the gap a trim leaves is no
      // discontinuity for the next frame.
      frame_end_timestamp = frame->timestamp() + frame->duration();
    }

    // Nor is an audio frame starting inside the window dropped by an
    // estimated end; cut short for now, it waits for the next frame, which
    // tells whether it is discarded.
    const bool estimated_audio =
        frame->type() == DemuxerStream::AUDIO && frame->is_duration_estimated();
    if (estimated_audio && presentation_timestamp >= append_window_start &&
        presentation_timestamp < append_window_end && frame_end_timestamp > append_window_end) {
      frame->set_duration(append_window_end - presentation_timestamp);
      frame_end_timestamp = append_window_end;
    }

    if (presentation_timestamp < append_window_start ||
        frame_end_timestamp > append_window_end) {
      track_buffer->set_needs_random_access_point(true);
      DVLOG(3) << "Dropping frame that is outside append window.";
      return true;
    }

    DCHECK(presentation_timestamp >= base::TimeDelta());

    if (decode_timestamp < DecodeTimestamp()) {
      MEDIA_LOG(ERROR, media_log_) << frame->GetTypeName() << " frame with PTS "
                                   << presentation_timestamp.InMicroseconds()
                                   << "us has negative DTS " << decode_timestamp.InMicroseconds()
                                   << "us after applying timestampOffset, handling any "
                                      "discontinuity, and filtering against append window";
      return false;
    }

    if (track_buffer->needs_random_access_point()) {
      if (!frame->is_key_frame()) {
        DVLOG(3) << __func__ << ": Dropping frame that is not a random access point";
        return true;
      }
      track_buffer->set_needs_random_access_point(false);
    }

    if (coded_frame_group_last_dts_ == kNoDecodeTimestamp() ||
        (sequence_mode_ && coded_frame_group_last_dts_ > decode_timestamp)) {
      // The previous group's frames reach the streams first.
      if (!FlushProcessedFrames())
        return false;
      NotifyStartOfCodedFrameGroup(decode_timestamp);
    }

    coded_frame_group_last_dts_ = decode_timestamp;

    DVLOG(3) << __func__ << ": Sending processed frame to stream, PTS="
             << presentation_timestamp.InSecondsF() << ", DTS=" << decode_timestamp.InSecondsF();

    track_buffer->EnqueueProcessedFrame(frame);
    track_buffer->set_has_frame_in_coded_frame_group(true);
    track_buffer->set_last_decode_timestamp(decode_timestamp);
    track_buffer->set_last_frame_duration(*frame, frame_duration);
    if (estimated_audio &&
        (untrimmed_timestamp < append_window_start || append_window_end != kInfiniteDuration)) {
      track_buffer->KeepEstimatedFrameAtWindowEdge(frame, untrimmed_timestamp,
                                                   untrimmed_decode_timestamp, frame_duration,
                                                   trimmable, append_window_start,
                                                   append_window_end);
    }
    track_buffer->SetHighestPresentationTimestampIfIncreased(frame_end_timestamp);

    if (frame_end_timestamp > group_end_timestamp_)
      group_end_timestamp_ = frame_end_timestamp;
    DCHECK(group_end_timestamp_ >= base::TimeDelta());

    return true;
  }
}

}  // namespace media
