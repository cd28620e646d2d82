#ifndef MEDIA_BASE_AUDIO_BUFFER_QUEUE_H_
#define MEDIA_BASE_AUDIO_BUFFER_QUEUE_H_

#include <deque>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "media/base/audio_buffer.h"

namespace media {

class AudioBus;

// A FIFO of decoded AudioBuffers consumed by frame count regardless of buffer
// boundaries. Appending copies nothing; reads and peeks convert straight from
// the held buffers into the destination bus. Not thread safe.
class AudioBufferQueue {
 public:
  AudioBufferQueue();
  ~AudioBufferQueue();

  void Clear();

  void Append(const scoped_refptr<AudioBuffer>& buffer_in);

  // Moves up to |frames| frames into |dest| from |dest_frame_offset| on;
  // returns how many.
  int ReadFrames(int frames, int dest_frame_offset, AudioBus* dest);

  // Copies up to |frames| frames that start |source_frame_offset| frames
  // after the read position, leaving the queue unchanged.
  int PeekFrames(int frames, int source_frame_offset, int dest_frame_offset, AudioBus* dest);

  // Drops |frames| frames, at most frames().
  void SeekFrames(int frames);

  int frames() const { return frames_; }

 private:
  typedef std::deque<scoped_refptr<AudioBuffer>> BufferQueue;

  // Counts without copying when |dest| is null.
  int InternalRead(int frames, bool advance_position, int source_frame_offset,
                   int dest_frame_offset, AudioBus* dest);

  BufferQueue::iterator current_buffer_;
  BufferQueue buffers_;
  int current_buffer_offset_;
  int frames_;

  DISALLOW_COPY_AND_ASSIGN(AudioBufferQueue);
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_BUFFER_QUEUE_H_
