/*
 * Resizes a 32-bit bitmap, or computes just a rectangle of the resized image. The requested method
 * is first mapped to a concrete kernel, from which one weight table per axis is built; the
 * convolver then applies both tables to the locked source pixels and writes the result bitmap. Bad
 * sizes, an unusable source or a failed allocation give an empty bitmap, whereas a subset outside
 * the destination stops on a CHECK.
 */
#include "skia/ext/image_operations.h"

#include <math.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/time/time.h"
#include "base/trace_event/trace_event.h"
#include "skia/ext/convolver.h"

namespace skia {

namespace {

// Single precision throughout, as the weights are stored in 14-bit fixed
// point anyway.
const float kEpsilon = std::numeric_limits<float>::epsilon();
const float kPi = 3.1415927f;

// Float to int the way x86 truncation does it: out-of-range values give
// the smallest int.
int FloatToIntTruncating(float value) {
  // Written as a negated range test so that NaN, which fails both comparisons, also takes this
  // branch instead of reaching the cast, which is undefined for it.
  if (!(value >= -2147483648.0f && value < 2147483648.0f))
    return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// The interval is half open so that a source pixel centred on the border of two output pixels
// counts for one of them. Shrinking 5 pixels to 2, source pixel 2 lies at +0.5 from output 0 and
// at -0.5 from output 1, so output 1 gets it.
float EvalBox(float x) {
  return (x >= -0.5f && x < 0.5f) ? 1.0f : 0.0f;
}

// sin(pi x)/(pi x) windowed by a Lanczos window of |filter_size| lobes.
float EvalLanczos(int filter_size, float x) {
  if (x <= -filter_size || x >= filter_size)
    return 0.0f;
  // The formula below would be 0/0 at the centre; its limit there is 1.
  if (x > -kEpsilon && x < kEpsilon)
    return 1.0f;
  float xpi = x * kPi;
  // Goes negative between the lobes: with |filter_size| 3 and x = 1.5 it is about -0.212 * 0.637 =
  // -0.135.
  return (sinf(xpi) / xpi) * sinf(xpi / filter_size) / (xpi / filter_size);
}

// sin(pi x)/(pi x) windowed by a Hamming window of support 1.
float EvalHamming(int filter_size, float x) {
  if (x <= -filter_size || x >= filter_size)
    return 0.0f;
  if (x > -kEpsilon && x < kEpsilon)
    return 1.0f;
  const float xpi = x * kPi;
  return (sinf(xpi) / xpi) * (0.54f + 0.46f * cosf(xpi / filter_size));
}

// Builds both weight tables in its constructor. Entry 0 of a table belongs to the first column or
// row of |dest_subset|, not of the whole destination.
class ResizeFilter {
 public:
  ResizeFilter(ImageOperations::ResizeMethod method, int src_full_width,
               int src_full_height, int dest_width, int dest_height,
               const SkIRect& dest_subset)
      : method_(method) {
    // The scales come from the full sizes, not the subset, so a subset gets the same weights as
    // that region of a full resize.
    float scale_x = static_cast<float>(dest_width) / src_full_width;
    float scale_y = static_cast<float>(dest_height) / src_full_height;
    ComputeFilters(src_full_width, dest_subset.fLeft, dest_subset.width(),
                   scale_x, &x_filter_);
    ComputeFilters(src_full_height, dest_subset.fTop, dest_subset.height(),
                   scale_y, &y_filter_);
  }

  const ConvolutionFilter1D& x_filter() const { return x_filter_; }
  const ConvolutionFilter1D& y_filter() const { return y_filter_; }

 private:
  // Support of the kernel in destination pixels.
  float GetFilterSupport() const {
    switch (method_) {
      case ImageOperations::RESIZE_BOX:
        return 0.5f;
      case ImageOperations::RESIZE_HAMMING1:
        return 1.0f;
      case ImageOperations::RESIZE_LANCZOS3:
        return 3.0f;
      default:
        CHECK(false);
        return 1.0f;
    }
  }

  float ComputeFilter(float pos) const {
    switch (method_) {
      case ImageOperations::RESIZE_BOX:
        return EvalBox(pos);
      case ImageOperations::RESIZE_HAMMING1:
        return EvalHamming(1, pos);
      case ImageOperations::RESIZE_LANCZOS3:
        return EvalLanczos(3, pos);
      default:
        CHECK(false);
        return 0;
    }
  }

  void ComputeFilters(int src_size, int dest_subset_lo, int dest_subset_size,
                      float scale, ConvolutionFilter1D* output);

  ImageOperations::ResizeMethod method_;
  ConvolutionFilter1D x_filter_;
  ConvolutionFilter1D y_filter_;
};

// Up to this many weights per output pixel live on the stack.
const int kStackWeights = 64;

void ResizeFilter::ComputeFilters(int src_size, int dest_subset_lo,
                                  int dest_subset_size, float scale,
                                  ConvolutionFilter1D* output) {
  const int dest_subset_hi = dest_subset_lo + dest_subset_size;

  // When shrinking, the kernel is stretched over more source pixels so
  // that every source pixel contributes.
  const float clamped_scale = std::min(1.0f, scale);
  // At scale 0.25 a support of 3 becomes 12 source pixels on either side; when enlarging, the
  // clamped scale is 1 and it stays 3.
  const float src_support = GetFilterSupport() / clamped_scale;
  const float inv_scale = 1.0f / scale;

  float stack_weights[kStackWeights];
  ConvolutionFilter1D::Fixed stack_fixed[kStackWeights];
  std::vector<float> heap_weights;
  std::vector<ConvolutionFilter1D::Fixed> heap_fixed;

  for (int dest_subset_i = dest_subset_lo; dest_subset_i < dest_subset_hi;
       dest_subset_i++) {
    // Works with pixel centres. Halving 8 pixels with the box kernel, output 1 is centred at 1.5 *
    // 2 = 3.0 with support 1, so source pixels 2 to 4 are tried and get weights 1, 1 and 0.
    const float src_pixel = (static_cast<float>(dest_subset_i) + 0.5f) * inv_scale;
    const int src_begin =
        std::max(0, FloatToIntTruncating(floorf(src_pixel - src_support)));
    const int src_end = std::min(
        src_size - 1, FloatToIntTruncating(ceilf(src_pixel + src_support)));

    const int count = src_end >= src_begin ? src_end - src_begin + 1 : 0;
    float* weights = stack_weights;
    ConvolutionFilter1D::Fixed* fixed = stack_fixed;
    if (count > kStackWeights) {
      heap_weights.resize(count);
      heap_fixed.resize(count);
      weights = heap_weights.data();
      fixed = heap_fixed.data();
    }

    float filter_sum = 0;
    for (int i = 0; i < count; i++) {
      const float src_pixel_center = static_cast<float>(src_begin + i) + 0.5f;
      const float dest_filter_dist = (src_pixel_center - src_pixel) * clamped_scale;
      weights[i] = ComputeFilter(dest_filter_dist);
      filter_sum += weights[i];
    }
    // Must precede the normalisation, which divides by the sum and indexes the middle weight.
    CHECK(count > 0) << "We should always get a filter!";

    // Normalise so that the fixed weights sum to exactly one; the rounding
    // remainder goes to the middle weight.
    int16_t fixed_sum = 0;
    for (int i = 0; i < count; i++) {
      fixed[i] = ConvolutionFilter1D::FloatToFixed(weights[i] / filter_sum);
      fixed_sum = static_cast<int16_t>(fixed_sum + fixed[i]);
    }
    // FloatToFixed truncates, so three equal weights become 5461 each, 16383 in all; the missing 1
    // makes the middle one 5462. Without this, flat areas could darken slightly.
    const int16_t leftovers = static_cast<int16_t>(
        ConvolutionFilter1D::FloatToFixed(1.0f) - fixed_sum);
    fixed[count / 2] = static_cast<int16_t>(fixed[count / 2] + leftovers);

    output->AddFilter(src_begin, fixed, count);
  }
  // Has to follow the last AddFilter, since the padding belongs at the very end of the weights.
  output->PaddingForSIMD();
}

// Maps quality levels to kernels; ResizeFilter hits a CHECK on a method that is not one of its
// three kernels.
ImageOperations::ResizeMethod ResizeMethodToAlgorithmMethod(
    ImageOperations::ResizeMethod method) {
  if (method >= ImageOperations::RESIZE_FIRST_ALGORITHM_METHOD &&
      method <= ImageOperations::RESIZE_LAST_ALGORITHM_METHOD) {
    return method;
  }
  switch (method) {
    case ImageOperations::RESIZE_GOOD:
    case ImageOperations::RESIZE_BETTER:
      return ImageOperations::RESIZE_HAMMING1;
    default:
      return ImageOperations::RESIZE_LANCZOS3;
  }
}

}  // namespace

// static
SkBitmap ImageOperations::Resize(const SkBitmap& source, ResizeMethod method,
                                 int dest_width, int dest_height,
                                 const SkIRect& dest_subset,
                                 SkBitmap::Allocator* allocator) {
  TRACE_EVENT2("disabled-by-default-skia", "ImageOperations::Resize",
               "src_pixels", source.width() * source.height(), "dst_pixels",
               dest_width * dest_height);
  SkASSERT(method >= RESIZE_FIRST_QUALITY_METHOD &&
           method <= RESIZE_LAST_ALGORITHM_METHOD);

  // Invalid sizes give an empty result rather than failing the subset
  // check below.
  if (source.width() < 1 || source.height() < 1 || dest_width < 1 ||
      dest_height < 1)
    return SkBitmap();

  SkIRect dest = {0, 0, dest_width, dest_height};
  CHECK(dest.contains(dest_subset))
      << "The supplied subset does not fall within the destination image.";

  // Every return from here on has to unlock the source first.
  source.lockPixels();
  if (!source.readyToDraw() || source.colorType() != kN32_SkColorType) {
    source.unlockPixels();
    return SkBitmap();
  }

  method = ResizeMethodToAlgorithmMethod(method);
  SkASSERT(method >= ImageOperations::RESIZE_FIRST_ALGORITHM_METHOD &&
           method <= ImageOperations::RESIZE_LAST_ALGORITHM_METHOD);

  base::TimeTicks resize_start = base::TimeTicks::Now();
  ResizeFilter filter(method, source.width(), source.height(), dest_width,
                      dest_height, dest_subset);

  // Points at the start of the whole image even for a subset, because the filter offsets count
  // from source pixel 0.
  const uint8_t* source_subset =
      reinterpret_cast<const uint8_t*>(source.getPixels());

  SkBitmap result;
  result.setInfo(source.info().makeWH(dest_subset.width(), dest_subset.height()));
  result.allocPixels(allocator);
  if (!result.readyToDraw()) {
    source.unlockPixels();
    return SkBitmap();
  }

  BGRAConvolve2D(source_subset, static_cast<int>(source.rowBytes()),
                 !source.isOpaque(), filter.x_filter(), filter.y_filter(),
                 static_cast<int>(result.rowBytes()),
                 static_cast<uint8_t*>(result.getPixels()), true);

  base::TimeDelta delta = base::TimeTicks::Now() - resize_start;
  UMA_HISTOGRAM_TIMES("Image.ResampleMS", delta);
  source.unlockPixels();
  return result;
}

// static
SkBitmap ImageOperations::Resize(const SkBitmap& source, ResizeMethod method,
                                 int dest_width, int dest_height,
                                 SkBitmap::Allocator* allocator) {
  // With sizes below 1 this rectangle is invalid, but the other overload returns an empty bitmap
  // before checking it.
  SkIRect dest_subset = {0, 0, dest_width, dest_height};
  return Resize(source, method, dest_width, dest_height, dest_subset,
                allocator);
}

}  // namespace skia
