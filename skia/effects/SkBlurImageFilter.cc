#include "skia/include/effects/SkBlurImageFilter.h"

#include <cmath>
#include <vector>

namespace {

// One box pass over |count| pixels |step| pixels apart: each output is the
// rounded mean of the inputs from |lo| before to |hi| after it, with
// transparent pixels beyond the ends.
void BoxBlurLine(const uint8_t* src, uint8_t* dst, int count, int step, int lo,
                 int hi) {
  const int window = lo + hi + 1;
  uint32_t sum[4] = {0, 0, 0, 0};
  auto at = [step](auto* base, int i) { return base + 4 * step * i; };
  for (int i = 0; i <= hi && i < count; ++i) {
    for (int c = 0; c < 4; ++c)
      sum[c] += at(src, i)[c];
  }
  for (int i = 0; i < count; ++i) {
    uint8_t* out = at(dst, i);
    for (int c = 0; c < 4; ++c)
      out[c] = static_cast<uint8_t>((sum[c] + window / 2) / window);
    const int enter = i + hi + 1;
    const int leave = i - lo;
    for (int c = 0; c < 4; ++c) {
      if (enter < count)
        sum[c] += at(src, enter)[c];
      if (leave >= 0)
        sum[c] -= at(src, leave)[c];
    }
  }
}

// Three box passes approximate a Gaussian (the usual approximation of SVG
// blurs): box size d = floor(sigma * 3 * sqrt(2 * pi) / 4 + 0.5).
void BlurDirection(std::vector<uint8_t>* pixels, int width, int height,
                   float sigma, bool horizontal) {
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
  std::vector<uint8_t> scratch(pixels->size());
  const int lines = horizontal ? height : width;
  const int count = horizontal ? width : height;
  const int step = horizontal ? 1 : width;
  for (const auto& pass : passes) {
    for (int line = 0; line < lines; ++line) {
      const size_t start = 4 * static_cast<size_t>(horizontal ? line * width : line);
      BoxBlurLine(pixels->data() + start, scratch.data() + start, count, step,
                  pass[0], pass[1]);
    }
    pixels->swap(scratch);
  }
}

class BlurImageFilter : public SkImageFilter {
 public:
  BlurImageFilter(SkScalar sigma_x, SkScalar sigma_y)
      : sigma_x_(sigma_x), sigma_y_(sigma_y) {}

  SkBitmap filterImage(const SkBitmap& src) const override {
    SkBitmap result;
    if (src.drawsNothing() ||
        !result.tryAllocPixels(SkImageInfo::MakeN32Premul(src.width(), src.height())))
      return SkBitmap();
    const int width = src.width(), height = src.height();
    std::vector<uint8_t> pixels(4 * static_cast<size_t>(width) * height);
    if (!src.readPixels(result.info(), pixels.data(), 4 * width, 0, 0))
      return SkBitmap();
    BlurDirection(&pixels, width, height, sigma_x_, true);
    BlurDirection(&pixels, width, height, sigma_y_, false);
    SkPixmap(result.info(), pixels.data(), 4 * width)
        .readPixels(result.pixmap(), 0, 0);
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
