#ifndef MEDIA_FILTERS_VP9_BOOL_DECODER_H_
#define MEDIA_FILTERS_VP9_BOOL_DECODER_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "base/macros.h"

namespace media {

class BitReader;

// The boolean (arithmetic) decoder of VP9, for the compressed header. Once
// the data runs out it is invalid and every decision answers false.
class Vp9BoolDecoder {
 public:
  Vp9BoolDecoder();
  ~Vp9BoolDecoder();

  // |data| must outlive the decoder. False for empty data or a set marker
  // bit.
  bool Initialize(const uint8_t* data, size_t size);

  // A bit whose probability of being 0 is |prob| / 256 (|prob| 1 to 255).
  bool ReadBool(int prob);

  // |bits| (0 to 7) bits at probability 1/2, first bit most significant.
  uint8_t ReadLiteral(int bits);

  // Whether everything after the last decision is zero padding.
  bool ConsumePaddingBits();

  bool IsValid() const { return valid_; }

 private:
  // Loads bits into |bool_value_|.
  bool Fill();

  std::unique_ptr<BitReader> reader_;
  bool valid_;
  // The top kBoolSize bits are the decoder's value; the bits below are
  // loaded ahead.
  uint64_t bool_value_;
  // Bits to load before the next decision; 0 or below when loaded ahead.
  int count_to_fill_;
  unsigned int bool_range_;

  DISALLOW_COPY_AND_ASSIGN(Vp9BoolDecoder);
};

}  // namespace media

#endif  // MEDIA_FILTERS_VP9_BOOL_DECODER_H_
