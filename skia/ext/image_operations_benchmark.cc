/*
 * Times Lanczos resizing, a two-axis convolution with the vector loops off and on, and an HSL
 * shift, over synthetic images from one shared helper. Inputs are built before the timed loop, so
 * only the operation itself is measured. Each result pointer goes to DoNotOptimize to keep the
 * work from being dropped, and items are counted as output pixels, which makes rates comparable
 * across sizes.
 */
#include <stdint.h>

#include <vector>

#include "benchmark/benchmark.h"
#include "skia/ext/convolver.h"
#include "skia/ext/image_operations.h"
#include "skia/include/core/SkColorPriv.h"
#include "ui/gfx/skbitmap_operations.h"

namespace skia {
namespace {

SkBitmap MakeImage(int width, int height) {
  SkBitmap bitmap;
  bitmap.allocN32Pixels(width, height);
  // Alpha cycles from 255 down to 192, so the image is not opaque and its colours must be
  // premultiplied.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      *bitmap.getAddr32(x, y) =
          SkPreMultiplyColor(SkColorSetARGB(255 - (x + y) % 64, x * 7, y * 3, x ^ y));
  return bitmap;
}

// The interstitial's poster scaling: 640x480 to 960x720 and a 1920x1080
// thumbnail down to 480x270.
void BM_ResizeLanczos3(benchmark::State& state) {
  const SkBitmap source = MakeImage(static_cast<int>(state.range(0)),
                                    static_cast<int>(state.range(1)));
  const int dest_width = static_cast<int>(state.range(2));
  const int dest_height = static_cast<int>(state.range(3));
  for (auto _ : state) {
    // The result lives inside the loop, so its allocation and release are part of the measured
    // time.
    SkBitmap result = ImageOperations::Resize(
        source, ImageOperations::RESIZE_LANCZOS3, dest_width, dest_height);
    benchmark::DoNotOptimize(result.getPixels());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * dest_width *
                          dest_height);
}
// The arguments are source width and height, then destination width and height.
BENCHMARK(BM_ResizeLanczos3)->Args({640, 480, 960, 720})->Args({1920, 1080, 480, 270});

// The same convolution through the plain and the SSE2 loops.
void BM_Convolve2D(benchmark::State& state) {
  const bool simd = state.range(0) != 0;
  const int width = 1280, height = 720;
  const SkBitmap source = MakeImage(width, height);
  // A 5-tap smoothing filter on both axes, at the same size.
  const ConvolutionFilter1D::Fixed kTaps[] = {1024, 4096, 6144, 4096, 1024};
  ConvolutionFilter1D filter_x, filter_y;
  // The window starts two pixels before i and is clamped to keep all five taps inside the input:
  // outputs 0 to 2 start at 0, and output 1279 starts at 1275.
  for (int i = 0; i < width; ++i)
    filter_x.AddFilter(std::max(0, std::min(i - 2, width - 5)), kTaps, 5);
  for (int i = 0; i < height; ++i)
    filter_y.AddFilter(std::max(0, std::min(i - 2, height - 5)), kTaps, 5);
  filter_x.PaddingForSIMD();
  filter_y.PaddingForSIMD();
  std::vector<uint8_t> output(static_cast<size_t>(width) * height * 4);
  for (auto _ : state) {
    BGRAConvolve2D(static_cast<const uint8_t*>(source.getPixels()),
                   static_cast<int>(source.rowBytes()), true, filter_x, filter_y,
                   width * 4, output.data(), simd);
    benchmark::DoNotOptimize(output.data());
  }
  // Widened before multiplying: at 921600 pixels per iteration, 2331 iterations already exceed a
  // 32-bit int.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * width * height);
}
BENCHMARK(BM_Convolve2D)->Arg(0)->Arg(1);

// The interstitial's grey-and-darken shift of a 1280x720 poster.
void BM_HSLShiftSaturationLightnessDecrease(benchmark::State& state) {
  const SkBitmap source = MakeImage(1280, 720);
  const color_utils::HSL shift = {-1, 0, 0.2};
  for (auto _ : state) {
    SkBitmap result = SkBitmapOperations::CreateHSLShiftedBitmap(source, shift);
    benchmark::DoNotOptimize(result.getPixels());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1280 * 720);
}
BENCHMARK(BM_HSLShiftSaturationLightnessDecrease);

}  // namespace
}  // namespace skia
