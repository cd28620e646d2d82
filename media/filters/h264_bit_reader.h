#ifndef MEDIA_FILTERS_H264_BIT_READER_H_
#define MEDIA_FILTERS_H264_BIT_READER_H_

#include <stdint.h>

#include "base/macros.h"

namespace media {

// Reads the RBSP of one H.264 NAL unit most significant bit first, dropping
// emulation-prevention bytes (a 0x03 after two zero bytes) as it goes. The
// buffer is borrowed and must outlive the reads.
class H264BitReader {
 public:
  H264BitReader();
  ~H264BitReader();

  // False, changing nothing, for an empty buffer.
  bool Initialize(const uint8_t* data, int64_t size);

  // Reads |num_bits| (0 to 31) into the low bits of |*out|. Inline for the
  // common read inside the byte already loaded (every bit of an
  // Exp-Golomb prefix is one read).
  bool ReadBits(int num_bits, int* out) {
    if (num_bits > bits_left_in_byte_)
      return ReadBitsAcrossBytes(num_bits, out);
    bits_left_in_byte_ -= num_bits;
    *out = (current_byte_ >> bits_left_in_byte_) & static_cast<int>((1u << num_bits) - 1u);
    return true;
  }

  // Counts emulation-prevention bytes not yet reached.
  int64_t NumBitsLeft();

  // Whether RBSP data other than the stop bit and trailing zeros remains.
  bool HasMoreRBSPData();

  int64_t NumEmulationPreventionBytesRead();

 private:
  bool ReadBitsAcrossBytes(int num_bits, int* out);
  bool LoadNextByte();

  const uint8_t* data_;
  int64_t bytes_left_;
  int current_byte_;
  int bits_left_in_byte_;
  // The last two bytes loaded; 0xffff right after the start or a dropped byte.
  int last_two_bytes_;
  int64_t emulation_prevention_bytes_;

  DISALLOW_COPY_AND_ASSIGN(H264BitReader);
};

}  // namespace media

#endif  // MEDIA_FILTERS_H264_BIT_READER_H_
