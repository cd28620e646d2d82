#ifndef MEDIA_FILTERS_BOOL_ENCODER_TEST_UTIL_H_
#define MEDIA_FILTERS_BOOL_ENCODER_TEST_UTIL_H_

#include <stdint.h>

#include <vector>

namespace media {

// The boolean encoder of RFC 6386, section 7.3, writing into a vector: the
// arithmetic of VP8's and VP9's bool decoders. Tests make their bool-coded
// headers with it.
class TestBoolEncoder {
 public:
  void Write(bool value, int prob) {
    const uint32_t split = 1 + (((range_ - 1) * prob) >> 8);
    if (value) {
      bottom_ += split;
      range_ -= split;
    } else {
      range_ = split;
    }
    while (range_ < 128) {
      range_ <<= 1;
      if (bottom_ & (1u << 31))
        AddOneToOutput();
      bottom_ <<= 1;
      if (!--bit_count_) {
        out_.push_back(static_cast<uint8_t>(bottom_ >> 24));
        bottom_ &= (1 << 24) - 1;
        bit_count_ = 8;
      }
    }
  }
  void Flag(bool value) { Write(value, 128); }
  void Literal(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i)
      Flag((value >> i) & 1);
  }
  void Signed(int value, int bits) {
    Literal(value < 0 ? -value : value, bits);
    Flag(value < 0);
  }
  // An optional field: its flag, then the value when sent.
  void Optional(bool sent, uint32_t value, int bits) {
    Flag(sent);
    if (sent)
      Literal(value, bits);
  }

  std::vector<uint8_t> Finish() {
    int c = bit_count_;
    uint32_t v = bottom_;
    if (v & (1u << (32 - c)))
      AddOneToOutput();
    v <<= c & 7;
    c >>= 3;
    while (--c >= 0)
      v <<= 8;
    for (c = 0; c < 4; ++c) {
      out_.push_back(static_cast<uint8_t>(v >> 24));
      v <<= 8;
    }
    return out_;
  }

 private:
  void AddOneToOutput() {
    size_t i = out_.size();
    while (out_[--i] == 255)
      out_[i] = 0;
    ++out_[i];
  }

  std::vector<uint8_t> out_;
  uint32_t range_ = 255;
  uint32_t bottom_ = 0;
  int bit_count_ = 24;
};

}  // namespace media

#endif  // MEDIA_FILTERS_BOOL_ENCODER_TEST_UTIL_H_
