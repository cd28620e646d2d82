/*
 * Computes weighted sums of BGRA pixels in fixed point with SSE2. The horizontal functions look up
 * one filter per output pixel and run its weights along a row, or along four rows at once; the
 * vertical one applies a single filter across several rows, one weight to a row. Both directions
 * widen bytes to 16 bits, multiply by signed weights, add in 32 bits, then shift and saturate back
 * to bytes. Pixels are loaded in groups of four, so callers must keep the memory just past the
 * needed pixels readable.
 */
#include "skia/ext/convolver_SSE2.h"

#include <emmintrin.h>
#include <string.h>

namespace skia {

namespace {

// Keeps the first 1, 2 or 3 of a group of four 16-bit weights.
const int16_t kRemainderMasks[4][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {-1, 0, 0, 0, 0, 0, 0, 0},
    {-1, -1, 0, 0, 0, 0, 0, 0},
    {-1, -1, -1, 0, 0, 0, 0, 0},
};

// Adds the exact 32-bit products of four BGRA pixels (16 bytes at |src|)
// and four weights (|coeff|, low 64 bits) to |accum|.
inline __m128i AccumulateFourPixels(__m128i accum, const uint8_t* src,
                                    __m128i coeff) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i src8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));

  // Weights 0 and 1, each repeated for the four channels of its pixel.
  __m128i coeff16 = _mm_shufflelo_epi16(coeff, _MM_SHUFFLE(1, 1, 0, 0));
  // The register now holds weight 0 four times, then weight 1 four times, lined up with the B, G,
  // R, A lanes of two pixels.
  coeff16 = _mm_unpacklo_epi16(coeff16, coeff16);
  __m128i src16 = _mm_unpacklo_epi8(src8, zero);
  // The high and low halves of the signed products are interleaved below into full 32-bit values.
  // Signed multiplication suits the pixels too, as a zero-extended byte is at most 255 and stays
  // positive.
  __m128i mul_hi = _mm_mulhi_epi16(src16, coeff16);
  __m128i mul_lo = _mm_mullo_epi16(src16, coeff16);
  accum = _mm_add_epi32(accum, _mm_unpacklo_epi16(mul_lo, mul_hi));
  accum = _mm_add_epi32(accum, _mm_unpackhi_epi16(mul_lo, mul_hi));

  // Weights 2 and 3.
  coeff16 = _mm_shufflelo_epi16(coeff, _MM_SHUFFLE(3, 3, 2, 2));
  coeff16 = _mm_unpacklo_epi16(coeff16, coeff16);
  src16 = _mm_unpackhi_epi8(src8, zero);
  mul_hi = _mm_mulhi_epi16(src16, coeff16);
  mul_lo = _mm_mullo_epi16(src16, coeff16);
  accum = _mm_add_epi32(accum, _mm_unpacklo_epi16(mul_lo, mul_hi));
  accum = _mm_add_epi32(accum, _mm_unpackhi_epi16(mul_lo, mul_hi));
  return accum;
}

// Shifts the four 32-bit sums of one pixel and packs them, saturated, to
// four bytes.
inline uint32_t PackPixel(__m128i accum) {
  // The arithmetic shift keeps the sign, so a sum driven below zero by negative weights packs to
  // 0. A sum of 200 * 16384 shifts back to 200, while a shifted value of 260 packs to 255.
  accum = _mm_srai_epi32(accum, ConvolutionFilter1D::kShiftBits);
  accum = _mm_packs_epi32(accum, accum);
  accum = _mm_packus_epi16(accum, accum);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(accum));
}

inline __m128i LoadWeights(const ConvolutionFilter1D::Fixed* weights) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights));
}

// Loads four weights even when 1 to 3 are left and clears the surplus, which may be the first
// weights of the next filter and would distort this pixel. For the last filter, PaddingForSIMD
// must have supplied the extra elements.
inline __m128i LoadRemainderWeights(const ConvolutionFilter1D::Fixed* weights,
                                    int remainder) {
  const __m128i mask =
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRemainderMasks[remainder]));
  return _mm_and_si128(LoadWeights(weights), mask);
}

}  // namespace

void ConvolveHorizontally_SSE2(const uint8_t* src_data,
                               const ConvolutionFilter1D& filter,
                               uint8_t* out_row, bool /*has_alpha*/) {
  const int num_values = filter.num_values();
  for (int out_x = 0; out_x < num_values; out_x++) {
    int filter_offset, filter_length;
    // When no weights are stored the pointer is null and the length 0. Both the group loop and the
    // remainder step are then skipped, so the pointer is not read and the pixel becomes 0.
    const ConvolutionFilter1D::Fixed* filter_values =
        filter.FilterForValue(out_x, &filter_offset, &filter_length);
    const uint8_t* row_to_filter = &src_data[filter_offset << 2];
    __m128i accum = _mm_setzero_si128();
    const int groups = filter_length >> 2;
    for (int group = 0; group < groups; ++group) {
      accum = AccumulateFourPixels(accum, row_to_filter, LoadWeights(filter_values));
      row_to_filter += 16;
      filter_values += 4;
    }
    const int remainder = filter_length & 3;
    if (remainder) {
      // Reads 16 source bytes whatever the remainder: with one weight left, that is 3 pixels past
      // the last one needed. Their masked weights are zero, so they leave the sum unchanged.
      accum = AccumulateFourPixels(
          accum, row_to_filter, LoadRemainderWeights(filter_values, remainder));
    }
    const uint32_t pixel = PackPixel(accum);
    memcpy(out_row + out_x * 4, &pixel, 4);
  }
}

// Produces the same bytes as ConvolveHorizontally_SSE2 run on each of the four rows, but looks up
// and loads each group of weights once for all of them.
void Convolve4RowsHorizontally_SSE2(const uint8_t* src_data[4],
                                    const ConvolutionFilter1D& filter,
                                    uint8_t* out_row[4]) {
  const int num_values = filter.num_values();
  for (int out_x = 0; out_x < num_values; out_x++) {
    int filter_offset, filter_length;
    const ConvolutionFilter1D::Fixed* filter_values =
        filter.FilterForValue(out_x, &filter_offset, &filter_length);
    __m128i accum[4] = {_mm_setzero_si128(), _mm_setzero_si128(),
                        _mm_setzero_si128(), _mm_setzero_si128()};
    int start = filter_offset << 2;
    const int groups = filter_length >> 2;
    for (int group = 0; group < groups; ++group) {
      const __m128i coeff = LoadWeights(filter_values);
      for (int r = 0; r < 4; ++r)
        accum[r] = AccumulateFourPixels(accum[r], src_data[r] + start, coeff);
      start += 16;
      filter_values += 4;
    }
    const int remainder = filter_length & 3;
    if (remainder) {
      const __m128i coeff = LoadRemainderWeights(filter_values, remainder);
      for (int r = 0; r < 4; ++r)
        accum[r] = AccumulateFourPixels(accum[r], src_data[r] + start, coeff);
    }
    for (int r = 0; r < 4; ++r) {
      const uint32_t pixel = PackPixel(accum[r]);
      memcpy(out_row[r] + out_x * 4, &pixel, 4);
    }
  }
}

namespace {

// Four output pixels: the weighted sum of 16-byte groups of the rows.
inline __m128i VerticalFourPixels(const ConvolutionFilter1D::Fixed* filter_values,
                                  int filter_length,
                                  uint8_t* const* source_data_rows,
                                  int byte_offset, bool has_alpha) {
  const __m128i zero = _mm_setzero_si128();
  // One accumulator per output pixel, holding its four channel sums; here neighbouring pixels are
  // not added together.
  __m128i accum0 = zero, accum1 = zero, accum2 = zero, accum3 = zero;
  for (int row = 0; row < filter_length; ++row) {
    const __m128i coeff16 = _mm_set1_epi16(filter_values[row]);
    const __m128i src8 = _mm_loadu_si128(
        reinterpret_cast<const __m128i*>(source_data_rows[row] + byte_offset));
    __m128i src16 = _mm_unpacklo_epi8(src8, zero);
    __m128i mul_hi = _mm_mulhi_epi16(src16, coeff16);
    __m128i mul_lo = _mm_mullo_epi16(src16, coeff16);
    accum0 = _mm_add_epi32(accum0, _mm_unpacklo_epi16(mul_lo, mul_hi));
    accum1 = _mm_add_epi32(accum1, _mm_unpackhi_epi16(mul_lo, mul_hi));
    src16 = _mm_unpackhi_epi8(src8, zero);
    mul_hi = _mm_mulhi_epi16(src16, coeff16);
    mul_lo = _mm_mullo_epi16(src16, coeff16);
    accum2 = _mm_add_epi32(accum2, _mm_unpacklo_epi16(mul_lo, mul_hi));
    accum3 = _mm_add_epi32(accum3, _mm_unpackhi_epi16(mul_lo, mul_hi));
  }
  accum0 = _mm_srai_epi32(accum0, ConvolutionFilter1D::kShiftBits);
  accum1 = _mm_srai_epi32(accum1, ConvolutionFilter1D::kShiftBits);
  accum2 = _mm_srai_epi32(accum2, ConvolutionFilter1D::kShiftBits);
  accum3 = _mm_srai_epi32(accum3, ConvolutionFilter1D::kShiftBits);
  __m128i result = _mm_packus_epi16(_mm_packs_epi32(accum0, accum1),
                                    _mm_packs_epi32(accum2, accum3));
  if (has_alpha) {
    // Alpha becomes at least the largest of B, G and R of its pixel.
    __m128i max_colour = _mm_max_epu8(result, _mm_srli_epi32(result, 8));
    // The low byte of each pixel now holds max(B, G, R). Shifting it up by 24 clears the colour
    // lanes, so the last max changes alpha alone: B 10, G 200, R 30, A 150 ends with alpha 200.
    max_colour = _mm_max_epu8(max_colour, _mm_srli_epi32(result, 16));
    max_colour = _mm_slli_epi32(max_colour, 24);
    result = _mm_max_epu8(result, max_colour);
  } else {
    result = _mm_or_si128(result, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  }
  return result;
}

}  // namespace

void ConvolveVertically_SSE2(const ConvolutionFilter1D::Fixed* filter_values,
                             int filter_length,
                             uint8_t* const* source_data_rows, int pixel_width,
                             uint8_t* out_row, bool has_alpha) {
  // A width of 10 is split into two groups covering pixels 0 to 7, then pixels 8 and 9 one at a
  // time.
  const int width = pixel_width & ~3;
  for (int out_x = 0; out_x < width; out_x += 4) {
    const __m128i pixels = VerticalFourPixels(
        filter_values, filter_length, source_data_rows, out_x * 4, has_alpha);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out_row + out_x * 4), pixels);
  }
  // The last 1 to 3 pixels: the ring rows are padded past the last pixel
  // by at least 3, so the whole group can be read; only the pixels that
  // exist are stored.
  for (int out_x = width; out_x < pixel_width; ++out_x) {
    const __m128i pixels = VerticalFourPixels(
        filter_values, filter_length, source_data_rows, out_x * 4, has_alpha);
    // Pixel out_x sits in the lowest 32 bits; storing just those 4 bytes keeps the write inside
    // the output row.
    const uint32_t pixel = static_cast<uint32_t>(_mm_cvtsi128_si32(pixels));
    memcpy(out_row + out_x * 4, &pixel, 4);
  }
}

}  // namespace skia
