/*
 * Merges per-track frame queues into one queue in decode order, and defines the parser base
 * class's constructors and starting parameter values. The merge keeps a cursor per queue and
 * repeatedly takes the earliest head, giving up at the first head older than the last frame
 * merged.
 */
#include "media/base/stream_parser.h"

#include <vector>

#include "base/logging.h"
#include "media/base/stream_parser_buffer.h"

namespace media {

StreamParser::InitParameters::InitParameters(base::TimeDelta duration)
    : duration(duration),
      auto_update_timestamp_offset(false),
      liveness(DemuxerStream::LIVENESS_UNKNOWN),
      detected_audio_track_count(0),
      detected_video_track_count(0),
      detected_text_track_count(0) {}

StreamParser::StreamParser() = default;

StreamParser::~StreamParser() = default;

bool MergeBufferQueues(const StreamParser::BufferQueueMap& buffer_queue_map,
                       StreamParser::BufferQueue* merged_buffers) {
  DCHECK(merged_buffers);

  // Audio queues first, so audio wins ties; the rest by track id.
  struct Cursor {
    StreamParser::BufferQueue::const_iterator next;
    StreamParser::BufferQueue::const_iterator end;
  };
  std::vector<Cursor> cursors;
  cursors.reserve(buffer_queue_map.size());
  for (const auto& it : buffer_queue_map) {
    DCHECK(!it.second.empty());
    if (it.second.front()->type() == DemuxerStream::AUDIO)
      cursors.push_back({it.second.begin(), it.second.end()});
  }
  for (const auto& it : buffer_queue_map) {
    if (it.second.front()->type() != DemuxerStream::AUDIO)
      cursors.push_back({it.second.begin(), it.second.end()});
  }

  // Frames from an earlier call set the lower bound, so successive batches must continue in order.
  DecodeTimestamp last_decode_timestamp = kNoDecodeTimestamp();
  if (!merged_buffers->empty())
    last_decode_timestamp = merged_buffers->back()->GetDecodeTimestamp();

  while (true) {
    Cursor* candidate = nullptr;
    DecodeTimestamp candidate_timestamp = kNoDecodeTimestamp();
    for (Cursor& cursor : cursors) {
      if (cursor.next == cursor.end)
        continue;
      DecodeTimestamp timestamp = (*cursor.next)->GetDecodeTimestamp();
      // Equal times pass; after a frame at 20, a head at 10 fails.
      if (last_decode_timestamp != kNoDecodeTimestamp() && timestamp < last_decode_timestamp)
        return false;
      // The strict comparison keeps the earlier cursor on a tie. Audio at 0 and 20 with video at 0
      // and 10 merges as audio 0, video 0, video 10, audio 20.
      if (!candidate || timestamp < candidate_timestamp) {
        candidate = &cursor;
        candidate_timestamp = timestamp;
      }
    }

    // All queues are used up, or the map was empty.
    if (!candidate)
      return true;

    merged_buffers->push_back(*candidate->next);
    last_decode_timestamp = candidate_timestamp;
    ++candidate->next;
  }
}

}  // namespace media
