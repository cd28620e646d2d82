#ifndef MEDIA_BASE_AUDIO_PULL_FIFO_H_
#define MEDIA_BASE_AUDIO_PULL_FIFO_H_

#include <memory>

#include "base/callback.h"
#include "base/macros.h"

namespace media {

class AudioBus;

// Serves requests of any size from a producer that only delivers buffers of
// one fixed size. Leftovers of the last buffer go out first; then the whole
// buffer is refilled through the read callback as often as needed.
class AudioPullFifo {
 public:
  // Fills every frame of the bus. |frame_delay| is the number of frames the
  // current Consume() has already written before this pull.
  typedef base::Callback<void(int frame_delay, AudioBus* audio_bus)> ReadCB;

  // |frames| is the producer's buffer size.
  AudioPullFifo(int channels, int frames, const ReadCB& read_cb);
  virtual ~AudioPullFifo();

  // Writes exactly |frames_to_consume| frames to the start of |destination|,
  // which needs at least this FIFO's channel count.
  void Consume(AudioBus* destination, int frames_to_consume);

  // Drops the leftovers; the next Consume() pulls at once.
  void Clear();

  int SizeInFrames() const;

 private:
  // Copies up to |frames_to_provide| leftover frames to |destination| at
  // |write_pos|; returns how many.
  int ReadFromFifo(AudioBus* destination, int frames_to_provide, int write_pos);

  const ReadCB read_cb_;
  const std::unique_ptr<AudioBus> fifo_;
  int fifo_index_;

  DISALLOW_COPY_AND_ASSIGN(AudioPullFifo);
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_PULL_FIFO_H_
