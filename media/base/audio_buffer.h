#ifndef MEDIA_BASE_AUDIO_BUFFER_H_
#define MEDIA_BASE_AUDIO_BUFFER_H_

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "base/compiler_specific.h"
#include "base/macros.h"
#include "base/memory/aligned_memory.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/channel_layout.h"
#include "media/base/sample_format.h"

namespace media {

class AudioBuffer;
class AudioBus;

// How the last reference to an AudioBuffer destroys it: a pooled buffer's
// object lives in its pool block and goes back to the pool with it.
struct AudioBufferTraits {
  static void Destruct(const AudioBuffer* buffer);
};

// Storage blocks of released AudioBuffers, kept for the next buffer of the
// same size, so that a decoder making one buffer per packet does not go to
// the allocator each time. A block holds the buffer's object and then its
// samples. A block goes back to the pool only when the last
// reference to its buffer goes, so a buffer a client still holds is never
// handed out again. Buffers may be released on any thread.
class AudioBufferMemoryPool : public base::RefCountedThreadSafe<AudioBufferMemoryPool> {
 public:
  AudioBufferMemoryPool();

  // Blocks waiting for reuse.
  size_t GetPoolSizeForTesting();

 private:
  friend class AudioBuffer;
  friend struct AudioBufferTraits;
  friend class base::RefCountedThreadSafe<AudioBufferMemoryPool>;

  // Free blocks the pool keeps at most.
  static constexpr size_t kSlots = 16;

  ~AudioBufferMemoryPool();

  // A free block of |size| bytes, or a new one.
  uint8_t* TakeBlock(size_t size);
  void ReturnBlock(uint8_t* block, size_t size);

  // Each free block sits in a slot that one atomic exchange fills or
  // empties: a decoder taking blocks and a renderer releasing them never
  // wait for each other. A free block holds its own size in its first
  // bytes.
  std::atomic<uint8_t*> slots_[kSlots];
  // Where a block goes when every slot is taken.
  std::atomic<size_t> next_eviction_{0};

  DISALLOW_COPY_AND_ASSIGN(AudioBufferMemoryPool);
};

// Where each channel of an AudioBuffer starts: one pointer per channel for
// planar formats, one for interleaved ones, none without storage. The usual
// channel counts fit in the object itself, so that a decoder making a buffer
// per packet allocates no list of pointers.
class AudioBufferChannelData {
 public:
  AudioBufferChannelData() = default;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint8_t* const& operator[](size_t i) const { return data()[i]; }
  uint8_t* const* data() const { return heap_ ? heap_.get() : inline_; }
  uint8_t* const* begin() const { return data(); }
  uint8_t* const* end() const { return data() + size_; }

 private:
  friend class AudioBuffer;
  friend struct AudioBufferTraits;

  static constexpr size_t kInlineChannels = 8;

  // Room for |count| pointers, each then set through mutable_data().
  void Resize(size_t count) {
    if (UNLIKELY(count > kInlineChannels))
      AllocateOnHeap(count);
    size_ = count;
  }
  void AllocateOnHeap(size_t count);
  uint8_t** mutable_data() { return heap_ ? heap_.get() : inline_; }

  uint8_t* inline_[kInlineChannels];
  std::unique_ptr<uint8_t*[]> heap_;
  size_t size_ = 0;

  DISALLOW_COPY_AND_ASSIGN(AudioBufferChannelData);
};

// Decoded audio in any sample format: one aligned block of samples with its
// layout, rate, timestamp and duration. Shared between threads by its
// reference count; frames can be read into an AudioBus as float and
// trimmed in place.
class AudioBuffer : public base::RefCountedThreadSafe<AudioBuffer, AudioBufferTraits> {
 public:
  // Copies |frame_count| frames in: |data| holds one pointer per channel for
  // planar formats, a single pointer to interleaved samples otherwise.
  static scoped_refptr<AudioBuffer> CopyFrom(SampleFormat sample_format,
                                             ChannelLayout channel_layout, int channel_count,
                                             int sample_rate, int frame_count,
                                             const uint8_t* const* data,
                                             const base::TimeDelta timestamp);

  // Storage for the caller to fill through channel_data(); the contents are
  // unspecified until then. With a |pool| the block comes from it and goes
  // back to it when the buffer is released.
  static scoped_refptr<AudioBuffer> CreateBuffer(
      SampleFormat sample_format, ChannelLayout channel_layout, int channel_count,
      int sample_rate, int frame_count,
      scoped_refptr<AudioBufferMemoryPool> pool = nullptr);

  // CreateBuffer() from |pool| for a caller that hands the buffer's one
  // reference on as a raw pointer, to be dropped with Release(): no
  // reference is taken and dropped on the way. Never null.
  static AudioBuffer* CreatePooledBufferReference(SampleFormat sample_format,
                                                  ChannelLayout channel_layout,
                                                  int channel_count,
                                                  int sample_rate,
                                                  int frame_count,
                                                  const scoped_refptr<AudioBufferMemoryPool>& pool);

  // Takes over a reference its holder gives up, such as the one
  // CreatePooledBufferReference() hands out: none is added.
  static scoped_refptr<AudioBuffer> AdoptBufferReference(AudioBuffer* buffer);

  // Silence without storage.
  static scoped_refptr<AudioBuffer> CreateEmptyBuffer(ChannelLayout channel_layout,
                                                      int channel_count, int sample_rate,
                                                      int frame_count,
                                                      const base::TimeDelta timestamp);

  // The end-of-stream marker.
  static scoped_refptr<AudioBuffer> CreateEOSBuffer();

  // Relabels the rate, and so the duration; samples are untouched.
  void AdjustSampleRate(int sample_rate);

  // Converts frames [source_frame_offset, source_frame_offset +
  // frames_to_copy) into frames from |dest_frame_offset| of |dest|.
  void ReadFrames(int frames_to_copy, int source_frame_offset, int dest_frame_offset,
                  AudioBus* dest);

  // Trims keep the timestamp; a caller that wants it to follow moves it.
  void TrimStart(int frames_to_trim);
  // Inline: a decoder trims most buffers it makes to what was decoded.
  void TrimEnd(int frames_to_trim) {
    if (UNLIKELY(frames_to_trim < 0 || frames_to_trim > adjusted_frame_count_))
      FailTrimEndChecks(frames_to_trim);
    adjusted_frame_count_ -= frames_to_trim;
  }
  // Removes frames [start, end) and closes the gap.
  void TrimRange(int start, int end);

  SampleFormat sample_format() const { return sample_format_; }
  ChannelLayout channel_layout() const { return channel_layout_; }
  int channel_count() const { return channel_count_; }
  int sample_rate() const { return sample_rate_; }
  int frame_count() const { return adjusted_frame_count_; }

  base::TimeDelta timestamp() const { return timestamp_; }
  // Frame count over sample rate, truncated to whole microseconds.
  base::TimeDelta duration() const;
  void set_timestamp(base::TimeDelta timestamp) { timestamp_ = timestamp; }

  bool end_of_stream() const { return end_of_stream_; }

  // Where each channel's samples start (one entry for interleaved formats).
  const AudioBufferChannelData& channel_data() const { return channel_data_; }
  size_t data_size() const { return data_size_; }

  // Decoders make a buffer per packet: the memory of destroyed buffers is
  // kept for the next ones instead of going back to the heap each time.
  // Pooled buffers are made in their pool block instead.
  static void* operator new(size_t size);
  static void operator delete(void* memory, size_t size);
  static void* operator new(size_t, void* where) { return where; }
  static void operator delete(void*, void*) {}

 private:
  friend struct AudioBufferTraits;
  friend class base::RefCountedThreadSafe<AudioBuffer, AudioBufferTraits>;

  // Where the samples of a buffer go, worked out once.
  struct Storage;
  static Storage LayOutStorage(SampleFormat sample_format, int channel_count, int frame_count);

  AudioBuffer(SampleFormat sample_format,
              ChannelLayout channel_layout,
              int channel_count,
              int sample_rate,
              int frame_count,
              bool create_buffer,
              const uint8_t* const* data,
              const base::TimeDelta timestamp);

  // A buffer whose samples are at |storage|'s data, after this object in a
  // block of |pool|; the counts are checked already.
  AudioBuffer(SampleFormat sample_format,
              ChannelLayout channel_layout,
              int channel_count,
              int sample_rate,
              int frame_count,
              const Storage& storage,
              const scoped_refptr<AudioBufferMemoryPool>& pool);

  ~AudioBuffer();

  // The checks of TrimEnd(), which fail.
  void FailTrimEndChecks(int frames_to_trim) const;

  // A buffer built in a block of |pool|, no reference taken yet.
  static AudioBuffer* MakePooled(SampleFormat sample_format,
                                 ChannelLayout channel_layout,
                                 int channel_count,
                                 int sample_rate,
                                 int frame_count,
                                 const scoped_refptr<AudioBufferMemoryPool>& pool);

  // A pooled buffer goes back to its pool without its destructor run
  // (AudioBufferTraits::Destruct): a member that owns anything must be
  // released there as well.
  const SampleFormat sample_format_;
  const ChannelLayout channel_layout_;
  const int channel_count_;
  int sample_rate_;
  int adjusted_frame_count_;
  const bool end_of_stream_;
  base::TimeDelta timestamp_;

  // Owned (aligned) unless the buffer lives in a pool block.
  uint8_t* data_ = nullptr;
  size_t data_size_;

  AudioBufferChannelData channel_data_;

  // The pool whose block holds this object and |data_|; null when both
  // were allocated for this buffer alone.
  scoped_refptr<AudioBufferMemoryPool> pool_;

  DISALLOW_IMPLICIT_CONSTRUCTORS(AudioBuffer);
};

namespace internal {

// A scoped_refptr made from a reference already held.
class AdoptedAudioBufferReference : public scoped_refptr<AudioBuffer> {
 public:
  explicit AdoptedAudioBufferReference(AudioBuffer* buffer) { ptr_ = buffer; }
};

}  // namespace internal

// static
inline scoped_refptr<AudioBuffer> AudioBuffer::AdoptBufferReference(AudioBuffer* buffer) {
  return internal::AdoptedAudioBufferReference(buffer);
}

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_BUFFER_H_
