#ifndef MEDIA_BASE_BIT_READER_CORE_H_
#define MEDIA_BASE_BIT_READER_CORE_H_

#include <stdint.h>

#include "base/logging.h"
#include "base/macros.h"

namespace media {

// Reads bits most significant first from a byte source, through a 64-bit
// register and a 64-bit prefetch register. A read that cannot be completed
// returns false and leaves the reader exhausted.
class BitReaderCore {
 public:
  class ByteStreamProvider {
   public:
    virtual ~ByteStreamProvider() {}

    // Makes up to |max_n| further bytes available at |*array| and returns
    // how many; 0 when the source is exhausted. Each byte is handed out once.
    virtual int GetBytes(int max_n, const uint8_t** array) = 0;
  };

  // |byte_stream_provider| must outlive the core.
  explicit BitReaderCore(ByteStreamProvider* byte_stream_provider);
  ~BitReaderCore();

  // Reads |num_bits| (at most the width of T) into |*out|.
  template <typename T>
  bool ReadBits(int num_bits, T* out) {
    DCHECK_LE(num_bits, static_cast<int>(sizeof(T) * 8));
    uint64_t temp = 0;
    bool ret = ReadBitsInternal(num_bits, &temp);
    *out = static_cast<T>(temp);
    return ret;
  }

  bool ReadFlag(bool* flag);
  bool SkipBits(int num_bits);

  // Bits consumed so far, read or skipped.
  int bits_read() const { return bits_read_; }

 private:
  bool ReadBitsInternal(int num_bits, uint64_t* out);
  bool SkipBitsSmall(int num_bits);
  // Brings at least |min_nbits| into |reg_|; false when the source runs dry.
  bool Refill(int min_nbits);
  void RefillCurrentRegister();

  ByteStreamProvider* const byte_stream_provider_;
  int bits_read_;
  // Valid bits of each register are left-aligned; bits below are zero.
  int nbits_;
  uint64_t reg_;
  int nbits_next_;
  uint64_t reg_next_;

  DISALLOW_COPY_AND_ASSIGN(BitReaderCore);
};

}  // namespace media

#endif  // MEDIA_BASE_BIT_READER_CORE_H_
