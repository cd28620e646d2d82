#include "skia/include/effects/SkBlurImageFilter.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A wider column step where the processor has AVX2, chosen when running.
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define BLUR_COLUMNS_AVX2 1
#include <immintrin.h>
#endif

namespace {

// Rounded division of a box sum by its window, (sum + d / 2) / d, as a
// multiply and a shift in 16 bits: (n * m) >> (16 + shift). The factor is
// searched for and checked against every sum a window of 8-bit values can
// reach; windows without one (wider than 185) divide plainly.
class WindowDivider {
 public:
  explicit WindowDivider(int window) : window_(window), half_(window / 2) {
    // In 64 bits: a wide window's 255-fold would wrap to a small number
    // and pass for a window the 16-bit path can take.
    const uint64_t max_n = 255ull * window + window / 2;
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
                        uint32_t* sum, size_t row_bytes, const WindowDivider& divider) {
  // A local copy the byte stores cannot alias.
  const WindowDivider divide = divider;
  for (size_t b = 0; b < row_bytes; ++b) {
    out[b] = divide(sum[b]);
    if (enter)
      sum[b] += enter[b];
    if (leave)
      sum[b] -= leave[b];
  }
}

#if defined(__SSE2__)

// The quotients of 8 sums at once, as WindowDivider computes them, with the
// divider's numbers in registers.
class DividerSSE2 {
 public:
  explicit DividerSSE2(const WindowDivider& divide)
      : half_(_mm_set1_epi16(static_cast<short>(divide.half()))),
        factor_(_mm_set1_epi16(static_cast<short>(divide.factor()))),
        shift_(_mm_cvtsi32_si128(divide.shift())) {}

  __m128i operator()(__m128i sum) const {
    return _mm_srl_epi16(_mm_mulhi_epu16(_mm_add_epi16(sum, half_), factor_), shift_);
  }

 private:
  const __m128i half_;
  const __m128i factor_;
  const __m128i shift_;
};

template <bool kEnter, bool kLeave>
void BoxBlurColumnsStepSSE2(const uint8_t* enter, const uint8_t* leave, uint8_t* out,
                            uint16_t* sum, size_t row_bytes, const WindowDivider& divider) {
  // Local copies the byte stores cannot alias, so that they stay in
  // registers.
  const WindowDivider divide = divider;
  const DividerSSE2 divide_sse2(divider);
  const __m128i zero = _mm_setzero_si128();
  size_t b = 0;
  for (; b + 16 <= row_bytes; b += 16) {
    __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sum + b));
    __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sum + b + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + b),
                     _mm_packus_epi16(divide_sse2(lo), divide_sse2(hi)));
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

#if defined(__SSE2__)
#if defined(BLUR_COLUMNS_AVX2)
// 16 bytes as 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i WidenAVX2(const uint8_t* bytes) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

// BoxBlurColumnsStepSSE2 32 bytes at a time; the SSE2 step does the rest.
template <bool kEnter, bool kLeave>
__attribute__((target("avx2"))) void BoxBlurColumnsStepAVX2(
    const uint8_t* enter, const uint8_t* leave, uint8_t* out, uint16_t* sum, size_t row_bytes,
    const WindowDivider& divide) {
  const __m256i half = _mm256_set1_epi16(static_cast<short>(divide.half()));
  const __m256i factor = _mm256_set1_epi16(static_cast<short>(divide.factor()));
  const __m128i shift = _mm_cvtsi32_si128(divide.shift());
#define QUOTIENTS(n) \
  _mm256_srl_epi16(_mm256_mulhi_epu16(_mm256_add_epi16((n), half), factor), shift)
  size_t b = 0;
  for (; b + 32 <= row_bytes; b += 32) {
    __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sum + b));
    __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sum + b + 16));
    // The pack interleaves the halves of its two inputs; the permute puts
    // the 32 bytes back in order.
    const __m256i packed = _mm256_packus_epi16(QUOTIENTS(lo), QUOTIENTS(hi));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + b),
                        _mm256_permute4x64_epi64(packed, 0xD8));
    if (kEnter) {
      lo = _mm256_add_epi16(lo, WidenAVX2(enter + b));
      hi = _mm256_add_epi16(hi, WidenAVX2(enter + b + 16));
    }
    if (kLeave) {
      lo = _mm256_sub_epi16(lo, WidenAVX2(leave + b));
      hi = _mm256_sub_epi16(hi, WidenAVX2(leave + b + 16));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sum + b), lo);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sum + b + 16), hi);
  }
#undef QUOTIENTS
  if (b < row_bytes) {
    BoxBlurColumnsStepSSE2<kEnter, kLeave>(kEnter ? enter + b : nullptr,
                                           kLeave ? leave + b : nullptr, out + b, sum + b,
                                           row_bytes - b, divide);
  }
}

bool HasAVX2() {
  static const bool has_avx2 = __builtin_cpu_supports("avx2");
  return has_avx2;
}
#endif

void BlurStep(const uint8_t* enter, const uint8_t* leave, uint8_t* out, uint16_t* sum,
              size_t row_bytes, const WindowDivider& divide) {
#if defined(BLUR_COLUMNS_AVX2)
  if (row_bytes >= 32 && HasAVX2()) {
    if (enter && leave)
      BoxBlurColumnsStepAVX2<true, true>(enter, leave, out, sum, row_bytes, divide);
    else if (enter)
      BoxBlurColumnsStepAVX2<true, false>(enter, leave, out, sum, row_bytes, divide);
    else if (leave)
      BoxBlurColumnsStepAVX2<false, true>(enter, leave, out, sum, row_bytes, divide);
    else
      BoxBlurColumnsStepAVX2<false, false>(enter, leave, out, sum, row_bytes, divide);
    return;
  }
#endif
  if (enter && leave)
    BoxBlurColumnsStepSSE2<true, true>(enter, leave, out, sum, row_bytes, divide);
  else if (enter)
    BoxBlurColumnsStepSSE2<true, false>(enter, leave, out, sum, row_bytes, divide);
  else if (leave)
    BoxBlurColumnsStepSSE2<false, true>(enter, leave, out, sum, row_bytes, divide);
  else
    BoxBlurColumnsStepSSE2<false, false>(enter, leave, out, sum, row_bytes, divide);
}
#endif

void BlurStep(const uint8_t* enter, const uint8_t* leave, uint8_t* out, uint32_t* sum,
              size_t row_bytes, const WindowDivider& divide) {
  BoxBlurColumnsStep(enter, leave, out, sum, row_bytes, divide);
}

// Box passes down the columns of |height| rows of |row_bytes| bytes, fed a
// row at a time, top to bottom. All passes run in one sweep: each a few rows
// behind the one before, reading its input from a ring just big enough for
// its window, so every row is read and written once whatever the number of
// passes. Each output row is written, in order, where |out_row|(y) says.
template <typename Sum>
class ColumnPasses {
 public:
  ColumnPasses(size_t row_bytes, int height, const std::vector<BoxPass>& passes)
      : row_bytes_(row_bytes), height_(height) {
    stages_.reserve(passes.size());
    for (const BoxPass& pass : passes)
      stages_.emplace_back(pass, row_bytes, height);
  }

  template <typename OutRow>
  void AddRow(const uint8_t* row, OutRow&& out_row) {
    if (stages_.empty()) {
      memcpy(out_row(fed_++), row, row_bytes_);
      return;
    }
    // The first pass is done with the row this overwrites.
    SkASSERT_RELEASE(MayOverwrite(stages_[0], fed_));
    memcpy(Input(0, fed_++), row, row_bytes_);
    Advance(out_row);
  }

 private:
  struct Stage {
    Stage(const BoxPass& pass, size_t row_bytes, int height)
        : lo(pass.lo),
          hi(pass.hi),
          divide(pass.divide),
          sum(row_bytes, 0),
          // The pass reads from its row's |lo| before to |hi| + 1 after; no
          // more than all the rows there are.
          ring_rows(std::min(pass.lo + pass.hi + 2, height)),
          ring(ring_rows * row_bytes) {}
    int lo;
    int hi;
    WindowDivider divide;
    std::vector<Sum> sum;
    // The pass's input rows.
    int ring_rows;
    std::vector<uint8_t> ring;
    // The next row the pass outputs.
    int next = 0;
    bool started = false;
  };

  // Whether writing input row |y| of |stage| loses nothing: the row it
  // replaces in the ring is one the stage is done with, or none.
  static bool MayOverwrite(const Stage& stage, int y) {
    const int replaced = y - stage.ring_rows;
    return replaced < 0 || replaced < stage.next - stage.lo;
  }

  uint8_t* Input(size_t k, int y) {
    return stages_[k].ring.data() + (y % stages_[k].ring_rows) * row_bytes_;
  }

  template <typename OutRow>
  void Advance(OutRow&& out_row) {
    for (bool progress = true; progress;) {
      progress = false;
      for (size_t k = 0; k < stages_.size(); ++k) {
        Stage& stage = stages_[k];
        const int y = stage.next;
        if (y == height_)
          continue;
        // Rows [0, available) of the input are in.
        const int available = k ? stages_[k - 1].next : fed_;
        if (!stage.started) {
          if (available < std::min(stage.hi + 1, height_))
            continue;
          for (int i = 0; i <= stage.hi && i < height_; ++i) {
            const uint8_t* in = Input(k, i);
            for (size_t b = 0; b < row_bytes_; ++b)
              stage.sum[b] = static_cast<Sum>(stage.sum[b] + in[b]);
          }
          stage.started = true;
        }
        const int enter = y + stage.hi + 1;
        if (enter < height_ && enter >= available)
          continue;
        const bool last = k + 1 == stages_.size();
        if (!last && !MayOverwrite(stages_[k + 1], y))
          continue;
        BlurStep(enter < height_ ? Input(k, enter) : nullptr,
                 y - stage.lo >= 0 ? Input(k, y - stage.lo) : nullptr,
                 last ? out_row(y) : Input(k + 1, y), stage.sum.data(), row_bytes_,
                 stage.divide);
        ++stage.next;
        progress = true;
      }
    }
  }

  const size_t row_bytes_;
  const int height_;
  std::vector<Stage> stages_;
  int fed_ = 0;
};

// Calls |fn| with the ColumnPasses of |passes| that fits their windows.
template <typename Fn>
void WithColumnPasses(size_t row_bytes, int height, const std::vector<BoxPass>& passes,
                      Fn&& fn) {
#if defined(__SSE2__)
  bool all_fast = true;
  for (const BoxPass& pass : passes)
    all_fast = all_fast && pass.divide.fast();
  if (all_fast) {
    // No sum passes 16 bits: the divider exists only for such windows.
    ColumnPasses<uint16_t> column_passes(row_bytes, height, passes);
    fn(column_passes);
    return;
  }
#endif
  ColumnPasses<uint32_t> column_passes(row_bytes, height, passes);
  fn(column_passes);
}

// Rows blurred, and handed out by FilterInBands, at a time.
constexpr int kBandRows = 64;

// Three box passes approximate a Gaussian (the usual approximation of SVG
// blurs): box size d = floor(sigma * 3 * sqrt(2 * pi) / 4 + 0.5). None for
// a sigma too small to blur.
std::vector<BoxPass> PassesFor(float sigma) {
  std::vector<BoxPass> passes;
  if (!(sigma > 0))
    return passes;
  // A box this wide already rounds every pixel of any bitmap narrower than
  // two million pixels to transparent, so wider ones (infinity included)
  // give the same result and stay in int.
  constexpr int kWidestBox = 1 << 30;
  const double box = std::floor(static_cast<double>(sigma) * 3 * std::sqrt(2 * M_PI) / 4 + 0.5);
  const int d = box < kWidestBox ? static_cast<int>(box) : kWidestBox;
  if (d <= 1)
    return passes;
  if (d % 2) {
    for (int i = 0; i < 3; ++i)
      passes.emplace_back(d / 2, d / 2);
  } else {
    passes.emplace_back(d / 2, d / 2 - 1);
    passes.emplace_back(d / 2 - 1, d / 2);
    passes.emplace_back(d / 2, d / 2);
  }
  return passes;
}

// The blur of the |width| x |height| N32 premultiplied pixels at |src|,
// written a row at a time, top to bottom, where |out_row|(y) says. The rows
// are blurred a band at a time, turned on its side so that their passes run
// down its columns many pixels per instruction, and turned back; each band
// then goes down the column passes. A source row is read only before any
// output row below it is written.
template <typename OutRow>
void Blur(const uint8_t* src, size_t src_stride, int width, int height, float sigma_x,
          float sigma_y, OutRow&& out_row) {
  const size_t row_bytes = 4 * static_cast<size_t>(width);
  const std::vector<BoxPass> row_passes = PassesFor(sigma_x);
  std::vector<uint8_t> band(kBandRows * row_bytes);
  std::vector<uint8_t> band_rows(kBandRows * row_bytes);
  WithColumnPasses(row_bytes, height, PassesFor(sigma_y), [&](auto& columns) {
    for (int y = 0; y < height; y += kBandRows) {
      const int rows = std::min(kBandRows, height - y);
      const uint8_t* const first_row = src + y * src_stride;
      if (row_passes.empty()) {
        for (int i = 0; i < rows; ++i)
          columns.AddRow(first_row + i * src_stride, out_row);
        continue;
      }
      const size_t band_row_bytes = 4 * static_cast<size_t>(rows);
      TransposePixels(first_row, src_stride, rows, width, band.data(), band_row_bytes);
      WithColumnPasses(band_row_bytes, width, row_passes, [&](auto& band_columns) {
        for (int x = 0; x < width; ++x) {
          // Rows of the band already fed in are done with: the output
          // replaces them.
          band_columns.AddRow(band.data() + x * band_row_bytes,
                              [&](int i) { return band.data() + i * band_row_bytes; });
        }
      });
      TransposePixels(band.data(), band_row_bytes, width, rows, band_rows.data(), row_bytes);
      for (int i = 0; i < rows; ++i)
        columns.AddRow(band_rows.data() + i * row_bytes, out_row);
    }
  });
}

// |src| as N32 premultiplied rows, converted into |storage| when it is in
// another form; null when it has none or they cannot be read.
const uint8_t* ReadablePixels(const SkBitmap& src, SkBitmap* storage, size_t* stride) {
  if (src.drawsNothing())
    return nullptr;
  if (src.colorType() == kN32_SkColorType && src.alphaType() != kUnpremul_SkAlphaType &&
      src.getPixels()) {
    *stride = src.rowBytes();
    return static_cast<const uint8_t*>(src.getPixels());
  }
  if (!storage->tryAllocPixels(SkImageInfo::MakeN32Premul(src.width(), src.height())) ||
      !src.readPixels(storage->info(), storage->getPixels(), storage->rowBytes(), 0, 0))
    return nullptr;
  *stride = storage->rowBytes();
  return static_cast<const uint8_t*>(storage->getPixels());
}

class BlurImageFilter : public SkImageFilter {
 public:
  BlurImageFilter(SkScalar sigma_x, SkScalar sigma_y)
      : sigma_x_(sigma_x), sigma_y_(sigma_y) {}

  SkBitmap filterImage(const SkBitmap& src) const override {
    const int width = src.width(), height = src.height();
    SkBitmap converted;
    size_t stride = 0;
    const uint8_t* pixels = ReadablePixels(src, &converted, &stride);
    SkBitmap result;
    if (!pixels || !result.tryAllocPixels(SkImageInfo::MakeN32Premul(width, height)))
      return SkBitmap();
    uint8_t* const out = static_cast<uint8_t*>(result.getPixels());
    const size_t out_stride = result.rowBytes();
    Blur(pixels, stride, width, height, sigma_x_, sigma_y_,
         [&](int y) { return out + y * out_stride; });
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

bool SkBlurImageFilter::FilterInBands(SkScalar sigma_x, SkScalar sigma_y, const SkBitmap& src,
                                      const BandCallback& band_callback) {
  const int width = src.width(), height = src.height();
  SkBitmap converted;
  size_t stride = 0;
  const uint8_t* pixels = ReadablePixels(src, &converted, &stride);
  SkBitmap band;
  if (!pixels ||
      !band.tryAllocPixels(SkImageInfo::MakeN32Premul(width, std::min(kBandRows, height))))
    return false;
  uint8_t* const band_pixels = static_cast<uint8_t*>(band.getPixels());
  const size_t band_stride = band.rowBytes();
  int band_top = 0;
  auto hand_out = [&](int rows) {
    SkBitmap rows_done;
    rows_done.installPixels(SkImageInfo::MakeN32Premul(width, rows), band_pixels, band_stride);
    band_callback(rows_done, band_top);
  };
  Blur(pixels, stride, width, height, sigma_x, sigma_y, [&](int y) {
    if (y == band_top + kBandRows) {
      hand_out(kBandRows);
      band_top = y;
    }
    return band_pixels + (y - band_top) * band_stride;
  });
  hand_out(height - band_top);
  return true;
}
