#include "media/filters/h264_bit_reader.h"

#include "base/logging.h"

namespace media {

H264BitReader::H264BitReader()
    : data_(nullptr),
      bytes_left_(0),
      current_byte_(0),
      bits_left_in_byte_(0),
      last_two_bytes_(0),
      emulation_prevention_bytes_(0) {}

H264BitReader::~H264BitReader() {}

bool H264BitReader::Initialize(const uint8_t* data, int64_t size) {
  DCHECK(data);
  if (size < 1)
    return false;
  data_ = data;
  bytes_left_ = size;
  bits_left_in_byte_ = 0;
  last_two_bytes_ = 0xffff;
  emulation_prevention_bytes_ = 0;
  return true;
}

bool H264BitReader::LoadNextByte() {
  if (bytes_left_ < 1)
    return false;

  if (*data_ == 0x03 && (last_two_bytes_ & 0xffff) == 0) {
    ++data_;
    --bytes_left_;
    ++emulation_prevention_bytes_;
    last_two_bytes_ = 0xffff;
    if (bytes_left_ < 1)
      return false;
  }

  current_byte_ = *data_++;
  --bytes_left_;
  bits_left_in_byte_ = 8;
  last_two_bytes_ = ((last_two_bytes_ & 0xff) << 8) | current_byte_;
  return true;
}

bool H264BitReader::ReadBitsAcrossBytes(int num_bits, int* out) {
  DCHECK(num_bits <= 31);
  // Unsigned, so that shifting in whole bytes cannot overflow.
  uint32_t value = 0;
  int bits_left = num_bits;
  *out = 0;
  while (bits_left_in_byte_ < bits_left) {
    value |= static_cast<uint32_t>(current_byte_) << (bits_left - bits_left_in_byte_);
    bits_left -= bits_left_in_byte_;
    if (!LoadNextByte())
      return false;
  }
  value |= static_cast<uint32_t>(current_byte_) >> (bits_left_in_byte_ - bits_left);
  *out = static_cast<int>(value & ((1u << num_bits) - 1u));
  bits_left_in_byte_ -= bits_left;
  return true;
}

int64_t H264BitReader::NumBitsLeft() {
  return bytes_left_ * 8 + bits_left_in_byte_;
}

bool H264BitReader::HasMoreRBSPData() {
  if (bits_left_in_byte_ == 0 && !LoadNextByte())
    return false;

  // The next bit is taken as the stop bit; anything set below it is data.
  if ((current_byte_ & ((1 << (bits_left_in_byte_ - 1)) - 1)) != 0)
    return true;

  for (int64_t i = 0; i < bytes_left_; ++i) {
    if (data_[i] != 0)
      return true;
  }

  bytes_left_ = 0;
  return false;
}

int64_t H264BitReader::NumEmulationPreventionBytesRead() {
  return emulation_prevention_bytes_;
}

}  // namespace media
