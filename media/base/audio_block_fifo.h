#ifndef MEDIA_BASE_AUDIO_BLOCK_FIFO_H_
#define MEDIA_BASE_AUDIO_BLOCK_FIFO_H_

#include <memory>
#include <vector>

#include "base/macros.h"

namespace media {

class AudioBus;

// Turns interleaved integer PCM pushed in pieces of any size into a queue of
// complete planar float blocks of a fixed frame count. Consume() hands out
// blocks without copying. Not thread safe.
class AudioBlockFifo {
 public:
  AudioBlockFifo(int channels, int frames, int blocks);
  virtual ~AudioBlockFifo();

  // Appends |frames| interleaved frames of |bytes_per_sample| (1, 2 or 4)
  // byte samples; they must fit in the unfilled frames.
  void Push(const void* source, int frames, int bytes_per_sample);

  // Appends |frames| frames of silence.
  void PushSilence(int frames);

  // Returns the oldest complete block and removes it from the FIFO. The block
  // stays owned by the FIFO and keeps its contents until pushes wrap around
  // to it again.
  const AudioBus* Consume();

  // Empties the FIFO; blocks and samples stay.
  void Clear();

  int available_blocks() const { return available_blocks_; }

  // Every stored frame, the partly filled block included.
  int GetAvailableFrames() const;

  // Frames that can still be pushed without growing.
  int GetUnfilledFrames() const;

  // Adds |blocks| empty blocks, keeping the stored audio and its order.
  void IncreaseCapacity(int blocks);

 private:
  // |source| is null for silence, with |bytes_per_sample| 0.
  void PushInternal(const void* source, int frames, int bytes_per_sample);

  std::vector<std::unique_ptr<AudioBus>> audio_blocks_;
  const int channels_;
  const int block_frames_;
  int write_block_;
  int read_block_;
  int available_blocks_;
  int write_pos_;

  DISALLOW_COPY_AND_ASSIGN(AudioBlockFifo);
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_BLOCK_FIFO_H_
