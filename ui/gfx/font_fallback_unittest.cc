/*
 * Checks that fallback fonts are usable and that a font without a native font gets only itself
 * back.
 */
#include "ui/gfx/font_fallback.h"

#include "gtest/gtest.h"

namespace gfx {
namespace {

TEST(FontFallbackTest, FallbackFontsCanBeUsed) {
  Font font("DejaVu Sans", 12);
  std::vector<Font> fallbacks = GetFallbackFonts(font);
  ASSERT_FALSE(fallbacks.empty());
  for (const Font& fallback : fallbacks) {
    // Asserted first, since the name and height checks mean little without a native font.
    ASSERT_TRUE(fallback.GetNativeFont());
    EXPECT_FALSE(fallback.GetFontName().empty());
    EXPECT_GT(fallback.GetHeight(), 0);
  }
  // The font itself comes back only when there is nothing else.
  if (fallbacks.size() > 1) {
    for (const Font& fallback : fallbacks)
      EXPECT_NE(font.GetNativeFont(), fallback.GetNativeFont());
  }
}

// Exercises the path that skips the cascade lookup.
TEST(FontFallbackTest, AFontWithoutNativeFontFallsBackToItself) {
  Font font("No Such Family 0x5f3a", 12);
  std::vector<Font> fallbacks = GetFallbackFonts(font);
  ASSERT_EQ(1u, fallbacks.size());
  // Comparing pointers shows that the entry is a handle to the same platform font, not a
  // lookalike.
  EXPECT_EQ(font.platform_font(), fallbacks[0].platform_font());
}

}  // namespace
}  // namespace gfx
