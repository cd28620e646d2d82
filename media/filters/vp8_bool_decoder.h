#ifndef MEDIA_FILTERS_VP8_BOOL_DECODER_H_
#define MEDIA_FILTERS_VP8_BOOL_DECODER_H_

#include <stddef.h>
#include <stdint.h>

#include "base/macros.h"

namespace media {

// The boolean entropy decoder of VP8 (RFC 6386, section 7). It reports its
// exact position and state so that macroblock decoding can resume where a
// frame header ends. The buffer is borrowed.
class Vp8BoolDecoder {
 public:
  Vp8BoolDecoder();

  // False, changing nothing, for a null or empty buffer.
  bool Initialize(const uint8_t* data, size_t size);

  // Reads a bool whose probability of being 0 is |probability| / 256. The
  // result is false once the decoder has run past its data; |*out| is still
  // written.
  bool ReadBool(bool* out, uint8_t probability);
  bool ReadBool(bool* out) { return ReadBool(out, kProbHalf); }

  // Reads |num_bits| (at most 32) bools at probability 1/2, most
  // significant first.
  bool ReadLiteral(size_t num_bits, int* out);

  // As ReadLiteral, then a sign bool that negates the value when set.
  bool ReadLiteralWithSign(size_t num_bits, int* out);

  // Bits shifted out since Initialize().
  size_t BitOffset();

  uint8_t GetRange();
  // The current value byte, filling the window first when it is empty.
  uint8_t GetBottom();

 private:
  static const int kProbHalf = 128;

  void FillDecoder();
  int ReadBit(int probability);

  const uint8_t* user_buffer_;
  const uint8_t* user_buffer_start_;
  const uint8_t* user_buffer_end_;
  uint64_t value_;
  int count_;
  size_t range_;

  DISALLOW_COPY_AND_ASSIGN(Vp8BoolDecoder);
};

}  // namespace media

#endif  // MEDIA_FILTERS_VP8_BOOL_DECODER_H_
