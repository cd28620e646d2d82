/*
 * Gathers pushed audio in pending_bus_ and runs the callback each time frames_per_buffer_ frames
 * are complete. pending_frames_ counts the queued frames and carries over between pushes, until
 * Flush() pads them out or Reset() drops them. Reset() has to run before Push(), which checks for
 * a positive size.
 */
#include "media/base/audio_push_fifo.h"

#include <algorithm>

#include "base/logging.h"
#include "media/base/audio_bus.h"

namespace media {

AudioPushFifo::AudioPushFifo(const OutputCallback& callback)
    : callback_(callback), frames_per_buffer_(0), pending_frames_(0) {
  CHECK(!callback_.is_null());
}

AudioPushFifo::~AudioPushFifo() = default;

void AudioPushFifo::Reset(int frames_per_buffer) {
  CHECK_GT(frames_per_buffer, 0);
  // The bus was made for the old size, so the next Push() that queues frames must build a new one.
  pending_bus_.reset();
  pending_frames_ = 0;
  frames_per_buffer_ = frames_per_buffer;
}

void AudioPushFifo::Push(const AudioBus& input_bus) {
  CHECK_GT(frames_per_buffer_, 0);

  // Nothing queued and the right size: hand the caller's bus straight on.
  if (pending_frames_ == 0 && input_bus.frames() == frames_per_buffer_) {
    callback_.Run(input_bus, 0);
    return;
  }

  if (!pending_bus_ || pending_bus_->channels() != input_bus.channels()) {
    pending_bus_ = AudioBus::Create(input_bus.channels(), frames_per_buffer_);
    // The queued frames cannot be carried over to another channel count;
    // they go out as silence rather than as uninitialised memory.
    pending_bus_->Zero();
  }

  // With a size of 480 and pushes of 441, the second push starts at -441, takes 39 frames to
  // complete a bus and queues the other 402.
  int frame_delay = -pending_frames_;
  int input_offset = 0;
  do {
    const int frames_to_enqueue = std::min(input_bus.frames() - input_offset,
                                           frames_per_buffer_ - pending_frames_);
    if (frames_to_enqueue > 0) {
      DVLOG(2) << "Enqueuing " << frames_to_enqueue << " frames.";
      input_bus.CopyPartialFramesTo(input_offset, frames_to_enqueue, pending_frames_,
                                    pending_bus_.get());
      pending_frames_ += frames_to_enqueue;
      input_offset += frames_to_enqueue;
    }

    if (pending_frames_ == frames_per_buffer_) {
      DVLOG(2) << "Delivering another " << pending_frames_ << " frames.";
      callback_.Run(*pending_bus_, frame_delay);
      frame_delay += frames_per_buffer_;
      pending_frames_ = 0;
    }
  } while (input_offset < input_bus.frames());
}

void AudioPushFifo::Flush() {
  if (pending_frames_ == 0)
    return;
  // The bus is reused, so its tail can still hold samples of an earlier delivery.
  pending_bus_->ZeroFramesPartial(pending_frames_, pending_bus_->frames() - pending_frames_);
  callback_.Run(*pending_bus_, -pending_frames_);
  pending_frames_ = 0;
}

}  // namespace media
