/*
 * Serves bit reads from the top of one 64-bit register, backed by a second that holds bytes
 * fetched ahead. When the first runs short, Refill() drains the second into it and only then asks
 * the source for up to eight more bytes. Long skips drop both registers and take whole bytes
 * straight from the source. Bits are counted when consumed, not when fetched.
 */
#include "media/base/bit_reader_core.h"

namespace media {

namespace {
const int kRegWidthInBits = sizeof(uint64_t) * 8;
}

BitReaderCore::BitReaderCore(ByteStreamProvider* byte_stream_provider)
    : byte_stream_provider_(byte_stream_provider),
      bits_read_(0),
      nbits_(0),
      reg_(0),
      nbits_next_(0),
      reg_next_(0) {}

BitReaderCore::~BitReaderCore() {}

// Takes the top bit directly; on failure |*flag| is left untouched.
bool BitReaderCore::ReadFlag(bool* flag) {
  if (nbits_ == 0 && !Refill(1))
    return false;
  *flag = (reg_ & (UINT64_C(1) << (kRegWidthInBits - 1))) != 0;
  reg_ <<= 1;
  nbits_--;
  bits_read_++;
  return true;
}

bool BitReaderCore::SkipBits(int num_bits) {
  DCHECK_GE(num_bits, 0);

  const int remaining_bits = nbits_ + nbits_next_;
  if (remaining_bits >= num_bits)
    return SkipBitsSmall(num_bits);

  // Drop both registers, then hand whole bytes to the source unread.
  num_bits -= remaining_bits;
  bits_read_ += remaining_bits;
  nbits_ = 0;
  reg_ = 0;
  nbits_next_ = 0;
  reg_next_ = 0;

  if (num_bits >= 8) {
    // With 40 bits in the registers, skipping 76 drops those 40, takes 4 bytes here and leaves 4
    // bits for SkipBitsSmall().
    const int nbytes = num_bits / 8;
    const uint8_t* byte_stream_window;
    const int window_size = byte_stream_provider_->GetBytes(nbytes, &byte_stream_window);
    DCHECK_GE(window_size, 0);
    DCHECK_LE(window_size, nbytes);
    if (window_size < nbytes) {
      bits_read_ += 8 * window_size;
      return false;
    }
    num_bits -= 8 * nbytes;
    bits_read_ += 8 * nbytes;
  }

  return SkipBitsSmall(num_bits);
}

bool BitReaderCore::SkipBitsSmall(int num_bits) {
  DCHECK_GE(num_bits, 0);
  uint64_t dummy;
  while (num_bits >= kRegWidthInBits) {
    if (!ReadBitsInternal(kRegWidthInBits, &dummy))
      return false;
    num_bits -= kRegWidthInBits;
  }
  return ReadBitsInternal(num_bits, &dummy);
}

bool BitReaderCore::ReadBitsInternal(int num_bits, uint64_t* out) {
  DCHECK_GE(num_bits, 0);

  // Succeeds even on an exhausted reader. The general path below would shift by 64, which is
  // undefined.
  if (num_bits == 0) {
    *out = 0;
    return true;
  }

  if (num_bits > nbits_ && !Refill(num_bits)) {
    // A failed read exhausts the reader.
    nbits_ = 0;
    reg_ = 0;
    return false;
  }

  bits_read_ += num_bits;

  if (num_bits == kRegWidthInBits) {
    // A 64-bit shift would be undefined.
    *out = reg_;
    reg_ = 0;
    nbits_ = 0;
    return true;
  }

  *out = reg_ >> (kRegWidthInBits - num_bits);
  reg_ <<= num_bits;
  nbits_ -= num_bits;
  return true;
}

bool BitReaderCore::Refill(int min_nbits) {
  DCHECK_LE(min_nbits, kRegWidthInBits);

  RefillCurrentRegister();
  if (min_nbits <= nbits_)
    return true;
  // |reg_| still has room, so the prefetch register must have been emptied into it.
  DCHECK_EQ(nbits_next_, 0);
  DCHECK_EQ(reg_next_, 0u);

  const int max_nbytes = sizeof(reg_next_);
  const uint8_t* byte_stream_window;
  const int window_size = byte_stream_provider_->GetBytes(max_nbytes, &byte_stream_window);
  DCHECK_GE(window_size, 0);
  DCHECK_LE(window_size, max_nbytes);
  if (window_size == 0)
    return false;

  reg_next_ = 0;
  // The first byte lands in the top eight bits. A window of three bytes leaves the low 40 bits
  // zero, as the later OR into |reg_| needs.
  for (int i = 0; i < window_size; ++i)
    reg_next_ |= static_cast<uint64_t>(byte_stream_window[i]) << (56 - 8 * i);
  nbits_next_ = window_size * 8;

  RefillCurrentRegister();
  return nbits_ >= min_nbits;
}

void BitReaderCore::RefillCurrentRegister() {
  if (nbits_ == kRegWidthInBits || nbits_next_ == 0)
    return;

  // |nbits_| < 64 here, so the shift is defined.
  reg_ |= (reg_next_ >> nbits_);

  const int free_nbits = kRegWidthInBits - nbits_;
  if (free_nbits >= nbits_next_) {
    nbits_ += nbits_next_;
    reg_next_ = 0;
    nbits_next_ = 0;
    return;
  }

  nbits_ += free_nbits;
  // |free_nbits| is below |nbits_next_|, so under 64. With 60 bits held and 64 prefetched, 4 move
  // up and 60 stay.
  reg_next_ <<= free_nbits;
  nbits_next_ -= free_nbits;
}

}  // namespace media
