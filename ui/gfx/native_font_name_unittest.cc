/*
 * Compares the extracted names with what the font itself reports, so no particular system font is
 * assumed.
 */
#include "ui/gfx/native_font_name.h"

#include "gtest/gtest.h"
#include "ui/gfx/font.h"
#include "ui/gfx/font_list.h"

namespace gfx {
namespace {

TEST(NativeFontNameTest, NamesTheFaceInUse) {
  const Font font;
  const Font bold = font.Derive(3, Font::NORMAL, Font::Weight::BOLD);
  const NativeFontName name = GetNativeFontName(font);
  EXPECT_EQ(font.GetActualFontNameForTesting(), name.family);
  EXPECT_EQ(font.GetFontSize(), name.point_size);
  EXPECT_FALSE(name.italic);

  const NativeFontName bold_name = GetPrimaryNativeFontName(FontList(bold));
  EXPECT_EQ(bold.GetFontSize(), bold_name.point_size);
  // The expectation follows the weight the derived font reports, not the one requested, so a
  // family without a bold face passes too.
  EXPECT_EQ(bold.GetWeight() >= Font::Weight::BOLD, bold_name.bold);

  // No native font, no name.
  EXPECT_TRUE(GetNativeFontName(Font("no such family anywhere", 12)).family.empty());
}

}  // namespace
}  // namespace gfx
