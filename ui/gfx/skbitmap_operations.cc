/*
 * Recolours a bitmap by a hue, saturation and lightness shift. Each component is first classed as
 * no change, decrease or increase (hue only as shifted or not), and the three classes index a
 * table of row functions. The chosen function then runs over every row, writing to a new bitmap of
 * the same size. Common shifts have fixed-point versions that stay in premultiplied colour; the
 * rest convert each pixel to HSL and back.
 */
#include "ui/gfx/skbitmap_operations.h"

#include <string.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/logging.h"
#include "skia/include/core/SkColorPriv.h"
#include "skia/include/core/SkUnPreMultiply.h"

namespace {

namespace HSLShift {

// Shift components within epsilon of 0.5 change nothing.
const double epsilon = 0.0005;

// The values of these three enums are the indexes of kLineProcessors, so their order and the
// table's must change together.
enum OperationOnH { kOpHNone = 0, kOpHShift, kNumHOps };
enum OperationOnS { kOpSNone = 0, kOpSDec, kOpSInc, kNumSOps };
enum OperationOnL { kOpLNone = 0, kOpLDec, kOpLInc, kNumLOps };

// A premultiplied pixel's bytes, with lum = largest + smallest colour.
struct Channels {
  // Signed, because the formulas subtract and their intermediate differences can be negative.
  int32_t a, r, g, b, lum;
};

inline Channels Unpack(SkPMColor pixel) {
  Channels c;
  c.a = static_cast<int32_t>(SkGetPackedA32(pixel));
  c.r = static_cast<int32_t>(SkGetPackedR32(pixel));
  c.g = static_cast<int32_t>(SkGetPackedG32(pixel));
  c.b = static_cast<int32_t>(SkGetPackedB32(pixel));
  c.lum = std::max({c.r, c.g, c.b}) + std::min({c.r, c.g, c.b});
  return c;
}

// Reads a row of width pixels from the first pointer and writes as many to the second.
typedef void (*LineProcessor)(const color_utils::HSL&, const SkPMColor*,
                              SkPMColor*, int);

// The fast paths work on premultiplied pixels in fixed point; they keep
// alpha and never raise a colour above it.

void LineProcCopy(const color_utils::HSL& hsl_shift, const SkPMColor* in,
                  SkPMColor* out, int width) {
  // These checks, like those in the other fast paths, repeat the conditions of the table slot the
  // function sits in, so a misplaced entry stops at once instead of giving wrong colours.
  CHECK(hsl_shift.h < 0);
  CHECK(hsl_shift.s < 0 || fabs(hsl_shift.s - 0.5) < HSLShift::epsilon);
  CHECK(hsl_shift.l < 0 || fabs(hsl_shift.l - 0.5) < HSLShift::epsilon);
  memcpy(out, in, static_cast<size_t>(width) * sizeof(out[0]));
}

void LineProcHnopSnopLdec(const color_utils::HSL& hsl_shift,
                          const SkPMColor* in, SkPMColor* out, int width) {
  CHECK(hsl_shift.h < 0);
  CHECK(hsl_shift.s < 0 || fabs(hsl_shift.s - 0.5) < HSLShift::epsilon);
  CHECK(hsl_shift.l >= 0 && hsl_shift.l <= 0.5 - HSLShift::epsilon);
  const uint32_t den = 65536;
  // A shift of 0.25 gives 32768, which halves each colour: 200 becomes 100. Zero gives black.
  const uint32_t l = static_cast<uint32_t>(hsl_shift.l * 2 * den);
  for (int x = 0; x < width; ++x) {
    uint32_t a = SkGetPackedA32(in[x]);
    uint32_t r = SkGetPackedR32(in[x]);
    uint32_t g = SkGetPackedG32(in[x]);
    uint32_t b = SkGetPackedB32(in[x]);
    r = r * l / den;
    g = g * l / den;
    b = b * l / den;
    out[x] = SkPackARGB32(a, r, g, b);
  }
}

void LineProcHnopSnopLinc(const color_utils::HSL& hsl_shift,
                          const SkPMColor* in, SkPMColor* out, int width) {
  CHECK(hsl_shift.h < 0);
  CHECK(hsl_shift.s < 0 || fabs(hsl_shift.s - 0.5) < HSLShift::epsilon);
  CHECK(hsl_shift.l <= 1 && hsl_shift.l >= 0.5 + HSLShift::epsilon);
  const uint32_t den = 65536;
  const uint32_t l = static_cast<uint32_t>((hsl_shift.l - 0.5) * 2 * den);
  for (int x = 0; x < width; ++x) {
    uint32_t a = SkGetPackedA32(in[x]);
    uint32_t r = SkGetPackedR32(in[x]);
    uint32_t g = SkGetPackedG32(in[x]);
    uint32_t b = SkGetPackedB32(in[x]);
    // Moves the colour towards alpha, which is white in premultiplied form. With l = 0.75, alpha
    // 200 and red 100, red gains half the gap and becomes 150. The subtraction is unsigned, so it
    // relies on no colour exceeding alpha.
    r += (a - r) * l / den;
    g += (a - g) * l / den;
    b += (a - b) * l / den;
    out[x] = SkPackARGB32(a, r, g, b);
  }
}

void LineProcHnopSdecLnop(const color_utils::HSL& hsl_shift,
                          const SkPMColor* in, SkPMColor* out, int width) {
  CHECK(hsl_shift.h < 0);
  CHECK(hsl_shift.s >= 0 && hsl_shift.s <= 0.5 - HSLShift::epsilon);
  CHECK(hsl_shift.l < 0 || fabs(hsl_shift.l - 0.5) < HSLShift::epsilon);
  const int32_t denom = 65536;
  const int32_t s_numer = static_cast<int32_t>(hsl_shift.s * 2 * denom);
  for (int x = 0; x < width; ++x) {
    const Channels c = Unpack(in[x]);
    const int32_t a = c.a, lum = c.lum;
    int32_t r = c.r, g = c.g, b = c.b;
    // Move each colour towards lum / 2 by the saturation factor.
    int32_t t = (s_numer * lum) / 2;
    // With s = 0.25 the colours 200, 100, 0 have lum 200 and become 150, 100, 50. The largest and
    // smallest still add up to 200, so lightness stays while the spread halves.
    r = (lum * (denom / 2) + s_numer * r - t) / denom;
    g = (lum * (denom / 2) + s_numer * g - t) / denom;
    b = (lum * (denom / 2) + s_numer * b - t) / denom;
    out[x] = SkPackARGB32(a, r, g, b);
  }
}

// With no saturation left every colour becomes lum * 512 * l_numer / 2^20,
// that is (lum * l_numer) >> 11: the grey of the general formula below, four
// pixels at a time. Returns how many pixels it did.
int GreyAndDarken(const SkPMColor* in, SkPMColor* out, int width, int32_t l_numer) {
  // Stays 0 when the vector code is not built in, which leaves the whole row to the caller's loop.
  int x = 0;
#if defined(__SSE2__) && SK_A32_SHIFT == 24
  const __m128i low_byte = _mm_set1_epi32(0xFF);
  const __m128i alpha_mask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i factor = _mm_set1_epi32(l_numer);  // in the low 16 bits
  // Stops before a partial group; the caller handles the last one to three pixels. Loads and
  // stores are unaligned because a row may start at any pixel.
  for (; x + 4 <= width; x += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i p8 = _mm_srli_epi32(p, 8);
    const __m128i p16 = _mm_srli_epi32(p, 16);
    // The shifts bring each of the three colours into the low byte in turn. Alpha, in the top
    // byte, never gets there, and the mask drops the other bytes.
    const __m128i largest =
        _mm_and_si128(_mm_max_epu8(_mm_max_epu8(p, p8), p16), low_byte);
    const __m128i smallest =
        _mm_and_si128(_mm_min_epu8(_mm_min_epu8(p, p8), p16), low_byte);
    const __m128i lum = _mm_add_epi32(largest, smallest);
    // lum and l_numer fit 16 bits: one multiply per 32-bit lane.
    const __m128i v = _mm_srli_epi32(_mm_madd_epi16(lum, factor), 11);
    // lum is at most 510 and l_numer at most 1022, so v is at most 254 and its three copies don't
    // overlap. For example, lum 200 with l_numer 512 gives 50.
    const __m128i grey = _mm_or_si128(v, _mm_or_si128(_mm_slli_epi32(v, 8),
                                                      _mm_slli_epi32(v, 16)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_or_si128(grey, _mm_and_si128(p, alpha_mask)));
  }
#endif
  return x;
}

void LineProcHnopSdecLdec(const color_utils::HSL& hsl_shift,
                          const SkPMColor* in, SkPMColor* out, int width) {
  CHECK(hsl_shift.h < 0);
  CHECK(hsl_shift.s >= 0 && hsl_shift.s <= 0.5 - HSLShift::epsilon);
  CHECK(hsl_shift.l >= 0 && hsl_shift.l <= 0.5 - HSLShift::epsilon);
  // 10-bit factors keep the products of both steps inside 32 bits.
  const int32_t denom = 1024;
  const int32_t s_numer = static_cast<int32_t>(hsl_shift.s * 2 * denom);
  const int32_t l_numer = static_cast<int32_t>(hsl_shift.l * 2 * denom);
  int x = 0;
  // Truncation makes this true for any s below 1/2048, not just for 0. The loop below continues
  // from x and gives the same grey for the remaining pixels.
  if (s_numer == 0)
    x = GreyAndDarken(in, out, width, l_numer);
  for (; x < width; ++x) {
    const Channels c = Unpack(in[x]);
    const int32_t a = c.a, lum = c.lum;
    int32_t r = c.r, g = c.g, b = c.b;
    int32_t t = (s_numer * lum) / 2;
    // Both steps share one division, so rounding happens once. With both factors at 512, red 200
    // and lum 200 give 153600 * 512 / 1048576 = 75, which is 150 from the saturation step, halved.
    r = ((lum * (denom / 2) + s_numer * r - t) * l_numer) / (denom * denom);
    g = ((lum * (denom / 2) + s_numer * g - t) * l_numer) / (denom * denom);
    b = ((lum * (denom / 2) + s_numer * b - t) * l_numer) / (denom * denom);
    out[x] = SkPackARGB32(a, r, g, b);
  }
}

void LineProcHnopSdecLinc(const color_utils::HSL& hsl_shift,
                          const SkPMColor* in, SkPMColor* out, int width) {
  CHECK(hsl_shift.h < 0);
  CHECK(hsl_shift.s >= 0 && hsl_shift.s <= 0.5 - HSLShift::epsilon);
  CHECK(hsl_shift.l <= 1 && hsl_shift.l >= 0.5 + HSLShift::epsilon);
  const int32_t denom = 1024;
  const int32_t s_numer = static_cast<int32_t>(hsl_shift.s * 2 * denom);
  const int32_t l_numer = static_cast<int32_t>((hsl_shift.l - 0.5) * 2 * denom);
  for (int x = 0; x < width; ++x) {
    const Channels c = Unpack(in[x]);
    const int32_t a = c.a, lum = c.lum;
    int32_t r = c.r, g = c.g, b = c.b;
    int32_t t = (s_numer * lum) / 2;
    int32_t r1 = lum * (denom / 2) + s_numer * r - t;
    int32_t g1 = lum * (denom / 2) + s_numer * g - t;
    int32_t b1 = lum * (denom / 2) + s_numer * b - t;
    // Alpha, the white end of the scale, brought to the same factor of 1024 as r1, g1 and b1. With
    // r1 = 153600 (150), alpha 200 and l_numer 512, red ends halfway at 175.
    int32_t target = a << 10;
    r = (r1 * denom + (target - r1) * l_numer) / (denom * denom);
    g = (g1 * denom + (target - g1) * l_numer) / (denom * denom);
    b = (b1 * denom + (target - b1) * l_numer) / (denom * denom);
    out[x] = SkPackARGB32(a, r, g, b);
  }
}

// Any shift: through unpremultiplied HSL and back.
void LineProcDefault(const color_utils::HSL& hsl_shift, const SkPMColor* in,
                     SkPMColor* out, int width) {
  for (int x = 0; x < width; ++x) {
    // HSLShift works on unpremultiplied colour, hence the conversion on both sides for every
    // pixel.
    out[x] = SkPreMultiplyColor(color_utils::HSLShift(
        SkUnPreMultiply::PMColorToColor(in[x]), hsl_shift));
  }
}

// Indexed by hue, saturation, then lightness operation. Any hue shift or saturation increase takes
// the general path.
const LineProcessor kLineProcessors[kNumHOps][kNumSOps][kNumLOps] = {
    {{LineProcCopy, LineProcHnopSnopLdec, LineProcHnopSnopLinc},
     {LineProcHnopSdecLnop, LineProcHnopSdecLdec, LineProcHnopSdecLinc},
     {LineProcDefault, LineProcDefault, LineProcDefault}},
    {{LineProcDefault, LineProcDefault, LineProcDefault},
     {LineProcDefault, LineProcDefault, LineProcDefault},
     {LineProcDefault, LineProcDefault, LineProcDefault}}};

// Decrease below 0.5, increase above it, nothing near it or when negative.
template <typename Op>
Op ChooseOperation(double value, Op none, Op decrease, Op increase) {
  // For example, 0.3 decreases, 0.8 increases, and 0.5 or -1 passes both tests and changes
  // nothing.
  if (value >= 0 && value <= 0.5 - epsilon)
    return decrease;
  if (value >= 0.5 + epsilon)
    return increase;
  return none;
}

}  // namespace HSLShift

}  // namespace

// static
SkBitmap SkBitmapOperations::CreateHSLShiftedBitmap(
    const SkBitmap& bitmap, const color_utils::HSL& hsl_shift) {
  CHECK(bitmap.empty() == false);
  // The row functions read and write whole 32-bit premultiplied pixels, so no other format can go
  // through them.
  CHECK(bitmap.colorType() == kN32_SkColorType);

  SkBitmap shifted;
  shifted.allocN32Pixels(bitmap.width(), bitmap.height());

  // Both bitmaps stay locked while the loop uses their pixel addresses.
  bitmap.lockPixels();
  shifted.lockPixels();

  // Ask for no hue change with a negative value: the fast paths check for that.
  HSLShift::OperationOnH h_op =
      (hsl_shift.h >= 0 && hsl_shift.h <= 1) ? HSLShift::kOpHShift
                                             : HSLShift::kOpHNone;
  HSLShift::OperationOnS s_op = HSLShift::ChooseOperation(
      hsl_shift.s, HSLShift::kOpSNone, HSLShift::kOpSDec, HSLShift::kOpSInc);
  HSLShift::OperationOnL l_op = HSLShift::ChooseOperation(
      hsl_shift.l, HSLShift::kOpLNone, HSLShift::kOpLDec, HSLShift::kOpLInc);
  // The shift is the same for the whole bitmap, so the choice is made once, outside the loop.
  HSLShift::LineProcessor line_proc = HSLShift::kLineProcessors[h_op][s_op][l_op];

  for (int y = 0; y < bitmap.height(); ++y) {
    // Addresses are fetched for each row, so the two bitmaps need not have the same row stride.
    line_proc(hsl_shift, bitmap.getAddr32(0, y), shifted.getAddr32(0, y),
              bitmap.width());
  }

  shifted.unlockPixels();
  bitmap.unlockPixels();
  return shifted;
}
