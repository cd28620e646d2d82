/*
 * Builds attributed strings, lays each out as a line and reads the runs, glyphs, positions and
 * metrics back through the public calls. Expected glyphs and metrics come from asking the font
 * itself, and expected positions from adding up the line's own advances, so few numbers are fixed
 * here. The tests need the DejaVu Sans and DejaVu Serif faces. Runs, and the fonts read from them,
 * are borrowed from the line; what a test creates it releases at its end.
 */
#include "platform/core_text/ct_line.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/core_foundation/cf_number.h"
#include "platform/core_graphics/cg_color.h"
#include "platform/core_text/test/ct_test_util.h"

namespace {

using platform_test::Attributed;
using platform_test::FamilyFont;

// The run belongs to the line: don't release it or use it after the line is gone. The index must
// be below the run count, which the tests assert first.
CTRunRef RunAt(CTLineRef line, CFIndex i) {
  return static_cast<CTRunRef>(
      CFArrayGetValueAtIndex(CTLineGetGlyphRuns(line), i));
}

// Borrowed from the run's attributes, so the caller doesn't release it.
CTFontRef RunFont(CTRunRef run) {
  return static_cast<CTFontRef>(
      CFDictionaryGetValue(CTRunGetAttributes(run), kCTFontAttributeName));
}

// The vector is sized by the glyph count because the range of length 0 below copies the whole run.
std::vector<CGPoint> Positions(CTRunRef run) {
  std::vector<CGPoint> positions(CTRunGetGlyphCount(run));
  CTRunGetPositions(run, CFRangeMake(0, 0), positions.data());
  return positions;
}

}  // namespace

TEST(CTLineTest, LaysOutOneRunWithTheFontsGlyphsAndMetrics) {
  CTFontRef font = FamilyFont("DejaVu Sans", 20);
  ASSERT_TRUE(font);
  const std::u16string text = u"hello";
  CFMutableAttributedStringRef string = Attributed(text, font);
  CTLineRef line = CTLineCreateWithAttributedString(string);

  ASSERT_EQ(1, CFArrayGetCount(CTLineGetGlyphRuns(line)));
  CTRunRef run = RunAt(line, 0);
  ASSERT_EQ(5, CTRunGetGlyphCount(run));
  EXPECT_TRUE(CFEqual(font, RunFont(run)));
  EXPECT_EQ(0, CTRunGetStringRange(run).location);
  EXPECT_EQ(5, CTRunGetStringRange(run).length);

  // The font's plain character mapping serves as the expected result, which works only for text
  // whose glyphs shaping leaves as they are.
  std::vector<CGGlyph> expected(5);
  CTFontGetGlyphsForCharacters(
      font, reinterpret_cast<const UniChar*>(text.data()), expected.data(), 5);
  std::vector<CGGlyph> glyphs(5);
  CTRunGetGlyphs(run, CFRangeMake(0, 0), glyphs.data());
  EXPECT_EQ(expected, glyphs);
  // The direct pointer must show the same glyphs as the copy; one element is compared.
  EXPECT_EQ(glyphs[2], CTRunGetGlyphsPtr(run)[2]);

  // Each glyph stands where the ones before it end, on the baseline.
  std::vector<CGPoint> positions = Positions(run);
  std::vector<CGSize> advances(5);
  CTRunGetAdvances(run, CFRangeMake(0, 0), advances.data());
  // The sum of the advances so far: glyph 0 must stand at 0, glyph 1 at the first advance, and
  // after the loop the sum is the whole width.
  double pen = 0;
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(pen, positions[i].x) << i;
    EXPECT_EQ(0, positions[i].y);
    EXPECT_GT(advances[i].width, 0);
    EXPECT_EQ(static_cast<CFIndex>(i), CTRunGetStringIndicesPtr(run)[i]);
    pen += advances[i].width;
  }

  CGFloat ascent = 0;
  CGFloat descent = 0;
  // Starts at -1 because a font's leading can be 0; an output left unwritten would then go
  // unnoticed if it started at 0.
  CGFloat leading = -1;
  double width = CTLineGetTypographicBounds(line, &ascent, &descent, &leading);
  EXPECT_DOUBLE_EQ(pen, width);
  EXPECT_DOUBLE_EQ(pen, CTRunGetTypographicBounds(run, CFRangeMake(0, 0),
                                                  nullptr, nullptr, nullptr));
  EXPECT_EQ(CTFontGetAscent(font), ascent);
  EXPECT_EQ(CTFontGetDescent(font), descent);
  EXPECT_EQ(CTFontGetLeading(font), leading);
  // Twice the size, twice the width.
  CTFontRef big = FamilyFont("DejaVu Sans", 40);
  CFMutableAttributedStringRef big_string = Attributed(text, big);
  CTLineRef big_line = CTLineCreateWithAttributedString(big_string);
  EXPECT_NEAR(2 * width,
              CTLineGetTypographicBounds(big_line, nullptr, nullptr, nullptr),
              1e-9);

  // The casts give the list one element type, which the loop needs to deduce it.
  for (CFTypeRef o : {static_cast<CFTypeRef>(big_line),
                      static_cast<CFTypeRef>(big_string),
                      static_cast<CFTypeRef>(big), static_cast<CFTypeRef>(line),
                      static_cast<CFTypeRef>(string),
                      static_cast<CFTypeRef>(font)}) {
    CFRelease(o);
  }
}

TEST(CTLineTest, AttributeRangesMakeRunsThatKeepTheirAttributes) {
  CTFontRef font = FamilyFont("DejaVu Sans", 12);
  CTFontRef bold = CTFontCreateCopyWithSymbolicTraits(
      font, 0, nullptr, kCTFontBoldTrait, kCTFontBoldTrait);
  ASSERT_TRUE(bold);
  CGColorRef red = CGColorCreateGenericRGB(1, 0, 0, 1);
  int single = kCTUnderlineStyleSingle;
  CFNumberRef underline = CFNumberCreate(nullptr, kCFNumberSInt32Type, &single);

  CFMutableAttributedStringRef string = Attributed(u"abcdef", font);
  // Replaces the font that Attributed set, for characters 2 and 3 only.
  CFAttributedStringSetAttribute(string, CFRangeMake(2, 2),
                                 kCTFontAttributeName, bold);
  // Covers all six characters, so the colour adds no run boundary.
  CFAttributedStringSetAttribute(string, CFRangeMake(0, 6),
                                 kCTForegroundColorAttributeName, red);
  CFAttributedStringSetAttribute(string, CFRangeMake(4, 2),
                                 kCTUnderlineStyleAttributeName, underline);
  CTLineRef line = CTLineCreateWithAttributedString(string);

  // The font changes at 2 and at 4, and the underline starts at 4, which cuts "abcdef" into "ab",
  // "cd" and "ef".
  const struct {
    CFIndex location;
    CFIndex length;
    CTFontRef font;
    bool underlined;
  } kRuns[] = {{0, 2, font, false}, {2, 2, bold, false}, {4, 2, font, true}};
  ASSERT_EQ(3, CFArrayGetCount(CTLineGetGlyphRuns(line)));
  double x = 0;
  for (CFIndex i = 0; i < 3; ++i) {
    CTRunRef run = RunAt(line, i);
    EXPECT_EQ(kRuns[i].location, CTRunGetStringRange(run).location);
    EXPECT_EQ(kRuns[i].length, CTRunGetStringRange(run).length);
    // Compares pointers, not equality: no fallback is needed here, so the run must carry the very
    // font object that was set.
    EXPECT_EQ(kRuns[i].font, RunFont(run));
    CFDictionaryRef attributes = CTRunGetAttributes(run);
    EXPECT_TRUE(CFEqual(red, CFDictionaryGetValue(
                                 attributes, kCTForegroundColorAttributeName)));
    EXPECT_EQ(kRuns[i].underlined,
              CFDictionaryContainsKey(attributes,
                                      kCTUnderlineStyleAttributeName) != 0);
    // Positions go on across runs.
    EXPECT_DOUBLE_EQ(x, Positions(run)[0].x) << i;
    x += CTRunGetTypographicBounds(run, CFRangeMake(0, 0), nullptr, nullptr,
                                   nullptr);
  }
  EXPECT_DOUBLE_EQ(x, CTLineGetTypographicBounds(line, nullptr, nullptr,
                                                 nullptr));
  // The layout does not depend on the string staying alive or unchanged.
  CFRelease(string);
  // Reads the middle run's attributes with the string gone, so the line has to keep them alive
  // itself.
  EXPECT_EQ(bold, RunFont(RunAt(line, 1)));

  for (CFTypeRef o : {static_cast<CFTypeRef>(line),
                      static_cast<CFTypeRef>(underline),
                      static_cast<CFTypeRef>(red), static_cast<CFTypeRef>(bold),
                      static_cast<CFTypeRef>(font)}) {
    CFRelease(o);
  }
}

TEST(CTLineTest, FallbackFontAndRightToLeftRuns) {
  // The serif face has no Hebrew; the characters take another font, and
  // the right-to-left run is reversed on screen.
  CTFontRef serif = FamilyFont("DejaVu Serif", 16);
  ASSERT_TRUE(serif);
  // Characters 0 to 2 are "ab" and the space, 3 to 5 the Hebrew letters. The space lies between
  // the two directions and goes with the left-to-right text, hence a first run of length 3.
  const std::u16string text = u"ab \u05D0\u05D1\u05D2";
  CFMutableAttributedStringRef string = Attributed(text, serif);
  CTLineRef line = CTLineCreateWithAttributedString(string);

  ASSERT_EQ(2, CFArrayGetCount(CTLineGetGlyphRuns(line)));
  CTRunRef latin = RunAt(line, 0);
  CTRunRef hebrew = RunAt(line, 1);
  EXPECT_EQ(serif, RunFont(latin));
  EXPECT_EQ(0, CTRunGetStringRange(latin).location);
  EXPECT_EQ(3, CTRunGetStringRange(latin).length);

  CTFontRef fallback = RunFont(hebrew);
  EXPECT_NE(serif, fallback);
  EXPECT_EQ(CTFontGetSize(serif), CTFontGetSize(fallback));
  CGGlyph glyphs[3];
  // Skips the first three characters. The result is true only if the fallback has a glyph for each
  // of the letters; the glyphs come back in string order and are compared with the run's below.
  EXPECT_TRUE(CTFontGetGlyphsForCharacters(
      fallback, reinterpret_cast<const UniChar*>(text.data()) + 3, glyphs, 3));
  EXPECT_EQ(3, CTRunGetStringRange(hebrew).location);
  EXPECT_EQ(3, CTRunGetStringRange(hebrew).length);

  // Left to right on screen: the last character comes first.
  ASSERT_EQ(3, CTRunGetGlyphCount(hebrew));
  // Glyphs are stored in screen order, so the string indices fall from 5 to 3 while the x
  // positions rise.
  const CFIndex* indices = CTRunGetStringIndicesPtr(hebrew);
  EXPECT_EQ(5, indices[0]);
  EXPECT_EQ(3, indices[2]);
  EXPECT_EQ(glyphs[2], CTRunGetGlyphsPtr(hebrew)[0]);
  std::vector<CGPoint> positions = Positions(hebrew);
  EXPECT_LT(positions[0].x, positions[1].x);
  // Positions count from the line's origin, not the run's, so the Hebrew starts to the right of
  // the space, glyph 2 of the first run.
  EXPECT_GT(positions[0].x, Positions(latin)[2].x);

  CFRelease(line);
  CFRelease(string);

  // A mark stays in the run of the letter it sits on.
  CFMutableAttributedStringRef pointed = Attributed(u"a\u05D0\u05B8", serif);
  line = CTLineCreateWithAttributedString(pointed);
  // The letter is character 1 and the mark character 2. Were the mark split off, there would be a
  // third run or a second one of length 1.
  ASSERT_EQ(2, CFArrayGetCount(CTLineGetGlyphRuns(line)));
  EXPECT_EQ(1, CTRunGetStringRange(RunAt(line, 1)).location);
  EXPECT_EQ(2, CTRunGetStringRange(RunAt(line, 1)).length);
  // The second line must pick the same font object as the first line did.
  EXPECT_EQ(fallback, RunFont(RunAt(line, 1)));
  CFRelease(line);
  CFRelease(pointed);
  CFRelease(serif);
}

TEST(CTLineTest, EmptyString) {
  CTFontRef font = FamilyFont("DejaVu Sans", 12);
  CFMutableAttributedStringRef string = Attributed(u"", font);
  CTLineRef line = CTLineCreateWithAttributedString(string);
  // An empty string still gives a line object, with an empty array of runs, and it has to be
  // released like any other.
  EXPECT_EQ(0, CFArrayGetCount(CTLineGetGlyphRuns(line)));
  EXPECT_EQ(0, CTLineGetGlyphCount(line));
  // Starts at -1 so that the 0 expected below shows the output was written even without runs.
  CGFloat ascent = -1;
  EXPECT_EQ(0, CTLineGetTypographicBounds(line, &ascent, nullptr, nullptr));
  EXPECT_EQ(0, ascent);
  CFRelease(line);
  CFRelease(string);
  CFRelease(font);
}
