#include "skia/include/effects/SkBlurImageFilter.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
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

#endif  // defined(__SSE2__)

// One box pass: each output is the rounded mean of the inputs from |lo|
// before to |hi| after it, with transparent pixels beyond the ends.
struct BoxPass {
  BoxPass(int lo, int hi) : lo(lo), hi(hi), divide(lo + hi + 1) {}
  int lo;
  int hi;
  WindowDivider divide;
};

// Copies |rows| rows of |cols| pixels at |src| into |dst| with rows and
// columns swapped: pixel x of source row r becomes pixel r of row x.
void TransposePixels(const uint8_t* src, size_t src_stride, int rows, int cols, uint8_t* dst,
                     size_t dst_stride) {
  int r = 0;
#if defined(__SSE2__)
  // Blocks of 4 x 4 pixels, each a 16-byte load and store per row.
  for (; r + 4 <= rows; r += 4) {
    const uint8_t* in = src + r * src_stride;
    int x = 0;
    for (; x + 4 <= cols; x += 4) {
      auto load = [&](int i) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i * src_stride + 4 * x));
      };
      const __m128i r0 = load(0), r1 = load(1), r2 = load(2), r3 = load(3);
      const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpackhi_epi32(r0, r1);
      const __m128i t2 = _mm_unpacklo_epi32(r2, r3), t3 = _mm_unpackhi_epi32(r2, r3);
      auto store = [&](int i, __m128i v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + (x + i) * dst_stride + 4 * r), v);
      };
      store(0, _mm_unpacklo_epi64(t0, t2));
      store(1, _mm_unpackhi_epi64(t0, t2));
      store(2, _mm_unpacklo_epi64(t1, t3));
      store(3, _mm_unpackhi_epi64(t1, t3));
    }
    for (; x < cols; ++x) {
      for (int i = 0; i < 4; ++i)
        memcpy(dst + x * dst_stride + 4 * (r + i), in + i * src_stride + 4 * x, 4);
    }
  }
#endif
  for (; r < rows; ++r) {
    for (int x = 0; x < cols; ++x)
      memcpy(dst + x * dst_stride + 4 * r, src + r * src_stride + 4 * x, 4);
  }
}

// One pass down every column of |row_bytes| bytes of |height| rows, in
// place, a row at a time so that memory is walked in order. The last |lo| + 1
// input rows are kept in a ring, since the sums let go of each only after
// its output has replaced it.
void BoxBlurColumnPass(uint8_t* pixels, size_t row_bytes, int height, const BoxPass& pass,
                       std::vector<uint8_t>* ring_storage) {
  const int lo = pass.lo, hi = pass.hi;
  // A local copy: the pixel stores could alias the caller's.
  const WindowDivider divide = pass.divide;
  const int ring_rows = lo + 1;
  ring_storage->resize(ring_rows * row_bytes);
  uint8_t* const ring = ring_storage->data();
  auto row = [&](int y) { return pixels + y * row_bytes; };
  auto kept = [&](int y) { return ring + (y % ring_rows) * row_bytes; };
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

// The passes along every row, in place. A band of rows at a time is turned
// on its side, so that the passes run down its columns many pixels per
// instruction, and turned back; a band stays in the cache through all its
// passes.
void BoxBlurRows(uint8_t* pixels, int width, int height, const std::vector<BoxPass>& passes) {
  constexpr int kBandRows = 32;
  const size_t row_bytes = 4 * static_cast<size_t>(width);
  std::vector<uint8_t> band(kBandRows * row_bytes);
  std::vector<uint8_t> ring;
  for (int y = 0; y < height; y += kBandRows) {
    const int rows = std::min(kBandRows, height - y);
    const size_t band_row_bytes = 4 * static_cast<size_t>(rows);
    uint8_t* const first_row = pixels + y * row_bytes;
    TransposePixels(first_row, row_bytes, rows, width, band.data(), band_row_bytes);
    for (const BoxPass& pass : passes)
      BoxBlurColumnPass(band.data(), band_row_bytes, width, pass, &ring);
    TransposePixels(band.data(), band_row_bytes, width, rows, first_row, row_bytes);
  }
}

// The passes down every column, in place, one after the other.
void BoxBlurColumns(uint8_t* pixels, int width, int height, const std::vector<BoxPass>& passes) {
  const size_t row_bytes = 4 * static_cast<size_t>(width);
  std::vector<uint8_t> ring;
  for (const BoxPass& pass : passes)
    BoxBlurColumnPass(pixels, row_bytes, height, pass, &ring);
}

// Three box passes approximate a Gaussian (the usual approximation of SVG
// blurs): box size d = floor(sigma * 3 * sqrt(2 * pi) / 4 + 0.5).
void BlurDirection(uint8_t* pixels, int width, int height, float sigma, bool horizontal) {
  if (!(sigma > 0))
    return;
  const int d = static_cast<int>(std::floor(sigma * 3 * std::sqrt(2 * M_PI) / 4 + 0.5));
  if (d <= 1)
    return;
  std::vector<BoxPass> passes;
  if (d % 2) {
    for (int i = 0; i < 3; ++i)
      passes.emplace_back(d / 2, d / 2);
  } else {
    passes.emplace_back(d / 2, d / 2 - 1);
    passes.emplace_back(d / 2 - 1, d / 2);
    passes.emplace_back(d / 2, d / 2);
  }
  if (horizontal)
    BoxBlurRows(pixels, width, height, passes);
  else
    BoxBlurColumns(pixels, width, height, passes);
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
