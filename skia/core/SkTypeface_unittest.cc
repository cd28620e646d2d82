/*
 * Checks typefaces and the paint's text methods against FreeType and fontconfig used directly,
 * with the installed DejaVu Sans as the sample font. PathOf finds the font's file independently of
 * the typeface's own path, and FreeTypeFace opens that file to supply the expected values. The
 * typeface tests cover sharing, glyph lookup, tables and kerning; the paint tests cover text
 * decoding, then scaling from font units to a text size.
 */
#include "skia/include/core/SkTypeface.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/test/freetype_face.h"
#include "skia/include/core/SkPaint.h"

namespace {

// Packs the first character into the highest byte, as font tables are tagged: 'head' becomes
// 0x68656164.
constexpr SkFontTableTag Tag(char a, char b, char c, char d) {
  return (SkFontTableTag(a) << 24) | (SkFontTableTag(b) << 16) | (SkFontTableTag(c) << 8) |
         SkFontTableTag(d);
}

using platform_test::FreeTypeFace;

// The file of the installed face that |family| and |style| find, asked of
// fontconfig by the face's PostScript name.
std::string PathOf(const char* family, SkFontStyle style) {
  // A null typeface is reported here but still dereferenced below, so the font must be installed.
  sk_sp<SkTypeface> typeface = SkTypeface::MakeFromName(family, style);
  EXPECT_TRUE(typeface);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_POSTSCRIPT_NAME,
                     reinterpret_cast<const FcChar8*>(typeface->postScriptName().c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  std::string path;
  FcChar8* file = nullptr;
  // The string belongs to |set|, so it is copied before the set is destroyed. No match leaves the
  // path empty, which callers have to check.
  if (set && set->nfont > 0 && FcPatternGetString(set->fonts[0], FC_FILE, 0, &file) == FcResultMatch)
    path = reinterpret_cast<const char*>(file);
  if (set)
    FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return path;
}

TEST(SkTypefaceTest, NamesFindFacesThatAreShared) {
  sk_sp<SkTypeface> bold = SkTypeface::MakeFromName("DejaVu Sans", SkFontStyle::Bold());
  ASSERT_TRUE(bold);
  EXPECT_EQ("DejaVu Sans", bold->familyName());
  EXPECT_EQ("DejaVuSans-Bold", bold->postScriptName());
  EXPECT_TRUE(bold->isBold());
  EXPECT_FALSE(bold->isItalic());
  // Pointer equality shows that the second request was served from the shared map rather than by
  // opening the file again.
  EXPECT_EQ(bold.get(), SkTypeface::MakeFromName("DejaVu Sans", SkFontStyle::Bold()).get());

  sk_sp<SkTypeface> regular = SkTypeface::MakeFromName("DejaVu Sans", SkFontStyle());
  EXPECT_NE(bold->uniqueID(), regular->uniqueID());
  EXPECT_FALSE(regular->isBold());
  EXPECT_TRUE(SkTypeface::MakeFromName("DejaVu Sans", SkFontStyle::Italic())->isItalic());
  EXPECT_TRUE(SkTypeface::MakeDefault());

  std::string path = PathOf("DejaVu Sans", SkFontStyle());
  ASSERT_FALSE(path.empty());
  // Found by path, the face must be the very object found by name, which holds only if both routes
  // spell the path alike.
  EXPECT_EQ(regular.get(), SkTypeface::MakeFromFile(path.c_str()).get());
  // The file has no face at index 7, so opening fails even though the path is good.
  EXPECT_FALSE(SkTypeface::MakeFromFile(path.c_str(), 7));
  EXPECT_FALSE(SkTypeface::MakeFromFile("/nonexistent/font.ttf"));
  EXPECT_FALSE(SkTypeface::MakeFromFile(nullptr));
}

TEST(SkTypefaceTest, GlyphsTablesAndKerningComeFromTheFace) {
  sk_sp<SkTypeface> typeface = SkTypeface::MakeFromName("DejaVu Sans", SkFontStyle());
  std::string path = PathOf("DejaVu Sans", SkFontStyle());
  FreeTypeFace ft(path);
  ASSERT_TRUE(ft.get());
  EXPECT_EQ(ft.get()->units_per_EM, typeface->getUnitsPerEm());
  EXPECT_EQ(ft.get()->num_glyphs, typeface->countGlyphs());

  // Three characters the font has, then a private-use one it is expected to lack, so the first
  // missing index is 3 and its glyph is 0.
  const uint32_t chars[] = {'A', 'V', 0x20AC, 0xE000};
  SkGlyphID glyphs[4];
  EXPECT_EQ(3, typeface->charsToGlyphs(chars, SkTypeface::kUTF32_Encoding, glyphs, 4));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(FT_Get_Char_Index(ft.get(), chars[i]), glyphs[i]);
  EXPECT_EQ(0, glyphs[3]);
  const uint16_t utf16[] = {'A', 'V'};
  SkGlyphID again[2];
  EXPECT_EQ(2, typeface->charsToGlyphs(utf16, SkTypeface::kUTF16_Encoding, again, 2));
  EXPECT_EQ(glyphs[1], again[1]);

  // The 'head' table is 54 bytes; its units-per-em field sits at 18.
  EXPECT_EQ(54u, typeface->getTableSize(Tag('h', 'e', 'a', 'd')));
  uint8_t upem[2];
  // Font tables are big-endian: an em of 2048 is stored as the bytes 8 and 0, and (8 << 8) | 0
  // gives it back.
  EXPECT_EQ(2u, typeface->getTableData(Tag('h', 'e', 'a', 'd'), 18, 2, upem));
  EXPECT_EQ(typeface->getUnitsPerEm(), (upem[0] << 8) | upem[1]);
  // Offset 54 is exactly the table's end, the first offset with nothing to read.
  EXPECT_EQ(0u, typeface->getTableData(Tag('h', 'e', 'a', 'd'), 54, 2, upem));
  EXPECT_EQ(0u, typeface->getTableSize(Tag('z', 'z', 'z', 'z')));

  int32_t adjustment = 0;
  // Two glyphs make one pair, so a single integer is enough room.
  bool has_kerning = typeface->getKerningPairAdjustments(glyphs, 2, &adjustment);
  // Whether the font has kerning is asked of FreeType, so the test holds for builds of the font
  // with or without it.
  EXPECT_EQ(static_cast<bool>(FT_HAS_KERNING(ft.get())), has_kerning);
  if (has_kerning) {
    FT_Vector delta;
    FT_Get_Kerning(ft.get(), glyphs[0], glyphs[1], FT_KERNING_UNSCALED, &delta);
    EXPECT_EQ(delta.x, adjustment);
  }
}

TEST(SkPaintTextTest, EncodingsGiveTheSameGlyphs) {
  SkPaint paint;
  paint.setTypeface(SkTypeface::MakeFromName("DejaVu Sans", SkFontStyle()));
  // One, three, four and one bytes for the four characters. The same text takes five UTF-16 units,
  // the emoji being a surrogate pair, and four UTF-32 units.
  const char utf8[] = "A\xE2\x82\xAC\xF0\x9F\x98\x80z";
  const char16_t utf16[] = u"A\u20AC\U0001F600z";
  const char32_t utf32[] = U"A\u20AC\U0001F600z";
  std::vector<SkGlyphID> expected(4);
  paint.setTextEncoding(SkPaint::kUTF32_TextEncoding);
  // Lengths are in bytes, so four UTF-32 characters are 16. These glyphs are the reference for the
  // other encodings.
  ASSERT_EQ(4, paint.textToGlyphs(utf32, 16, expected.data()));
  EXPECT_NE(0, expected[0]);

  const struct {
    SkPaint::TextEncoding encoding;
    const void* text;
    size_t bytes;
  } kCases[] = {
      {SkPaint::kUTF8_TextEncoding, utf8, sizeof(utf8) - 1},
      {SkPaint::kUTF16_TextEncoding, utf16, sizeof(utf16) - 2},
      {SkPaint::kGlyphID_TextEncoding, expected.data(), 8},
  };
  for (const auto& c : kCases) {
    paint.setTextEncoding(c.encoding);
    EXPECT_EQ(4, paint.countText(c.text, c.bytes));
    std::vector<SkGlyphID> glyphs(4);
    EXPECT_EQ(4, paint.textToGlyphs(c.text, c.bytes, glyphs.data()));
    EXPECT_EQ(expected, glyphs);
  }

  // Malformed units are characters without glyphs.
  paint.setTextEncoding(SkPaint::kUTF8_TextEncoding);
  SkGlyphID bad[3];
  // The literal is split because 'b' is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(3, paint.textToGlyphs("a\xFF" "b", 3, bad));
  EXPECT_EQ(0, bad[1]);
  EXPECT_EQ(0, paint.textToGlyphs(nullptr, 4, bad));

  // Truncated and unpaired units: each is a character without a glyph
  // ('.'), and the characters around them keep theirs ('x').
  const struct {
    SkPaint::TextEncoding encoding;
    std::vector<uint16_t> units;  // bytes for UTF-8
    // One mark per decoded character, so the string's length also checks how many there are.
    const char* glyphs;
  } kMalformed[] = {
      {SkPaint::kUTF8_TextEncoding, {0xE2, 0x82}, ".."},
      {SkPaint::kUTF8_TextEncoding, {'a', 0xF0, 0x9F, 0x98}, "x..."},
      {SkPaint::kUTF8_TextEncoding, {0xC3, 'a'}, ".x"},
      {SkPaint::kUTF16_TextEncoding, {0xD83D}, "."},
      {SkPaint::kUTF16_TextEncoding, {0xDE00, 'a'}, ".x"},
      {SkPaint::kUTF16_TextEncoding, {0xD83D, 0xD83D, 0xDE00}, ".x"},
  };
  // A bad unit is stepped over alone. In {0xC3, 'a'} the lead byte finds no continuation and gives
  // '.', then 'a' decodes as usual; in {0xD83D, 0xD83D, 0xDE00} the first unit is unpaired and the
  // other two form one character.
  for (const auto& c : kMalformed) {
    paint.setTextEncoding(c.encoding);
    std::vector<uint8_t> bytes;
    for (uint16_t unit : c.units) {
      if (c.encoding == SkPaint::kUTF8_TextEncoding) {
        bytes.push_back(static_cast<uint8_t>(unit));
      } else {
        // UTF-16 units are split into bytes in the machine's own order, which is how the paint
        // reads them back.
        const auto* raw = reinterpret_cast<const uint8_t*>(&unit);
        bytes.insert(bytes.end(), raw, raw + 2);
      }
    }
    // A character takes at least one byte, so the byte count is always enough room.
    std::vector<SkGlyphID> glyphs(bytes.size());
    const int count = paint.textToGlyphs(bytes.data(), bytes.size(), glyphs.data());
    std::string got;
    for (int i = 0; i < count; ++i)
      got += glyphs[i] ? 'x' : '.';
    EXPECT_EQ(c.glyphs, got) << c.glyphs;
  }
}

TEST(SkPaintTextTest, WidthsBoundsAndMetricsScaleTheFace) {
  sk_sp<SkTypeface> typeface = SkTypeface::MakeFromName("DejaVu Sans", SkFontStyle());
  FreeTypeFace ft(PathOf("DejaVu Sans", SkFontStyle()));
  ASSERT_TRUE(ft.get());
  SkPaint paint;
  paint.setTypeface(typeface);
  paint.setTextSize(24);
  // Pixels per font unit: with an em of 2048, an advance of 1024 becomes 12 at size 24.
  const float s = 24.0f / ft.get()->units_per_EM;

  paint.setTextEncoding(SkPaint::kUTF8_TextEncoding);
  SkGlyphID glyphs[3];
  ASSERT_EQ(3, paint.textToGlyphs("H g", 3, glyphs));
  // From here on the text is the glyph array itself, whose length is 6 bytes for three glyphs.
  paint.setTextEncoding(SkPaint::kGlyphID_TextEncoding);
  SkScalar widths[3];
  SkRect bounds[3];
  ASSERT_EQ(3, paint.getTextWidths(glyphs, sizeof(glyphs), widths, bounds));
  float total = 0;
  for (int i = 0; i < 3; ++i) {
    // Unscaled loading gives font units. |m| refers to the face's single glyph slot and holds
    // these numbers only until the next load.
    FT_Load_Glyph(ft.get(), glyphs[i], FT_LOAD_NO_SCALE);
    const FT_Glyph_Metrics& m = ft.get()->glyph->metrics;
    EXPECT_FLOAT_EQ(m.horiAdvance * s, widths[i]);
    total += widths[i];
    if (i == 1) {
      EXPECT_TRUE(bounds[i].isEmpty());  // a space has no ink
      continue;
    }
    EXPECT_FLOAT_EQ(m.horiBearingX * s, bounds[i].fLeft);
    // FreeType measures the bearing upwards while the bounds grow downwards, hence the minus sign.
    EXPECT_FLOAT_EQ(-m.horiBearingY * s, bounds[i].fTop);
    EXPECT_FLOAT_EQ((m.height - m.horiBearingY) * s, bounds[i].fBottom);
  }
  EXPECT_LT(bounds[0].fTop, 0);
  EXPECT_GT(bounds[2].fBottom, 0);  // "g" descends

  SkRect ink;
  // The ink box joins the glyph boxes, each moved by the advances before it. Its left edge is that
  // of "H" at the origin, its right edge that of "g" after two advances, and its bottom the
  // descender of "g".
  EXPECT_FLOAT_EQ(total, paint.measureText(glyphs, sizeof(glyphs), &ink));
  EXPECT_FLOAT_EQ(bounds[0].fLeft, ink.fLeft);
  EXPECT_FLOAT_EQ(widths[0] + widths[1] + bounds[2].fRight, ink.fRight);
  EXPECT_FLOAT_EQ(bounds[2].fBottom, ink.fBottom);

  SkPaint::FontMetrics metrics;
  SkScalar spacing = paint.getFontMetrics(&metrics);
  EXPECT_FLOAT_EQ(-ft.get()->ascender * s, metrics.fAscent);
  EXPECT_FLOAT_EQ(-ft.get()->descender * s, metrics.fDescent);
  // Spacing is descent minus ascent plus leading, which adds up to the face's line height as long
  // as the leading was not clamped to 0.
  EXPECT_FLOAT_EQ(ft.get()->height * s, spacing);
  EXPECT_FLOAT_EQ(-ft.get()->underline_position * s, metrics.fUnderlinePosition);
  EXPECT_GT(metrics.fCapHeight, metrics.fXHeight);
  // Null metrics are accepted when only the spacing is wanted, and the second argument scales it.
  EXPECT_FLOAT_EQ(2 * spacing, paint.getFontMetrics(nullptr, 2));
}

}  // namespace
