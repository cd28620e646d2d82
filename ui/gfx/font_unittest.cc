/*
 * Checks gfx::Font against the platform's NSFont objects: lookup by name, derivation, wrapping of
 * a native font, and the metrics it reports. ExpectMetricsOfNativeFont recomputes each metric from
 * the native font, so the tests need no fixed pixel numbers. Fonts that resolve to nothing and
 * sizes near the int limit cover the edges.
 */
#include "ui/gfx/font.h"

#include <cmath>
#include <limits>
#include <string>

#include "base/mac/foundation_util.h"
#include "base/strings/sys_string_conversions.h"
#include "gtest/gtest.h"
#include "platform/app_kit/ns_font.h"
#include "ui/gfx/font_render_params.h"

namespace gfx {
namespace {

// A family that fontconfig resolves on every machine the tests run on.
const char kFamily[] = "DejaVu Sans";

// The metrics the font must report, from its native font.
void ExpectMetricsOfNativeFont(const Font& font) {
  NSFont* native = font.GetNativeFont();
  // On failure this returns from the helper only; the calling test goes on.
  ASSERT_TRUE(native);
  // The ascent is rounded up before it enters the height, and the sum is rounded up again. Ascent
  // 12.1, descent 3.2 and no leading give 13 + 3.2, so 17, where rounding once would give 16.
  const int ascent = static_cast<int>(std::ceil(native->ascender()));
  EXPECT_EQ(ascent, font.GetBaseline());
  EXPECT_EQ(static_cast<int>(std::ceil(native->capHeight())), font.GetCapHeight());
  EXPECT_EQ(static_cast<int>(
                std::ceil(ascent + std::fabs(native->descender()) + native->leading())),
            font.GetHeight());
  // The width is truncated before it is multiplied: a box 7.8 wide counts as 7, and ten characters
  // as 70.
  const int x_width =
      static_cast<int>(native->boundingRectForGlyph(native->glyphWithName(CFSTR("x"))).size.width);
  // With a width of zero the checks below would pass without showing anything.
  EXPECT_GT(x_width, 0);
  EXPECT_EQ(0, font.GetExpectedTextWidth(0));
  EXPECT_EQ(10 * x_width, font.GetExpectedTextWidth(10));
}

TEST(FontTest, NameAndSize) {
  Font font(kFamily, 13);
  EXPECT_EQ(kFamily, font.GetFontName());
  EXPECT_EQ(kFamily, font.GetActualFontNameForTesting());
  EXPECT_EQ(13, font.GetFontSize());
  EXPECT_EQ(Font::NORMAL, font.GetStyle());
  EXPECT_EQ(Font::Weight::NORMAL, font.GetWeight());
  EXPECT_EQ(13.0, font.GetNativeFont()->pointSize());
  ExpectMetricsOfNativeFont(font);
  EXPECT_GT(font.GetHeight(), font.GetBaseline());
  EXPECT_GT(font.GetBaseline(), font.GetCapHeight());
  // The render parameters are the process-wide ones.
  EXPECT_EQ(FontRenderParams::SUBPIXEL_RENDERING_RGB, font.GetFontRenderParams().subpixel_rendering);
}

TEST(FontTest, FontNamesAreTriedAfterFamilies) {
  // This names a single face, not a family. GetFontName keeps the requested text, while the actual
  // name is the family of the face found.
  Font font("DejaVuSans-Bold", 12);
  ASSERT_TRUE(font.GetNativeFont());
  EXPECT_EQ("DejaVuSans-Bold", font.GetFontName());
  EXPECT_EQ(kFamily, font.GetActualFontNameForTesting());
  // The requested style and weight, not those of the face found.
  EXPECT_EQ(Font::Weight::NORMAL, font.GetWeight());
}

TEST(FontTest, DeriveKeepsTheNameAndTakesTheAskedStyle) {
  Font font(kFamily, 12);
  Font derived = font.Derive(2, Font::ITALIC, Font::Weight::BOLD);
  EXPECT_EQ(14, derived.GetFontSize());
  EXPECT_EQ(Font::ITALIC, derived.GetStyle());
  EXPECT_EQ(Font::Weight::BOLD, derived.GetWeight());
  EXPECT_EQ(kFamily, derived.GetFontName());
  NSFont* native = derived.GetNativeFont();
  ASSERT_TRUE(native);
  EXPECT_EQ(14.0, native->pointSize());
  // Masked to two traits, since the descriptor may report others as well.
  EXPECT_EQ(NSFontBoldTrait | NSFontItalicTrait,
            native->fontDescriptor()->symbolicTraits() & (NSFontBoldTrait | NSFontItalicTrait));
  ExpectMetricsOfNativeFont(derived);

  // Weights below bold give the unbold face; the asked weight is kept.
  Font medium = derived.Derive(-2, Font::NORMAL | Font::UNDERLINE, Font::Weight::SEMI_BOLD);
  EXPECT_EQ(Font::Weight::SEMI_BOLD, medium.GetWeight());
  EXPECT_EQ(Font::NORMAL | Font::UNDERLINE, medium.GetStyle());
  // Size 14 - 2 is back at 12 with neither bold nor italic, so the very same native object is
  // expected; underline does not select another face.
  EXPECT_EQ(font.GetNativeFont(), medium.GetNativeFont());
}

TEST(FontTest, NativeFontTraitsGiveStyleAndWeight) {
  NSFontManager* manager = NSFontManager::sharedFontManager();
  NSFont* regular = Font(kFamily, 15).GetNativeFont();
  // Each call adds one trait to the font it is given, so bold italic takes two.
  NSFont* bold_italic = manager->convertFontToHaveTrait(
      manager->convertFontToHaveTrait(regular, NSBoldFontMask), NSItalicFontMask);
  const struct {
    NSFont* native;
    int style;
    Font::Weight weight;
  } kCases[] = {
      {regular, Font::NORMAL, Font::Weight::NORMAL},
      {manager->convertFontToHaveTrait(regular, NSBoldFontMask), Font::NORMAL,
       Font::Weight::BOLD},
      {bold_italic, Font::ITALIC, Font::Weight::BOLD},
  };
  for (const auto& c : kCases) {
    Font font(c.native);
    EXPECT_EQ(c.style, font.GetStyle());
    EXPECT_EQ(c.weight, font.GetWeight());
    EXPECT_EQ(15, font.GetFontSize());
    EXPECT_EQ(kFamily, font.GetFontName());
    // The font wraps the object it was given and does not look up another by name.
    EXPECT_EQ(c.native, font.GetNativeFont());
  }
}

TEST(FontTest, UnknownNamesGiveZeroMetrics) {
  Font font("No Such Family 0x5f3a", 12);
  EXPECT_FALSE(font.GetNativeFont());
  EXPECT_EQ("No Such Family 0x5f3a", font.GetFontName());
  EXPECT_EQ("", font.GetActualFontNameForTesting());
  EXPECT_EQ(12, font.GetFontSize());
  EXPECT_EQ(0, font.GetHeight());
  EXPECT_EQ(0, font.GetBaseline());
  EXPECT_EQ(0, font.GetCapHeight());
  EXPECT_EQ(0, font.GetExpectedTextWidth(5));
  // Default render parameters, as nothing was measured.
  EXPECT_EQ(FontRenderParams::SUBPIXEL_RENDERING_NONE,
            font.GetFontRenderParams().subpixel_rendering);

  // Deriving works without a native font: the size still becomes 12 + 1 = 13 and the metrics stay
  // zero.
  Font derived = font.Derive(1, Font::ITALIC, Font::Weight::BOLD);
  EXPECT_FALSE(derived.GetNativeFont());
  EXPECT_EQ(13, derived.GetFontSize());
  EXPECT_EQ(0, derived.GetHeight());
}

TEST(FontTest, HugeSizesSaturate) {
  const int kMax = std::numeric_limits<int>::max();
  Font font(kFamily, kMax - 1);
  ASSERT_TRUE(font.GetNativeFont());
  // The line is taller than an int can hold; the ascent is not.
  EXPECT_EQ(kMax, font.GetHeight());
  EXPECT_GT(font.GetBaseline(), 0);
  EXPECT_LT(font.GetBaseline(), kMax);
  // kMax - 1 + 2 would overflow an int, so the size stops at kMax.
  EXPECT_EQ(kMax, font.Derive(2, Font::NORMAL, Font::Weight::NORMAL).GetFontSize());
}

TEST(FontTest, DefaultFontIsTheSystemFont) {
  Font font;
  ASSERT_TRUE(font.GetNativeFont());
  // The system size is a floating-point value and is truncated to the int the font reports.
  EXPECT_EQ(static_cast<int>(NSFont::systemFontSize()), font.GetFontSize());
  EXPECT_EQ(base::SysCFStringRefToUTF8(font.GetNativeFont()->familyName()), font.GetFontName());
  EXPECT_GT(font.GetHeight(), 0);

  // Copies share the platform font.
  Font copy = font;
  // Compares pointers, so an equal but separate platform font would fail.
  EXPECT_EQ(font.platform_font(), copy.platform_font());
}

}  // namespace
}  // namespace gfx
