/*
 * Copies audio from an internal fixed-size bus to the caller and refills that bus through the
 * callback when it runs out. fifo_index_ marks the next unread frame; when it equals the bus
 * length the FIFO is empty, which is how construction and Clear() force a pull.
 */
#include "media/base/audio_pull_fifo.h"

#include <string.h>

#include <algorithm>

#include "base/logging.h"
#include "media/base/audio_bus.h"

namespace media {

AudioPullFifo::AudioPullFifo(int channels, int frames, const ReadCB& read_cb)
    : read_cb_(read_cb), fifo_(AudioBus::Create(channels, frames)), fifo_index_(frames) {}

AudioPullFifo::~AudioPullFifo() = default;

void AudioPullFifo::Consume(AudioBus* destination, int frames_to_consume) {
  DCHECK(destination);
  CHECK_LE(frames_to_consume, destination->frames());
  // The copies write one destination channel per FIFO channel.
  CHECK_GE(destination->channels(), fifo_->channels());

  int frames_read = ReadFromFifo(destination, frames_to_consume, 0);
  // With a size of 128 and 100 frames left, a request for 300 copies 100, 128 and 72, pulling with
  // delays 100 and 228.
  while (frames_read < frames_to_consume) {
    CHECK_EQ(fifo_index_, fifo_->frames());
    fifo_index_ = 0;
    read_cb_.Run(frames_read, fifo_.get());
    frames_read += ReadFromFifo(destination, frames_to_consume - frames_read, frames_read);
  }
}

void AudioPullFifo::Clear() {
  fifo_index_ = fifo_->frames();
}

int AudioPullFifo::SizeInFrames() const {
  return fifo_->frames();
}

int AudioPullFifo::ReadFromFifo(AudioBus* destination, int frames_to_provide, int write_pos) {
  const int frames = std::min(frames_to_provide, fifo_->frames() - fifo_index_);
  // Also covers a zero or negative request.
  if (frames <= 0)
    return 0;
  for (int ch = 0; ch < fifo_->channels(); ++ch) {
    const float* src = fifo_->channel(ch) + fifo_index_;
    memcpy(destination->channel(ch) + write_pos, src, frames * sizeof(*src));
  }
  fifo_index_ += frames;
  return frames;
}

}  // namespace media
