#ifndef MEDIA_BASE_AUDIO_FIFO_H_
#define MEDIA_BASE_AUDIO_FIFO_H_

#include <memory>

#include "base/macros.h"

namespace media {

class AudioBus;

// A first-in-first-out store of planar float frames with a fixed capacity.
// The storage is one AudioBus used as a ring; nothing is allocated after
// construction. Not thread safe.
class AudioFifo {
 public:
  AudioFifo(int channels, int frames);
  virtual ~AudioFifo();

  // Appends every frame of |source|; the frames must fit.
  void Push(const AudioBus* source);

  // Moves the |frames_to_consume| oldest frames to |destination| from
  // |start_frame| on; the destination's other frames are left alone.
  void Consume(AudioBus* destination, int start_frame, int frames_to_consume);

  // Empties the FIFO without touching the stored samples.
  void Clear();

  int frames() const;
  int max_frames() const { return max_frames_; }

 private:
  std::unique_ptr<AudioBus> audio_bus_;
  const int max_frames_;
  int pushed_total_;
  int consumed_total_;
  int read_index_;
  int write_index_;

  DISALLOW_COPY_AND_ASSIGN(AudioFifo);
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_FIFO_H_
