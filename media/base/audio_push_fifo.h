#ifndef MEDIA_BASE_AUDIO_PUSH_FIFO_H_
#define MEDIA_BASE_AUDIO_PUSH_FIFO_H_

#include <memory>

#include "base/callback.h"
#include "base/macros.h"

namespace media {

class AudioBus;

// Re-chunks pushed buses of any size into buses of one fixed size, each
// delivered synchronously as soon as it is complete.
class AudioPushFifo {
 public:
  // |frame_delay| is the offset of the bus's first frame from the first frame
  // of the input whose push completed it; negative when the bus begins with
  // frames queued by earlier pushes. The bus is valid only during the call.
  typedef base::Callback<void(const AudioBus& output_bus, int frame_delay)> OutputCallback;

  explicit AudioPushFifo(const OutputCallback& callback);
  ~AudioPushFifo();

  int frames_per_buffer() const { return frames_per_buffer_; }

  // Sets the output size and drops anything queued. Must come before the
  // first Push().
  void Reset(int frames_per_buffer);

  void Push(const AudioBus& input_bus);

  // Delivers the queued frames padded with silence to a full bus.
  void Flush();

 private:
  const OutputCallback callback_;
  int frames_per_buffer_;
  std::unique_ptr<AudioBus> pending_bus_;
  int pending_frames_;

  DISALLOW_COPY_AND_ASSIGN(AudioPushFifo);
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_PUSH_FIFO_H_
