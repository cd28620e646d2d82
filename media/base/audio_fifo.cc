/*
 * Keeps planar audio in a ring: Push() copies frames in at the write index, Consume() copies the
 * oldest ones out at the read index, and both split a copy in two when it runs past the end. The
 * running totals, not the indices, give the fill level, because the indices are equal both when
 * the ring is empty and when it is full. Both calls check their arguments before copying, then
 * advance their own total and index together, so the write index stays frames() ahead of the read
 * index, modulo the capacity.
 */
#include "media/base/audio_fifo.h"

#include <string.h>

#include "base/logging.h"
#include "media/base/audio_bus.h"

namespace media {

namespace {

// Splits a run of |size| frames starting at ring index |pos| into the part
// up to the end of the ring and the part that wraps to index 0.
void GetSizes(int pos, int max_size, int size, int* size1, int* size2) {
  // With pos 8, max_size 10 and size 5 the parts are 2 and 3; a run that ends exactly at 10 does
  // not wrap.
  if (pos + size > max_size) {
    *size1 = max_size - pos;
    *size2 = size - *size1;
  } else {
    *size1 = size;
    *size2 = 0;
  }
}

int UpdatePos(int pos, int step, int max_size) {
  return (pos + step) % max_size;
}

}  // namespace

AudioFifo::AudioFifo(int channels, int frames)
    : audio_bus_(AudioBus::Create(channels, frames)),
      max_frames_(frames),
      pushed_total_(0),
      consumed_total_(0),
      read_index_(0),
      write_index_(0) {}

AudioFifo::~AudioFifo() = default;

int AudioFifo::frames() const {
  // Unsigned arithmetic keeps the difference right after the totals wrap.
  return static_cast<int>(static_cast<unsigned>(pushed_total_) -
                          static_cast<unsigned>(consumed_total_));
}

void AudioFifo::Push(const AudioBus* source) {
  CHECK(source);
  CHECK_EQ(source->channels(), audio_bus_->channels());
  const int source_size = source->frames();
  // Overflow is fatal; the oldest frames are never overwritten to make room.
  CHECK_LE(source_size + frames(), max_frames_);

  int append_size = 0;
  int wrap_size = 0;
  GetSizes(write_index_, max_frames(), source_size, &append_size, &wrap_size);
  for (int ch = 0; ch < source->channels(); ++ch) {
    float* dest = audio_bus_->channel(ch);
    const float* src = source->channel(ch);
    memcpy(&dest[write_index_], src, append_size * sizeof(src[0]));
    if (wrap_size > 0)
      memcpy(&dest[0], &src[append_size], wrap_size * sizeof(src[0]));
  }

  // Added as unsigned because signed overflow is undefined, and a long-lived FIFO can pass the int
  // range.
  pushed_total_ = static_cast<int>(static_cast<unsigned>(pushed_total_) +
                                   static_cast<unsigned>(source_size));
  DCHECK_LE(frames(), max_frames());
  write_index_ = UpdatePos(write_index_, source_size, max_frames());
}

void AudioFifo::Consume(AudioBus* destination, int start_frame, int frames_to_consume) {
  CHECK(destination);
  CHECK_EQ(destination->channels(), audio_bus_->channels());
  // Negative values would copy from or to memory outside both buses.
  CHECK_GE(start_frame, 0);
  CHECK_GE(frames_to_consume, 0);
  CHECK_LE(frames_to_consume, frames());
  CHECK_LE(frames_to_consume + start_frame, destination->frames());

  // Zero frames is allowed: both sizes become 0 and the read index stays put.
  int consume_size = 0;
  int wrap_size = 0;
  GetSizes(read_index_, max_frames(), frames_to_consume, &consume_size, &wrap_size);
  for (int ch = 0; ch < destination->channels(); ++ch) {
    float* dest = destination->channel(ch);
    const float* src = audio_bus_->channel(ch);
    memcpy(&dest[start_frame], &src[read_index_], consume_size * sizeof(src[0]));
    if (wrap_size > 0)
      memcpy(&dest[consume_size + start_frame], &src[0], wrap_size * sizeof(src[0]));
  }

  consumed_total_ = static_cast<int>(static_cast<unsigned>(consumed_total_) +
                                     static_cast<unsigned>(frames_to_consume));
  read_index_ = UpdatePos(read_index_, frames_to_consume, max_frames());
}

void AudioFifo::Clear() {
  pushed_total_ = 0;
  consumed_total_ = 0;
  read_index_ = 0;
  write_index_ = 0;
}

}  // namespace media
