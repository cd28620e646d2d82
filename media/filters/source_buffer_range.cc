/*
 * Holds one run of buffered frames and hands them to a reader. The frame queue, the map from
 * keyframe decode times to queue positions and the byte total must stay in step: appends grow them
 * together, while truncation, splitting and group deletion shrink them together. Map values carry
 * an offset that grows as frames leave the front, so they become queue indexes only once that
 * offset is subtracted. The read position is a plain queue index, set by seeking and advanced by
 * reading. An operation that removes frames adjusts it, clears it or asserts that it lies
 * elsewhere.
 */
#include "media/filters/source_buffer_range.h"

#include <algorithm>

#include "base/logging.h"

namespace media {

namespace {

// std::lower_bound calls its comparator as (element, value), so the buffer comes first here.
bool CompareBufferToTime(const scoped_refptr<StreamParserBuffer>& buffer,
                         DecodeTimestamp timestamp) {
  return buffer->GetDecodeTimestamp() < timestamp;
}

// std::upper_bound passes (value, element), the reverse order, so the two searches need separate
// functions.
bool CompareTimeToBuffer(DecodeTimestamp timestamp,
                         const scoped_refptr<StreamParserBuffer>& buffer) {
  return timestamp < buffer->GetDecodeTimestamp();
}

}  // namespace

// static
bool SourceBufferRange::IsUncommonSameTimestampSequence(bool prev_is_keyframe,
                                                        bool current_is_keyframe) {
  return current_is_keyframe && !prev_is_keyframe;
}

// The queue starts empty and AppendBuffersToEnd() fills it, so the keyframe map and byte total are
// built by the same code as for later appends. Without a known group start, GetStartTimestamp()
// falls back to the first buffer.
SourceBufferRange::SourceBufferRange(GapPolicy gap_policy,
                                     const BufferQueue& new_buffers,
                                     DecodeTimestamp range_start_time,
                                     const InterbufferDistanceCB& interbuffer_distance_cb)
    : gap_policy_(gap_policy),
      range_start_time_(range_start_time),
      interbuffer_distance_cb_(interbuffer_distance_cb) {
  CHECK(!new_buffers.empty());
  // Seeking goes through the keyframe map alone, so frames ahead of the first keyframe would have
  // no entry leading to them.
  DCHECK(new_buffers.front()->is_key_frame());
  DCHECK(!interbuffer_distance_cb.is_null());
  DCHECK(range_start_time_ == kNoDecodeTimestamp() ||
         range_start_time_ <= new_buffers.front()->GetDecodeTimestamp());
  AppendBuffersToEnd(new_buffers, range_start_time_);
}

SourceBufferRange::~SourceBufferRange() = default;

void SourceBufferRange::AppendBuffersToEnd(const BufferQueue& new_buffers,
                                           DecodeTimestamp new_buffers_group_start_timestamp) {
  // The first append, made by the constructor, has no end to continue, and CanAppendBuffersToEnd()
  // itself needs a non-empty queue.
  CHECK(buffers_.empty() || CanAppendBuffersToEnd(new_buffers, new_buffers_group_start_timestamp));
  DCHECK(range_start_time_ == kNoDecodeTimestamp() ||
         range_start_time_ <= new_buffers.front()->GetDecodeTimestamp());

  // Has to run before the loop, while buffers_.back() is still the old last buffer.
  AdjustEstimatedDurationForNewAppend(new_buffers);

  for (const auto& buffer : new_buffers) {
    DCHECK(buffer->GetDecodeTimestamp() != kNoDecodeTimestamp());
    buffers_.push_back(buffer);
    size_in_bytes_ += buffer->data_size();
    // The stored value is the queue index plus keyframe_index_offset_. If two buffers were deleted
    // from the front and four remain, a keyframe appended next sits at index 4 and is stored as 4
    // + 2 = 6, which KeyframeIndex() turns back into 4.
    if (buffer->is_key_frame()) {
      // The earlier of two keyframes at one decode time keeps the entry.
      keyframe_map_.insert(std::make_pair(
          buffer->GetDecodeTimestamp(),
          static_cast<int>(buffers_.size()) - 1 + keyframe_index_offset_));
    }
  }
}

// The new duration is the presentation-time distance to the first new buffer: a frame at 10 ms
// with an estimate of 30 ms, followed by one at 43 ms, gets 33 ms. The buffer is reference
// counted, so other holders see the change as well.
void SourceBufferRange::AdjustEstimatedDurationForNewAppend(const BufferQueue& new_buffers) {
  if (buffers_.empty() || new_buffers.empty() || !buffers_.back()->is_duration_estimated())
    return;

  const scoped_refptr<StreamParserBuffer>& last = buffers_.back();
  const base::TimeDelta derived = new_buffers.front()->timestamp() - last->timestamp();
  // Only a later frame tells the real duration; anything else keeps the
  // estimate.
  if (derived <= base::TimeDelta())
    return;
  if (last->duration() != derived) {
    DVLOG(1) << "Replacing estimated duration (" << last->duration()
             << ") from previous range-end with derived duration (" << derived << ").";
    last->set_duration(derived);
  }
}

// A known group start decides adjacency in place of the first buffer. With a fudge room of 20, a
// group starting at 110 may follow a range ending at 100 even if its first frame is at 500.
bool SourceBufferRange::CanAppendBuffersToEnd(
    const BufferQueue& buffers,
    DecodeTimestamp new_buffers_group_start_timestamp) const {
  DCHECK(!buffers_.empty());
  if (new_buffers_group_start_timestamp == kNoDecodeTimestamp())
    return IsNextInSequence(buffers.front()->GetDecodeTimestamp());
  DCHECK(new_buffers_group_start_timestamp >= GetEndTimestamp());
  DCHECK(buffers.front()->GetDecodeTimestamp() >= new_buffers_group_start_timestamp);
  return IsNextInSequence(new_buffers_group_start_timestamp);
}

// The source range is const and keeps its own buffers and position; this range takes further
// references to the same buffers. No group start is passed on, so the first buffer of |range|
// alone must continue this range's end.
void SourceBufferRange::AppendRangeToEnd(const SourceBufferRange& range,
                                         bool transfer_current_position) {
  DCHECK(CanAppendRangeToEnd(range));
  DCHECK(!buffers_.empty());
  // Computed before the append, while buffers_.size() is still the index at which the first
  // transferred buffer will land: position 1 in |range| becomes 5 behind four buffers. A source
  // without a position leaves this range's position alone.
  if (transfer_current_position && range.next_buffer_index_ >= 0)
    next_buffer_index_ = range.next_buffer_index_ + static_cast<int>(buffers_.size());
  AppendBuffersToEnd(range.buffers_, kNoDecodeTimestamp());
}

bool SourceBufferRange::CanAppendRangeToEnd(const SourceBufferRange& range) const {
  return CanAppendBuffersToEnd(range.buffers_, kNoDecodeTimestamp());
}

// A time before the first keyframe lands on that keyframe; CanSeekTo() admits such times within
// the fudge room or the leading gap.
void SourceBufferRange::Seek(DecodeTimestamp timestamp) {
  DCHECK(CanSeekTo(timestamp));
  DCHECK(!keyframe_map_.empty());
  KeyframeMap::const_iterator result = GetFirstKeyframeAtOrBefore(timestamp);
  next_buffer_index_ = KeyframeIndex(result);
  CHECK(next_buffer_index_ < static_cast<int>(buffers_.size()))
      << next_buffer_index_ << ", size = " << buffers_.size();
}

// The lower bound is loosened by the fudge room and clamped at zero, and the upper bound is
// exclusive. With a start of 100, a buffered end of 140 and an approximate duration of 10, times
// from 80 up to but not including 140 are accepted.
bool SourceBufferRange::CanSeekTo(DecodeTimestamp timestamp) const {
  DecodeTimestamp start_timestamp =
      std::max(DecodeTimestamp(), GetStartTimestamp() - GetFudgeRoom());
  return !keyframe_map_.empty() && start_timestamp <= timestamp &&
         timestamp < GetBufferedEndTimestamp();
}

void SourceBufferRange::SeekToStart() {
  CHECK(!buffers_.empty());
  next_buffer_index_ = 0;
}

// Non-key frames between |timestamp| and the next keyframe stay in this range. A split at or
// before the first keyframe empties it, and methods that assert a non-empty queue must not be
// called on it afterwards.
std::unique_ptr<SourceBufferRange> SourceBufferRange::SplitRange(DecodeTimestamp timestamp) {
  CHECK(!buffers_.empty());

  KeyframeMap::const_iterator new_beginning_keyframe = GetFirstKeyframeAt(timestamp, false);
  if (new_beginning_keyframe == keyframe_map_.end())
    return nullptr;

  const int keyframe_index = KeyframeIndex(new_beginning_keyframe);
  DCHECK_LT(keyframe_index, static_cast<int>(buffers_.size()));
  BufferQueue::iterator starts_at = buffers_.begin() + keyframe_index;
  // Takes its own references before FreeBufferRange() drops those held by this range.
  BufferQueue removed_buffers(starts_at, buffers_.end());

  // A split inside the gap before the first frame keeps the rest of that
  // gap. A split further on starts the tail at its keyframe: the frames
  // before it are no longer buffered.
  DecodeTimestamp new_range_start_timestamp = kNoDecodeTimestamp();
  // Has to be evaluated before the frames are freed, since a split at the first keyframe leaves no
  // front buffer. With a group start of 0 and a first buffer at 10, a split at 5 gives the tail a
  // start of 5.
  if (GetStartTimestamp() < buffers_.front()->GetDecodeTimestamp() &&
      timestamp < buffers_.front()->GetDecodeTimestamp()) {
    new_range_start_timestamp = timestamp;
  }

  keyframe_map_.erase(new_beginning_keyframe, keyframe_map_.end());
  FreeBufferRange(starts_at, buffers_.end());

  // The constructor rebuilds the tail's keyframe map from its buffers, with an offset of zero.
  std::unique_ptr<SourceBufferRange> split_range(new SourceBufferRange(
      gap_policy_, removed_buffers, new_range_start_timestamp, interbuffer_distance_cb_));

  // The queue now holds keyframe_index buffers, so a position at or past its size belonged to the
  // tail. With a split at index 2 and the reader at 3, the tail gets position 1. A reader past the
  // last buffer ends up past the tail's last one, and -1 does not match.
  if (next_buffer_index_ >= static_cast<int>(buffers_.size())) {
    const int split_range_next_buffer_index = next_buffer_index_ - keyframe_index;
    CHECK(split_range_next_buffer_index >= 0);
    CHECK(split_range_next_buffer_index <= static_cast<int>(split_range->buffers_.size()));
    split_range->next_buffer_index_ = split_range_next_buffer_index;
    ResetNextBufferPosition();
  }
  return split_range;
}

// A binary search that relies on buffers_ being sorted by decode time. Over 0, 10, 10, 20 a search
// for 10 gives index 1, or index 3 when the given time is skipped. The result is end() when
// nothing qualifies.
SourceBufferRange::BufferQueue::const_iterator SourceBufferRange::GetBufferItrAt(
    DecodeTimestamp timestamp,
    bool skip_given_timestamp) const {
  return skip_given_timestamp
             ? std::upper_bound(buffers_.begin(), buffers_.end(), timestamp, CompareTimeToBuffer)
             : std::lower_bound(buffers_.begin(), buffers_.end(), timestamp, CompareBufferToTime);
}

// The same search for callers such as TruncateAt() that go on to erase from the returned position.
SourceBufferRange::BufferQueue::iterator SourceBufferRange::GetBufferItrAt(
    DecodeTimestamp timestamp,
    bool skip_given_timestamp) {
  return skip_given_timestamp
             ? std::upper_bound(buffers_.begin(), buffers_.end(), timestamp, CompareTimeToBuffer)
             : std::lower_bound(buffers_.begin(), buffers_.end(), timestamp, CompareBufferToTime);
}

// Returns end() when no keyframe qualifies, which callers have to test before using
// KeyframeIndex().
SourceBufferRange::KeyframeMap::const_iterator SourceBufferRange::GetFirstKeyframeAt(
    DecodeTimestamp timestamp,
    bool skip_given_timestamp) const {
  return skip_given_timestamp ? keyframe_map_.upper_bound(timestamp)
                              : keyframe_map_.lower_bound(timestamp);
}

// lower_bound() finds the first keyframe not before the time, so anything but an exact match steps
// back one. With keyframes at 100 and 120, a query of 125 gives 120 and one of 110 gives 100. A
// time before the first keyframe yields that keyframe, and an empty map yields end().
SourceBufferRange::KeyframeMap::const_iterator SourceBufferRange::GetFirstKeyframeAtOrBefore(
    DecodeTimestamp timestamp) const {
  KeyframeMap::const_iterator result = keyframe_map_.lower_bound(timestamp);
  if (result != keyframe_map_.begin() &&
      (result == keyframe_map_.end() || result->first != timestamp)) {
    --result;
  }
  return result;
}

bool SourceBufferRange::TruncateAt(DecodeTimestamp timestamp,
                                   BufferQueue* removed_buffers,
                                   bool is_exclusive) {
  return TruncateAt(GetBufferItrAt(timestamp, is_exclusive), removed_buffers);
}

// |removed_buffers| does not receive the whole tail, only what the reader had not yet taken. It
// stays empty when the reader is before the cut or has no position.
bool SourceBufferRange::TruncateAt(BufferQueue::iterator starting_point,
                                   BufferQueue* removed_buffers) {
  DCHECK(!removed_buffers || removed_buffers->empty());

  // Nothing is cut, so even a position past the last buffer survives.
  if (starting_point == buffers_.end())
    return buffers_.empty();

  const DecodeTimestamp truncate_timestamp = (*starting_point)->GetDecodeTimestamp();

  // The reader loses its position when it lies in the removed tail.
  if (HasNextBufferPosition()) {
    DecodeTimestamp next_buffer_timestamp = GetNextTimestamp();
    // A position past the last buffer has no timestamp and counts as removed, since its index
    // would lie beyond the shortened queue.
    if (next_buffer_timestamp == kNoDecodeTimestamp() ||
        next_buffer_timestamp >= truncate_timestamp) {
      if (HasNextBuffer() && removed_buffers) {
        int starting_offset = static_cast<int>(starting_point - buffers_.begin());
        // With frames every 10 ms from 0 to 50, a cut at 20 and the reader at 30, the indexes are
        // 2 and 3, so the copy starts one buffer into the tail and yields 30, 40, 50.
        int next_buffer_offset = next_buffer_index_ - starting_offset;
        DCHECK_GE(next_buffer_offset, 0);
        removed_buffers->assign(starting_point + next_buffer_offset, buffers_.end());
      }
      ResetNextBufferPosition();
    }
  }

  // GetBufferItrAt() stops at the first of several buffers sharing a decode time, so erasing map
  // entries by time removes just those of the freed buffers.
  keyframe_map_.erase(keyframe_map_.lower_bound(truncate_timestamp), keyframe_map_.end());
  FreeBufferRange(starting_point, buffers_.end());
  return buffers_.empty();
}

// Keeps size_in_bytes_ equal to the sum of the queued buffers' sizes but leaves the keyframe map
// and read position to the caller. Both callers pass a tail; freeing buffers elsewhere would also
// shift the indexes in the map.
void SourceBufferRange::FreeBufferRange(const BufferQueue::iterator& starting_point,
                                        const BufferQueue::iterator& ending_point) {
  for (BufferQueue::const_iterator itr = starting_point; itr != ending_point; ++itr) {
    size_t itr_data_size = static_cast<size_t>((*itr)->data_size());
    DCHECK_GE(size_in_bytes_, itr_data_size);
    size_in_bytes_ -= itr_data_size;
  }
  buffers_.erase(starting_point, ending_point);
}

size_t SourceBufferRange::DeleteGOPFromFront(BufferQueue* deleted_buffers) {
  DCHECK(!buffers_.empty());
  DCHECK(!FirstGOPContainsNextBufferPosition());
  DCHECK(deleted_buffers);
  DCHECK(!keyframe_map_.empty());

  // Once this entry is gone, the new first entry tells where the deleted group ends. If none is
  // left, the group runs to the end of the queue.
  keyframe_map_.erase(keyframe_map_.begin());
  const int end_index =
      keyframe_map_.empty() ? static_cast<int>(buffers_.size()) : KeyframeIndex(keyframe_map_.begin());

  size_t total_bytes_deleted = 0;
  for (int i = 0; i < end_index; ++i) {
    size_t bytes_deleted = buffers_.front()->data_size();
    DCHECK_GE(size_in_bytes_, bytes_deleted);
    size_in_bytes_ -= bytes_deleted;
    total_bytes_deleted += bytes_deleted;
    deleted_buffers->push_back(buffers_.front());
    buffers_.pop_front();
  }

  // Raised only after end_index was computed with the old offset. With stored values 0, 2 and 4,
  // deleting the first group makes the offset 2, and the remaining entries resolve to indexes 0
  // and 2.
  keyframe_index_offset_ += end_index;

  if (next_buffer_index_ > -1) {
    // The same buffer stays next under its new index. The result cannot be negative as long as the
    // reader was outside the deleted group.
    next_buffer_index_ -= end_index;
    CHECK(next_buffer_index_ >= 0) << next_buffer_index_ << ", deleted " << end_index;
  }

  // The start is now the new first buffer's.
  if (end_index > 0)
    range_start_time_ = kNoDecodeTimestamp();

  return total_bytes_deleted;
}

// Indexes further forward do not shift, so neither the offset nor the read position needs a
// change.
size_t SourceBufferRange::DeleteGOPFromBack(BufferQueue* deleted_buffers) {
  DCHECK(!buffers_.empty());
  DCHECK(!LastGOPContainsNextBufferPosition());
  DCHECK(deleted_buffers);
  DCHECK(!keyframe_map_.empty());

  KeyframeMap::const_iterator back = keyframe_map_.end();
  --back;
  // The last keyframe's index is also the number of buffers that remain. It is read before the
  // entry is erased, which invalidates the iterator.
  const size_t goal_size = static_cast<size_t>(KeyframeIndex(back));
  keyframe_map_.erase(back);

  size_t total_bytes_deleted = 0;
  while (buffers_.size() != goal_size) {
    size_t bytes_deleted = buffers_.back()->data_size();
    DCHECK_GE(size_in_bytes_, bytes_deleted);
    size_in_bytes_ -= bytes_deleted;
    total_bytes_deleted += bytes_deleted;
    // Kept in decode order.
    deleted_buffers->push_front(buffers_.back());
    buffers_.pop_back();
  }
  return total_bytes_deleted;
}

// A dry run that leaves the range unchanged. It adds up whole groups until the goal is met, so the
// result can exceed |total_bytes_to_free|. |start_timestamp| must not be after |end_timestamp|,
// because the walk only moves forward and has to be able to reach gop_end.
size_t SourceBufferRange::GetRemovalGOP(DecodeTimestamp start_timestamp,
                                        DecodeTimestamp end_timestamp,
                                        size_t total_bytes_to_free,
                                        DecodeTimestamp* removal_end_timestamp) const {
  size_t bytes_removed = 0;

  KeyframeMap::const_iterator gop_itr = GetFirstKeyframeAt(start_timestamp, false);
  if (gop_itr == keyframe_map_.end())
    return 0;
  int keyframe_index = KeyframeIndex(gop_itr);
  BufferQueue::const_iterator buffer_itr = buffers_.begin() + keyframe_index;

  KeyframeMap::const_iterator gop_end = keyframe_map_.end();
  // When the end falls inside the range, the walk stops at the keyframe at or before it, so the
  // group containing the end is kept.
  if (end_timestamp < GetBufferedEndTimestamp())
    gop_end = GetFirstKeyframeAtOrBefore(end_timestamp);

  // Both bounds inside one GOP: nothing whole to remove.
  KeyframeMap::const_iterator gop_itr_prev = gop_itr;
  // With keyframes at 0, 30 and 60 and bounds of 35 and 55, the start rounds up to 60 and the end
  // down to 30. The end would lie behind the start, so it is moved onto it and the loop does not
  // run.
  if (gop_itr_prev != keyframe_map_.begin() && --gop_itr_prev == gop_end)
    gop_end = gop_itr;

  while (gop_itr != gop_end && bytes_removed < total_bytes_to_free) {
    // Advanced before the sizes are added, so after the loop gop_itr marks the first group that
    // would stay.
    ++gop_itr;

    size_t gop_size = 0;
    int next_gop_index =
        gop_itr == keyframe_map_.end() ? static_cast<int>(buffers_.size()) : KeyframeIndex(gop_itr);
    BufferQueue::const_iterator next_gop_start = buffers_.begin() + next_gop_index;
    for (; buffer_itr != next_gop_start; ++buffer_itr)
      gop_size += (*buffer_itr)->data_size();

    bytes_removed += gop_size;
  }
  if (bytes_removed > 0) {
    *removal_end_timestamp =
        gop_itr == keyframe_map_.end() ? GetBufferedEndTimestamp() : gop_itr->first;
  }
  return bytes_removed;
}

// The first group ends where the second begins; a lone group ends at the buffered end, which
// includes the last frame's duration.
bool SourceBufferRange::FirstGOPEarlierThanMediaTime(DecodeTimestamp media_time) const {
  if (keyframe_map_.size() == 1u)
    return GetBufferedEndTimestamp() <= media_time;

  KeyframeMap::const_iterator second_gop = keyframe_map_.begin();
  ++second_gop;
  return second_gop->first <= media_time;
}

bool SourceBufferRange::FirstGOPContainsNextBufferPosition() const {
  if (!HasNextBufferPosition())
    return false;

  if (keyframe_map_.size() == 1u)
    return true;

  KeyframeMap::const_iterator second_gop = keyframe_map_.begin();
  ++second_gop;
  return next_buffer_index_ < KeyframeIndex(second_gop);
}

// A position past the last buffer counts as inside the last group: deleting that group would leave
// the index beyond the queue.
bool SourceBufferRange::LastGOPContainsNextBufferPosition() const {
  if (!HasNextBufferPosition())
    return false;

  if (keyframe_map_.size() == 1u)
    return true;

  KeyframeMap::const_iterator last_gop = keyframe_map_.end();
  --last_gop;
  return KeyframeIndex(last_gop) <= next_buffer_index_;
}

bool SourceBufferRange::GetNextBuffer(scoped_refptr<StreamParserBuffer>* out_buffer) {
  if (!HasNextBuffer())
    return false;

  *out_buffer = buffers_[next_buffer_index_];
  // May leave the position equal to buffers_.size(). HasNextBuffer() is then false but the
  // position remains, so buffers appended later are read without another seek.
  next_buffer_index_++;
  return true;
}

bool SourceBufferRange::HasNextBuffer() const {
  return next_buffer_index_ >= 0 && next_buffer_index_ < static_cast<int>(buffers_.size());
}

int SourceBufferRange::GetNextConfigId() const {
  CHECK(HasNextBuffer()) << next_buffer_index_;
  return buffers_[next_buffer_index_]->GetConfigId();
}

bool SourceBufferRange::HasNextBufferPosition() const {
  return next_buffer_index_ >= 0;
}

void SourceBufferRange::ResetNextBufferPosition() {
  next_buffer_index_ = -1;
}

DecodeTimestamp SourceBufferRange::GetNextTimestamp() const {
  CHECK(!buffers_.empty());
  CHECK(HasNextBufferPosition()) << next_buffer_index_ << ", size=" << buffers_.size();

  if (next_buffer_index_ >= static_cast<int>(buffers_.size()))
    return kNoDecodeTimestamp();

  return buffers_[next_buffer_index_]->GetDecodeTimestamp();
}

DecodeTimestamp SourceBufferRange::GetStartTimestamp() const {
  DCHECK(!buffers_.empty());
  if (range_start_time_ != kNoDecodeTimestamp())
    return range_start_time_;
  return buffers_.front()->GetDecodeTimestamp();
}

DecodeTimestamp SourceBufferRange::GetEndTimestamp() const {
  DCHECK(!buffers_.empty());
  return buffers_.back()->GetDecodeTimestamp();
}

// A last frame without a positive length would add nothing to the end, so the approximate duration
// stands in: a zero-length frame at 10 with an approximation of 7 ends at 17.
DecodeTimestamp SourceBufferRange::GetBufferedEndTimestamp() const {
  DCHECK(!buffers_.empty());
  base::TimeDelta duration = buffers_.back()->duration();
  if (duration == kNoTimestamp || duration.is_zero())
    duration = GetApproximateDuration();
  return GetEndTimestamp() + duration;
}

// Runs the callback on each call, so the fudge room and a buffered end derived from it can change
// while the buffers stay the same.
base::TimeDelta SourceBufferRange::GetApproximateDuration() const {
  base::TimeDelta max_interbuffer_distance = interbuffer_distance_cb_.Run();
  DCHECK(max_interbuffer_distance != kNoTimestamp);
  return max_interbuffer_distance;
}

base::TimeDelta SourceBufferRange::GetFudgeRoom() const {
  // Twice the approximate duration; TimeDelta saturates.
  return GetApproximateDuration() * 2;
}

// Reports the config of the keyframe that Seek() would pick for the same time.
int SourceBufferRange::GetConfigIdAtTime(DecodeTimestamp timestamp) const {
  DCHECK(CanSeekTo(timestamp));
  DCHECK(!keyframe_map_.empty());

  KeyframeMap::const_iterator result = GetFirstKeyframeAtOrBefore(timestamp);
  CHECK(result != keyframe_map_.end());
  size_t buffer_index = static_cast<size_t>(KeyframeIndex(result));
  CHECK(buffer_index < buffers_.size()) << buffer_index << ", size = " << buffers_.size();
  return buffers_[buffer_index]->GetConfigId();
}

// The comparison starts at the keyframe for |start| and includes buffers whose decode time equals
// |end|. Equal bounds return true without a look at the buffers.
bool SourceBufferRange::SameConfigThruRange(DecodeTimestamp start, DecodeTimestamp end) const {
  DCHECK(CanSeekTo(start));
  DCHECK(CanSeekTo(end));
  DCHECK(start <= end);
  DCHECK(!keyframe_map_.empty());

  if (start == end)
    return true;

  KeyframeMap::const_iterator result = GetFirstKeyframeAtOrBefore(start);
  CHECK(result != keyframe_map_.end());
  size_t buffer_index = static_cast<size_t>(KeyframeIndex(result));
  CHECK(buffer_index < buffers_.size()) << buffer_index << ", size = " << buffers_.size();

  const int start_config = buffers_[buffer_index]->GetConfigId();
  for (++buffer_index;
       buffer_index < buffers_.size() && buffers_[buffer_index]->GetDecodeTimestamp() <= end;
       ++buffer_index) {
    if (buffers_[buffer_index]->GetConfigId() != start_config)
      return false;
  }
  return true;
}

// Gives kNoDecodeTimestamp() outside the buffered span and after the last keyframe. With a group
// start of 0 and the first keyframe at 30, a query of 20 gives 20, while one of exactly 0 gives
// 30.
DecodeTimestamp SourceBufferRange::NextKeyframeTimestamp(DecodeTimestamp timestamp) const {
  DCHECK(!keyframe_map_.empty());

  if (timestamp < GetStartTimestamp() || timestamp >= GetBufferedEndTimestamp())
    return kNoDecodeTimestamp();

  KeyframeMap::const_iterator itr = GetFirstKeyframeAt(timestamp, false);
  if (itr == keyframe_map_.end())
    return kNoDecodeTimestamp();

  // A time in the gap between the group's start and its first keyframe
  // counts as a keyframe position.
  if (itr == keyframe_map_.begin() && timestamp > range_start_time_ && timestamp < itr->first)
    return timestamp;

  return itr->first;
}

// Within a leading gap the result is the first keyframe, which lies after |timestamp|.
DecodeTimestamp SourceBufferRange::KeyframeBeforeTimestamp(DecodeTimestamp timestamp) const {
  DCHECK(!keyframe_map_.empty());

  if (timestamp < GetStartTimestamp() || timestamp >= GetBufferedEndTimestamp())
    return kNoDecodeTimestamp();

  return GetFirstKeyframeAtOrBefore(timestamp)->first;
}

// Measures from the last buffer's decode time, not from the buffered end. With that time at 100
// and an approximate duration of 10, times from 100 to 120 continue a range that forbids gaps.
bool SourceBufferRange::IsNextInSequence(DecodeTimestamp timestamp) const {
  DecodeTimestamp end = buffers_.back()->GetDecodeTimestamp();
  if (end < timestamp) {
    return gap_policy_ == kGapsPermitted || timestamp <= end + GetFudgeRoom();
  }
  return timestamp == end;
}

// There is tolerance past the end through IsNextInSequence(), but none before the start, unlike in
// CanSeekTo().
bool SourceBufferRange::BelongsToRange(DecodeTimestamp timestamp) const {
  DCHECK(!buffers_.empty());
  return IsNextInSequence(timestamp) ||
         (GetStartTimestamp() <= timestamp && timestamp <= GetEndTimestamp());
}

// |start| serves as a decode time only to find the keyframe to scan from; the overlap is judged on
// presentation times. A |start| outside the buffered span gives false.
bool SourceBufferRange::GetBuffersInRange(base::TimeDelta start,
                                          base::TimeDelta end,
                                          BufferQueue* buffers) const {
  const DecodeTimestamp start_dts = DecodeTimestamp::FromPresentationTime(start);
  const DecodeTimestamp keyframe_before = KeyframeBeforeTimestamp(start_dts);
  if (keyframe_before == kNoDecodeTimestamp())
    return false;

  const size_t previous_size = buffers->size();
  for (BufferQueue::const_iterator it = GetBufferItrAt(keyframe_before, false);
       it != buffers_.end(); ++it) {
    const scoped_refptr<StreamParserBuffer>& buffer = *it;
    if (buffer->end_of_stream())
      break;
    // Without a positive duration the overlap cannot be judged.
    if (buffer->duration() == kNoTimestamp || buffer->duration() <= base::TimeDelta())
      return false;
    if (buffer->timestamp() >= end)
      break;
    if (buffer->timestamp() + buffer->duration() <= start)
      continue;
    buffers->push_back(buffer);
  }
  // |buffers| may already have held entries on entry, and those do not count as a find.
  return buffers->size() > previous_size;
}

}  // namespace media
