/*
 * Collects interleaved audio or silence of varying length into blocks of a fixed size and hands
 * out full blocks in order. The blocks form a ring: pushes fill the block at write_block_ from
 * write_pos_ on, and Consume() takes the one at read_block_. The ring can grow while it holds
 * data. There is no locking here, so callers on several threads must serialize their calls.
 */
#include "media/base/audio_block_fifo.h"

#include <stdint.h>

#include <algorithm>

#include "base/logging.h"
#include "media/base/audio_bus.h"

namespace media {

AudioBlockFifo::AudioBlockFifo(int channels, int frames, int blocks)
    : channels_(channels),
      block_frames_(frames),
      write_block_(0),
      read_block_(0),
      available_blocks_(0),
      write_pos_(0) {
  IncreaseCapacity(blocks);
}

AudioBlockFifo::~AudioBlockFifo() = default;

void AudioBlockFifo::Push(const void* source, int frames, int bytes_per_sample) {
  PushInternal(source, frames, bytes_per_sample);
}

void AudioBlockFifo::PushSilence(int frames) {
  PushInternal(nullptr, frames, 0);
}

// The fifo keeps ownership of the block. Its contents hold only until a later push reaches it,
// which can be the very next one if the fifo was full.
const AudioBus* AudioBlockFifo::Consume() {
  CHECK(available_blocks_);
  const AudioBus* audio_bus = audio_blocks_[read_block_].get();
  read_block_ = (read_block_ + 1) % audio_blocks_.size();
  --available_blocks_;
  return audio_bus;
}

void AudioBlockFifo::Clear() {
  write_pos_ = 0;
  write_block_ = 0;
  read_block_ = 0;
  available_blocks_ = 0;
}

int AudioBlockFifo::GetAvailableFrames() const {
  // Counts the partly filled block too, though Consume() can't return it yet. With blocks of 10
  // frames, two full ones and 3 frames more give 23.
  return available_blocks_ * block_frames_ + write_pos_;
}

int AudioBlockFifo::GetUnfilledFrames() const {
  const int unfilled_frames =
      (static_cast<int>(audio_blocks_.size()) - available_blocks_) * block_frames_ - write_pos_;
  CHECK_GE(unfilled_frames, 0);
  return unfilled_frames;
}

void AudioBlockFifo::IncreaseCapacity(int blocks) {
  CHECK_GT(blocks, 0);

  // Must be read before the blocks are added. Equal indices mean either full or empty, and the
  // count is what tells them apart.
  const bool was_full = available_blocks_ == static_cast<int>(audio_blocks_.size());
  const int original_size = static_cast<int>(audio_blocks_.size());
  audio_blocks_.reserve(original_size + blocks);
  for (int i = 0; i < blocks; ++i)
    audio_blocks_.push_back(AudioBus::Create(channels_, block_frames_));

  if (!original_size)
    return;

  // Put the new blocks just before the oldest one, so that they lie after
  // the write block in ring order and are filled next.
  std::rotate(audio_blocks_.begin() + read_block_, audio_blocks_.begin() + original_size,
              audio_blocks_.end());

  if (was_full) {
    // The write index equals the read index here; leaving it in place makes
    // it designate the first new block instead of the oldest stored one.
    DCHECK_EQ(write_block_, read_block_);
    DCHECK_EQ(write_pos_, 0);
  } else if (write_block_ >= read_block_) {
    // The write block lay at or after the insertion point and moved back with the old blocks. With
    // 3 blocks, read at 0, write at 1 and 2 blocks added, read becomes 2 and write 3. A write
    // index below the read index stays put.
    write_block_ += blocks;
  }
  read_block_ += blocks;

  CHECK_LT(read_block_, static_cast<int>(audio_blocks_.size()));
  CHECK_LT(write_block_, static_cast<int>(audio_blocks_.size()));
}

void AudioBlockFifo::PushInternal(const void* source, int frames, int bytes_per_sample) {
  // A null source stands for silence and must come with a sample size of 0.
  CHECK((source && bytes_per_sample > 0) || (!source && !bytes_per_sample));
  CHECK_GT(frames, 0);
  CHECK_LT(available_blocks_, static_cast<int>(audio_blocks_.size()));
  CHECK_LE(frames, GetUnfilledFrames());

  const uint8_t* source_ptr = static_cast<const uint8_t*>(source);
  int frames_to_push = frames;
  while (frames_to_push) {
    AudioBus* current_block = audio_blocks_[write_block_].get();
    // Never crosses a block's end. With blocks of 10 and write_pos_ at 3, pushing 25 frames takes
    // steps of 7, 10 and 8, completes two blocks and leaves write_pos_ at 8.
    const int push_frames = std::min(block_frames_ - write_pos_, frames_to_push);

    if (source_ptr) {
      current_block->FromInterleavedPartial(source_ptr, write_pos_, push_frames,
                                            bytes_per_sample);
    } else {
      current_block->ZeroFramesPartial(write_pos_, push_frames);
    }
    write_pos_ = (write_pos_ + push_frames) % block_frames_;
    // Wrapping to 0 means the block is full, and only now does it become available to Consume().
    if (!write_pos_) {
      write_block_ = (write_block_ + 1) % audio_blocks_.size();
      ++available_blocks_;
    }

    if (source_ptr)
      source_ptr += push_frames * bytes_per_sample * channels_;
    frames_to_push -= push_frames;
    CHECK_GE(frames_to_push, 0);
  }
}

}  // namespace media
