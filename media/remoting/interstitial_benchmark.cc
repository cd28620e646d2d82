#include <stdint.h>

#include "base/at_exit.h"
#include "benchmark/benchmark.h"
#include "media/base/video_frame.h"
#include "media/base/video_util.h"
#include "media/remoting/interstitial.h"
#include "skia/include/core/SkBitmap.h"
#include "skia/include/core/SkColorPriv.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

namespace media {
namespace remoting {
namespace {

SkBitmap MakePoster(int width, int height) {
  SkBitmap bitmap;
  bitmap.allocN32Pixels(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      *bitmap.getAddr32(x, y) = SkPackARGB32(255, x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
  return bitmap;
}

// Args: poster width and height (0 x 0: no poster), natural width and
// height, interstitial type.
void BM_RenderInterstitialFrame(benchmark::State& state) {
  // The icon cache is a lazy instance.
  base::AtExitManager at_exit;
  const int poster_width = static_cast<int>(state.range(0));
  const int poster_height = static_cast<int>(state.range(1));
  const SkBitmap poster =
      poster_width ? MakePoster(poster_width, poster_height) : SkBitmap();
  const gfx::Size natural_size(static_cast<int>(state.range(2)),
                               static_cast<int>(state.range(3)));
  const InterstitialType type = static_cast<InterstitialType>(state.range(4));
  for (auto _ : state) {
    scoped_refptr<VideoFrame> frame = RenderInterstitialFrame(poster, natural_size, type);
    benchmark::DoNotOptimize(frame.get());
  }
}
BENCHMARK(BM_RenderInterstitialFrame)
    // The poster of a 1080p video during a session.
    ->Args({1920, 1080, 1920, 1080, IN_SESSION})
    ->Args({1920, 1080, 1920, 1080, BETWEEN_SESSIONS})
    // The courier renderer tests' frame: no poster, no natural size.
    ->Args({0, 0, 0, 0, IN_SESSION})
    ->Unit(benchmark::kMillisecond);

// The floor: turning a 1920x1080 bitmap into an I420 frame, which every
// interstitial ends with.
void BM_InterstitialFloorRGBToI420(benchmark::State& state) {
  const gfx::Size size(1920, 1080);
  const SkBitmap bitmap = MakePoster(size.width(), size.height());
  for (auto _ : state) {
    scoped_refptr<VideoFrame> frame = VideoFrame::CreateFrame(
        PIXEL_FORMAT_I420, size, gfx::Rect(size), size, base::TimeDelta());
    CopyRGBToVideoFrame(static_cast<const uint8_t*>(bitmap.getPixels()),
                        static_cast<int>(bitmap.rowBytes()), gfx::Rect(size), frame.get());
    benchmark::DoNotOptimize(frame.get());
  }
}
BENCHMARK(BM_InterstitialFloorRGBToI420)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace remoting
}  // namespace media
