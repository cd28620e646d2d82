/*
 * Pins down how gfx::FontList reads a description such as "Arial, 13px", when it makes the fonts
 * behind it, and how size, style and weight are derived. Parse flattens the outputs of one
 * ParseDescription call into a single string, so a table can compare whole results. The other
 * tests build lists from descriptions, from parts or from Font objects and read them back through
 * the getters. The default description is process-wide state, which makes the tests that touch it
 * sensitive to order. Calls that break a precondition are run as death tests.
 */
#include "ui/gfx/font_list.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "base/strings/string_util.h"
#include "gtest/gtest.h"

namespace gfx {
namespace {

// Families that fontconfig resolves on every machine the tests run on.
const char kSans[] = "DejaVu Sans";
const char kSerif[] = "DejaVu Serif";

// "family,family|style|size|weight" of a parse, or "false".
std::string Parse(const std::string& description) {
  std::vector<std::string> families;
  // The start values are ones no successful case expects, so a parse that returns true without
  // writing an output shows up as -1 or the INVALID number in the text.
  int style = -1;
  int size = -1;
  Font::Weight weight = Font::Weight::INVALID;
  if (!FontList::ParseDescription(description, &families, &style, &size, &weight))
    return "false";
  // The weight is printed as its enum number: "Arial, 13px" gives "Arial|0|13|400". With no
  // families the join is empty and the text starts with "|".
  return base::JoinString(families, ",") + "|" + std::to_string(style) + "|" +
         std::to_string(size) + "|" + std::to_string(static_cast<int>(weight));
}

// The text after the last comma holds the style words and the size; what comes before it is
// families, with the space around each name trimmed. When several weight words appear the last one
// wins, so "Light Bold" gives 700. Words and the "px" suffix match by exact case, and the size
// must be a whole number above zero.
TEST(FontListTest, ParseDescription) {
  const struct {
    const char* description;
    const char* parsed;
  } kCases[] = {
      {"Arial,Helvetica, Bold Italic 15px", "Arial,Helvetica|1|15|700"},
      {"Arial, 13px", "Arial|0|13|400"},
      {"13px", "|0|13|400"},
      {" Arial ,\tTimes New Roman ,  Italic \n 9px ", "Arial,Times New Roman|1|9|400"},
      {"Arial, Light Bold 12px", "Arial|0|12|700"},
      {"A,Thin Ultra-Light Light Normal Medium Semi-Bold Ultra-Bold Heavy 1px", "A|0|1|900"},
      {",13px", "|0|13|400"},  // an empty family parses
      {"", "false"},
      {"Arial 13px", "false"},  // "Arial" is not a style word
      {"Arial,13PX", "false"},
      {"Arial,0px", "false"},
      {"Arial,-5px", "false"},
      {"Arial,px", "false"},
      {"Arial,12.5px", "false"},
      {"Arial,bold 13px", "false"},
      {"Arial,  ", "false"},
  };
  // All cases share one expectation, so the quoted description in the message is what tells which
  // one failed.
  for (const auto& c : kCases)
    EXPECT_EQ(c.parsed, Parse(c.description)) << '"' << c.description << '"';
}

// Tries nine weights with two styles, 18 lists in all. A weight written as a word that the parser
// reads as a different weight would show up here.
TEST(FontListTest, PartsMakeADescriptionThatParsesBack) {
  // The fonts of a list made from parts come from parsing its description.
  const Font::Weight kWeights[] = {
      Font::Weight::THIN,   Font::Weight::ULTRA_LIGHT, Font::Weight::LIGHT,
      Font::Weight::NORMAL, Font::Weight::MEDIUM,      Font::Weight::SEMI_BOLD,
      Font::Weight::BOLD,   Font::Weight::ULTRA_BOLD,  Font::Weight::HEAVY,
  };
  for (Font::Weight weight : kWeights) {
    for (int style : {Font::NORMAL, Font::ITALIC}) {
      FontList list({kSans, kSerif}, style, 11, weight);
      EXPECT_EQ(style, list.GetFontStyle());
      EXPECT_EQ(weight, list.GetFontWeight());
      // This has to be an ASSERT, because the next line indexes the second font.
      ASSERT_EQ(2u, list.GetFonts().size());
      EXPECT_EQ(kSerif, list.GetFonts()[1].GetFontName());
      for (const Font& font : list.GetFonts()) {
        EXPECT_EQ(11, font.GetFontSize());
        EXPECT_EQ(style, font.GetStyle());
        EXPECT_EQ(weight, font.GetWeight());
      }
    }
  }
}

TEST(FontListTest, DerivingADescriptionStaysTextual) {
  // Making this list's fonts would fail on its empty family name, so every
  // call below shows that no font is made.
  FontList list("Arial,,12px");
  EXPECT_EQ(Font::NORMAL, list.GetFontStyle());
  EXPECT_EQ(12, list.GetFontSize());

  // The delta is added to the size, 12 + 2 = 14, while style and weight are replaced outright.
  FontList bigger = list.Derive(2, Font::ITALIC, Font::Weight::BOLD);
  EXPECT_EQ(Font::ITALIC, bigger.GetFontStyle());
  EXPECT_EQ(Font::Weight::BOLD, bigger.GetFontWeight());
  EXPECT_EQ(14, bigger.GetFontSize());

  // A derived size has a floor of 1: 12 - 20 = -8 and 12 - 12 = 0 both become 1, while 12 - 10 = 2
  // is kept.
  EXPECT_EQ(1, list.DeriveWithSizeDelta(-20).GetFontSize());
  EXPECT_EQ(1, list.DeriveWithSizeDelta(-12).GetFontSize());
  EXPECT_EQ(2, list.DeriveWithSizeDelta(-10).GetFontSize());
  // Changing only the size carries the weight over from the list it is derived from, here the bold
  // of the earlier step.
  EXPECT_EQ(Font::Weight::BOLD, bigger.DeriveWithSizeDelta(1).GetFontWeight());
  // Sizes saturate rather than wrap.
  EXPECT_EQ(std::numeric_limits<int>::max(),
            FontList("Arial,2147483647px").DeriveWithSizeDelta(1).GetFontSize());
}

TEST(FontListTest, FontsOfADescription) {
  FontList list(std::string(kSans) + ", " + kSerif + ", Italic Semi-Bold 14px");
  // Held by reference, not copied, so that the address can be compared with that of a later call.
  const std::vector<Font>& fonts = list.GetFonts();
  ASSERT_EQ(2u, fonts.size());
  EXPECT_EQ(kSans, fonts[0].GetFontName());
  EXPECT_EQ(kSerif, fonts[1].GetFontName());
  for (const Font& font : fonts) {
    EXPECT_EQ(14, font.GetFontSize());
    EXPECT_EQ(Font::ITALIC, font.GetStyle());
    EXPECT_EQ(Font::Weight::SEMI_BOLD, font.GetWeight());
    EXPECT_TRUE(font.GetNativeFont());
  }
  // The primary font is the first in the list, and cap height and expected text width are taken
  // from it alone.
  EXPECT_EQ(fonts[0].GetNativeFont(), list.GetPrimaryFont().GetNativeFont());
  EXPECT_EQ(&fonts, &list.GetFonts());  // made once
  EXPECT_EQ(fonts[0].GetCapHeight(), list.GetCapHeight());
  EXPECT_EQ(fonts[0].GetExpectedTextWidth(7), list.GetExpectedTextWidth(7));

  // Plain styles use the fonts as made.
  FontList plain(std::string(kSans) + ",13px");
  EXPECT_EQ(Font::NORMAL, plain.GetPrimaryFont().GetStyle());
  EXPECT_EQ(Font::Weight::NORMAL, plain.GetPrimaryFont().GetWeight());
}

// The list's height is its largest baseline plus its largest descent, which may come from
// different fonts. With baselines 12 and 10 and descents 3 and 5 it is 12 + 5 = 17, though each
// font is only 15 high.
TEST(FontListTest, CommonHeightAndBaseline) {
  std::vector<Font> fonts = {Font(kSans, 13), Font("DejaVu Sans Mono", 13), Font(kSerif, 13)};
  int baseline = 0;
  int descent = 0;
  for (const Font& font : fonts) {
    baseline = std::max(baseline, font.GetBaseline());
    // Descent here means everything in the font's height that lies below its baseline.
    descent = std::max(descent, font.GetHeight() - font.GetBaseline());
  }
  FontList list(fonts);
  EXPECT_EQ(baseline, list.GetBaseline());
  EXPECT_EQ(baseline + descent, list.GetHeight());
  // Cap height is not a maximum like the two values above; it is the first font's.
  EXPECT_EQ(fonts[0].GetCapHeight(), list.GetCapHeight());

  // A one-font list is that font's.
  FontList one(fonts[2]);
  EXPECT_EQ(fonts[2].GetHeight(), one.GetHeight());
  EXPECT_EQ(fonts[2].GetBaseline(), one.GetBaseline());
}

// This list starts from Font objects instead of a description, so deriving has to reach every
// font: 12 + 3 = 15 for both, in the same order.
TEST(FontListTest, DerivingFontsDerivesEachFont) {
  FontList list(std::vector<Font>{Font(kSans, 12), Font(kSerif, 12)});
  FontList derived = list.Derive(3, Font::ITALIC, Font::Weight::BOLD);
  ASSERT_EQ(2u, derived.GetFonts().size());
  for (const Font& font : derived.GetFonts()) {
    EXPECT_EQ(15, font.GetFontSize());
    EXPECT_EQ(Font::ITALIC, font.GetStyle());
    EXPECT_EQ(Font::Weight::BOLD, font.GetWeight());
  }
  EXPECT_EQ(kSerif, derived.GetFonts()[1].GetFontName());
  EXPECT_EQ(15, derived.GetFontSize());
  EXPECT_EQ(Font::Weight::BOLD, derived.GetFontWeight());

  // Weights may differ between fonts; the first font's is the list's.
  FontList mixed(std::vector<Font>{Font(kSans, 12).Derive(0, Font::NORMAL, Font::Weight::BOLD),
                                   Font(kSerif, 12)});
  EXPECT_EQ(Font::Weight::BOLD, mixed.GetFontWeight());
}

TEST(FontListTest, DefaultList) {
  // This changes state shared by the whole process, and must come before the default constructor
  // that reads it.
  FontList::SetDefaultFontDescription(std::string(kSerif) + ", Bold 17px");
  FontList serif;
  EXPECT_EQ(17, serif.GetFontSize());
  EXPECT_EQ(Font::Weight::BOLD, serif.GetFontWeight());
  EXPECT_EQ(kSerif, serif.GetPrimaryFont().GetFontName());

  FontList::SetDefaultFontDescription("");
  FontList system;
  ASSERT_EQ(1u, system.GetFonts().size());
  EXPECT_EQ(Font().GetFontName(), system.GetPrimaryFont().GetFontName());
  EXPECT_EQ(Font().GetFontSize(), system.GetFontSize());
  // A list made earlier keeps its fonts.
  EXPECT_EQ(kSerif, serif.GetPrimaryFont().GetFontName());
}

// Each statement runs in a child process, so its abort does not end the test. The expected texts
// are regular expressions, which is why brackets and parentheses are escaped.
TEST(FontListDeathTest, ProgrammingErrorsAreFatal) {
  std::vector<std::string> families;
  int style;
  int size;
  Font::Weight weight;
  EXPECT_DEATH(FontList::ParseDescription("A,1px", nullptr, &style, &size, &weight),
               "Check failed: families_out. ");
  EXPECT_DEATH(FontList::ParseDescription("A,1px", &families, &style, &size, nullptr),
               "Check failed: weight_out. ");
  EXPECT_DEATH(FontList(""), "Check failed: !font_description_string.empty\\(\\). ");
  // The constructor looks only at how the description ends. "Arial,12pt" dies at once, while
  // "Arial,bold 13px" below is accepted and fails later, when it is parsed.
  EXPECT_DEATH(FontList("Arial,12pt"), "Check failed: base::EndsWith");
  EXPECT_DEATH(FontList(std::vector<Font>()), "Check failed: !fonts.empty\\(\\). ");
  // Fonts given together must share one size; 12 and 13 do not.
  EXPECT_DEATH(FontList(std::vector<Font>{Font(kSans, 12), Font(kSans, 13)}),
               "fonts\\[i\\].GetFontSize\\(\\) == font_size_");
  EXPECT_DEATH(FontList(std::vector<std::string>{""}, 0, 12, Font::Weight::NORMAL),
               "Check failed: !font_names\\[0\\].empty\\(\\). ");
  // A bad description is found when the list is first used.
  FontList bad("Arial,bold 13px");
  EXPECT_DEATH(bad.GetFontStyle(), "FontList::ParseDescription");
  EXPECT_DEATH(FontList(",12px").GetHeight(), "Check failed: !font_names\\[i\\].empty\\(\\). ");
  // A description may parse without families, but a list needs a font.
  EXPECT_DEATH(FontList("13px").GetPrimaryFont(), "Check failed: !font_names.empty\\(\\). ");
  // Without a comma the whole text is the style part, so "Bold 13px" parses but names no family.
  EXPECT_DEATH(FontList("Bold 13px").GetHeight(), "Check failed: !font_names.empty\\(\\). ");
}

// DefaultList may already have set a description in this process, and a plainly forked child would
// inherit it. The threadsafe style runs the test binary again instead.
TEST(FontListDeathTest, DefaultListNeedsADescription) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, no description set
  EXPECT_DEATH(FontList(),
               "Check failed: !\\(g_default_font_description == NULL\\). "
               "SetDefaultFontDescription has not been called.");
}

}  // namespace
}  // namespace gfx
