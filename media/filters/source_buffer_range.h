#ifndef MEDIA_FILTERS_SOURCE_BUFFER_RANGE_H_
#define MEDIA_FILTERS_SOURCE_BUFFER_RANGE_H_

#include <stddef.h>

#include <map>
#include <memory>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "media/base/decode_timestamp.h"
#include "media/base/stream_parser_buffer.h"

namespace media {

// One contiguous run of buffered frames of a track, in decode order,
// starting with a keyframe. Each operation is a primitive the owning
// SourceBufferStream composes; the range never reorders or merges on its
// own.
class SourceBufferRange {
 public:
  // The stream's current maximum distance between consecutive buffers.
  typedef base::Callback<base::TimeDelta()> InterbufferDistanceCB;

  typedef StreamParser::BufferQueue BufferQueue;

  enum GapPolicy {
    // A later buffer continues the range only within the fudge room.
    kGapsForbidden,
    // Any later buffer continues the range (text).
    kGapsPermitted,
  };

  // True for a keyframe following a non-keyframe with the same decode time.
  static bool IsUncommonSameTimestampSequence(bool prev_is_keyframe, bool current_is_keyframe);

  // |new_buffers| is not empty and starts with a keyframe. |range_start_time|
  // is the start of the coded frame group, when known.
  SourceBufferRange(GapPolicy gap_policy,
                    const BufferQueue& new_buffers,
                    DecodeTimestamp range_start_time,
                    const InterbufferDistanceCB& interbuffer_distance_cb);
  ~SourceBufferRange();

  // Appends |buffers|, which CanAppendBuffersToEnd() must accept.
  void AppendBuffersToEnd(const BufferQueue& buffers,
                          DecodeTimestamp new_buffers_group_start_timestamp);
  bool CanAppendBuffersToEnd(const BufferQueue& buffers,
                             DecodeTimestamp new_buffers_group_start_timestamp) const;

  // Moves the buffers of the following |range| to the end of this one,
  // and its read position too when |transfer_current_position|.
  void AppendRangeToEnd(const SourceBufferRange& range, bool transfer_current_position);
  bool CanAppendRangeToEnd(const SourceBufferRange& range) const;

  // Refines an estimated duration of the last buffer from the next append.
  void AdjustEstimatedDurationForNewAppend(const BufferQueue& new_buffers);

  // Positions the reader at the keyframe at or before |timestamp|.
  void Seek(DecodeTimestamp timestamp);
  bool CanSeekTo(DecodeTimestamp timestamp) const;
  void SeekToStart();

  // Moves the buffers from the keyframe at or after |timestamp| into a new
  // range, with the read position when it lay there. Null when there is no
  // such keyframe. The new range starts at that keyframe, or at |timestamp|
  // when it lies in the gap before this range's first buffer.
  std::unique_ptr<SourceBufferRange> SplitRange(DecodeTimestamp timestamp);

  // Removes the buffers from |timestamp| (after it when |is_exclusive|) to
  // the end. Unread buffers go to |removed_buffers| when the read position
  // is removed. Returns whether the range is now empty.
  bool TruncateAt(DecodeTimestamp timestamp, BufferQueue* removed_buffers, bool is_exclusive);

  // Remove a whole group of pictures; return the bytes removed.
  size_t DeleteGOPFromFront(BufferQueue* deleted_buffers);
  size_t DeleteGOPFromBack(BufferQueue* deleted_buffers);

  // Bytes that removing whole GOPs from |start_timestamp| towards
  // |end_timestamp| would free, stopping at |bytes_to_free|. Writes where
  // that removal would end into |end_removal_timestamp| when non-zero.
  size_t GetRemovalGOP(DecodeTimestamp start_timestamp,
                       DecodeTimestamp end_timestamp,
                       size_t bytes_to_free,
                       DecodeTimestamp* end_removal_timestamp) const;

  bool FirstGOPEarlierThanMediaTime(DecodeTimestamp media_time) const;
  bool FirstGOPContainsNextBufferPosition() const;
  bool LastGOPContainsNextBufferPosition() const;

  bool GetNextBuffer(scoped_refptr<StreamParserBuffer>* out_buffer);
  bool HasNextBuffer() const;
  int GetNextConfigId() const;
  bool HasNextBufferPosition() const;
  void ResetNextBufferPosition();
  // kNoDecodeTimestamp() when positioned after the last buffer.
  DecodeTimestamp GetNextTimestamp() const;

  DecodeTimestamp GetStartTimestamp() const;
  DecodeTimestamp GetEndTimestamp() const;
  DecodeTimestamp GetBufferedEndTimestamp() const;
  base::TimeDelta GetApproximateDuration() const;

  int GetConfigIdAtTime(DecodeTimestamp timestamp) const;
  bool SameConfigThruRange(DecodeTimestamp start, DecodeTimestamp end) const;

  DecodeTimestamp NextKeyframeTimestamp(DecodeTimestamp timestamp) const;
  DecodeTimestamp KeyframeBeforeTimestamp(DecodeTimestamp timestamp) const;

  // Whether |timestamp| continues the range at its end.
  bool IsNextInSequence(DecodeTimestamp timestamp) const;
  // Whether |timestamp| lies in the range or continues it.
  bool BelongsToRange(DecodeTimestamp timestamp) const;

  // Appends the buffers whose presentation interval overlaps [start, end).
  bool GetBuffersInRange(base::TimeDelta start, base::TimeDelta end, BufferQueue* buffers) const;

  size_t size_in_bytes() const { return size_in_bytes_; }

 private:
  typedef std::map<DecodeTimestamp, int> KeyframeMap;

  BufferQueue::const_iterator GetBufferItrAt(DecodeTimestamp timestamp, bool skip_given_timestamp) const;
  BufferQueue::iterator GetBufferItrAt(DecodeTimestamp timestamp, bool skip_given_timestamp);
  KeyframeMap::const_iterator GetFirstKeyframeAt(DecodeTimestamp timestamp,
                                                 bool skip_given_timestamp) const;
  KeyframeMap::const_iterator GetFirstKeyframeAtOrBefore(DecodeTimestamp timestamp) const;
  int KeyframeIndex(KeyframeMap::const_iterator itr) const {
    return itr->second - keyframe_index_offset_;
  }

  bool TruncateAt(BufferQueue::iterator starting_point, BufferQueue* removed_buffers);
  void FreeBufferRange(const BufferQueue::iterator& starting_point,
                       const BufferQueue::iterator& ending_point);

  base::TimeDelta GetFudgeRoom() const;

  const GapPolicy gap_policy_;
  BufferQueue buffers_;
  // Decode timestamp of each keyframe to its index plus
  // |keyframe_index_offset_|, so front deletions renumber nothing.
  KeyframeMap keyframe_map_;
  int keyframe_index_offset_ = 0;
  // -1 for no position; buffers_.size() for after the last buffer.
  int next_buffer_index_ = -1;
  // The start of the coded frame group, which may lie before the first
  // buffer.
  DecodeTimestamp range_start_time_;
  const InterbufferDistanceCB interbuffer_distance_cb_;
  size_t size_in_bytes_ = 0;

  DISALLOW_COPY_AND_ASSIGN(SourceBufferRange);
};

}  // namespace media

#endif  // MEDIA_FILTERS_SOURCE_BUFFER_RANGE_H_
