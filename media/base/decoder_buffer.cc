/*
 * Allocates, fills, compares and prints the buffers that carry encoded samples. The factories
 * funnel into two constructors, which set the sizes and then call Initialize() to allocate; a null
 * data pointer skips that step, and the missing block is what marks end of stream. Data and side
 * data both come from AllocatePadded(), whose deleter remembers how far the aligned start was
 * shifted. Accessors DCHECK against end of stream, so methods that accept such a buffer test for
 * it first.
 */
#include "media/base/decoder_buffer.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <limits>
#include <sstream>

#include "base/memory/thread_block_cache.h"

namespace media {

namespace {

// Milliseconds for the readable form; the infinite duration stays as is.
int64_t PaddingInMilliseconds(base::TimeDelta padding) {
  // Integer division drops the fraction towards zero: -2500 us gives -2.
  return padding == kInfiniteDuration ? padding.InMicroseconds()
                                      : padding.InMicroseconds() / 1000;
}

}  // namespace

DecoderBuffer::DecoderBuffer(size_t size) : size_(size), side_data_size_(0) {
  Initialize();
}

// Sets is_key_frame_ in the initialiser list because the end-of-stream path returns before
// Initialize() would.
DecoderBuffer::DecoderBuffer(const uint8_t* data,
                             size_t size,
                             const uint8_t* side_data,
                             size_t side_data_size)
    : size_(size), side_data_size_(side_data_size), is_key_frame_(false) {
  if (!data) {
    CHECK_EQ(size_, 0u);
    CHECK(!side_data);
    // End of stream: no storage at all.
    size_ = 0;
    // The checks above cover the size and both pointers but not this count, so it is cleared here.
    side_data_size_ = 0;
    return;
  }

  // Allocates even when size is 0, which keeps data_ non-null and the buffer distinct from end of
  // stream.
  Initialize();
  memcpy(data_.get(), data, size_);

  if (!side_data) {
    // Initialize() has already allocated by this count; without bytes to copy, the block would be
    // left uninitialised.
    CHECK_EQ(side_data_size, 0u);
    return;
  }

  DCHECK_GT(side_data_size_, 0u);
  memcpy(side_data_.get(), side_data, side_data_size_);
}

DecoderBuffer::~DecoderBuffer() = default;

// static
void* DecoderBuffer::operator new(size_t size) {
  // Derived classes inherit this operator, so |size| can exceed sizeof(DecoderBuffer).
  static_assert(alignof(DecoderBuffer) <= base::kCachedBlockAlignment, "the cache aligns enough");
  return base::AllocateCachedBlock(size);
}

// static
void DecoderBuffer::operator delete(void* buffer) {
  base::FreeCachedBlock(buffer);
}

// Steps back to the address the cache handed out, which is the one it must get back. unique_ptr
// does not call this for a null pointer.
void DecoderBuffer::PaddedBlockDeleter::operator()(uint8_t* data) const {
  base::FreeCachedBlock(data - offset);
}

// static
DecoderBuffer::AlignedData DecoderBuffer::AllocatePadded(size_t size) {
  // Buffers are mostly made on one thread and released on another, a
  // kilobyte and more at a time: the C allocator would take its arena's lock
  // for each and, past its small-block cache, merge freed chunks of the heap.
  // The thread's block cache hands blocks back to their maker instead. It
  // aligns less than a buffer needs, so the block is aligned by hand inside.
  static_assert((kAlignmentSize & (kAlignmentSize - 1)) == 0 && kAlignmentSize <= 256,
                "the mask needs a power of two, the deleter's offset a byte");
  // The most that aligning can shift the start: with a cache alignment of 16, 32 - 16 = 16 bytes.
  constexpr size_t kSlack =
      kAlignmentSize > base::kCachedBlockAlignment ? kAlignmentSize - base::kCachedBlockAlignment
                                                   : 0;
  // Checked before adding, since a wrapped sum would allocate a tiny block for a huge size.
  CHECK_LE(size, std::numeric_limits<size_t>::max() - kPaddingSize - kSlack);
  uint8_t* const start =
      static_cast<uint8_t*>(base::AllocateCachedBlock(size + kPaddingSize + kSlack));
  const uintptr_t address = reinterpret_cast<uintptr_t>(start);
  constexpr uintptr_t kMask = kAlignmentSize - 1;
  // Rounds up to the next multiple of 32: an address ending in 0x10 becomes 0x20, offset 16; one
  // already aligned gives 0.
  const size_t offset = ((address + kMask) & ~kMask) - address;
  AlignedData block(start + offset, PaddedBlockDeleter{static_cast<uint8_t>(offset)});
  // A reused block still holds its last owner's bytes, so the padding is cleared each time. The
  // first |size| bytes are left for the caller to fill.
  memset(block.get() + size, 0, kPaddingSize);
  return block;
}

// Reads size_ and side_data_size_, so both must be set first. Without side data, side_data_ stays
// null.
void DecoderBuffer::Initialize() {
  data_ = AllocatePadded(size_);
  if (side_data_size_ > 0)
    side_data_ = AllocatePadded(side_data_size_);
  splice_timestamp_ = kNoTimestamp;
  is_key_frame_ = false;
}

// static
scoped_refptr<DecoderBuffer> DecoderBuffer::CopyFrom(const uint8_t* data, size_t size) {
  // A null |data| would make an end-of-stream buffer.
  CHECK(data);
  return make_scoped_refptr(new DecoderBuffer(data, size, nullptr, 0));
}

// static
scoped_refptr<DecoderBuffer> DecoderBuffer::CopyFrom(const uint8_t* data,
                                                     size_t size,
                                                     const uint8_t* side_data,
                                                     size_t side_data_size) {
  CHECK(data);
  CHECK(side_data);
  return make_scoped_refptr(new DecoderBuffer(data, size, side_data, side_data_size));
}

// static
scoped_refptr<DecoderBuffer> DecoderBuffer::CreateEOSBuffer() {
  return make_scoped_refptr(new DecoderBuffer(nullptr, 0, nullptr, 0));
}

void DecoderBuffer::set_timestamp(base::TimeDelta timestamp) {
  DCHECK(!end_of_stream());
  timestamp_ = timestamp;
}

// Two end-of-stream buffers match and a mixed pair does not; this is settled first because the
// accessors below refuse such buffers.
bool DecoderBuffer::MatchesForTesting(const DecoderBuffer& buffer) const {
  if (end_of_stream() || buffer.end_of_stream())
    return end_of_stream() == buffer.end_of_stream();

  // Comparing the sizes here also keeps each memcmp below within both blocks.
  if (timestamp() != buffer.timestamp() || duration() != buffer.duration() ||
      is_key_frame() != buffer.is_key_frame() ||
      splice_timestamp() != buffer.splice_timestamp() ||
      discard_padding() != buffer.discard_padding() || data_size() != buffer.data_size() ||
      side_data_size() != buffer.side_data_size()) {
    return false;
  }

  if (memcmp(data(), buffer.data(), data_size()) != 0 ||
      (side_data_size() > 0 && memcmp(side_data(), buffer.side_data(), side_data_size()) != 0)) {
    return false;
  }

  // A config on one side only is a mismatch; past this point both are set or both are null, so the
  // dereference below is valid.
  if ((decrypt_config() == nullptr) != (buffer.decrypt_config() == nullptr))
    return false;

  return decrypt_config() ? decrypt_config()->Matches(*buffer.decrypt_config()) : true;
}

std::string DecoderBuffer::AsHumanReadableString() const {
  if (end_of_stream())
    return "end of stream";

  std::ostringstream s;
  s << "timestamp: " << timestamp_.InMicroseconds()
    << " duration: " << duration_.InMicroseconds() << " size: " << size_
    << " side_data_size: " << side_data_size_ << " is_key_frame: " << is_key_frame_
    << " encrypted: " << (decrypt_config_ != nullptr) << " discard_padding (ms): ("
    << PaddingInMilliseconds(discard_padding_.first) << ", "
    << PaddingInMilliseconds(discard_padding_.second) << ")";

  if (decrypt_config_)
    s << " decrypt:" << (*decrypt_config_);

  return s.str();
}

void DecoderBuffer::CopySideDataFrom(const uint8_t* side_data, size_t side_data_size) {
  if (side_data_size > 0) {
    // The new block is filled before the old one is released, so |side_data| may point into this
    // buffer's own side data.
    AlignedData block = AllocatePadded(side_data_size);
    memcpy(block.get(), side_data, side_data_size);
    side_data_ = std::move(block);
    side_data_size_ = side_data_size;
  } else {
    side_data_.reset();
    side_data_size_ = 0;
  }
}

void DecoderBuffer::CopyAttributesFrom(const DecoderBuffer& source) {
  DCHECK(!end_of_stream());
  DCHECK(!source.end_of_stream());
  // Goes through the virtual setter, so a derived buffer's override runs here too.
  set_timestamp(source.timestamp());
  set_duration(source.duration());
  discard_padding_ = source.discard_padding_;
  splice_timestamp_ = source.splice_timestamp_;
  is_key_frame_ = source.is_key_frame_;
  // A source without side data passes size 0, which removes any this buffer had.
  CopySideDataFrom(source.side_data(), source.side_data_size());
}

}  // namespace media
