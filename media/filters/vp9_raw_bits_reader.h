#ifndef MEDIA_FILTERS_VP9_RAW_BITS_READER_H_
#define MEDIA_FILTERS_VP9_RAW_BITS_READER_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "base/macros.h"

namespace media {

class BitReader;

// Reads the fixed-width fields of a VP9 uncompressed header. Running out of
// data makes the reader invalid and every later read answers 0, so a header
// is read whole and checked once with IsValid().
class Vp9RawBitsReader {
 public:
  Vp9RawBitsReader();
  ~Vp9RawBitsReader();

  // |data| must outlive the reader; a size of 0 makes every read fail.
  void Initialize(const uint8_t* data, size_t size);

  bool IsValid() const { return valid_; }

  // Bytes touched so far, a partly read one counting whole.
  size_t GetBytesRead() const;

  bool ReadBool();
  // |bits| is 0 to 31, first bit most significant.
  int ReadLiteral(int bits);
  // The magnitude, then a sign bit.
  int ReadSignedLiteral(int bits);

  // Reads to the end of the current byte; false when a bit read is set.
  bool ConsumeTrailingBits();

 private:
  std::unique_ptr<BitReader> reader_;
  bool valid_;

  DISALLOW_COPY_AND_ASSIGN(Vp9RawBitsReader);
};

}  // namespace media

#endif  // MEDIA_FILTERS_VP9_RAW_BITS_READER_H_
