/*
 * Checks that a typeface made from a font keeps its family, slant and boldness, and that Skia then
 * measures text as the native font does. The first test goes through CreateSkiaTypeface; the
 * second calls Skia's own factory, so it compares metrics without a derived face in between. Both
 * need the DejaVu Sans family to be installed.
 */
#include "ui/gfx/skia_typeface.h"

#include "base/mac/foundation_util.h"
#include "gtest/gtest.h"
#include "skia/include/core/SkPaint.h"
#include "skia/include/core/SkTypeface.h"
#include "skia/include/ports/SkTypeface_mac.h"
#include "ui/gfx/font.h"

namespace gfx {
namespace {

TEST(SkiaTypefaceTest, TypefaceOfTheDerivedFace) {
  const Font font("DejaVu Sans", 16);
  const struct {
    bool italic;
    Font::Weight weight;
  } kCases[] = {
      {false, Font::Weight::NORMAL},
      {true, Font::Weight::NORMAL},
      {false, Font::Weight::BOLD},
      {true, Font::Weight::HEAVY},
      {false, Font::Weight::SEMI_BOLD},  // below bold: the regular face
  };
  for (const auto& c : kCases) {
    sk_sp<SkTypeface> typeface = internal::CreateSkiaTypeface(font, c.italic, c.weight);
    ASSERT_TRUE(typeface);
    EXPECT_EQ("DejaVu Sans", typeface->familyName());
    EXPECT_EQ(c.italic, typeface->isItalic());
    EXPECT_EQ(c.weight >= Font::Weight::BOLD, typeface->isBold());
  }
  // The same face always gives the same typeface.
  EXPECT_EQ(internal::CreateSkiaTypeface(font, false, Font::Weight::BOLD)->uniqueID(),
            internal::CreateSkiaTypeface(Font("DejaVu Sans", 9), false, Font::Weight::BOLD)
                ->uniqueID());

  // An unknown family yields no native font, which must come back as a null typeface, not a
  // substitute.
  EXPECT_FALSE(internal::CreateSkiaTypeface(Font("No Such Family 0x5f3a", 12), false,
                                            Font::Weight::NORMAL));
  EXPECT_FALSE(SkCreateTypefaceFromCTFont(nullptr));
}

TEST(SkiaTypefaceTest, TypefaceMeasuresLikeTheNativeFont) {
  const Font font("DejaVu Sans", 20);
  NSFont* native = font.GetNativeFont();
  sk_sp<SkTypeface> typeface = SkCreateTypefaceFromCTFont(base::mac::NSToCFCast(native));
  ASSERT_TRUE(typeface);
  SkPaint paint;
  paint.setTypeface(typeface);
  // Must equal the font's size, or none of the measurements below would agree.
  paint.setTextSize(20);
  SkGlyphID x;
  ASSERT_EQ(1, paint.textToGlyphs("x", 1, &x));
  EXPECT_EQ(native->glyphWithName(CFSTR("x")), x);
  // From here text is read as 16-bit glyph ids, so the length of 2 bytes below means one glyph.
  // Under the default UTF-8 encoding those bytes would be read as characters.
  paint.setTextEncoding(SkPaint::kGlyphID_TextEncoding);
  SkScalar width;
  SkRect bounds;
  paint.getTextWidths(&x, 2, &width, &bounds);
  EXPECT_FLOAT_EQ(native->advancementForGlyph(x).width, width);
  EXPECT_FLOAT_EQ(native->boundingRectForGlyph(x).size.width, bounds.width());
  SkPaint::FontMetrics metrics;
  paint.getFontMetrics(&metrics);
  // Skia's y axis points down, so its ascent is negative and its descent positive, the reverse of
  // the native font's signs.
  EXPECT_FLOAT_EQ(native->ascender(), -metrics.fAscent);
  EXPECT_FLOAT_EQ(native->descender(), -metrics.fDescent);
}

}  // namespace
}  // namespace gfx
