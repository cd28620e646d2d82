/*
 * Checks CreateHSLShiftedBitmap against exact pixel values: shifts that change nothing, both ends
 * of lightness, the fixed-point shortcuts, the general route and the rejected inputs. Several
 * tests share the eight pixels of MakeSource, whose translucent and transparent entries show up
 * mistakes in premultiplied alpha. In a shift, -1 leaves a component alone, and 0.5 leaves
 * saturation or lightness as it was.
 */
#include "ui/gfx/skbitmap_operations.h"

#include "gtest/gtest.h"
#include "skia/include/core/SkColorPriv.h"
#include "skia/include/core/SkUnPreMultiply.h"

namespace {

// A 4x2 bitmap of assorted premultiplied pixels, some translucent.
SkBitmap MakeSource() {
  const SkColor kColours[] = {0xFFFFC864, 0xFF000000, 0xFFFFFFFF, 0x80FF0000,
                              0xC0336699, 0x00000000, 0xFF10E020, 0x40808080};
  SkBitmap bitmap;
  bitmap.allocN32Pixels(4, 2);
  // The table holds unpremultiplied colours, so each is converted before it is stored: 0x80FF0000
  // becomes 0x80800000. Index 5 lands at x 1, y 1.
  for (int i = 0; i < 8; ++i)
    *bitmap.getAddr32(i % 4, i / 4) = SkPreMultiplyColor(kColours[i]);
  return bitmap;
}

TEST(SkBitmapOperationsTest, NoChangeCopiesExactly) {
  SkBitmap source = MakeSource();
  // The last shift is 0.0002 away from 0.5 in both components and must still count as no change,
  // giving an exact copy.
  for (color_utils::HSL shift : {color_utils::HSL{-1, -1, -1},
                                 color_utils::HSL{-1, 0.5, 0.5},
                                 color_utils::HSL{-1, 0.5002, 0.4998}}) {
    SkBitmap result = SkBitmapOperations::CreateHSLShiftedBitmap(source, shift);
    ASSERT_EQ(source.dimensions(), result.dimensions());
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(*source.getAddr32(x, y), *result.getAddr32(x, y));
  }
}

TEST(SkBitmapOperationsTest, LightnessExtremes) {
  SkBitmap source = MakeSource();
  SkBitmap black = SkBitmapOperations::CreateHSLShiftedBitmap(source, {-1, -1, 0});
  SkBitmap white = SkBitmapOperations::CreateHSLShiftedBitmap(source, {-1, -1, 1});
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Alpha must survive both extremes. For alpha 0x80, black is 0x80000000 and white is
      // 0x80808080, because premultiplied white has every colour equal to alpha.
      const uint32_t a = SkGetPackedA32(*source.getAddr32(x, y));
      EXPECT_EQ(a << 24, *black.getAddr32(x, y));
      EXPECT_EQ(a * 0x01010101u, *white.getAddr32(x, y));
    }
  }
}

TEST(SkBitmapOperationsTest, FixedPointPaths) {
  // One opaque pixel (r 255, g 200, b 100) through each fast path.
  SkBitmap source;
  source.allocN32Pixels(1, 1);
  *source.getAddr32(0, 0) = 0xFFFFC864;
  // The expected values pin truncation: 355 / 2 gives 177 (0xB1), not 178, and 177 * 0.4 = 70.8
  // gives 70 (0x46). Rounding to nearest would fail here.
  const struct {
    color_utils::HSL shift;
    uint32_t expected;
  } kCases[] = {
      // Saturation 0: lum = 255 + 100, each colour 355 * 32768 / 65536.
      {{-1, 0, -1}, 0xFFB1B1B1},
      // Lightness 0.25: each colour halves, truncated.
      {{-1, -1, 0.25}, 0xFF7F6432},
      // Lightness 0.75: half way to white.
      {{-1, -1, 0.75}, 0xFFFFE3B1},
      // Saturation 0 and lightness 0.2: grey, then scaled by 0.4.
      {{-1, 0, 0.2}, 0xFF464646},
      // Saturation 0 and lightness 0.75.
      {{-1, 0, 0.75}, 0xFFD8D8D8},
  };
  for (const auto& c : kCases) {
    SkBitmap result = SkBitmapOperations::CreateHSLShiftedBitmap(source, c.shift);
    EXPECT_EQ(c.expected, *result.getAddr32(0, 0))
        << c.shift.h << " " << c.shift.s << " " << c.shift.l;
  }
}

TEST(SkBitmapOperationsTest, HueShiftTakesTheGeneralPath) {
  SkBitmap source = MakeSource();
  // Unlike -1, hue 0 is a real hue (red), so the shift has work to do although 0.5 leaves
  // saturation and lightness alone.
  const color_utils::HSL shift = {0, 0.5, 0.5};
  SkBitmap result = SkBitmapOperations::CreateHSLShiftedBitmap(source, shift);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      SkColor expected = color_utils::HSLShift(
          SkUnPreMultiply::PMColorToColor(*source.getAddr32(x, y)), shift);
      EXPECT_EQ(SkPreMultiplyColor(expected), *result.getAddr32(x, y));
    }
  }
}

TEST(SkBitmapOperationsDeathTest, RejectsEmptyAndNonN32Bitmaps) {
  SkBitmap empty;
  // The pattern is a regular expression matched against the failed check's message, hence the
  // escaped parentheses; rewording that condition breaks the test.
  EXPECT_DEATH(SkBitmapOperations::CreateHSLShiftedBitmap(empty, {-1, 0, 0}),
               "bitmap.empty\\(\\) == false");
  SkBitmap rgba;
  // This format is refused only where N32 is not RGBA, since kN32_SkColorType names the platform's
  // own 32-bit order.
  rgba.allocPixels(SkImageInfo::Make(2, 2, kRGBA_8888_SkColorType, kPremul_SkAlphaType));
  EXPECT_DEATH(SkBitmapOperations::CreateHSLShiftedBitmap(rgba, {-1, 0, 0}),
               "bitmap.colorType\\(\\) == kN32_SkColorType");
}

// Greying wide rows takes four pixels at a time; each pixel must come out as
// it does alone.
TEST(SkBitmapOperationsTest, GreyingAWideRowMatchesEachPixelAlone) {
  // Eleven pixels make two groups of four and three left over, so both kinds are compared. The
  // first eight are MakeSource's pixels in order; the last three repeat its first three.
  SkBitmap row;
  row.allocN32Pixels(11, 1);
  for (int x = 0; x < 11; ++x) {
    const SkBitmap source = MakeSource();
    *row.getAddr32(x, 0) = *source.getAddr32(x % 4, (x / 4) % 2);
  }
  // Below 0.5 the grey is scaled by twice the lightness: by 0, 0.4 and 0.9988 here.
  for (double lightness : {0.0, 0.2, 0.4994}) {
    SCOPED_TRACE(lightness);
    const color_utils::HSL shift = {-1, 0, lightness};
    const SkBitmap wide = SkBitmapOperations::CreateHSLShiftedBitmap(row, shift);
    for (int x = 0; x < 11; ++x) {
      SkBitmap pixel;
      pixel.allocN32Pixels(1, 1);
      *pixel.getAddr32(0, 0) = *row.getAddr32(x, 0);
      const SkBitmap alone = SkBitmapOperations::CreateHSLShiftedBitmap(pixel, shift);
      EXPECT_EQ(*alone.getAddr32(0, 0), *wide.getAddr32(x, 0)) << x;
    }
  }
}

}  // namespace
