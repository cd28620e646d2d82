#include "skia/include/effects/SkBlurImageFilter.h"

#include <stdint.h>
#include <string.h>

#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Rounded division of a box sum by its window, (sum + d / 2) / d, as a
// multiply and a shift in 16 bits: (n * m) >> (16 + shift). The factor is
// searched for and checked against every sum a window of 8-bit values can
// reach; windows without one (wider than 185) divide plainly.
class WindowDivider {
 public:
  explicit WindowDivider(int window) : window_(window), half_(window / 2) {
    const uint32_t max_n = 255u * window + window / 2;
    if (max_n > 0xFFFF)
      return;
    for (int shift = 0; shift <= 16; ++shift) {
      const uint32_t m = ((1u << (16 + shift)) + window - 1) / window;
      if (m > 0xFFFF)
        return;
      bool exact = true;
      for (uint32_t n = 0; n <= max_n && exact; ++n)
        exact = ((n * m) >> (16 + shift)) == n / window;
      if (exact) {
        factor_ = static_cast<uint16_t>(m);
        shift_ = shift;
        fast_ = true;
        return;
      }
    }
  }

  bool fast() const { return fast_; }
  uint16_t half() const { return static_cast<uint16_t>(half_); }
  uint16_t factor() const { return factor_; }
  int shift() const { return shift_; }

  uint8_t operator()(uint32_t sum) const {
    const uint32_t n = sum + half_;
    if (fast_)
      return static_cast<uint8_t>((n * factor_) >> (16 + shift_));
    return static_cast<uint8_t>(n / window_);
  }

 private:
  const uint32_t window_;
  const uint32_t half_;
  bool fast_ = false;
  uint16_t factor_ = 0;
  int shift_ = 0;
};

// One box pass along a row of |count| pixels: each output is the rounded
// mean of the inputs from |lo| before to |hi| after it, with transparent
// pixels beyond the ends.
void BoxBlurRow(const uint8_t* src, uint8_t* dst, int count, int lo, int hi,
                const WindowDivider& divide) {
  uint32_t sum[4] = {0, 0, 0, 0};
  for (int i = 0; i <= hi && i < count; ++i) {
    for (int c = 0; c < 4; ++c)
      sum[c] += src[4 * i + c];
  }
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < 4; ++c)
      dst[4 * i + c] = divide(sum[c]);
    const int enter = i + hi + 1;
    const int leave = i - lo;
    if (enter < count) {
      for (int c = 0; c < 4; ++c)
        sum[c] += src[4 * enter + c];
    }
    if (leave >= 0) {
      for (int c = 0; c < 4; ++c)
        sum[c] -= src[4 * leave + c];
    }
  }
}

// One output row of a pass down the columns, from one running sum per byte
// of a row; then the sums take in |enter| and let go of |leave| (either may
// be null).
void BoxBlurColumnsStep(const uint8_t* enter, const uint8_t* leave, uint8_t* out,
                        uint32_t* sum, size_t row_bytes, const WindowDivider& divide) {
  for (size_t b = 0; b < row_bytes; ++b) {
    out[b] = divide(sum[b]);
    if (enter)
      sum[b] += enter[b];
    if (leave)
      sum[b] -= leave[b];
  }
}

#if defined(__SSE2__)

// The quotients of 8 sums at once, as WindowDivider computes them.
inline __m128i DivideSSE2(__m128i sum, const WindowDivider& divide) {
  const __m128i n = _mm_add_epi16(sum, _mm_set1_epi16(static_cast<short>(divide.half())));
  const __m128i q = _mm_mulhi_epu16(n, _mm_set1_epi16(static_cast<short>(divide.factor())));
  return _mm_srl_epi16(q, _mm_cvtsi32_si128(divide.shift()));
}

template <bool kEnter, bool kLeave>
void BoxBlurColumnsStepSSE2(const uint8_t* enter, const uint8_t* leave, uint8_t* out,
                            uint16_t* sum, size_t row_bytes, const WindowDivider& divide) {
  const __m128i zero = _mm_setzero_si128();
  size_t b = 0;
  for (; b + 16 <= row_bytes; b += 16) {
    __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sum + b));
    __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sum + b + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + b),
                     _mm_packus_epi16(DivideSSE2(lo, divide), DivideSSE2(hi, divide)));
    if (kEnter) {
      const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(enter + b));
      lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(in, zero));
      hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(in, zero));
    }
    if (kLeave) {
      const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(leave + b));
      lo = _mm_sub_epi16(lo, _mm_unpacklo_epi8(in, zero));
      hi = _mm_sub_epi16(hi, _mm_unpackhi_epi8(in, zero));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sum + b), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sum + b + 8), hi);
  }
  for (; b < row_bytes; ++b) {
    out[b] = divide(sum[b]);
    if (kEnter)
      sum[b] = static_cast<uint16_t>(sum[b] + enter[b]);
    if (kLeave)
      sum[b] = static_cast<uint16_t>(sum[b] - leave[b]);
  }
}

inline __m128i LoadPixelPair(const uint8_t* a, const uint8_t* b) {
  int32_t pa, pb;
  memcpy(&pa, a, 4);
  memcpy(&pb, b, 4);
  return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(pa), _mm_cvtsi32_si128(pb)),
                           _mm_setzero_si128());
}

// BoxBlurRow over two rows at once, one in each half of the sums.
void BoxBlurRowPairSSE2(const uint8_t* src_a, const uint8_t* src_b, uint8_t* dst_a,
                        uint8_t* dst_b, int count, int lo, int hi,
                        const WindowDivider& divide) {
  __m128i sum = _mm_setzero_si128();
  for (int i = 0; i <= hi && i < count; ++i)
    sum = _mm_add_epi16(sum, LoadPixelPair(src_a + 4 * i, src_b + 4 * i));
  for (int i = 0; i < count; ++i) {
    const __m128i q = DivideSSE2(sum, divide);
    const __m128i packed = _mm_packus_epi16(q, q);
    const int32_t out_a = _mm_cvtsi128_si32(packed);
    const int32_t out_b = _mm_cvtsi128_si32(_mm_srli_si128(packed, 4));
    memcpy(dst_a + 4 * i, &out_a, 4);
    memcpy(dst_b + 4 * i, &out_b, 4);
    const int enter = i + hi + 1;
    const int leave = i - lo;
    if (enter < count)
      sum = _mm_add_epi16(sum, LoadPixelPair(src_a + 4 * enter, src_b + 4 * enter));
    if (leave >= 0)
      sum = _mm_sub_epi16(sum, LoadPixelPair(src_a + 4 * leave, src_b + 4 * leave));
  }
}

#endif  // defined(__SSE2__)

// A pass along every row, in place: each row is blurred from a copy of
// itself.
void BoxBlurRows(uint8_t* pixels, int width, int height, int lo, int hi) {
  const WindowDivider divide(lo + hi + 1);
  const size_t row_bytes = 4 * static_cast<size_t>(width);
  std::vector<uint8_t> copy(2 * row_bytes);
  uint8_t* copy_a = copy.data();
  uint8_t* copy_b = copy_a + row_bytes;
  int y = 0;
#if defined(__SSE2__)
  if (divide.fast()) {
    for (; y + 1 < height; y += 2) {
      uint8_t* row_a = pixels + y * row_bytes;
      uint8_t* row_b = row_a + row_bytes;
      memcpy(copy_a, row_a, 2 * row_bytes);
      BoxBlurRowPairSSE2(copy_a, copy_b, row_a, row_b, width, lo, hi, divide);
    }
  }
#endif
  for (; y < height; ++y) {
    uint8_t* row = pixels + y * row_bytes;
    memcpy(copy_a, row, row_bytes);
    BoxBlurRow(copy_a, row, width, lo, hi, divide);
  }
}

// A pass down every column at once, in place, a row at a time so that
// memory is walked in order. The last |lo| + 1 input rows are kept in a ring,
// since the sums let go of each only after its output has replaced it.
void BoxBlurColumns(uint8_t* pixels, int width, int height, int lo, int hi) {
  const WindowDivider divide(lo + hi + 1);
  const size_t row_bytes = 4 * static_cast<size_t>(width);
  const int ring_rows = lo + 1;
  std::vector<uint8_t> ring(ring_rows * row_bytes);
  auto row = [&](int y) { return pixels + y * row_bytes; };
  auto kept = [&](int y) { return ring.data() + (y % ring_rows) * row_bytes; };
  // Each step: keep row y, replace it by its output, then move the sums on.
  auto step = [&](int y, auto&& blur_step) {
    memcpy(kept(y), row(y), row_bytes);
    const uint8_t* enter = y + hi + 1 < height ? row(y + hi + 1) : nullptr;
    const uint8_t* leave = y - lo >= 0 ? kept(y - lo) : nullptr;
    blur_step(enter, leave, row(y));
  };
#if defined(__SSE2__)
  if (divide.fast()) {
    // No sum passes 16 bits: the divider exists only for such windows.
    std::vector<uint16_t> sum(row_bytes, 0);
    for (int y = 0; y <= hi && y < height; ++y) {
      for (size_t b = 0; b < row_bytes; ++b)
        sum[b] = static_cast<uint16_t>(sum[b] + row(y)[b]);
    }
    for (int y = 0; y < height; ++y) {
      step(y, [&](const uint8_t* enter, const uint8_t* leave, uint8_t* out) {
        if (enter && leave)
          BoxBlurColumnsStepSSE2<true, true>(enter, leave, out, sum.data(), row_bytes, divide);
        else if (enter)
          BoxBlurColumnsStepSSE2<true, false>(enter, leave, out, sum.data(), row_bytes, divide);
        else if (leave)
          BoxBlurColumnsStepSSE2<false, true>(enter, leave, out, sum.data(), row_bytes, divide);
        else
          BoxBlurColumnsStepSSE2<false, false>(enter, leave, out, sum.data(), row_bytes,
                                               divide);
      });
    }
    return;
  }
#endif
  std::vector<uint32_t> sum(row_bytes, 0);
  for (int y = 0; y <= hi && y < height; ++y) {
    for (size_t b = 0; b < row_bytes; ++b)
      sum[b] += row(y)[b];
  }
  for (int y = 0; y < height; ++y) {
    step(y, [&](const uint8_t* enter, const uint8_t* leave, uint8_t* out) {
      BoxBlurColumnsStep(enter, leave, out, sum.data(), row_bytes, divide);
    });
  }
}

// Three box passes approximate a Gaussian (the usual approximation of SVG
// blurs): box size d = floor(sigma * 3 * sqrt(2 * pi) / 4 + 0.5).
void BlurDirection(uint8_t* pixels, int width, int height, float sigma, bool horizontal) {
  if (!(sigma > 0))
    return;
  const int d = static_cast<int>(std::floor(sigma * 3 * std::sqrt(2 * M_PI) / 4 + 0.5));
  if (d <= 1)
    return;
  int passes[3][2];
  if (d % 2) {
    for (auto& pass : passes) {
      pass[0] = d / 2;
      pass[1] = d / 2;
    }
  } else {
    passes[0][0] = d / 2;
    passes[0][1] = d / 2 - 1;
    passes[1][0] = d / 2 - 1;
    passes[1][1] = d / 2;
    passes[2][0] = d / 2;
    passes[2][1] = d / 2;
  }
  for (const auto& pass : passes) {
    if (horizontal)
      BoxBlurRows(pixels, width, height, pass[0], pass[1]);
    else
      BoxBlurColumns(pixels, width, height, pass[0], pass[1]);
  }
}

class BlurImageFilter : public SkImageFilter {
 public:
  BlurImageFilter(SkScalar sigma_x, SkScalar sigma_y)
      : sigma_x_(sigma_x), sigma_y_(sigma_y) {}

  SkBitmap filterImage(const SkBitmap& src) const override {
    const int width = src.width(), height = src.height();
    const size_t row_bytes = 4 * static_cast<size_t>(width);
    SkBitmap result;
    // The passes work in place in the result's own, tightly packed pixels.
    if (src.drawsNothing() ||
        !result.tryAllocPixels(SkImageInfo::MakeN32Premul(width, height), row_bytes))
      return SkBitmap();
    uint8_t* pixels = static_cast<uint8_t*>(result.getPixels());
    if (!src.readPixels(result.info(), pixels, row_bytes, 0, 0))
      return SkBitmap();
    BlurDirection(pixels, width, height, sigma_x_, true);
    BlurDirection(pixels, width, height, sigma_y_, false);
    return result;
  }

 private:
  const SkScalar sigma_x_;
  const SkScalar sigma_y_;
};

}  // namespace

sk_sp<SkImageFilter> SkBlurImageFilter::Make(SkScalar sigma_x, SkScalar sigma_y,
                                             sk_sp<SkImageFilter> input) {
  SkASSERT(!input);
  return sk_make_sp<BlurImageFilter>(sigma_x, sigma_y);
}
