#ifndef MEDIA_BASE_BIT_READER_H_
#define MEDIA_BASE_BIT_READER_H_

#include <stdint.h>

#include "base/macros.h"
#include "media/base/bit_reader_core.h"

namespace media {

// Reads bits most significant first from a borrowed buffer, which must stay
// valid and unchanged while the reader is used.
class BitReader : private BitReaderCore::ByteStreamProvider {
 public:
  BitReader(const uint8_t* data, int size);
  ~BitReader() override;

  template <typename T>
  bool ReadBits(int num_bits, T* out) {
    return bit_reader_core_.ReadBits(num_bits, out);
  }
  bool ReadFlag(bool* flag) { return bit_reader_core_.ReadFlag(flag); }
  bool SkipBits(int num_bits) { return bit_reader_core_.SkipBits(num_bits); }

  int bits_read() const { return bit_reader_core_.bits_read(); }

  // Bits of the buffer not yet consumed, counting those already fetched into
  // the core's registers.
  int bits_available() const { return initial_size_ * 8 - bits_read(); }

 private:
  int GetBytes(int max_n, const uint8_t** out) override;

  const int initial_size_;
  const uint8_t* data_;
  int bytes_left_;
  BitReaderCore bit_reader_core_;

  DISALLOW_COPY_AND_ASSIGN(BitReader);
};

}  // namespace media

#endif  // MEDIA_BASE_BIT_READER_H_
