/*
 * Checks the colour conversions against known values, then as a round trip, then through HSLShift
 * with one component active at a time. The shift cases use a half-transparent colour where they
 * can show that alpha survives.
 */
#include "ui/gfx/color_utils.h"

#include "gtest/gtest.h"

namespace color_utils {
namespace {

constexpr SkColor kWhite = 0xFFFFFFFF;
constexpr SkColor kRed = 0xFFFF0000;

TEST(ColorUtilsTest, SkColorToHSL) {
  struct {
    SkColor color;
    double h, s, l;
  } const kCases[] = {
      {kWhite, 0, 0, 1},
      {0xFF000000, 0, 0, 0},
      {kRed, 0, 1, 0.5},
      {0xFF00FF00, 1.0 / 3.0, 1, 0.5},
      {0xFF0000FF, 2.0 / 3.0, 1, 0.5},
      {0xFFFF00FF, 5.0 / 6.0, 1, 0.5},  // Magenta: red wins the tie.
      {0x80336699, 7.0 / 12.0, 0.5, 0.4},
  };
  // The hex colour is streamed so that a failure names its case.
  for (const auto& c : kCases) {
    HSL hsl;
    SkColorToHSL(c.color, &hsl);
    EXPECT_NEAR(c.h, hsl.h, 1e-9) << std::hex << c.color;
    EXPECT_NEAR(c.s, hsl.s, 1e-9) << std::hex << c.color;
    EXPECT_NEAR(c.l, hsl.l, 1e-9) << std::hex << c.color;
  }
}

// Exact equality is expected because packing rounds each channel to the nearest integer, which
// absorbs the tiny floating-point error.
TEST(ColorUtilsTest, HSLRoundTrip) {
  for (SkColor color : {kRed, 0xFF00FF00u, 0xFF0000FFu, 0xFF336699u,
                        0xFFFEDCBAu, 0xFF010203u, 0xFF808080u}) {
    HSL hsl;
    SkColorToHSL(color, &hsl);
    EXPECT_EQ(color, HSLToSkColor(hsl, 0xFF)) << std::hex << color;
  }
  // 127.5 rounds away from zero.
  EXPECT_EQ(0x40808080u, HSLToSkColor({0.3, 0, 0.5}, 0x40));
}

TEST(ColorUtilsTest, HSLShift) {
  const SkColor color = 0x80336699;
  EXPECT_EQ(color, HSLShift(color, {-1, -1, -1}));
  EXPECT_EQ(color, HSLShift(color, {-1, -1, 0.5}));
  // Each channel moves the whole way to 255: 51 + (255 - 51) * 1.
  EXPECT_EQ(0x80FFFFFFu, HSLShift(color, {-1, -1, 1.0}));
  EXPECT_EQ(0x80000000u, HSLShift(color, {-1, -1, 0}));
  // Saturation 0 leaves a grey of the same lightness (0.4 of 255 is 102).
  EXPECT_EQ(0x80666666u, HSLShift(color, {-1, 0, -1}));
  // A new hue keeps saturation and lightness.
  EXPECT_EQ(0xFF00FFFFu, HSLShift(kRed, {0.5, -1, -1}));
}

}  // namespace
}  // namespace color_utils
