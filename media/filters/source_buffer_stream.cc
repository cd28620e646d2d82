/*
 * Stores the coded frames of one audio, video or text track in sorted, separate ranges and hands
 * them to a reader in decode order. An append follows the announcement of a coded frame group,
 * removes the old data it overlaps and extends or creates a range. Overlapped frames the reader
 * was about to get move to |track_buffer_|, which is read before the ranges. A seek selects the
 * one range that has a read position. Appends and reads each keep their own index into a shared
 * list of configs. Garbage collection frees whole GOPs around the read position and the last
 * append.
 */
#include "media/filters/source_buffer_stream.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "base/bind.h"
#include "base/logging.h"
#include "base/trace_event/trace_event.h"
#include "media/filters/source_buffer_range.h"

namespace media {

// Limits in bytes for each stream. A text stream uses the audio limit, as its constructor passes
// that one on.
const size_t kSourceBufferAudioMemoryLimit = 12 * 1024 * 1024;
const size_t kSourceBufferVideoMemoryLimit = 150 * 1024 * 1024;

// With the feature off, GarbageCollectIfNeeded() works with the full |memory_limit_|.
// OnMemoryPressure() stores the level in either case.
const base::Feature kMemoryPressureBasedSourceBufferGC{"MemoryPressureBasedSourceBufferGC",
                                                       base::FEATURE_DISABLED_BY_DEFAULT};

namespace {

// Each capped kind of media-log entry is written at most this often.
const int kMaxLogs = 20;

// Used as the approximate frame duration until one has been measured.
const base::TimeDelta kDefaultBufferDuration = base::TimeDelta::FromMilliseconds(125);

// A seek at or before the buffered start goes to that start when it lies
// below this.
const base::TimeDelta kSeekToStartThreshold = base::TimeDelta::FromSeconds(1);

// Shorter audio overlaps are not trimmed.
const base::TimeDelta kMinAudioSpliceOverlap = base::TimeDelta::FromMilliseconds(1);

// Added to a decode time, this gives a position just after a frame, or the end of an interval that
// covers just that frame's start.
const base::TimeDelta kOneMicrosecond = base::TimeDelta::FromMicroseconds(1);

// Prints the start, the end and, in round brackets, the buffered end, all in seconds, for example
// [0;1.96(2)]. An empty range is handled first, before its times are asked for.
std::string RangeToString(const SourceBufferRange& range) {
  if (range.size_in_bytes() == 0)
    return "[]";
  std::stringstream ss;
  ss << "[" << range.GetStartTimestamp().InSecondsF() << ";"
     << range.GetEndTimestamp().InSecondsF() << "("
     << range.GetBufferedEndTimestamp().InSecondsF() << ")]";
  return ss.str();
}

std::string RangesToString(const SourceBufferStream::RangeList& ranges) {
  if (ranges.empty())
    return "<EMPTY>";
  std::stringstream ss;
  for (const SourceBufferRange* range : ranges) {
    if (range != ranges.front())
      ss << " ";
    ss << RangeToString(*range);
  }
  return ss.str();
}

// Needs a non-empty queue, as it reads the front and the back. The short dts/pts form says that
// the first and the last frame have equal times and nothing about those between.
std::string BufferQueueToLogString(const SourceBufferStream::BufferQueue& buffers) {
  std::stringstream ss;
  const scoped_refptr<StreamParserBuffer>& first = buffers.front();
  const scoped_refptr<StreamParserBuffer>& last = buffers.back();
  if (first->GetDecodeTimestamp().InMicroseconds() == first->timestamp().InMicroseconds() &&
      last->GetDecodeTimestamp().InMicroseconds() == last->timestamp().InMicroseconds()) {
    ss << "dts/pts=[" << first->timestamp().InSecondsF() << ";" << last->timestamp().InSecondsF()
       << "(last frame dur=" << last->duration().InSecondsF() << ")]";
  } else {
    ss << "dts=[" << first->GetDecodeTimestamp().InSecondsF() << ";"
       << last->GetDecodeTimestamp().InSecondsF() << "] pts=[" << first->timestamp().InSecondsF()
       << ";" << last->timestamp().InSecondsF()
       << "(last frame dur=" << last->duration().InSecondsF() << ")]";
  }
  return ss.str();
}

// GetBufferedTime() reports each range as one unbroken stretch, so a gap in audio or video has to
// separate two ranges. Text cues are sparse by nature and may lie apart within one range.
SourceBufferRange::GapPolicy GapPolicyForType(SourceBufferStream::Type type) {
  return type == SourceBufferStream::kText ? SourceBufferRange::kGapsPermitted
                                           : SourceBufferRange::kGapsForbidden;
}

}  // namespace

// The public constructors delegate here and then store their config. In |range_for_next_append_|
// the end iterator stands for "no range chosen". The class keeps that iterator while other ranges
// are inserted and erased, so the list type has to leave it valid.
SourceBufferStream::SourceBufferStream(const scoped_refptr<MediaLog>& media_log,
                                       size_t memory_limit)
    : media_log_(media_log), range_for_next_append_(ranges_.end()), memory_limit_(memory_limit) {}

// Filling |audio_configs_| is what makes this an audio stream, because GetType() looks at which
// vector has an entry. It also makes index 0 a valid config before the first append.
SourceBufferStream::SourceBufferStream(const AudioDecoderConfig& audio_config,
                                       const scoped_refptr<MediaLog>& media_log)
    : SourceBufferStream(media_log, kSourceBufferAudioMemoryLimit) {
  DCHECK(audio_config.IsValidConfig());
  audio_configs_.push_back(audio_config);
}

SourceBufferStream::SourceBufferStream(const VideoDecoderConfig& video_config,
                                       const scoped_refptr<MediaLog>& media_log)
    : SourceBufferStream(media_log, kSourceBufferVideoMemoryLimit) {
  DCHECK(video_config.IsValidConfig());
  video_configs_.push_back(video_config);
}

SourceBufferStream::SourceBufferStream(const TextTrackConfig& text_config,
                                       const scoped_refptr<MediaLog>& media_log)
    : SourceBufferStream(media_log, kSourceBufferAudioMemoryLimit) {
  text_track_config_ = text_config;
}

// The list holds owning raw pointers, so whatever takes a range out has to delete it, as
// DeleteAndRemoveRange() and FreeBuffers() do.
SourceBufferStream::~SourceBufferStream() {
  for (SourceBufferRange* range : ranges_)
    delete range;
}

// Coded frame groups --------------------------------------------------------

void SourceBufferStream::OnStartOfCodedFrameGroup(DecodeTimestamp coded_frame_group_start_time) {
  DVLOG(1) << __func__ << " " << TypeName() << " (" << coded_frame_group_start_time.InSecondsF()
           << ")";
  DCHECK(!end_of_stream_);
  coded_frame_group_start_time_ = coded_frame_group_start_time;
  // Stays set until Append() has stored frames of this track. While it is set,
  // UpdateLastAppendStateForRemove() leaves the append state alone, because the group starts with
  // a keyframe of its own.
  new_coded_frame_group_ = true;

  // Remembered because the lookup below may land in a neighbouring range although the group really
  // goes on where the last append ended.
  RangeList::iterator last_range = range_for_next_append_;
  range_for_next_append_ = FindRangeContaining(coded_frame_group_start_time);

  // A group that starts right after the last append continues its range.
  if (range_for_next_append_ == ranges_.end() ||
      last_appended_buffer_timestamp_ >= coded_frame_group_start_time ||
      coded_frame_group_start_time >
          last_appended_buffer_timestamp_ + GetMaxInterbufferDistance() * 2) {
    // A group continues the last append only if it starts later than that frame and by no more
    // than twice the frame distance. With the last frame at 1.00 s and a distance of 40 ms, a
    // start at 1.08 s continues and one at 1.09 s does not. Clearing the state lets a group start
    // earlier than the previous one without failing the order check.
    ClearLastAppendState();
    DVLOG(3) << __func__ << " next appended buffers will "
             << (range_for_next_append_ == ranges_.end() ? "be in a new range"
                                                         : "overlap an existing range");
  } else if (last_range != ranges_.end()) {
    // A range whose group began in the gap after the last append may hold
    // the time too; the group goes on in the range it was appending to.
    DCHECK((*last_range)->BelongsToRange(coded_frame_group_start_time));
    range_for_next_append_ = last_range;
    DVLOG(3) << __func__ << " next appended buffers will continue range unless "
             << "intervening remove makes discontinuity";
  }
}

SourceBufferStream::RangeList::iterator SourceBufferStream::FindRangeContaining(
    DecodeTimestamp timestamp) {
  // Only the last range that starts at or before |timestamp| can hold it.
  // An earlier range's fudge room may reach past the ranges after it, but
  // the time continues the nearest one.
  RangeList::iterator candidate = ranges_.end();
  // With ranges starting at 0 s and 5 s, a time of 6 s is tested against the second range only. If
  // that range does not hold it, the result is the end iterator and not the first range. The early
  // break relies on the list being sorted.
  for (RangeList::iterator itr = ranges_.begin(); itr != ranges_.end(); ++itr) {
    if ((*itr)->GetStartTimestamp() > timestamp)
      break;
    candidate = itr;
  }
  if (candidate != ranges_.end() && (*candidate)->BelongsToRange(timestamp))
    return candidate;
  return ranges_.end();
}

// Tells where the next append is expected: just after the last appended frame or, without one, at
// the start of a group that has no frames yet. The last append is asked first because a group that
// continues a range keeps that state.
DecodeTimestamp SourceBufferStream::NextAppendCandidateTimestamp() const {
  if (last_appended_buffer_timestamp_ != kNoDecodeTimestamp())
    return last_appended_buffer_timestamp_ + kOneMicrosecond;
  if (new_coded_frame_group_)
    return coded_frame_group_start_time_;
  return kNoDecodeTimestamp();
}

// The three values describe one frame and are cleared together. The order and distance checks then
// treat the next frame as the first.
void SourceBufferStream::ClearLastAppendState() {
  last_appended_buffer_timestamp_ = kNoDecodeTimestamp();
  last_appended_buffer_duration_ = kNoTimestamp;
  last_appended_buffer_is_keyframe_ = false;
}

// Takes over the pointer. The walk passes each range that starts at or before the new one, so the
// new range is put in front of the first later start and the list stays sorted.
SourceBufferStream::RangeList::iterator SourceBufferStream::InsertRange(
    SourceBufferRange* new_range) {
  const DecodeTimestamp start = new_range->GetStartTimestamp();
  RangeList::iterator itr = ranges_.begin();
  while (itr != ranges_.end() && (*itr)->GetStartTimestamp() <= start)
    ++itr;
  return ranges_.insert(itr, new_range);
}

// Each range has to start strictly after the end of the range before it. Lists with no range or a
// single one pass.
bool SourceBufferStream::IsRangeListSorted(const RangeList& ranges) const {
  DecodeTimestamp prev = kNoDecodeTimestamp();
  for (const SourceBufferRange* range : ranges) {
    if (prev != kNoDecodeTimestamp() && prev >= range->GetStartTimestamp())
      return false;
    prev = range->GetEndTimestamp();
  }
  return true;
}

// Checks both directions: no other range may have a read position, and a selected range must have
// one. SetSelectedRange() maintains this by resetting the range it leaves.
bool SourceBufferStream::OnlySelectedRangeIsSeeked() const {
  for (const SourceBufferRange* range : ranges_) {
    if (range->HasNextBufferPosition() && range != selected_range_)
      return false;
  }
  return !selected_range_ || selected_range_->HasNextBufferPosition();
}

// A range gets a callback and not a number because the frame distance can still grow after the
// range is made. |range_start_time| may lie before the first frame, when the group was announced
// earlier than this track's data.
std::unique_ptr<SourceBufferRange> SourceBufferStream::NewRange(const BufferQueue& buffers,
                                                                DecodeTimestamp range_start_time) {
  // The stream outlives its ranges.
  return std::unique_ptr<SourceBufferRange>(new SourceBufferRange(
      GapPolicyForType(GetType()), buffers, range_start_time,
      base::Bind(&SourceBufferStream::GetMaxInterbufferDistance, base::Unretained(this))));
}

SourceBufferStream::Type SourceBufferStream::GetType() const {
  if (!audio_configs_.empty())
    return kAudio;
  if (!video_configs_.empty())
    return kVideo;
  DCHECK_NE(text_track_config_.kind(), kTextNone);
  return kText;
}

const char* SourceBufferStream::TypeName() const {
  switch (GetType()) {
    case kAudio:
      return "AUDIO";
    case kVideo:
      return "VIDEO";
    case kText:
      return "TEXT";
  }
  NOTREACHED();
  return "";
}

// Until a positive distance has been measured, the default of 125 ms applies.
// OnStartOfCodedFrameGroup() and FindNewSelectedRangeSeekTimestamp() double the result to get the
// largest gap that still counts as continuous, 250 ms with the default.
base::TimeDelta SourceBufferStream::GetMaxInterbufferDistance() const {
  if (max_interbuffer_distance_ == kNoTimestamp)
    return kDefaultBufferDuration;
  return max_interbuffer_distance_;
}

// Append --------------------------------------------------------------------

bool SourceBufferStream::Append(const BufferQueue& buffers) {
  TRACE_EVENT2("media", "SourceBufferStream::Append", "stream type", TypeName(),
               "buffers to append", buffers.size());

  DCHECK(!buffers.empty());
  DCHECK(coded_frame_group_start_time_ != kNoDecodeTimestamp());
  DCHECK(!end_of_stream_);

  DVLOG(1) << __func__ << " " << TypeName() << ": buffers " << BufferQueueToLogString(buffers);

  // The group's start is the first frame of any track; this track's first
  // frame may come earlier in decode order (the file's tracks disagree on
  // where the fragment starts). Before anything of the group is appended,
  // the group starts at that frame here; later, a frame before the group
  // start is before the group's last frame too, and the order check below
  // refuses it.
  if (new_coded_frame_group_ &&
      buffers.front()->GetDecodeTimestamp() < coded_frame_group_start_time_) {
    OnStartOfCodedFrameGroup(buffers.front()->GetDecodeTimestamp());
  }

  // Decoding can only begin at a keyframe, so a group has to open with one. Later batches of the
  // same group may begin with any frame.
  DCHECK(!new_coded_frame_group_ || buffers.front()->is_key_frame());

  // This check and the next come before any removal, so a refused batch leaves the buffered ranges
  // as they were.
  if (!IsMonotonicallyIncreasing(buffers))
    return false;

  if (coded_frame_group_start_time_ < DecodeTimestamp() ||
      buffers.front()->GetDecodeTimestamp() < DecodeTimestamp()) {
    MEDIA_LOG(ERROR, media_log_) << "Cannot append a coded frame group with negative timestamps.";
    return false;
  }

  // Has to run while the last append state still describes the previous batch, since the step
  // across the two batches counts too. It also precedes the range checks below, which use the
  // distance to decide what is adjacent.
  UpdateMaxInterbufferDistance(buffers);
  SetConfigIds(buffers);

  // Where the reader was before anything is removed.
  const DecodeTimestamp next_buffer_timestamp = GetNextBufferTimestamp();

  BufferQueue deleted_buffers;
  // May change |range_for_next_append_|, the last append state and |selected_range_|, so the code
  // below looks at them only after this call. |deleted_buffers| receives the frames the reader had
  // still to get.
  PrepareRangesForNextAppend(buffers, &deleted_buffers);

  const DecodeTimestamp group_start =
      new_coded_frame_group_ ? coded_frame_group_start_time_ : kNoDecodeTimestamp();
  // Eviction may have taken the part of the range a pending group was to
  // extend, from either end; the batch then starts a range of its own.
  if (range_for_next_append_ != ranges_.end()) {
    const SourceBufferRange* range = *range_for_next_append_;
    const DecodeTimestamp start =
        group_start != kNoDecodeTimestamp() ? group_start : buffers.front()->GetDecodeTimestamp();
    // The first condition catches a range that still has frames after the new start; adding at its
    // end would break decode order.
    if (start < range->GetEndTimestamp() || !range->CanAppendBuffersToEnd(buffers, group_start)) {
      DVLOG(1) << __func__ << " " << TypeName()
               << ": range_for_next_append_ can't take the buffers";
      range_for_next_append_ = ranges_.end();
    }
  }

  if (range_for_next_append_ != ranges_.end()) {
    (*range_for_next_append_)->AppendBuffersToEnd(buffers, group_start);
    last_appended_buffer_timestamp_ = buffers.back()->GetDecodeTimestamp();
    last_appended_buffer_duration_ = buffers.back()->duration();
    last_appended_buffer_is_keyframe_ = buffers.back()->is_key_frame();
  } else {
    // The group may have been announced before this track's first frame. With a group start of
    // 1.00 s and a first frame at 1.02 s, the range starts at 1.00 s and that stretch counts as
    // buffered.
    DecodeTimestamp new_range_start_time =
        std::min(coded_frame_group_start_time_, buffers.front()->GetDecodeTimestamp());
    const BufferQueue* buffers_for_new_range = &buffers;
    BufferQueue trimmed_buffers;

    // The group continues but its range was removed: only frames from the
    // next keyframe on can be decoded.
    if (!new_coded_frame_group_) {
      BufferQueue::const_iterator itr =
          std::find_if(buffers.begin(), buffers.end(),
                       [](const scoped_refptr<StreamParserBuffer>& buffer) {
                         return buffer->is_key_frame();
                       });
      if (itr == buffers.end()) {
        // The state moves on although nothing is stored, so the order check of the next batch
        // covers the skipped frames too. The call succeeds, because the frames are dropped and not
        // refused.
        last_appended_buffer_timestamp_ = buffers.back()->GetDecodeTimestamp();
        last_appended_buffer_duration_ = buffers.back()->duration();
        last_appended_buffer_is_keyframe_ = buffers.back()->is_key_frame();
        DVLOG(1) << __func__ << " " << TypeName()
                 << ": new buffers in the middle of coded frame group depend on keyframe that has "
                    "been removed, and contain no keyframes. Skipping further processing.";
        DVLOG(1) << __func__ << " " << TypeName() << ": done. ranges_=" << RangesToString(ranges_);
        return true;
      }
      if (itr != buffers.begin()) {
        trimmed_buffers.assign(itr, buffers.end());
        buffers_for_new_range = &trimmed_buffers;
      }
      // The group start belongs to data that is gone, so the range starts at its own first frame.
      // For frames at 0, 40, 80 and 120 ms with the only keyframe at 80 ms, the range holds the
      // last two and starts at 80 ms.
      new_range_start_time = buffers_for_new_range->front()->GetDecodeTimestamp();
    }

    range_for_next_append_ =
        InsertRange(NewRange(*buffers_for_new_range, new_range_start_time).release());
    last_appended_buffer_timestamp_ = buffers_for_new_range->back()->GetDecodeTimestamp();
    last_appended_buffer_duration_ = buffers_for_new_range->back()->duration();
    last_appended_buffer_is_keyframe_ = buffers_for_new_range->back()->is_key_frame();
  }

  new_coded_frame_group_ = false;

  // The new frames may have closed the gap to the following range. Merging now lets the seek and
  // the keyframe search below work on the joined range.
  MergeWithAdjacentRangeIfNecessary(range_for_next_append_);

  // A seek that found no data is tried again after each append that stores frames. With a seek
  // pending there is no read position, so the removal cannot have taken frames from under the
  // reader.
  if (seek_pending_) {
    DCHECK(!selected_range_);
    DCHECK(deleted_buffers.empty());
    Seek(seek_timestamp_);
  }

  if (!deleted_buffers.empty()) {
    const DecodeTimestamp start_of_deleted = deleted_buffers.front()->GetDecodeTimestamp();
    DCHECK(track_buffer_.empty() ||
           track_buffer_.back()->GetDecodeTimestamp() < start_of_deleted)
        << " decode timestamp " << track_buffer_.back()->GetDecodeTimestamp().InSecondsF()
        << " sec"
        << ", start_of_deleted " << start_of_deleted.InSecondsF() << " sec";
    // Frames already waiting come earlier in decode order than those just removed, so adding at
    // the back keeps the buffer sorted.
    track_buffer_.insert(track_buffer_.end(), deleted_buffers.begin(), deleted_buffers.end());
    DVLOG(3) << __func__ << " " << TypeName() << " Added " << deleted_buffers.size()
             << " buffers to track buffer. TB size is now " << track_buffer_.size();
  } else {
    DVLOG(3) << __func__ << " " << TypeName() << " No deleted buffers for track buffer";
  }

  // The reader switches to the new data at its first keyframe after the
  // track buffer's start.
  if (!track_buffer_.empty()) {
    // If the track buffer covers 100 to 300 ms and the new data has keyframes at 0 and 200 ms, the
    // old frames before 200 ms are still read and the others are pruned. Without such a keyframe
    // the whole track buffer stays.
    const DecodeTimestamp keyframe_timestamp =
        FindKeyframeAfterTimestamp(track_buffer_.front()->GetDecodeTimestamp());
    if (keyframe_timestamp != kNoDecodeTimestamp())
      PruneTrackBuffer(keyframe_timestamp);
  }

  // Uses the position from before the removal. It matters when the selected range was lost and no
  // old frames were saved; reading then goes on at a keyframe from that position on.
  SetSelectedRangeIfNeeded(next_buffer_timestamp);

  DVLOG(1) << __func__ << " " << TypeName() << ": done. ranges_=" << RangesToString(ranges_);
  // CHECK also works in release builds, so a broken list stops the process there as well.
  CHECK(IsRangeListSorted(ranges_));
  CHECK(OnlySelectedRangeIsSeeked());
  return true;
}

// Starts from the last appended frame, so order is checked across calls as well as within the
// batch. Equal decode times pass: 0, 40, 40, 80 is accepted and 0, 40, 20 is refused. After
// ClearLastAppendState() the first frame has nothing to be compared with.
bool SourceBufferStream::IsMonotonicallyIncreasing(const BufferQueue& buffers) {
  DecodeTimestamp prev_timestamp = last_appended_buffer_timestamp_;
  bool prev_is_keyframe = last_appended_buffer_is_keyframe_;
  for (const auto& buffer : buffers) {
    const DecodeTimestamp current_timestamp = buffer->GetDecodeTimestamp();
    const bool current_is_keyframe = buffer->is_key_frame();
    CHECK(current_timestamp != kNoDecodeTimestamp());
    CHECK(buffer->duration() >= base::TimeDelta())
        << "Packet with invalid duration."
        << " pts " << buffer->timestamp().InSecondsF() << " dts "
        << buffer->GetDecodeTimestamp().InSecondsF() << " dur "
        << buffer->duration().InSecondsF();

    if (prev_timestamp != kNoDecodeTimestamp()) {
      if (current_timestamp < prev_timestamp) {
        MEDIA_LOG(ERROR, media_log_) << "Buffers did not monotonically increase.";
        return false;
      }

      if (current_timestamp == prev_timestamp &&
          SourceBufferRange::IsUncommonSameTimestampSequence(prev_is_keyframe,
                                                             current_is_keyframe)) {
        // The batch is still accepted; this is only reported, at most |kMaxLogs| times for the
        // stream.
        LIMITED_MEDIA_LOG(DEBUG, media_log_, num_same_timestamp_logs_, kMaxLogs)
            << "Detected an append sequence with keyframe following a non-keyframe, both with "
               "the same decode timestamp of "
            << current_timestamp.InSecondsF();
      }
    }

    prev_timestamp = current_timestamp;
    prev_is_keyframe = current_is_keyframe;
  }
  return true;
}

// Keeps the largest spacing seen so far and never lowers it. A frame's spacing is the larger of
// its duration and the step from the frame before: frames at 0 and 50 ms that last 40 ms each give
// 50 ms. Zero spacings are passed over, so they cannot replace the default.
void SourceBufferStream::UpdateMaxInterbufferDistance(const BufferQueue& buffers) {
  DecodeTimestamp prev_timestamp = last_appended_buffer_timestamp_;
  for (const auto& buffer : buffers) {
    const DecodeTimestamp current_timestamp = buffer->GetDecodeTimestamp();
    base::TimeDelta interbuffer_distance = buffer->duration();
    DCHECK(interbuffer_distance >= base::TimeDelta());

    if (prev_timestamp != kNoDecodeTimestamp()) {
      interbuffer_distance = std::max(current_timestamp - prev_timestamp, interbuffer_distance);
    }

    if (interbuffer_distance > base::TimeDelta()) {
      if (max_interbuffer_distance_ == kNoTimestamp)
        max_interbuffer_distance_ = interbuffer_distance;
      else
        max_interbuffer_distance_ = std::max(max_interbuffer_distance_, interbuffer_distance);
    }
    prev_timestamp = current_timestamp;
  }
}

// Stamps the index that UpdateConfig() chose last, so a new config has to be set before the frames
// that need it. The read side compares this stamp with |current_config_index_| to notice a change.
void SourceBufferStream::SetConfigIds(const BufferQueue& buffers) {
  for (const auto& buffer : buffers)
    buffer->SetConfigId(append_config_index_);
}

// Tells where the reader is. The track buffer is asked before the selected range, the order in
// which GetNextBufferInternal() takes frames.
DecodeTimestamp SourceBufferStream::GetNextBufferTimestamp() {
  if (!track_buffer_.empty())
    return track_buffer_.front()->GetDecodeTimestamp();
  if (!selected_range_)
    return kNoDecodeTimestamp();
  DCHECK(selected_range_->HasNextBufferPosition());
  return selected_range_->GetNextTimestamp();
}

// Joins a range with the one after it only. To join with the range before, the caller passes that
// earlier range, as FreeBuffers() does.
void SourceBufferStream::MergeWithAdjacentRangeIfNecessary(
    const RangeList::iterator& range_with_new_buffers_itr) {
  DCHECK(range_with_new_buffers_itr != ranges_.end());

  SourceBufferRange* range_with_new_buffers = *range_with_new_buffers_itr;
  RangeList::iterator next_range_itr = range_with_new_buffers_itr;
  ++next_range_itr;

  if (next_range_itr == ranges_.end() ||
      !range_with_new_buffers->CanAppendRangeToEnd(**next_range_itr)) {
    return;
  }

  // If the reader is in the range about to be deleted, its position has to move along with the
  // frames, or the merge would lose it.
  const bool transfer_current_position = selected_range_ == *next_range_itr;
  DVLOG(3) << __func__ << " " << TypeName() << " merging " << RangeToString(*range_with_new_buffers)
           << " into " << RangeToString(**next_range_itr);
  range_with_new_buffers->AppendRangeToEnd(**next_range_itr, transfer_current_position);
  if (transfer_current_position)
    SetSelectedRange(range_with_new_buffers);

  // Redirected before the deletion, because DeleteAndRemoveRange() clears the last append state
  // when it removes the range meant for the next append.
  if (next_range_itr == range_for_next_append_)
    range_for_next_append_ = range_with_new_buffers_itr;

  DeleteAndRemoveRange(&next_range_itr);
}

// Works from the back, which is enough because the track buffer is in decode order. A frame
// exactly at |timestamp| goes too, since the new data supplies a keyframe for that time.
void SourceBufferStream::PruneTrackBuffer(DecodeTimestamp timestamp) {
  if (timestamp == kNoDecodeTimestamp())
    return;

  while (!track_buffer_.empty() && track_buffer_.back()->GetDecodeTimestamp() >= timestamp)
    track_buffer_.pop_back();

  DVLOG(3) << __func__ << " " << TypeName() << " Removed all buffers with DTS >= "
           << timestamp.InSecondsF() << ". New track buffer size:" << track_buffer_.size();
}

// Removal and splice trimming -----------------------------------------------

void SourceBufferStream::Remove(base::TimeDelta start,
                                base::TimeDelta end,
                                base::TimeDelta duration) {
  DVLOG(1) << __func__ << " " << TypeName() << " (" << start.InSecondsF() << ", "
           << end.InSecondsF() << ", " << duration.InSecondsF() << ")";
  DCHECK(start >= base::TimeDelta()) << start.InSecondsF();
  DCHECK(start < end) << "start " << start.InSecondsF() << " end " << end.InSecondsF();
  DCHECK(duration != kNoTimestamp);

  // The ranges are ordered by decode time, so the requested presentation times are used as decode
  // times from here on.
  const DecodeTimestamp start_dts = DecodeTimestamp::FromPresentationTime(start);
  const DecodeTimestamp end_dts = DecodeTimestamp::FromPresentationTime(end);

  // Never cut into a GOP: the removal runs up to the next keyframe.
  DecodeTimestamp remove_end_timestamp = FindKeyframeAfterTimestamp(end_dts);
  // With keyframes at 0, 2 and 4 s, a removal up to 3 s runs on to 4 s. If the range holding the
  // end has no keyframe from there on, the requested end applies, but no later than |duration|.
  if (remove_end_timestamp == kNoDecodeTimestamp())
    remove_end_timestamp = DecodeTimestamp::FromPresentationTime(std::min(end, duration));

  BufferQueue deleted_buffers;
  RemoveInternal(start_dts, remove_end_timestamp, false, &deleted_buffers);

  if (!deleted_buffers.empty()) {
    // The removed frames are gone for the reader and do not enter the track buffer, unlike in
    // Append(). Reading goes on at the next keyframe from the first removed frame, if one is near
    // enough.
    SetSelectedRangeIfNeeded(deleted_buffers.front()->GetDecodeTimestamp());

    // Nothing read since the seek: seek again so reading resumes there
    // once that time is buffered again.
    if (last_output_buffer_timestamp_ == kNoDecodeTimestamp()) {
      DVLOG(1) << __func__ << " " << TypeName() << ": re-seeking to " << seek_timestamp_
               << " to prevent stall if this time becomes buffered again";
      Seek(seek_timestamp_);
    }
  }
}

void SourceBufferStream::PrepareRangesForNextAppend(const BufferQueue& new_buffers,
                                                    BufferQueue* deleted_buffers) {
  DCHECK(deleted_buffers);

  // Runs before the removals below, because it needs the old frame that the new data cuts into.
  if (GetType() == kAudio)
    TrimSpliceOverlap(new_buffers);

  // Copied because a removal below may clear the members, while |exclude_start| still needs the
  // values from before.
  const DecodeTimestamp prev_timestamp = last_appended_buffer_timestamp_;
  const base::TimeDelta prev_duration = last_appended_buffer_duration_;
  DecodeTimestamp next_timestamp = new_buffers.front()->GetDecodeTimestamp();

  // Old data between the last append and the new buffers goes.
  if (prev_timestamp != kNoDecodeTimestamp() && prev_timestamp != next_timestamp)
    RemoveInternal(prev_timestamp, next_timestamp, true, deleted_buffers);

  // A new group also removes old data from its announced start.
  if (new_coded_frame_group_) {
    DCHECK(coded_frame_group_start_time_ != kNoDecodeTimestamp());
    next_timestamp = std::min(coded_frame_group_start_time_, next_timestamp);
  }

  // A frame at the last appended decode time is kept, except for audio
  // whose last frame had a duration.
  const bool exclude_start = prev_timestamp == next_timestamp &&
                             (GetType() != kAudio || prev_duration.is_zero());

  const scoped_refptr<StreamParserBuffer>& last_buffer = new_buffers.back();
  // A known duration clears old data up to the end of the last new frame. A zero or estimated
  // duration clears just past its start, so an estimate does not cost old frames. A frame at 1.00
  // s that lasts 40 ms gives 1.04 s, or 1.000001 s if the 40 ms were an estimate.
  DecodeTimestamp end = last_buffer->GetDecodeTimestamp();
  if (last_buffer->duration() > base::TimeDelta() && !last_buffer->is_duration_estimated())
    end += last_buffer->duration();
  else
    end += kOneMicrosecond;

  RemoveInternal(next_timestamp, end, exclude_start, deleted_buffers);
}

// For each range that starts before |end|, splits off the part to keep behind |end|, truncates the
// rest at |start| and then repairs the read and append designations. The kept part begins at a
// keyframe, so more than the interval can go: with keyframes at 0 and 2 s, removing from 0.5 to 1
// s drops everything from 0.5 to 2 s. |deleted_buffers| has to be passed in and receives the
// frames from a lost read position on.
void SourceBufferStream::RemoveInternal(DecodeTimestamp start,
                                        DecodeTimestamp end,
                                        bool exclude_start,
                                        BufferQueue* deleted_buffers) {
  DVLOG(2) << __func__ << " " << TypeName() << " (" << start.InSecondsF() << ", "
           << end.InSecondsF() << ", " << exclude_start << ")";
  DVLOG(3) << __func__ << " " << TypeName() << ": before remove ranges_=" << RangesToString(ranges_);

  DCHECK(start >= DecodeTimestamp());
  DCHECK(start < end) << "start " << start.InSecondsF() << " end " << end.InSecondsF();
  DCHECK(deleted_buffers);

  // Has to come first, while the range still holds the last appended GOP that this call looks up.
  UpdateLastAppendStateForRemove(start, end, exclude_start);

  RangeList::iterator itr = ranges_.begin();
  while (itr != ranges_.end()) {
    SourceBufferRange* range = *itr;
    if (range->GetStartTimestamp() >= end)
      break;

    // Keep the part from the first keyframe at or after |end|.
    std::unique_ptr<SourceBufferRange> new_range = range->SplitRange(end);
    if (new_range) {
      RangeList::iterator next = itr;
      ++next;
      SourceBufferRange* split = new_range.release();
      // Inserted right behind the range it came from, which keeps the list sorted. The loop
      // reaches it next and stops there, because it starts at or after |end|.
      RangeList::iterator split_itr = ranges_.insert(next, split);

      // The next append follows the split only when the last appended
      // buffer went with it: a split range may begin right after that
      // buffer, at the time the next append is expected.
      if (range_for_next_append_ == itr) {
        const DecodeTimestamp candidate = NextAppendCandidateTimestamp();
        if (candidate != kNoDecodeTimestamp() && split->BelongsToRange(candidate) &&
            (last_appended_buffer_timestamp_ == kNoDecodeTimestamp() ||
             split->GetStartTimestamp() <= last_appended_buffer_timestamp_)) {
          range_for_next_append_ = split_itr;
        }
      }

      // The read position lay in the part that was split off, so the selection has to follow it
      // before the rest is truncated.
      if (split->HasNextBufferPosition())
        SetSelectedRange(split);
    }

    BufferQueue saved_buffers;
    const bool delete_range = range->TruncateAt(start, &saved_buffers, exclude_start);

    // Frames come back here when the cut took the read position away. Only one range has such a
    // position, so this happens at most once and the queue is still empty.
    if (!saved_buffers.empty()) {
      DCHECK(!range->HasNextBufferPosition());
      DCHECK(deleted_buffers->empty());
      deleted_buffers->swap(saved_buffers);
    }

    if (range == selected_range_ && !range->HasNextBufferPosition())
      SetSelectedRange(nullptr);

    // DeleteAndRemoveRange() already moves |itr| to the following range, so the increment at the
    // end of the loop has to be skipped.
    if (delete_range) {
      DeleteAndRemoveRange(&itr);
      continue;
    }

    // The range survived but may now end too far before the place where the next append continues.
    // That place is looked up again, so a range that could no longer take the frames is not kept.
    if (range_for_next_append_ == itr) {
      const DecodeTimestamp candidate = NextAppendCandidateTimestamp();
      if (candidate == kNoDecodeTimestamp() || !range->BelongsToRange(candidate)) {
        DVLOG(1) << "Resetting range_for_next_append_ since the next append"
                 << " can't add to the current range.";
        range_for_next_append_ =
            candidate == kNoDecodeTimestamp() ? ranges_.end() : FindRangeContaining(candidate);
      }
    }
    ++itr;
  }

  DVLOG(3) << __func__ << " " << TypeName() << ": after remove ranges_=" << RangesToString(ranges_);
  CHECK(IsRangeListSorted(ranges_));
  CHECK(OnlySelectedRangeIsSeeked());
}

// The last append is affected when the removal meets its GOP, from the keyframe up to the last
// appended frame. With the keyframe at 1.0 s and the last frame at 1.4 s, removing 1.2 to 2 s
// clears the state, whereas removing 0 to 1.0 s or 1.5 to 2 s does not. Once it is cleared,
// Append() skips further frames of the group up to the next keyframe, since they depend on data
// that is gone.
void SourceBufferStream::UpdateLastAppendStateForRemove(DecodeTimestamp start,
                                                        DecodeTimestamp end,
                                                        bool exclude_start) {
  if (new_coded_frame_group_ || range_for_next_append_ == ranges_.end())
    return;

  DCHECK(last_appended_buffer_timestamp_ != kNoDecodeTimestamp())
      << __func__ << " " << TypeName() << " range_for_next_append_ set, but not tracking last"
      << " append nor new coded frame group.";
  DCHECK((*range_for_next_append_)->BelongsToRange(last_appended_buffer_timestamp_));

  const DecodeTimestamp keyframe_timestamp =
      (*range_for_next_append_)->KeyframeBeforeTimestamp(last_appended_buffer_timestamp_);

  if (start > last_appended_buffer_timestamp_ ||
      (start == last_appended_buffer_timestamp_ && exclude_start) || end <= keyframe_timestamp) {
    return;
  }

  DVLOG(2) << __func__ << " " << TypeName() << " Resetting next append state for remove ("
           << start.InSecondsF() << ", " << end.InSecondsF() << ", " << exclude_start << ")";
  range_for_next_append_ = ranges_.end();
  ClearLastAppendState();
}

// Moves |*itr| on to the range after the deleted one. Both designations are cleared first, so
// neither points to freed memory. A caller that wants to keep the append state has to redirect
// |range_for_next_append_| beforehand.
void SourceBufferStream::DeleteAndRemoveRange(RangeList::iterator* itr) {
  DVLOG(1) << __func__;
  DCHECK(*itr != ranges_.end());

  if (**itr == selected_range_) {
    DVLOG(1) << __func__ << " deleting selected range.";
    SetSelectedRange(nullptr);
  }

  if (*itr == range_for_next_append_) {
    DVLOG(1) << __func__ << " deleting range_for_next_append_.";
    range_for_next_append_ = ranges_.end();
    ClearLastAppendState();
  }

  delete **itr;
  *itr = ranges_.erase(*itr);
}

// When new audio starts inside an old frame, shortens the old frame so that the two do not play
// over each other. The old frame is changed in place and the new frames are left as they are.
void SourceBufferStream::TrimSpliceOverlap(const BufferQueue& new_buffers) {
  DCHECK(!new_buffers.empty());
  DCHECK_EQ(kAudio, GetType());

  const base::TimeDelta splice_timestamp = new_buffers.front()->timestamp();
  const DecodeTimestamp splice_dts = DecodeTimestamp::FromPresentationTime(splice_timestamp);

  RangeList::iterator range_itr = FindRangeContaining(splice_dts);
  if (range_itr == ranges_.end()) {
    DVLOG(3) << __func__ << " No splice trimming. No range overlap at time "
             << splice_timestamp.InMicroseconds();
    return;
  }

  BufferQueue overlapped_buffers;
  // An interval one microsecond wide finds the old frames that are playing at the very moment of
  // the splice.
  if (!(*range_itr)
           ->GetBuffersInRange(splice_timestamp, splice_timestamp + kOneMicrosecond,
                               &overlapped_buffers)) {
    DVLOG(3) << __func__ << " No splice trimming. No buffer overlap at time "
             << splice_timestamp.InMicroseconds();
    return;
  }

  // Only the earliest of several frames at one time is trimmed.
  const scoped_refptr<StreamParserBuffer>& overlapped_buffer = overlapped_buffers.front();
  if (overlapped_buffer->timestamp() == splice_timestamp) {
    DVLOG(3) << __func__ << " No splice trimming at time " << splice_timestamp.InMicroseconds()
             << ". Overlapped buffer will be completely removed.";
    return;
  }

  // An old frame from 1.000 to 1.020 s and a new one at 1.012 s overlap by 8 ms. The old frame
  // then keeps a duration of 12 ms, and 8 ms are added to its discard padding at the end.
  const base::TimeDelta overlap_duration =
      overlapped_buffer->timestamp() + overlapped_buffer->duration() - splice_timestamp;
  DCHECK(overlap_duration > base::TimeDelta());

  // An estimated duration overlaps only by the estimate: the new frame's
  // start tells where the old one ends, and none of its samples goes.
  if (overlapped_buffer->is_duration_estimated()) {
    DVLOG(3) << __func__ << " No splice trimming at time " << splice_timestamp.InMicroseconds()
             << ". The overlapped buffer's duration was an estimate.";
    overlapped_buffer->set_duration(splice_timestamp - overlapped_buffer->timestamp());
    return;
  }

  if (overlap_duration < kMinAudioSpliceOverlap) {
    std::stringstream log_string;
    log_string << "Skipping audio splice trimming at PTS=" << splice_timestamp.InMicroseconds()
               << "us. Found only " << overlap_duration.InMicroseconds()
               << "us of overlap, need at least " << kMinAudioSpliceOverlap.InMicroseconds()
               << "us. Multiple occurrences "
               << "may result in loss of A/V sync.";
    // Shares its counter with the entry for trimmed frames below, so both kinds together are
    // capped at |kMaxLogs|.
    LIMITED_MEDIA_LOG(DEBUG, media_log_, num_splice_trim_logs_, kMaxLogs) << log_string.str();
    DVLOG(1) << __func__ << log_string.str();
    return;
  }

  // The decoder drops the overlapping tail of the old frame's output.
  DecoderBuffer::DiscardPadding discard_padding = overlapped_buffer->discard_padding();
  discard_padding.second += overlap_duration;
  overlapped_buffer->set_discard_padding(discard_padding);
  overlapped_buffer->set_duration(overlapped_buffer->duration() - overlap_duration);

  std::stringstream log_string;
  log_string << "Audio buffer splice at PTS=" << splice_timestamp.InMicroseconds()
             << "us. Trimmed tail of overlapped buffer (PTS="
             << overlapped_buffer->timestamp().InMicroseconds() << "us) by "
             << overlap_duration.InMicroseconds() << "us.";
  LIMITED_MEDIA_LOG(DEBUG, media_log_, num_splice_trim_logs_, kMaxLogs) << log_string.str();
  DVLOG(1) << __func__ << log_string.str();
}

void SourceBufferStream::OnSetDuration(base::TimeDelta duration) {
  DVLOG(1) << __func__ << " " << TypeName() << " (" << duration.InSecondsF() << ")";
  DCHECK(!end_of_stream_);

  if (ranges_.empty())
    return;

  // Cuts at the new duration itself without looking for a keyframe, because nothing after it is
  // kept. A duration at or past the buffered end returns early, which also keeps the start of the
  // removal before its end.
  const DecodeTimestamp start = DecodeTimestamp::FromPresentationTime(duration);
  const DecodeTimestamp end = ranges_.back()->GetBufferedEndTimestamp();
  if (start >= end)
    return;

  BufferQueue deleted_buffers;
  RemoveInternal(start, end, false, &deleted_buffers);

  if (!deleted_buffers.empty())
    SetSelectedRange(nullptr);
}

// Seeking, reading and configs ----------------------------------------------

void SourceBufferStream::Seek(base::TimeDelta timestamp) {
  DCHECK(timestamp >= base::TimeDelta());
  DVLOG(1) << __func__ << " " << TypeName() << " (" << timestamp.InSecondsF() << ")";

  // Everything tied to the old read position goes, including saved old frames and a frame whose
  // preroll was already handed out. |current_config_index_| is kept, since the reader still has
  // that config; a difference at the new place is reported as a config change.
  SetSelectedRange(nullptr);
  track_buffer_.clear();
  config_change_pending_ = false;
  last_output_buffer_timestamp_ = kNoDecodeTimestamp();
  track_buffer_just_exhausted_ = false;
  pending_buffer_ = nullptr;
  pending_preroll_handed_out_ = false;

  seek_timestamp_ = timestamp;
  // Set in advance and cleared once a range has been found. If no range can serve the time, the
  // seek stays pending and Append() tries it again.
  seek_pending_ = true;

  // A seek to or before a start just after zero plays from that start.
  if (!ranges_.empty()) {
    const base::TimeDelta start = ranges_.front()->GetStartTimestamp().ToPresentationTime();
    // With data from 0.5 s on, a seek to 0 plays from 0.5 s. With data from 1 s on, this shortcut
    // does not apply and the general search below decides.
    if (start >= timestamp && start < kSeekToStartThreshold) {
      ranges_.front()->SeekToStart();
      SetSelectedRange(ranges_.front());
      seek_pending_ = false;
      return;
    }
  }

  DecodeTimestamp seek_dts = DecodeTimestamp::FromPresentationTime(timestamp);

  RangeList::iterator itr = ranges_.begin();
  for (; itr != ranges_.end(); ++itr) {
    if ((*itr)->CanSeekTo(seek_dts))
      break;
  }
  if (itr == ranges_.end())
    return;

  // Opus needs its preroll decoded before the seek point.
  if (GetType() == kAudio) {
    // A range can hold frames of several configs, so the codec is taken from the config in force
    // at the seek time.
    const AudioDecoderConfig& config = audio_configs_[(*itr)->GetConfigIdAtTime(seek_dts)];
    if (config.codec() == kCodecOpus) {
      DecodeTimestamp preroll_timestamp =
          std::max((*itr)->GetStartTimestamp(), seek_dts - config.seek_preroll());
      // A range that starts after the seek time has nothing to preroll.
      if (preroll_timestamp < seek_dts && (*itr)->CanSeekTo(preroll_timestamp) &&
          (*itr)->SameConfigThruRange(preroll_timestamp, seek_dts)) {
        // With a preroll of 80 ms, a seek to 5 s is moved back to 4.92 s, or to the start of the
        // range if that is later. The conditions above keep the original time when the config
        // changes in between, as the preroll would then need another decoder setup.
        seek_dts = preroll_timestamp;
      }
    }
  }

  (*itr)->Seek(seek_dts);
  SetSelectedRange(*itr);
  seek_pending_ = false;
}

// While the end is marked, no append can come to complete a seek past the last data, so such a
// seek no longer counts as pending.
bool SourceBufferStream::IsSeekPending() const {
  return seek_pending_ && !HasReachedEndOfStream();
}

// Tells whether there is nothing left to wait for beyond the selected range. Frames that remain in
// the last range are not looked at, so GetNextBufferInternal() asks only when there is no next
// frame. A reader that has used up an earlier range has not reached the end, as a gap still
// separates it from later data.
bool SourceBufferStream::HasReachedEndOfStream() const {
  if (!end_of_stream_ || !track_buffer_.empty())
    return false;
  if (ranges_.empty())
    return true;
  if (seek_pending_) {
    return seek_timestamp_ >= ranges_.back()->GetBufferedEndTimestamp().ToPresentationTime();
  }
  return !selected_range_ || selected_range_ == ranges_.back();
}

// Looks only in the range that holds |timestamp|. A keyframe in a later range does not count.
DecodeTimestamp SourceBufferStream::FindKeyframeAfterTimestamp(DecodeTimestamp timestamp) {
  DCHECK(timestamp != kNoDecodeTimestamp());
  RangeList::iterator itr = FindRangeContaining(timestamp);
  if (itr == ranges_.end())
    return kNoDecodeTimestamp();
  return (*itr)->NextKeyframeTimestamp(timestamp);
}

// Unlike FindKeyframeAfterTimestamp(), this also accepts a range that starts a little later,
// within twice the frame distance. With 40 ms between frames and a position of 1.00 s, a range
// starting at 1.07 s is accepted and one starting at 1.08 s is not. |*range| is written only when
// a keyframe is returned, so the caller has to test the result first.
DecodeTimestamp SourceBufferStream::FindNewSelectedRangeSeekTimestamp(
    DecodeTimestamp start_timestamp,
    RangeList::iterator* range) {
  DCHECK(start_timestamp != kNoDecodeTimestamp());
  DCHECK(start_timestamp >= DecodeTimestamp());

  // A range that starts within the fudge room continues the position.
  const DecodeTimestamp end_timestamp = start_timestamp + GetMaxInterbufferDistance() * 2;

  for (RangeList::iterator itr = ranges_.begin(); itr != ranges_.end(); ++itr) {
    const DecodeTimestamp range_start = (*itr)->GetStartTimestamp();
    if (range_start >= end_timestamp)
      break;
    if ((*itr)->GetEndTimestamp() < start_timestamp)
      continue;

    DecodeTimestamp search_timestamp = start_timestamp;
    if (start_timestamp < range_start && end_timestamp >= range_start)
      search_timestamp = range_start;
    // A position before the range is moved up to the range's start. If the range has no keyframe
    // from there on, the loop goes on to the next one.
    const DecodeTimestamp keyframe_timestamp = (*itr)->NextKeyframeTimestamp(search_timestamp);
    if (keyframe_timestamp != kNoDecodeTimestamp()) {
      *range = itr;
      return keyframe_timestamp;
    }
  }

  DVLOG(2) << __func__ << " " << TypeName()
           << " no buffered data for dts=" << start_timestamp.InSecondsF();
  return kNoDecodeTimestamp();
}

// Chooses a range to go on reading from when none is selected. Without a given time it continues
// one microsecond after the last frame handed out. If there is no such frame either, there is no
// position to continue and the selection stays empty.
void SourceBufferStream::SetSelectedRangeIfNeeded(DecodeTimestamp timestamp) {
  DVLOG(2) << __func__ << " " << TypeName() << "(" << timestamp.InSecondsF() << ")";

  if (selected_range_) {
    DCHECK(track_buffer_.empty());
    return;
  }
  // The saved old frames come first. GetNextBufferInternal() calls again when it has taken the
  // last of them.
  if (!track_buffer_.empty())
    return;

  DecodeTimestamp start_timestamp = timestamp;
  if (start_timestamp == kNoDecodeTimestamp()) {
    if (last_output_buffer_timestamp_ == kNoDecodeTimestamp()) {
      DVLOG(2) << __func__ << " " << TypeName() << " no previous output timestamp";
      return;
    }
    start_timestamp = last_output_buffer_timestamp_ + kOneMicrosecond;
  }

  // Seek the range the keyframe came from: an earlier range whose fudge
  // room reaches the keyframe's time cannot seek there.
  RangeList::iterator itr = ranges_.end();
  const DecodeTimestamp seek_timestamp = FindNewSelectedRangeSeekTimestamp(start_timestamp, &itr);
  if (seek_timestamp == kNoDecodeTimestamp()) {
    DVLOG(2) << __func__ << " " << TypeName() << " couldn't find new selected range seek timestamp";
    return;
  }

  (*itr)->Seek(seek_timestamp);
  SetSelectedRange(*itr);
}

// Resets the position of the range being left, so that range must still exist, and the new one has
// to be positioned before the call. Passing the range that is already selected would fail the
// DCHECK, because its position is reset first.
void SourceBufferStream::SetSelectedRange(SourceBufferRange* range) {
  DVLOG(1) << __func__ << " " << TypeName() << ": " << selected_range_ << " "
           << (selected_range_ ? RangeToString(*selected_range_) : "") << " -> " << range << " "
           << (range ? RangeToString(*range) : "");
  if (selected_range_)
    selected_range_->ResetNextBufferPosition();
  DCHECK(!range || range->HasNextBufferPosition());
  selected_range_ = range;
}

SourceBufferStream::Status SourceBufferStream::GetNextBuffer(
    scoped_refptr<StreamParserBuffer>* out_buffer) {
  const Status status = GetNextBufferUnsettled(out_buffer);
  // The next append may still settle an estimated duration in place, while
  // the reader decodes what it took: it takes a copy.
  if (status == kSuccess && (*out_buffer)->is_duration_estimated())
    *out_buffer = (*out_buffer)->Clone();
  return status;
}

// A frame with preroll takes two calls: the first returns the preroll and the second the frame
// itself. |pending_buffer_| keeps the frame in between, and as long as it is set nothing is taken
// from the track buffer or a range, so no config change can come between the two.
SourceBufferStream::Status SourceBufferStream::GetNextBufferUnsettled(
    scoped_refptr<StreamParserBuffer>* out_buffer) {
  DVLOG(2) << __func__ << " " << TypeName();
  if (!pending_buffer_) {
    const Status status = GetNextBufferInternal(out_buffer);
    if (status != kSuccess || !SetPendingBuffer(out_buffer)) {
      DVLOG(2) << __func__ << ": no pending buffer, returning status " << status;
      return status;
    }
  }

  DCHECK(pending_buffer_->preroll_buffer().get());
  const Status status = HandleNextBufferWithPreroll(out_buffer);
  DVLOG(2) << __func__ << ": handled next buffer with preroll, returning status " << status;
  return status;
}

// Returns false for a frame without preroll and leaves it in |*out_buffer|, from where it goes to
// the reader directly.
bool SourceBufferStream::SetPendingBuffer(scoped_refptr<StreamParserBuffer>* out_buffer) {
  DCHECK(out_buffer->get());
  DCHECK(!pending_buffer_.get());

  if (!(*out_buffer)->preroll_buffer().get())
    return false;

  // |pending_buffer_| was null, so the swap leaves |*out_buffer| null until
  // HandleNextBufferWithPreroll() fills it.
  pending_buffer_.swap(*out_buffer);
  pending_preroll_handed_out_ = false;
  return true;
}

SourceBufferStream::Status SourceBufferStream::HandleNextBufferWithPreroll(
    scoped_refptr<StreamParserBuffer>* out_buffer) {
  DCHECK_EQ(current_config_index_, pending_buffer_->GetConfigId());

  if (!pending_preroll_handed_out_) {
    pending_preroll_handed_out_ = true;
    *out_buffer = pending_buffer_->preroll_buffer();
    return kSuccess;
  }

  *out_buffer = pending_buffer_;
  pending_buffer_ = nullptr;
  return kSuccess;
}

SourceBufferStream::Status SourceBufferStream::GetNextBufferInternal(
    scoped_refptr<StreamParserBuffer>* out_buffer) {
  // After kConfigChange the reader has to fetch the new audio or video config before it reads
  // again. That getter clears the flag through CompleteConfigChange().
  CHECK(!config_change_pending_);

  if (!track_buffer_.empty()) {
    DCHECK(!selected_range_);
    const scoped_refptr<StreamParserBuffer>& next_buffer = track_buffer_.front();

    // The frame stays at the front of the queue, so the read after the config change returns it.
    if (next_buffer->GetConfigId() != current_config_index_) {
      config_change_pending_ = true;
      DVLOG(1) << "Config change (track buffer config ID does not match).";
      return kConfigChange;
    }

    DVLOG(3) << __func__ << " Next buffer coming from track_buffer_";
    *out_buffer = next_buffer;
    track_buffer_.pop_front();
    // Comes before |last_output_buffer_timestamp_| is updated, because it measures the step from
    // the previous frame.
    WarnIfTrackBufferExhaustionSkipsForward(*out_buffer);
    last_output_buffer_timestamp_ = (*out_buffer)->GetDecodeTimestamp();

    // The last track buffer frame: continue in a range from here.
    if (track_buffer_.empty()) {
      // The next frame comes from a range and may lie well beyond this one. The flag has that step
      // checked once.
      track_buffer_just_exhausted_ = true;
      SetSelectedRangeIfNeeded(last_output_buffer_timestamp_);
    }
    return kSuccess;
  }

  DCHECK(track_buffer_.empty());
  // A selected range that has run out stays selected, so that an append to it lets reading
  // continue. kEndOfStream needs the end mark as well; otherwise the reader is told to wait.
  if (!selected_range_ || !selected_range_->HasNextBuffer()) {
    if (HasReachedEndOfStream())
      return kEndOfStream;
    DVLOG(3) << __func__ << " " << TypeName() << ": returning kNeedBuffer "
             << (selected_range_ ? "(selected range has no next buffer)" : "(no selected range)");
    return kNeedBuffer;
  }

  if (selected_range_->GetNextConfigId() != current_config_index_) {
    config_change_pending_ = true;
    DVLOG(1) << "Config change (selected range config ID does not match).";
    return kConfigChange;
  }

  CHECK(selected_range_->GetNextBuffer(out_buffer));
  WarnIfTrackBufferExhaustionSkipsForward(*out_buffer);
  last_output_buffer_timestamp_ = (*out_buffer)->GetDecodeTimestamp();
  return kSuccess;
}

void SourceBufferStream::WarnIfTrackBufferExhaustionSkipsForward(
    const scoped_refptr<StreamParserBuffer>& next_buffer) {
  if (!track_buffer_just_exhausted_)
    return;
  track_buffer_just_exhausted_ = false;

  DCHECK(next_buffer->is_key_frame());
  const base::TimeDelta delta = next_buffer->GetDecodeTimestamp() - last_output_buffer_timestamp_;
  DCHECK(delta >= base::TimeDelta());
  // Switching to overlapping new data has to wait for its next keyframe. If the last old frame was
  // at 1.00 s, that keyframe is at 1.50 s and the frame distance is 40 ms, a gap of 500 ms is
  // logged. A step of no more than one frame distance is normal playback.
  if (delta > GetMaxInterbufferDistance()) {
    LIMITED_MEDIA_LOG(DEBUG, media_log_, num_track_buffer_gap_logs_, kMaxLogs)
        << "Media append that overlapped current playback position caused time gap in playing "
        << TypeName() << " stream because the next keyframe is " << delta.InMilliseconds()
        << "ms beyond last overlapped frame. Media may appear temporarily frozen.";
  }
}

// Takes the index from the frame that will be read next, in the same order as
// GetNextBufferInternal(). If there is no such frame the index stays, and the difference is
// noticed again at a later read.
void SourceBufferStream::CompleteConfigChange() {
  config_change_pending_ = false;

  if (!track_buffer_.empty()) {
    current_config_index_ = track_buffer_.front()->GetConfigId();
    return;
  }
  if (selected_range_ && selected_range_->HasNextBuffer())
    current_config_index_ = selected_range_->GetNextConfigId();
}

// Fetching the config acknowledges a change reported with kConfigChange, so this getter alters
// state. The reference points into a vector that UpdateAudioConfig() may extend, so it must not be
// held across that call.
const AudioDecoderConfig& SourceBufferStream::GetCurrentAudioDecoderConfig() {
  if (config_change_pending_)
    CompleteConfigChange();
  return audio_configs_[current_config_index_];
}

const VideoDecoderConfig& SourceBufferStream::GetCurrentVideoDecoderConfig() {
  if (config_change_pending_)
    CompleteConfigChange();
  return video_configs_[current_config_index_];
}

const TextTrackConfig& SourceBufferStream::GetCurrentTextTrackConfig() {
  return text_track_config_;
}

bool SourceBufferStream::UpdateAudioConfig(const AudioDecoderConfig& config) {
  DCHECK(!audio_configs_.empty());
  DCHECK(video_configs_.empty());
  DVLOG(3) << "UpdateAudioConfig.";
  return UpdateConfig(config, "Audio", "audio", &audio_configs_);
}

bool SourceBufferStream::UpdateVideoConfig(const VideoDecoderConfig& config) {
  DCHECK(!video_configs_.empty());
  DCHECK(audio_configs_.empty());
  DVLOG(3) << "UpdateVideoConfig.";
  return UpdateConfig(config, "Video", "video", &video_configs_);
}

// Picks the index for frames appended from now on and leaves |current_config_index_| to the read
// side. A known config gets its old index back: the sequence A, B, A gives 0, 1, 0 with two
// entries stored. Entries are not removed, because buffered frames refer to them by index.
template <class Config>
bool SourceBufferStream::UpdateConfig(const Config& config,
                                      const char* kind,
                                      const char* lower_case_kind,
                                      std::vector<Config>* configs) {
  // The reader's decoder cannot switch codecs.
  if ((*configs)[0].codec() != config.codec()) {
    MEDIA_LOG(ERROR, media_log_) << kind << " codec changes not allowed.";
    return false;
  }

  // The reader switches when it meets a buffer stamped with the new index.
  for (size_t i = 0; i < configs->size(); ++i) {
    if ((*configs)[i].Matches(config)) {
      append_config_index_ = static_cast<int>(i);
      return true;
    }
  }

  append_config_index_ = static_cast<int>(configs->size());
  DVLOG(2) << "New " << lower_case_kind << " config - index: " << append_config_index_;
  configs->push_back(config);
  return true;
}

void SourceBufferStream::MarkEndOfStream() {
  DCHECK(!end_of_stream_);
  end_of_stream_ = true;
}

// Marking and unmarking have to alternate. The mark must be gone before a new group or more frames
// arrive, as both expect an open stream.
void SourceBufferStream::UnmarkEndOfStream() {
  DCHECK(end_of_stream_);
  end_of_stream_ = false;
}

Ranges<base::TimeDelta> SourceBufferStream::GetBufferedTime() const {
  Ranges<base::TimeDelta> ranges;
  for (const SourceBufferRange* range : ranges_) {
    ranges.Add(range->GetStartTimestamp().ToPresentationTime(),
               range->GetBufferedEndTimestamp().ToPresentationTime());
  }
  return ranges;
}

// Takes the end of the last range, where GetBufferedDuration() takes its buffered end. The list is
// sorted, so the last range is the one that reaches furthest. An empty stream gives zero in both.
base::TimeDelta SourceBufferStream::GetHighestPresentationTimestamp() const {
  if (ranges_.empty())
    return base::TimeDelta();
  return ranges_.back()->GetEndTimestamp().ToPresentationTime();
}

base::TimeDelta SourceBufferStream::GetBufferedDuration() const {
  if (ranges_.empty())
    return base::TimeDelta();
  return ranges_.back()->GetBufferedEndTimestamp().ToPresentationTime();
}

// Garbage collection --------------------------------------------------------

size_t SourceBufferStream::GetBufferedSize() const {
  // Frames waiting in the track buffer are not counted, so they do not weigh on the memory limit.
  size_t ranges_size = 0;
  for (const SourceBufferRange* range : ranges_)
    ranges_size += range->size_in_bytes();
  return ranges_size;
}

void SourceBufferStream::OnMemoryPressure(
    DecodeTimestamp media_time,
    base::MemoryPressureListener::MemoryPressureLevel memory_pressure_level,
    bool force_instant_gc) {
  DVLOG(4) << __func__ << " level=" << memory_pressure_level;
  // Also applies to collections that later appends ask for. With |force_instant_gc| one runs at
  // once, with no new data to make room for, and its result is not used.
  memory_pressure_level_ = memory_pressure_level;
  if (force_instant_gc)
    GarbageCollectIfNeeded(media_time, 0);
}

// Makes room for |newDataSize| bytes. The result tells whether the hard limit |memory_limit_| will
// be kept; the lower target under memory pressure is only aimed at, and missing it is not a
// failure.
bool SourceBufferStream::GarbageCollectIfNeeded(DecodeTimestamp media_time, size_t newDataSize) {
  DCHECK(media_time != kNoDecodeTimestamp());
  const bool pressure_gc = base::FeatureList::IsEnabled(kMemoryPressureBasedSourceBufferGC);
  // Under memory pressure an ended stream may still be collected.
  DCHECK(pressure_gc || !end_of_stream_);

  const size_t ranges_size = GetBufferedSize();

  // No collection can make room for an append larger than the limit. The second condition makes
  // sure that the sums below cannot overflow.
  if (newDataSize > memory_limit_ ||
      ranges_size > std::numeric_limits<size_t>::max() - newDataSize) {
    LIMITED_MEDIA_LOG(DEBUG, media_log_, num_gc_logs_, kMaxLogs)
        << TypeName() << " stream: "
        << "new append of newDataSize=" << newDataSize
        << " bytes exceeds memory_limit_=" << memory_limit_
        << ", currently buffered ranges_size=" << ranges_size;
    return false;
  }

  size_t effective_memory_limit = memory_limit_;
  if (pressure_gc) {
    switch (memory_pressure_level_) {
      case base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_MODERATE:
        effective_memory_limit = memory_limit_ / 2;
        break;
      case base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL:
        // A target of zero asks for everything back. The GOPs that FreeBuffers() protects stay
        // nevertheless.
        effective_memory_limit = 0;
        break;
      case base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_NONE:
        break;
    }
  }

  if (ranges_size + newDataSize <= effective_memory_limit)
    return true;

  // With a limit of 100 bytes, 90 buffered and 20 new ones, 10 bytes have to go. Under moderate
  // pressure the target is 50, so 60 bytes are aimed at, but freeing 10 is still enough for
  // success.
  const size_t bytes_to_free = ranges_size + newDataSize - effective_memory_limit;
  const size_t bytes_over_hard_memory_limit =
      ranges_size + newDataSize > memory_limit_ ? ranges_size + newDataSize - memory_limit_ : 0;

  DVLOG(2) << __func__ << " " << TypeName() << ": Before GC media_time=" << media_time.InSecondsF()
           << " ranges_=" << RangesToString(ranges_) << " seek_pending_=" << seek_pending_
           << " ranges_size=" << ranges_size << " newDataSize=" << newDataSize
           << " memory_limit_=" << memory_limit_
           << " effective_memory_limit=" << effective_memory_limit
           << " last_appended_buffer_timestamp_=" << last_appended_buffer_timestamp_.InSecondsF();

  // Another track may run ahead; collect relative to what this one has.
  if (selected_range_ && !seek_pending_ &&
      selected_range_->GetBufferedEndTimestamp() < media_time) {
    DVLOG(2) << __func__ << " media_time " << media_time.InSecondsF()
             << " is outside of selected_range_=[" << selected_range_->GetStartTimestamp().InSecondsF()
             << ";" << selected_range_->GetBufferedEndTimestamp().InSecondsF()
             << "] clamping media_time to be "
             << selected_range_->GetBufferedEndTimestamp().InSecondsF();
    media_time = selected_range_->GetBufferedEndTimestamp();
  }

  size_t bytes_freed = 0;

  // Data between the last append and the playback position goes first.
  if (last_appended_buffer_timestamp_ != kNoDecodeTimestamp() &&
      last_appended_buffer_duration_ != kNoTimestamp &&
      last_appended_buffer_timestamp_ + last_appended_buffer_duration_ < media_time) {
    bytes_freed += FreeBuffersAfterLastAppended(bytes_to_free, media_time);
    DVLOG(3) << __func__ << " FreeBuffersAfterLastAppended "
             << " released " << bytes_freed << " bytes"
             << " ranges_=" << RangesToString(ranges_);

    // From now on the range being appended to stands for the playback
    // position.
    if (range_for_next_append_ != ranges_.end()) {
      DCHECK((*range_for_next_append_)->GetStartTimestamp() <= media_time);
      media_time = (*range_for_next_append_)->GetStartTimestamp();
      DVLOG(3) << __func__ << " media_time adjusted to " << media_time.InSecondsF();
    }
  }

  if (bytes_freed < bytes_to_free && seek_pending_ && !ranges_.empty()) {
    // Everything before the seek target may go, then from the back, then
    // greedily from the front.
    bytes_freed += FreeBuffers(bytes_to_free - bytes_freed, media_time, false);
    DVLOG(3) << __func__ << " Removed " << bytes_freed
             << " bytes from the front. ranges_=" << RangesToString(ranges_);
    if (bytes_freed < bytes_to_free) {
      bytes_freed += FreeBuffers(bytes_to_free - bytes_freed, media_time, true);
      DVLOG(3) << __func__ << " Removed " << bytes_freed
               << " bytes from the back. ranges_=" << RangesToString(ranges_);
    }
    if (bytes_freed < bytes_to_free && !ranges_.empty()) {
      // Passing the end of the last range as the media time lets the collection from the front go
      // past the seek target.
      bytes_freed +=
          FreeBuffers(bytes_to_free - bytes_freed, ranges_.back()->GetEndTimestamp(), false);
      DVLOG(3) << __func__ << " Removed " << bytes_freed
               << " bytes from the front. ranges_=" << RangesToString(ranges_);
    }
  }

  // The usual order without a pending seek: data before the playback position goes first, then the
  // data furthest ahead of the reader.
  if (bytes_freed < bytes_to_free) {
    bytes_freed += FreeBuffers(bytes_to_free - bytes_freed, media_time, false);
    DVLOG(3) << __func__ << " Removed " << bytes_freed
             << " bytes from the front. ranges_=" << RangesToString(ranges_);
  }

  if (bytes_freed < bytes_to_free) {
    bytes_freed += FreeBuffers(bytes_to_free - bytes_freed, media_time, true);
    DVLOG(3) << __func__ << " Removed " << bytes_freed
             << " bytes from the back. ranges_=" << RangesToString(ranges_);
  }

  DVLOG(2) << __func__ << " " << TypeName() << ": After GC bytes_to_free=" << bytes_to_free
           << " bytes_freed=" << bytes_freed
           << " bytes_over_hard_memory_limit=" << bytes_over_hard_memory_limit
           << " ranges_=" << RangesToString(ranges_);

  return bytes_freed >= bytes_over_hard_memory_limit;
}

size_t SourceBufferStream::FreeBuffersAfterLastAppended(size_t total_bytes_to_free,
                                                        DecodeTimestamp media_time) {
  DVLOG(4) << __func__ << " last_appended_buffer_timestamp_="
           << last_appended_buffer_timestamp_.InSecondsF()
           << " media_time=" << media_time.InSecondsF();

  // The GOP of the last append has to stay, since the coming frames may depend on it, so the
  // removal starts at the next keyframe. If the last frame is itself a keyframe, a search from its
  // own time could find that same frame; the start is therefore moved on by one frame distance.
  DecodeTimestamp remove_range_start = last_appended_buffer_timestamp_;
  if (last_appended_buffer_is_keyframe_)
    remove_range_start += GetMaxInterbufferDistance();

  const DecodeTimestamp remove_range_start_keyframe = FindKeyframeAfterTimestamp(remove_range_start);
  if (remove_range_start_keyframe != kNoDecodeTimestamp())
    remove_range_start = remove_range_start_keyframe;
  // If the next keyframe lies at or after the playback position, there is no GOP to free between
  // the two.
  if (remove_range_start >= media_time)
    return 0;

  DecodeTimestamp remove_range_end;
  const size_t bytes_freed =
      GetRemovalRange(remove_range_start, media_time, total_bytes_to_free, &remove_range_end);
  if (bytes_freed > 0) {
    DVLOG(4) << __func__ << " removing [" << remove_range_start.ToPresentationTime().InSecondsF()
             << ";" << remove_range_end.ToPresentationTime().InSecondsF() << "]";
    // |media_time| is passed as the duration, which caps the removal there when Remove() finds no
    // later keyframe.
    Remove(remove_range_start.ToPresentationTime(), remove_range_end.ToPresentationTime(),
           media_time.ToPresentationTime());
  }
  return bytes_freed;
}

// Only measures and removes nothing: it adds up GOP sizes over the ranges that meet the interval
// until the total is large enough. The caller uses |*removal_end_timestamp| only when the result
// is above zero.
size_t SourceBufferStream::GetRemovalRange(DecodeTimestamp start_timestamp,
                                           DecodeTimestamp end_timestamp,
                                           size_t total_bytes_to_free,
                                           DecodeTimestamp* removal_end_timestamp) {
  DCHECK(start_timestamp >= DecodeTimestamp())
      << "start " << start_timestamp.InSecondsF() << ", end " << end_timestamp.InSecondsF();
  DCHECK(start_timestamp < end_timestamp)
      << "start " << start_timestamp.InSecondsF() << ", end " << end_timestamp.InSecondsF();

  size_t bytes_freed = 0;
  for (RangeList::iterator itr = ranges_.begin();
       itr != ranges_.end() && bytes_freed < total_bytes_to_free; ++itr) {
    SourceBufferRange* range = *itr;
    if (range->GetStartTimestamp() >= end_timestamp)
      break;
    if (range->GetEndTimestamp() < start_timestamp)
      continue;
    bytes_freed += range->GetRemovalGOP(start_timestamp, end_timestamp,
                                        total_bytes_to_free - bytes_freed, removal_end_timestamp);
  }
  return bytes_freed;
}

// Frees one whole GOP per round, since a GOP without its keyframe cannot be decoded. From the
// front it stops at a GOP that is not earlier than |media_time| or holds the read position, and
// from the back at the GOP with the read position. The GOP that ends with the last appended frame
// is set aside, because the next append may depend on it, and its bytes are not counted as freed.
size_t SourceBufferStream::FreeBuffers(size_t total_bytes_to_free,
                                       DecodeTimestamp media_time,
                                       bool reverse_direction) {
  TRACE_EVENT2("media", "SourceBufferStream::FreeBuffers", "total bytes to free",
               total_bytes_to_free, "reverse direction", reverse_direction);

  DCHECK_GT(total_bytes_to_free, 0u);
  size_t bytes_freed = 0;

  // The GOP the next append extends survives in a range of its own.
  std::unique_ptr<SourceBufferRange> new_range_for_append;

  while (!ranges_.empty() && bytes_freed < total_bytes_to_free) {
    SourceBufferRange* current_range = nullptr;
    BufferQueue buffers;
    size_t bytes_deleted = 0;

    if (reverse_direction) {
      current_range = ranges_.back();
      DVLOG(5) << "current_range=" << RangeToString(*current_range);
      if (current_range->LastGOPContainsNextBufferPosition()) {
        DCHECK_EQ(current_range, selected_range_);
        DVLOG(5) << "current_range contains next read position, stopping GC";
        break;
      }
      DVLOG(5) << "Deleting GOP from back: " << RangeToString(*current_range);
      bytes_deleted = current_range->DeleteGOPFromBack(&buffers);
    } else {
      current_range = ranges_.front();
      DVLOG(5) << "current_range=" << RangeToString(*current_range);
      if (!current_range->FirstGOPEarlierThanMediaTime(media_time) ||
          current_range->FirstGOPContainsNextBufferPosition()) {
        DVLOG(5) << "current_range contains playback position, stopping GC";
        break;
      }
      DVLOG(4) << "Deleting GOP from front: " << RangeToString(*current_range)
               << ", media_time: " << media_time.InMicroseconds()
               << ", current_range->HasNextBufferPosition(): "
               << current_range->HasNextBufferPosition();
      bytes_deleted = current_range->DeleteGOPFromFront(&buffers);
    }

    if (buffers.back()->GetDecodeTimestamp() == last_appended_buffer_timestamp_) {
      DCHECK(!new_range_for_append);
      DCHECK(last_appended_buffer_timestamp_ != kNoDecodeTimestamp());
      new_range_for_append = NewRange(buffers, kNoDecodeTimestamp());
      // Chosen again after the loop, when the saved GOP is back in the list. Until then no range
      // in the list can take the next append.
      range_for_next_append_ = ranges_.end();
    } else {
      bytes_freed += bytes_deleted;
    }

    if (current_range->size_in_bytes() == 0) {
      DCHECK_NE(current_range, selected_range_);
      // Only a range a pending coded frame group was to extend can be
      // designated without holding the last append; the group then starts
      // a new range.
      if (range_for_next_append_ != ranges_.end() && *range_for_next_append_ == current_range) {
        DCHECK(new_coded_frame_group_);
        range_for_next_append_ = ranges_.end();
      }
      delete current_range;
      if (reverse_direction)
        ranges_.pop_back();
      else
        ranges_.pop_front();
    }

    // From the back, going on would free the data that leads up to the last append. From the front
    // the loop continues, since the GOPs behind the saved one may still be freed.
    if (reverse_direction && new_range_for_append)
      break;
  }

  if (new_range_for_append) {
    // The saved GOP goes back in by its start time and may adjoin a range on either side. The
    // range before it is tried first; if that merge happens, |range_for_next_append_| already
    // points to the joined range when the following one is tried.
    range_for_next_append_ = InsertRange(new_range_for_append.release());
    DCHECK(range_for_next_append_ != ranges_.end());

    if (range_for_next_append_ != ranges_.begin()) {
      RangeList::iterator range_before_next = range_for_next_append_;
      --range_before_next;
      MergeWithAdjacentRangeIfNecessary(range_before_next);
    }
    MergeWithAdjacentRangeIfNecessary(range_for_next_append_);
  }
  return bytes_freed;
}

}  // namespace media
