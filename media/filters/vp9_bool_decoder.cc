/*
 * Decodes VP9's arithmetic-coded booleans from a byte buffer. Initialize must succeed before other
 * reads: it resets the state, then consumes the marker bit through ReadLiteral, which calls
 * ReadBool once per bit. ReadBool narrows bool_range_ and shifts range and value together until
 * the range is 128 or above again, adding the shift to count_to_fill_ so that Fill runs once the
 * loaded bits are used up. Running out of data only clears valid_, so a caller can read on and
 * check IsValid at the end.
 */
#include "media/filters/vp9_bool_decoder.h"

#include <limits.h>

#include <algorithm>

#include "base/logging.h"
#include "media/base/bit_reader.h"

namespace media {

namespace {

const int kBoolSize = 8;
const int kBigBoolBitSize = sizeof(uint64_t) * 8;

// The left shifts that bring a range of 1..255 to 128 or above.
struct CountToShiftTo128 {
  uint8_t table[256];
};

constexpr CountToShiftTo128 MakeCountToShiftTo128() {
  CountToShiftTo128 shifts = {};
  for (int r = 1; r < 256; ++r) {
    int log2 = 0;
    while ((r >> (log2 + 1)) != 0)
      ++log2;
    // For r = 40 the loop ends with log2 = 5, so the entry is 2 and 40 << 2 = 160.
    shifts.table[r] = 7 - log2;
  }
  return shifts;
}

constexpr CountToShiftTo128 kCountToShiftTo128 = MakeCountToShiftTo128();

}  // namespace

Vp9BoolDecoder::Vp9BoolDecoder()
    : valid_(true), bool_value_(0), count_to_fill_(0), bool_range_(0) {}

Vp9BoolDecoder::~Vp9BoolDecoder() {}

bool Vp9BoolDecoder::Initialize(const uint8_t* data, size_t size) {
  DCHECK(data);
  if (size < 1) {
    DVLOG(1) << "input size of bool decoder shall be at least 1";
    valid_ = false;
    return false;
  }
  DCHECK_LE(size, static_cast<size_t>(INT_MAX / 8));

  reader_.reset(new BitReader(data, static_cast<int>(size)));
  valid_ = true;

  bool_value_ = 0;
  count_to_fill_ = kBoolSize;
  bool_range_ = 255;
  if (ReadLiteral(1) != 0) {
    DVLOG(1) << "marker bit should be 0";
    valid_ = false;
    return false;
  }
  return true;
}

bool Vp9BoolDecoder::Fill() {
  DCHECK_GE(count_to_fill_, 0);

  int bits_left = reader_->bits_available();
  if (bits_left < count_to_fill_) {
    valid_ = false;
    DVLOG(1) << "Vp9BoolDecoder reads beyond the end of stream";
    return false;
  }

  DCHECK_LE(count_to_fill_, kBoolSize);
  // New bits go directly below those still held. With count_to_fill_ = 3, five value bits remain
  // and 59 positions are free; a full load leaves the count at 3 - 59 = -56, that is 56 bits
  // ahead.
  int max_bits_to_read = kBigBoolBitSize - kBoolSize + count_to_fill_;
  int bits_to_read = std::min(max_bits_to_read, bits_left);

  uint64_t data;
  reader_->ReadBits(bits_to_read, &data);
  DCHECK_LE(max_bits_to_read - bits_to_read, kBigBoolBitSize - bits_to_read);
  // A 64-bit shift would be undefined; it only happens with no bits read.
  if (bits_to_read > 0)
    bool_value_ |= data << (max_bits_to_read - bits_to_read);
  count_to_fill_ -= bits_to_read;

  return true;
}

bool Vp9BoolDecoder::ReadBool(int prob) {
  DCHECK(reader_);

  if (count_to_fill_ > 0) {
    if (!Fill())
      return false;
  }

  // For prob 1 to 255 and a range of at least 128, split stays between 1 and bool_range_ - 1, so
  // neither outcome leaves a range of 0. Range 255 with prob 128 gives 32768 >> 8 = 128.
  unsigned int split = (bool_range_ * prob + (256 - prob)) >> kBoolSize;
  uint64_t big_split = static_cast<uint64_t>(split) << (kBigBoolBitSize - kBoolSize);

  bool bit;
  if (bool_value_ < big_split) {
    bool_range_ = split;
    bit = false;
  } else {
    bool_range_ -= split;
    bool_value_ -= big_split;
    bit = true;
  }

  int count = kCountToShiftTo128.table[bool_range_];
  bool_range_ <<= count;
  bool_value_ <<= count;
  count_to_fill_ += count;

  return bit;
}

uint8_t Vp9BoolDecoder::ReadLiteral(int bits) {
  DCHECK_LT(static_cast<size_t>(bits), sizeof(uint8_t) * 8);
  DCHECK(reader_);

  uint8_t x = 0;
  for (int i = 0; i < bits; i++)
    x = 2 * x + ReadBool(128);

  return x;
}

bool Vp9BoolDecoder::ConsumePaddingBits() {
  DCHECK(reader_);

  if (count_to_fill_ > reader_->bits_available()) {
    DVLOG(2) << "not enough bits in bitstream to fill bool range";
    return false;
  }

  if (bool_value_ != 0) {
    DVLOG(1) << "prefilled padding bits are not zero";
    return false;
  }
  while (reader_->bits_available() > 0) {
    int data;
    int size_to_read = std::min(reader_->bits_available(), static_cast<int>(sizeof(data) * 8));
    reader_->ReadBits(size_to_read, &data);
    if (data != 0) {
      DVLOG(1) << "padding bits are not zero";
      return false;
    }
  }
  return true;
}

}  // namespace media
