#include "media/base/audio_buffer.h"

#include <string.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "base/code_placement.h"
#include "base/compiler_specific.h"
#include "base/logging.h"
#include "base/memory/aligned_memory.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_sample_types.h"
#include "media/base/limits.h"
#include "media/base/timestamp_constants.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define AUDIO_BUFFER_OBJECTS_UNCACHED 1
#endif
#if __has_feature(address_sanitizer)
#define AUDIO_BUFFER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define AUDIO_BUFFER_OBJECTS_UNCACHED 1
#define AUDIO_BUFFER_ASAN 1
#endif

#if defined(AUDIO_BUFFER_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace media {

namespace {

// Alignment of the block and of every planar channel, and the widest sample.
constexpr int kChannelAlignment = 32;

// Memory of destroyed AudioBuffer objects, each slot filled or emptied by
// one atomic exchange, as buffers die on any thread. Sanitizer builds keep
// none, so that a use after the last release is still caught.
#if defined(AUDIO_BUFFER_OBJECTS_UNCACHED)
constexpr bool kCacheObjects = false;
#else
constexpr bool kCacheObjects = true;
#endif
constexpr size_t kObjectSlots = 8;
std::atomic<void*> g_object_slots[kObjectSlots];

// Parameters are named as the fields, for the check messages.
COLD_FUNCTION void FailCountChecks(int channel_count_, int frame_count) {
  CHECK_GE(channel_count_, 0);
  CHECK_LE(channel_count_, limits::kMaxChannels);
  CHECK_GE(frame_count, 0);
}

COLD_FUNCTION void FailFrameCountCheck(int frame_count) {
  CHECK_GT(frame_count, 0);
}

COLD_FUNCTION void FailSizeCheck(int64_t data_size_per_channel) {
  CHECK_LE(data_size_per_channel, std::numeric_limits<int>::max());
}

// A pooled buffer's object sits at the start of its block, its samples
// after it, aligned.
constexpr size_t kPoolHeaderSize =
    (sizeof(AudioBuffer) + kChannelAlignment - 1) & ~static_cast<size_t>(kChannelAlignment - 1);

// A block waiting in the pool holds only its size, in its first bytes:
// under ASan the rest may not be touched, so that a use of a released
// buffer is caught there as it would be on the heap.
void PoisonFreeBlock(uint8_t* block, size_t size) {
#if defined(AUDIO_BUFFER_ASAN)
  ASAN_POISON_MEMORY_REGION(block + sizeof(size_t), size - sizeof(size_t));
#else
  (void)block;
  (void)size;
#endif
}

void UnpoisonFreeBlock(uint8_t* block, size_t size) {
#if defined(AUDIO_BUFFER_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(block, size);
#else
  (void)block;
  (void)size;
#endif
}

void FreeBlock(uint8_t* block) {
  if (!block)
    return;
  size_t size;
  memcpy(&size, block, sizeof(size));
  UnpoisonFreeBlock(block, size);
  base::AlignedFree(block);
}

base::TimeDelta CalculateDuration(int frames, double sample_rate) {
  DCHECK_GT(sample_rate, 0);
  return base::TimeDelta::FromMicroseconds(static_cast<int64_t>(
      static_cast<double>(static_cast<int64_t>(frames) * base::Time::kMicrosecondsPerSecond) /
      sample_rate));
}

}  // namespace

struct AudioBuffer::Storage {
  // Bytes of all samples.
  size_t size;
  // From one channel's first byte to the next one's, for planar formats.
  int64_t plane_size;
  int bytes_per_channel;
  bool planar;
  // In a pool block; null when the buffer allocates its own.
  uint8_t* data;
};

// One block per channel, each rounded up to the alignment, for planar
// formats, one block otherwise. Sizes are computed in 64 bits and must fit
// the block's own bookkeeping: a wrapped size would allocate a short block
// that later writes overrun.
// static
ALWAYS_INLINE AudioBuffer::Storage AudioBuffer::LayOutStorage(SampleFormat sample_format,
                                                              int channel_count,
                                                              int frame_count) {
  Storage storage;
  storage.bytes_per_channel = SampleFormatToBytesPerChannel(sample_format);
  storage.planar = IsPlanar(sample_format);
  storage.data = nullptr;
  const int64_t data_size_per_channel =
      static_cast<int64_t>(frame_count) * storage.bytes_per_channel;
  if (UNLIKELY(data_size_per_channel > std::numeric_limits<int>::max()))
    FailSizeCheck(data_size_per_channel);
  if (storage.planar) {
    storage.plane_size = (data_size_per_channel + kChannelAlignment - 1) & ~(kChannelAlignment - 1);
    storage.size = static_cast<size_t>(channel_count * storage.plane_size);
  } else {
    storage.plane_size = data_size_per_channel;
    storage.size = static_cast<size_t>(data_size_per_channel * channel_count);
  }
  return storage;
}

AudioBuffer::AudioBuffer(SampleFormat sample_format,
                         ChannelLayout channel_layout,
                         int channel_count,
                         int sample_rate,
                         int frame_count,
                         bool create_buffer,
                         const uint8_t* const* data,
                         const base::TimeDelta timestamp)
    : sample_format_(sample_format),
      channel_layout_(channel_layout),
      channel_count_(channel_count),
      sample_rate_(sample_rate),
      adjusted_frame_count_(frame_count),
      end_of_stream_(!create_buffer && data == nullptr && frame_count == 0),
      timestamp_(timestamp),
      data_size_(0) {
  if (UNLIKELY(channel_count_ < 0 || channel_count_ > limits::kMaxChannels || frame_count < 0))
    FailCountChecks(channel_count_, frame_count);
  DCHECK(channel_layout == CHANNEL_LAYOUT_DISCRETE ||
         ChannelLayoutToChannelCount(channel_layout) == channel_count);
  DCHECK_LE(SampleFormatToBytesPerChannel(sample_format), kChannelAlignment);

  if (!create_buffer)
    return;

  const Storage layout = LayOutStorage(sample_format, channel_count_, frame_count);
  data_size_ = layout.size;
  data_ = static_cast<uint8_t*>(base::AlignedAlloc(data_size_, kChannelAlignment));

  if (layout.planar) {
    channel_data_.Resize(static_cast<size_t>(channel_count_));
    uint8_t** planes = channel_data_.mutable_data();
    for (int i = 0; i < channel_count_; ++i) {
      planes[i] = data_ + i * layout.plane_size;
      if (data)
        memcpy(planes[i], data[i], static_cast<size_t>(frame_count) * layout.bytes_per_channel);
    }
    return;
  }

  DCHECK(IsInterleaved(sample_format)) << sample_format_;
  channel_data_.Resize(1);
  channel_data_.mutable_data()[0] = data_;
  if (data)
    memcpy(data_, data[0], data_size_);
}

// A decoder makes one per packet: nothing here but the fields and planes.
ALWAYS_INLINE AudioBuffer::AudioBuffer(SampleFormat sample_format,
                                       ChannelLayout channel_layout,
                                       int channel_count,
                                       int sample_rate,
                                       int frame_count,
                                       const Storage& storage,
                                       const scoped_refptr<AudioBufferMemoryPool>& pool)
    : sample_format_(sample_format),
      channel_layout_(channel_layout),
      channel_count_(channel_count),
      sample_rate_(sample_rate),
      adjusted_frame_count_(frame_count),
      end_of_stream_(false),
      timestamp_(kNoTimestamp),
      data_(storage.data),
      data_size_(storage.size),
      pool_(pool) {
  DCHECK(channel_layout == CHANNEL_LAYOUT_DISCRETE ||
         ChannelLayoutToChannelCount(channel_layout) == channel_count);
  if (storage.planar) {
    channel_data_.Resize(static_cast<size_t>(channel_count));
    uint8_t** planes = channel_data_.mutable_data();
    for (int i = 0; i < channel_count; ++i)
      planes[i] = data_ + i * storage.plane_size;
    return;
  }
  channel_data_.Resize(1);
  channel_data_.mutable_data()[0] = data_;
}

void AudioBufferChannelData::AllocateOnHeap(size_t count) {
  heap_.reset(new uint8_t*[count]);
}

// static
HOT_FUNCTION void* AudioBuffer::operator new(size_t size) {
  if (kCacheObjects && size == sizeof(AudioBuffer)) {
    for (auto& slot : g_object_slots) {
      if (!slot.load(std::memory_order_relaxed))
        continue;
      if (void* memory = slot.exchange(nullptr, std::memory_order_acquire))
        return memory;
    }
  }
  return ::operator new(size);
}

// static
HOT_FUNCTION void AudioBuffer::operator delete(void* memory, size_t size) {
  if (kCacheObjects && size == sizeof(AudioBuffer)) {
    for (auto& slot : g_object_slots) {
      void* empty = nullptr;
      if (!slot.load(std::memory_order_relaxed) &&
          slot.compare_exchange_strong(empty, memory, std::memory_order_release,
                                       std::memory_order_relaxed)) {
        return;
      }
    }
  }
  ::operator delete(memory);
}

AudioBuffer::~AudioBuffer() {
  // Null for a pooled buffer: its samples go back with its block.
  base::AlignedFree(data_);
}

// static
HOT_FUNCTION void AudioBufferTraits::Destruct(const AudioBuffer* buffer) {
  AudioBuffer* const self = const_cast<AudioBuffer*>(buffer);
  if (!self->pool_) {
    delete self;
    return;
  }
  // The pool is held until the block, samples and all, is back in it.
  const scoped_refptr<AudioBufferMemoryPool> pool = std::move(self->pool_);
  const size_t block_size = kPoolHeaderSize + self->data_size_;
  // With its pool taken out, a pooled buffer owns nothing but a list of
  // more than eight channel pointers: its samples are in the block. The
  // block is reused without a destructor run, which would free nothing.
  if (UNLIKELY(self->channel_data_.heap_))
    self->channel_data_.heap_.reset();
  // Never null here: each arrow on a scoped_refptr is a test.
  pool.get()->ReturnBlock(reinterpret_cast<uint8_t*>(self), block_size);
}

AudioBufferMemoryPool::AudioBufferMemoryPool() {
  for (auto& slot : slots_)
    slot.store(nullptr, std::memory_order_relaxed);
}

AudioBufferMemoryPool::~AudioBufferMemoryPool() {
  for (auto& slot : slots_)
    FreeBlock(slot.load(std::memory_order_acquire));
}

size_t AudioBufferMemoryPool::GetPoolSizeForTesting() {
  size_t size = 0;
  for (auto& slot : slots_)
    size += slot.load(std::memory_order_acquire) != nullptr;
  return size;
}

ALWAYS_INLINE uint8_t* AudioBufferMemoryPool::TakeBlock(size_t size) {
  for (auto& slot : slots_) {
    if (!slot.load(std::memory_order_relaxed))
      continue;
    uint8_t* block = slot.exchange(nullptr, std::memory_order_acquire);
    if (!block)
      continue;
    size_t block_size;
    memcpy(&block_size, block, sizeof(block_size));
    if (block_size == size) {
      UnpoisonFreeBlock(block, size);
      return block;
    }
    // Another size stays for its own buffers, unless the slot was filled
    // meanwhile.
    uint8_t* empty = nullptr;
    if (!slot.compare_exchange_strong(empty, block, std::memory_order_release,
                                      std::memory_order_relaxed)) {
      FreeBlock(block);
    }
  }
  return static_cast<uint8_t*>(base::AlignedAlloc(size, kChannelAlignment));
}

ALWAYS_INLINE void AudioBufferMemoryPool::ReturnBlock(uint8_t* block, size_t size) {
  memcpy(block, &size, sizeof(size));
  PoisonFreeBlock(block, size);
  for (auto& slot : slots_) {
    uint8_t* empty = nullptr;
    if (!slot.load(std::memory_order_relaxed) &&
        slot.compare_exchange_strong(empty, block, std::memory_order_release,
                                     std::memory_order_relaxed)) {
      return;
    }
  }
  // Enough for the buffers a renderer releases at once; beyond that an
  // older block (likely of a size no longer asked for) is freed.
  const size_t victim = next_eviction_.fetch_add(1, std::memory_order_relaxed) % kSlots;
  FreeBlock(slots_[victim].exchange(block, std::memory_order_acq_rel));
}

// static
scoped_refptr<AudioBuffer> AudioBuffer::CopyFrom(SampleFormat sample_format,
                                                 ChannelLayout channel_layout,
                                                 int channel_count, int sample_rate,
                                                 int frame_count, const uint8_t* const* data,
                                                 const base::TimeDelta timestamp) {
  CHECK_GT(frame_count, 0);
  CHECK(data[0]);
  return scoped_refptr<AudioBuffer>(new AudioBuffer(sample_format, channel_layout, channel_count,
                                            sample_rate, frame_count, true, data, timestamp));
}

// static
HOT_FUNCTION scoped_refptr<AudioBuffer> AudioBuffer::CreateBuffer(
    SampleFormat sample_format,
    ChannelLayout channel_layout,
    int channel_count,
    int sample_rate,
    int frame_count,
    scoped_refptr<AudioBufferMemoryPool> pool) {
  if (pool) {
    return scoped_refptr<AudioBuffer>(
        MakePooled(sample_format, channel_layout, channel_count, sample_rate, frame_count, pool));
  }
  if (UNLIKELY(frame_count <= 0))
    FailFrameCountCheck(frame_count);
  return scoped_refptr<AudioBuffer>(new AudioBuffer(sample_format, channel_layout, channel_count,
                                                    sample_rate, frame_count, true, nullptr,
                                                    kNoTimestamp));
}

// static
HOT_FUNCTION AudioBuffer* AudioBuffer::CreatePooledBufferReference(
    SampleFormat sample_format,
    ChannelLayout channel_layout,
    int channel_count,
    int sample_rate,
    int frame_count,
    const scoped_refptr<AudioBufferMemoryPool>& pool) {
  AudioBuffer* const buffer =
      MakePooled(sample_format, channel_layout, channel_count, sample_rate, frame_count, pool);
  buffer->AddRef();
  return buffer;
}

// static
ALWAYS_INLINE AudioBuffer* AudioBuffer::MakePooled(
    SampleFormat sample_format,
    ChannelLayout channel_layout,
    int channel_count,
    int sample_rate,
    int frame_count,
    const scoped_refptr<AudioBufferMemoryPool>& pool) {
  // The block's size is worked out before the object exists: the checks
  // the constructor would make come first.
  if (UNLIKELY(frame_count <= 0))
    FailFrameCountCheck(frame_count);
  if (UNLIKELY(channel_count < 0 || channel_count > limits::kMaxChannels))
    FailCountChecks(channel_count, frame_count);
  Storage storage = LayOutStorage(sample_format, channel_count, frame_count);
  DCHECK(pool);
  uint8_t* const block = pool.get()->TakeBlock(kPoolHeaderSize + storage.size);
  storage.data = block + kPoolHeaderSize;
  return new (block) AudioBuffer(sample_format, channel_layout, channel_count, sample_rate,
                                 frame_count, storage, pool);
}

// static
scoped_refptr<AudioBuffer> AudioBuffer::CreateEmptyBuffer(ChannelLayout channel_layout,
                                                          int channel_count, int sample_rate,
                                                          int frame_count,
                                                          const base::TimeDelta timestamp) {
  CHECK_GT(frame_count, 0);
  // Silence needs no storage: ReadFrames() zeroes instead.
  return scoped_refptr<AudioBuffer>(new AudioBuffer(kSampleFormatF32, channel_layout, channel_count,
                                            sample_rate, frame_count, false, nullptr,
                                            timestamp));
}

// static
scoped_refptr<AudioBuffer> AudioBuffer::CreateEOSBuffer() {
  return scoped_refptr<AudioBuffer>(new AudioBuffer(kUnknownSampleFormat, CHANNEL_LAYOUT_NONE, 0, 0, 0,
                                            false, nullptr, kNoTimestamp));
}

void AudioBuffer::AdjustSampleRate(int sample_rate) {
  DCHECK(!end_of_stream_);
  sample_rate_ = sample_rate;
}

// Worked out when asked, not on every trim: a decoder trims most of the
// buffers it makes, which are rarely asked.
base::TimeDelta AudioBuffer::duration() const {
  return end_of_stream_ ? base::TimeDelta()
                        : CalculateDuration(adjusted_frame_count_, sample_rate_);
}

void AudioBuffer::ReadFrames(int frames_to_copy, int source_frame_offset, int dest_frame_offset,
                             AudioBus* dest) {
  DCHECK(!end_of_stream());
  DCHECK_EQ(dest->channels(), channel_count_);
  // Negative offsets or counts would read or write outside the storage.
  CHECK_GE(frames_to_copy, 0);
  CHECK_GE(source_frame_offset, 0);
  CHECK_GE(dest_frame_offset, 0);
  DCHECK_LE(source_frame_offset + frames_to_copy, adjusted_frame_count_);
  DCHECK_LE(dest_frame_offset + frames_to_copy, dest->frames());

  if (!data_) {
    dest->ZeroFramesPartial(dest_frame_offset, frames_to_copy);
    return;
  }

  if (sample_format_ == kSampleFormatPlanarF32) {
    for (int ch = 0; ch < channel_count_; ++ch) {
      const float* source_data =
          reinterpret_cast<const float*>(channel_data_[ch]) + source_frame_offset;
      memcpy(dest->channel(ch) + dest_frame_offset, source_data, sizeof(float) * frames_to_copy);
    }
    return;
  }

  if (sample_format_ == kSampleFormatPlanarS16) {
    for (int ch = 0; ch < channel_count_; ++ch) {
      const int16_t* source_data =
          reinterpret_cast<const int16_t*>(channel_data_[ch]) + source_frame_offset;
      float* dest_data = dest->channel(ch) + dest_frame_offset;
      for (int i = 0; i < frames_to_copy; ++i)
        dest_data[i] = SignedInt16SampleTypeTraits::ToFloat(source_data[i]);
    }
    return;
  }

  if (sample_format_ == kSampleFormatPlanarS32) {
    // What FFmpeg decodes 24-bit ALAC and FLAC to: the sample sits in the
    // high bits, so the full 32-bit scale is the right one.
    for (int ch = 0; ch < channel_count_; ++ch) {
      const int32_t* source_data =
          reinterpret_cast<const int32_t*>(channel_data_[ch]) + source_frame_offset;
      float* dest_data = dest->channel(ch) + dest_frame_offset;
      for (int i = 0; i < frames_to_copy; ++i)
        dest_data[i] = SignedInt32SampleTypeTraits::ToFloat(source_data[i]);
    }
    return;
  }

  if (sample_format_ == kSampleFormatF32) {
    const float* source_data = reinterpret_cast<const float*>(data_) +
                               static_cast<size_t>(source_frame_offset) * channel_count_;
    for (int ch = 0; ch < channel_count_; ++ch) {
      float* dest_data = dest->channel(ch) + dest_frame_offset;
      for (int i = 0, offset = ch; i < frames_to_copy; ++i, offset += channel_count_)
        dest_data[i] = source_data[offset];
    }
    return;
  }

  DCHECK(sample_format_ == kSampleFormatU8 || sample_format_ == kSampleFormatS16 ||
         sample_format_ == kSampleFormatS24 || sample_format_ == kSampleFormatS32);
  const int bytes_per_channel = SampleFormatToBytesPerChannel(sample_format_);
  const int frame_size = channel_count_ * bytes_per_channel;
  const uint8_t* source_data = data_ + static_cast<size_t>(source_frame_offset) * frame_size;
  dest->FromInterleavedPartial(source_data, dest_frame_offset, frames_to_copy,
                               bytes_per_channel);
}

void AudioBuffer::TrimStart(int frames_to_trim) {
  CHECK_GE(frames_to_trim, 0);
  CHECK_LE(frames_to_trim, adjusted_frame_count_);
  TrimRange(0, frames_to_trim);
}

COLD_FUNCTION void AudioBuffer::FailTrimEndChecks(int frames_to_trim) const {
  CHECK_GE(frames_to_trim, 0);
  CHECK_LE(frames_to_trim, adjusted_frame_count_);
}

void AudioBuffer::TrimRange(int start, int end) {
  CHECK_GE(start, 0);
  CHECK_LE(end, adjusted_frame_count_);

  const int frames_to_trim = end - start;
  CHECK_GE(frames_to_trim, 0);
  CHECK_LE(frames_to_trim, adjusted_frame_count_);

  const int bytes_per_channel = SampleFormatToBytesPerChannel(sample_format_);
  const int frames_to_copy = adjusted_frame_count_ - end;
  if (frames_to_copy > 0 && data_) {
    switch (sample_format_) {
      case kSampleFormatPlanarS16:
      case kSampleFormatPlanarF32:
      case kSampleFormatPlanarS32:
        for (int ch = 0; ch < channel_count_; ++ch) {
          memmove(channel_data_[ch] + start * bytes_per_channel,
                  channel_data_[ch] + end * bytes_per_channel,
                  static_cast<size_t>(bytes_per_channel) * frames_to_copy);
        }
        break;
      case kSampleFormatU8:
      case kSampleFormatS16:
      case kSampleFormatS32:
      case kSampleFormatF32:
      case kSampleFormatS24: {
        const size_t frame_size = static_cast<size_t>(channel_count_) * bytes_per_channel;
        memmove(channel_data_[0] + start * frame_size, channel_data_[0] + end * frame_size,
                frame_size * frames_to_copy);
        break;
      }
      case kUnknownSampleFormat:
      case kSampleFormatAc3:
      case kSampleFormatEac3:
        NOTREACHED() << "Invalid sample format!";
    }
  }
  // Silence has no storage and nothing to move.

  TrimEnd(frames_to_trim);
}

}  // namespace media
