/*
 * Compares what HarfBuzz reports for a font with what Skia gives directly for the same typeface
 * and size. Each test makes its fonts through MakeFont, which keeps them in the fixture until the
 * test ends, and sets up a separate SkPaint where it needs reference values.
 */
#include "ui/gfx/harfbuzz_font_skia.h"

#include <limits>

#include "skia/include/core/SkPaint.h"
#include "skia/include/core/SkTypeface.h"
#include "gtest/gtest.h"
#include "ui/gfx/font.h"
#include "ui/gfx/font_render_params.h"
#include "ui/gfx/skia_typeface.h"
#include "ui/gfx/skia_util.h"

namespace gfx {
namespace {

class HarfBuzzFontSkiaTest : public testing::Test {
 protected:
  void SetUp() override {
    // The expectations on glyphs assume a DejaVu face; if no typeface is made, the assertion ends
    // the test before its body runs.
    typeface_ = internal::CreateSkiaTypeface(Font("DejaVu Sans", 16), false,
                                             Font::Weight::NORMAL);
    ASSERT_TRUE(typeface_);
  }

  // Destroyed with the test.
  hb_font_t* MakeFont(float size) {
    hb_font_t* font = CreateHarfBuzzFont(typeface_, size, FontRenderParams(),
                                         false);
    // hb_font_destroy as the deleter releases the font, and with it the FontData attached to it.
    fonts_.emplace_back(font, hb_font_destroy);
    return font;
  }

  hb_codepoint_t GlyphOf(hb_font_t* font, hb_codepoint_t unicode) {
    // Starts at a value other than 0, so a callback that wrote nothing would show up as 0xFFFF.
    hb_codepoint_t glyph = 0xFFFF;
    EXPECT_TRUE(hb_font_get_nominal_glyph(font, unicode, &glyph)) << unicode;
    return glyph;
  }

  sk_sp<SkTypeface> typeface_;
  std::vector<std::unique_ptr<hb_font_t, void (*)(hb_font_t*)>> fonts_;
};

TEST_F(HarfBuzzFontSkiaTest, SizesShareOneFaceAndScaleByTextSize) {
  // Scales are the size times 65536: 0.5 gives 32768, and 1e10 is far past int and saturates.
  struct {
    float size;
    int scale;
  } cases[] = {
      {12.0f, 12 * 65536},
      {0.5f, 32768},
      {0.0f, 0},
      {1e10f, std::numeric_limits<int>::max()},
  };
  // The reference face comes from a size outside the table, so each row shows sharing between two
  // different sizes.
  hb_face_t* face = hb_font_get_face(MakeFont(16.0f));
  for (const auto& c : cases) {
    hb_font_t* font = MakeFont(c.size);
    EXPECT_EQ(face, hb_font_get_face(font)) << c.size;
    int x_scale = 0;
    int y_scale = 0;
    hb_font_get_scale(font, &x_scale, &y_scale);
    EXPECT_EQ(c.scale, x_scale) << c.size;
    EXPECT_EQ(c.scale, y_scale) << c.size;
  }
}

TEST_F(HarfBuzzFontSkiaTest, GlyphsComeFromSkiaAndMissingOnesStayMissing) {
  hb_font_t* small = MakeFont(10.0f);
  hb_font_t* large = MakeFont(40.0f);

  SkPaint paint;
  paint.setTypeface(typeface_);
  paint.setTextEncoding(SkPaint::kUTF32_TextEncoding);
  const uint32_t letter = 'a';
  uint16_t expected = 0;
  paint.textToGlyphs(&letter, sizeof(letter), &expected);
  // Glyph 0 means missing, and comparing two missing glyphs would prove nothing.
  ASSERT_NE(0, expected);
  EXPECT_EQ(expected, GlyphOf(small, 'a'));
  EXPECT_EQ(expected, GlyphOf(large, 'a'));
  hb_codepoint_t glyph = 0;
  // Goes through the variation callback, which must give the same glyph as the plain lookup.
  EXPECT_TRUE(hb_font_get_glyph(large, 'a', 0xFE0F, &glyph));
  EXPECT_EQ(expected, glyph);

  // A private-use code point no DejaVu font has.
  for (hb_font_t* font : {small, large, small}) {
    // Reset on each pass to show that 0 is written on failure. The first pass asks Skia; the next
    // two find the cached 0, as both sizes share one glyph map.
    glyph = 0xFFFF;
    EXPECT_FALSE(hb_font_get_nominal_glyph(font, 0xE000, &glyph));
    EXPECT_EQ(0u, glyph);
  }
}

TEST_F(HarfBuzzFontSkiaTest, AdvancesAndExtentsFollowSkia) {
  const float size = 20.0f;
  hb_font_t* font = MakeFont(size);
  const uint16_t glyph = static_cast<uint16_t>(GlyphOf(font, 'x'));

  SkPaint paint;
  paint.setTypeface(typeface_);
  paint.setTextSize(size);
  paint.setTextEncoding(SkPaint::kGlyphID_TextEncoding);
  SkScalar width = 0;
  SkRect bounds;
  paint.getTextWidths(&glyph, sizeof(glyph), &width, &bounds);
  // Rules out a match of two zero advances.
  ASSERT_GT(width, 0);
  EXPECT_EQ(SkiaScalarToHarfBuzzUnits(width),
            hb_font_get_glyph_h_advance(font, glyph));

  // 'x' sits above the baseline: HarfBuzz's y axis points up.
  hb_glyph_extents_t extents;
  ASSERT_TRUE(hb_font_get_glyph_extents(font, glyph, &extents));
  EXPECT_EQ(SkiaScalarToHarfBuzzUnits(bounds.fLeft), extents.x_bearing);
  // Skia's top is negative above the baseline, so negating it gives a positive bearing.
  EXPECT_EQ(SkiaScalarToHarfBuzzUnits(-bounds.fTop), extents.y_bearing);
  EXPECT_EQ(SkiaScalarToHarfBuzzUnits(bounds.width()), extents.width);
  EXPECT_GT(extents.y_bearing, 0);
  // The height is negative because the box runs downwards from its top.
  EXPECT_LT(extents.height, 0);
}

TEST_F(HarfBuzzFontSkiaTest, KerningFollowsTheTypefaceHorizontallyOnly) {
  const float size = 32.0f;
  hb_font_t* font = MakeFont(size);
  const uint16_t glyphs[2] = {static_cast<uint16_t>(GlyphOf(font, 'A')),
                              static_cast<uint16_t>(GlyphOf(font, 'V'))};
  int32_t adjustment = 0;
  int expected = 0;
  // If the typeface offers no pair kerning, expected stays 0 and the callback must return 0 too.
  if (typeface_->getKerningPairAdjustments(glyphs, 2, &adjustment)) {
    // The same formula as in the callback: design units times size over units per em.
    expected = SkiaScalarToHarfBuzzUnits(adjustment * size /
                                         typeface_->getUnitsPerEm());
  }
  EXPECT_EQ(expected,
            hb_font_get_glyph_h_kerning(font, glyphs[0], glyphs[1]));
  // The paint is not set to vertical text, so the vertical callback returns 0 even for a kerned
  // pair.
  EXPECT_EQ(0, hb_font_get_glyph_v_kerning(font, glyphs[0], glyphs[1]));
}

}  // namespace
}  // namespace gfx
