/*
 * Holds the read position as an iterator plus a frame offset into that buffer, and serves reads,
 * peeks and seeks with the one walk in InternalRead(). Consumed buffers are erased, so between
 * calls the iterator equals buffers_.begin() and has to be set again after each change to the
 * deque. frames_ counts what lies beyond the position.
 */
#include "media/base/audio_buffer_queue.h"

#include <algorithm>

#include "base/logging.h"
#include "media/base/audio_bus.h"

namespace media {

AudioBufferQueue::AudioBufferQueue() {
  Clear();
}

AudioBufferQueue::~AudioBufferQueue() = default;

void AudioBufferQueue::Clear() {
  buffers_.clear();
  current_buffer_ = buffers_.begin();
  current_buffer_offset_ = 0;
  frames_ = 0;
}

void AudioBufferQueue::Append(const scoped_refptr<AudioBuffer>& buffer_in) {
  buffers_.push_back(buffer_in);
  // Inserting into a deque invalidates its iterators.
  current_buffer_ = buffers_.begin();
  frames_ += buffer_in->frame_count();
  // An empty buffer appended to an empty queue fails here.
  CHECK_GT(frames_, 0);
}

int AudioBufferQueue::ReadFrames(int frames, int dest_frame_offset, AudioBus* dest) {
  DCHECK_GE(dest->frames(), frames + dest_frame_offset);
  return InternalRead(frames, true, 0, dest_frame_offset, dest);
}

int AudioBufferQueue::PeekFrames(int frames, int source_frame_offset, int dest_frame_offset,
                                 AudioBus* dest) {
  DCHECK_GE(dest->frames(), frames);
  return InternalRead(frames, false, source_frame_offset, dest_frame_offset, dest);
}

void AudioBufferQueue::SeekFrames(int frames) {
  CHECK_LE(frames, frames_);
  const int taken = InternalRead(frames, true, 0, 0, nullptr);
  DCHECK_EQ(taken, frames);
}

int AudioBufferQueue::InternalRead(int frames, bool advance_position, int source_frame_offset,
                                   int dest_frame_offset, AudioBus* dest) {
  // Walk local copies so that a peek changes nothing.
  int taken = 0;
  BufferQueue::iterator current_buffer = current_buffer_;
  int current_buffer_offset = current_buffer_offset_;

  while (taken < frames && current_buffer != buffers_.end()) {
    const scoped_refptr<AudioBuffer>& buffer = *current_buffer;
    const int remaining_frames_in_buffer = buffer->frame_count() - current_buffer_offset;

    // Skipping comes first and may cross buffers. Skipped frames are not in |taken|, so a call
    // that advances has to pass zero, or frames_ would end up too high.
    if (source_frame_offset > 0) {
      const int skipped = std::min(remaining_frames_in_buffer, source_frame_offset);
      source_frame_offset -= skipped;
      current_buffer_offset += skipped;
    } else {
      const int copied = std::min(frames - taken, remaining_frames_in_buffer);
      if (dest)
        buffer->ReadFrames(copied, current_buffer_offset, dest_frame_offset + taken, dest);
      taken += copied;
      current_buffer_offset += copied;
    }

    if (current_buffer_offset == buffer->frame_count()) {
      BufferQueue::iterator next = current_buffer + 1;
      // A drained last buffer stays queued with the offset at its end. After the next Append(), a
      // read takes zero frames from it and moves on.
      if (next == buffers_.end())
        break;
      current_buffer = next;
      current_buffer_offset = 0;
    }
  }

  if (advance_position) {
    frames_ -= taken;
    DCHECK_GE(frames_, 0);
    DCHECK(current_buffer_ != buffers_.end() || frames_ == 0);

    // Releases the queue's references to the buffers passed; |current_buffer| itself stays.
    buffers_.erase(buffers_.begin(), current_buffer);
    current_buffer_ = buffers_.begin();
    current_buffer_offset_ = current_buffer_offset;
  }

  return taken;
}

}  // namespace media
