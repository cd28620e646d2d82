#include "skia/include/effects/SkBlurImageFilter.h"

#include <stdint.h>
#include <string.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gtest/gtest.h"
#include "skia/include/core/SkBitmap.h"
#include "skia/include/core/SkCanvas.h"

namespace {

// Premultiplied noise, some of it translucent.
SkBitmap Noise(int width, int height) {
  SkBitmap bitmap;
  bitmap.allocN32Pixels(width, height);
  uint32_t seed = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245 + 12345;
      const uint32_t a = (x % 5) ? seed >> 24 : 255;
      const uint32_t r = ((seed >> 16) & 0xFF) * a / 255;
      const uint32_t g = ((seed >> 8) & 0xFF) * a / 255;
      const uint32_t b = (seed & 0xFF) * a / 255;
      *bitmap.getAddr32(x, y) = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  return bitmap;
}

// The blur as its definition states it, one byte at a time: three box
// passes of rounded means per direction (for an even box size d, windows
// of d, d and d + 1), transparent beyond the edges.
std::vector<uint8_t> Reference(const SkBitmap& source, float sigma_x, float sigma_y) {
  const int width = source.width(), height = source.height();
  std::vector<uint8_t> pixels(4 * width * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      memcpy(&pixels[4 * (y * width + x)], source.getAddr32(x, y), 4);
  auto blur = [&](float sigma, bool horizontal) {
    const int d = static_cast<int>(std::floor(sigma * 3 * std::sqrt(2 * M_PI) / 4 + 0.5));
    if (!(sigma > 0) || d <= 1)
      return;
    const int odd[3][2] = {{d / 2, d / 2}, {d / 2, d / 2}, {d / 2, d / 2}};
    const int even[3][2] = {{d / 2, d / 2 - 1}, {d / 2 - 1, d / 2}, {d / 2, d / 2}};
    for (const auto& pass : d % 2 ? odd : even) {
      std::vector<uint8_t> out(pixels.size());
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          for (int c = 0; c < 4; ++c) {
            uint32_t sum = 0;
            for (int k = -pass[0]; k <= pass[1]; ++k) {
              const int sx = horizontal ? x + k : x, sy = horizontal ? y : y + k;
              if (sx >= 0 && sx < width && sy >= 0 && sy < height)
                sum += pixels[4 * (sy * width + sx) + c];
            }
            const uint32_t window = pass[0] + pass[1] + 1;
            out[4 * (y * width + x) + c] = static_cast<uint8_t>((sum + window / 2) / window);
          }
        }
      }
      pixels.swap(out);
    }
  };
  blur(sigma_x, true);
  blur(sigma_y, false);
  return pixels;
}

TEST(SkBlurImageFilterTest, MatchesThePlainBoxPasses) {
  const struct {
    int width, height;
    float sigma_x, sigma_y;
  } kCases[] = {
      {1, 1, 3, 3},     {3, 2, 1, 1},     {17, 9, 2.2f, 0}, {9, 17, 0, 2.2f},
      {97, 53, 10, 10}, {40, 7, 4.1f, 3}, {5, 120, 25, 25},
      // Rows are blurred in bands of 64: one and a part, the part not a
      // multiple of 4.
      {333, 70, 10, 10},
      // Windows of 150 and 226 pixels: the widest of the fast division and
      // one past it.
      {300, 3, 80, 0},  {3, 300, 0, 120},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " sigma " << c.sigma_x
                                    << "," << c.sigma_y);
    const SkBitmap source = Noise(c.width, c.height);
    const SkBitmap blurred =
        SkBlurImageFilter::Make(c.sigma_x, c.sigma_y, nullptr)->filterImage(source);
    ASSERT_EQ(source.dimensions(), blurred.dimensions());
    const std::vector<uint8_t> expected = Reference(source, c.sigma_x, c.sigma_y);
    int mismatches = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        mismatches += memcmp(blurred.getAddr32(x, y), &expected[4 * (y * c.width + x)], 4) != 0;
    EXPECT_EQ(0, mismatches);
  }
}

// The bands come top to bottom, together the filtered image, even when each
// call scribbles over the source rows it has been handed, as drawing the
// band over its source does.
TEST(SkBlurImageFilterTest, BandsMakeTheFilteredImageInOrder) {
  const struct {
    int width, height;
    float sigma_x, sigma_y;
  } kCases[] = {
      {97, 53, 10, 10}, {40, 70, 4.1f, 0}, {33, 65, 0, 3}, {1, 1, 3, 3}, {5, 32, 0.1f, 0.1f},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " sigma " << c.sigma_x
                                    << "," << c.sigma_y);
    const SkBitmap source = Noise(c.width, c.height);
    const SkBitmap expected =
        SkBlurImageFilter::Make(c.sigma_x, c.sigma_y, nullptr)->filterImage(source);
    SkBitmap scribbled;
    ASSERT_TRUE(source.copyTo(&scribbled));
    int next_top = 0;
    int mismatches = 0;
    ASSERT_TRUE(SkBlurImageFilter::FilterInBands(
        c.sigma_x, c.sigma_y, scribbled, [&](const SkBitmap& band, int top) {
          EXPECT_EQ(next_top, top);
          EXPECT_EQ(c.width, band.width());
          ASSERT_GT(band.height(), 0);
          for (int y = 0; y < band.height(); ++y) {
            mismatches += memcmp(band.getAddr32(0, y), expected.getAddr32(0, top + y),
                                 4 * c.width) != 0;
            memset(scribbled.getAddr32(0, top + y), 0xA5, 4 * c.width);
          }
          next_top = top + band.height();
        }));
    EXPECT_EQ(c.height, next_top);
    EXPECT_EQ(0, mismatches);
  }

  bool called = false;
  EXPECT_FALSE(SkBlurImageFilter::FilterInBands(
      3, 3, SkBitmap(), [&](const SkBitmap&, int) { called = true; }));
  EXPECT_FALSE(called);
}

// What lets a frame of nothing but opaque black skip its blur: drawn over
// itself, the blur leaves it as it was, edges included.
TEST(SkBlurImageFilterTest, OpaqueBlackBlurredOverItselfStaysOpaqueBlack) {
  SkBitmap black;
  black.allocN32Pixels(70, 41);
  black.eraseColor(SK_ColorBLACK);
  SkCanvas canvas(black);
  ASSERT_TRUE(SkBlurImageFilter::FilterInBands(
      10, 10, black, [&](const SkBitmap& band, int top) { canvas.drawBitmap(band, 0, top); }));
  canvas.flush();
  int changed = 0;
  for (int y = 0; y < black.height(); ++y)
    for (int x = 0; x < black.width(); ++x)
      changed += *black.getAddr32(x, y) != SkPreMultiplyColor(SK_ColorBLACK);
  EXPECT_EQ(0, changed);
}

// Sigmas no box can hold: NaN and negative ones blur nothing, and the huge
// ones blur every pixel away, as a box far wider than the image does.
TEST(SkBlurImageFilterTest, SigmasBeyondAnyBox) {
  const float kInf = std::numeric_limits<float>::infinity();
  const struct {
    float sigma;
    bool blurred_away;
  } kCases[] = {
      {std::numeric_limits<float>::quiet_NaN(), false},
      {-kInf, false},
      {-std::numeric_limits<float>::max(), false},
      // Boxes of about 16.8 million pixels: 255 times the window wraps
      // 32 bits to less than 16.
      {8941720.0f, true},
      {1e9f, true},
      {std::numeric_limits<float>::max(), true},
      {kInf, true},
  };
  const SkBitmap source = Noise(7, 5);
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "sigma " << c.sigma);
    for (const bool horizontal : {true, false}) {
      const SkBitmap blurred =
          SkBlurImageFilter::Make(horizontal ? c.sigma : 0, horizontal ? 0 : c.sigma, nullptr)
              ->filterImage(source);
      ASSERT_EQ(source.dimensions(), blurred.dimensions());
      int kept = 0, transparent = 0;
      for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
          kept += *blurred.getAddr32(x, y) == *source.getAddr32(x, y);
          transparent += *blurred.getAddr32(x, y) == 0;
        }
      }
      EXPECT_EQ(35, c.blurred_away ? transparent : kept);
    }
  }
}

}  // namespace
