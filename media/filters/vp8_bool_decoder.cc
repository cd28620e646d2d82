/*
 * Decodes the arithmetic-coded bools of VP8 from a borrowed buffer through a 64-bit window whose
 * top bits are compared with a split point. Initialize() must succeed before the first read,
 * because filling the window dereferences the buffer. The bool and literal readers go through
 * ReadBit(), which refills on demand and scales the range back to 128..255. While data remains,
 * |count_| is the number of unread bits in the window minus 8, so a negative count asks for a
 * refill.
 */
#include "media/filters/vp8_bool_decoder.h"

#include <algorithm>

#include "base/logging.h"

namespace media {

namespace {

const size_t kValueSize = sizeof(uint64_t) * 8;
const size_t kBitsPerByte = 8;
// Added to |count_| once the window cannot be filled any more.
const int kLotsOfBits = 0x40000000;

// The left shifts that bring a range of 1..255 back into 128..255.
struct Vp8Norm {
  Vp8Norm() {
    table[0] = 0;
    for (int r = 1; r < 256; ++r) {
      int log2 = 0;
      while ((r >> (log2 + 1)) != 0)
        ++log2;
      // For r = 3 the top set bit is bit 1, so the entry is 6, and 3 << 6 is 192.
      table[r] = static_cast<uint8_t>(7 - log2);
    }
  }
  uint8_t table[256];
};

const Vp8Norm& Norm() {
  static const Vp8Norm norm;
  return norm;
}

}  // namespace

Vp8BoolDecoder::Vp8BoolDecoder()
    : user_buffer_(nullptr),
      user_buffer_start_(nullptr),
      user_buffer_end_(nullptr),
      value_(0),
      count_(-8),
      range_(255) {}

bool Vp8BoolDecoder::Initialize(const uint8_t* data, size_t size) {
  if (data == nullptr || size == 0)
    return false;
  user_buffer_start_ = data;
  user_buffer_ = data;
  user_buffer_end_ = data + size;
  value_ = 0;
  count_ = -8;
  range_ = 255;
  return true;
}

void Vp8BoolDecoder::FillDecoder() {
  DCHECK(user_buffer_ != NULL);
  // The slot just below the valid bits: 56 for an empty window (|count_| -8), 49 when 7 bits are
  // left (|count_| -1).
  int shift = static_cast<int>(kValueSize - kBitsPerByte) - (count_ + static_cast<int>(kBitsPerByte));
  size_t bytes_left = user_buffer_end_ - user_buffer_;
  size_t bits_left = bytes_left * kBitsPerByte;
  int x = shift + static_cast<int>(kBitsPerByte) - static_cast<int>(bits_left);
  int loop_end = 0;

  // All remaining bytes fit in the window, so the loop ends at the slot of the last one. One byte
  // and an empty window give x = 56, a single pass.
  if (x >= 0) {
    count_ += kLotsOfBits;
    loop_end = x;
    if (!bits_left)
      return;
  }

  while (shift >= loop_end) {
    count_ += kBitsPerByte;
    value_ |= static_cast<uint64_t>(*user_buffer_) << shift;
    ++user_buffer_;
    shift -= kBitsPerByte;
  }
}

int Vp8BoolDecoder::ReadBit(int probability) {
  int bit = 0;
  // Stays within 1..|range_| - 1 for probabilities 0 to 255, so neither outcome leaves an empty
  // range. Range 255 at probability 128 gives 128.
  size_t split = 1 + (((range_ - 1) * probability) >> 8);
  if (count_ < 0)
    FillDecoder();
  uint64_t bigsplit = static_cast<uint64_t>(split) << (kValueSize - kBitsPerByte);

  if (value_ >= bigsplit) {
    range_ -= split;
    value_ -= bigsplit;
    bit = 1;
  } else {
    range_ = split;
  }

  size_t shift = Norm().table[range_];
  range_ <<= shift;
  value_ <<= shift;
  count_ -= static_cast<int>(shift);

  DCHECK_EQ(1U, (range_ >> 7));  // In the range [128, 255].
  return bit;
}

bool Vp8BoolDecoder::ReadLiteral(size_t num_bits, int* out) {
  DCHECK_LE(num_bits, sizeof(int) * 8);
  // Build in unsigned arithmetic: 32 set bits do not fit a positive int.
  unsigned int value = 0;
  for (size_t i = 0; i < num_bits; ++i)
    value = (value << 1) | static_cast<unsigned int>(ReadBit(kProbHalf));
  *out = static_cast<int>(value);
  // Without the marker |count_| is at most 56. With it, a value below kLotsOfBits means that fewer
  // than 8 real bits are left.
  return !(count_ > static_cast<int>(kValueSize) && count_ < kLotsOfBits);
}

bool Vp8BoolDecoder::ReadBool(bool* out, uint8_t probability) {
  *out = !!ReadBit(probability);
  return !(count_ > static_cast<int>(kValueSize) && count_ < kLotsOfBits);
}

bool Vp8BoolDecoder::ReadLiteralWithSign(size_t num_bits, int* out) {
  ReadLiteral(num_bits, out);
  if (ReadBit(kProbHalf))
    *out = -*out;
  return !(count_ > static_cast<int>(kValueSize) && count_ < kLotsOfBits);
}

size_t Vp8BoolDecoder::BitOffset() {
  int bit_count = count_ + 8;
  if (bit_count > static_cast<int>(kValueSize))
    // Past the end the marker is taken out again, never below 0.
    bit_count = std::max(0, bit_count - kLotsOfBits);
  return (user_buffer_ - user_buffer_start_) * 8 - bit_count;
}

uint8_t Vp8BoolDecoder::GetRange() {
  return static_cast<uint8_t>(range_);
}

uint8_t Vp8BoolDecoder::GetBottom() {
  if (count_ < 0)
    FillDecoder();
  return static_cast<uint8_t>(value_ >> (kValueSize - kBitsPerByte));
}

}  // namespace media
