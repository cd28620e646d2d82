/*
 * Checks the values of default-built parameters, that GetFontRenderParams answers alike for
 * different queries, and what a family output does. Default-built parameters differ from the
 * returned ones in use_bitmaps and subpixel_rendering, so those two fields show whether the
 * function supplied them.
 */
#include "ui/gfx/font_render_params.h"

#include <string>

#include "gtest/gtest.h"

namespace gfx {
namespace {

TEST(FontRenderParamsTest, Defaults) {
  FontRenderParams params;
  EXPECT_TRUE(params.antialiasing);
  EXPECT_TRUE(params.subpixel_positioning);
  EXPECT_FALSE(params.autohinter);
  EXPECT_FALSE(params.use_bitmaps);
  EXPECT_EQ(FontRenderParams::HINTING_NORMAL, params.hinting);
  EXPECT_EQ(FontRenderParams::SUBPIXEL_RENDERING_NONE, params.subpixel_rendering);

  FontRenderParamsQuery query;
  EXPECT_TRUE(query.families.empty());
  EXPECT_EQ(-1, query.style);
  EXPECT_EQ(Font::Weight::INVALID, query.weight);
}

TEST(FontRenderParamsTest, EveryQueryGetsTheSameParams) {
  FontRenderParamsQuery bold;
  bold.families.push_back("DejaVu Sans");
  bold.pixel_size = 30;
  bold.weight = Font::Weight::BOLD;
  // An untouched query and one with family, size and weight set must give the same answer.
  for (const FontRenderParamsQuery& query : {FontRenderParamsQuery(), bold}) {
    FontRenderParams params = GetFontRenderParams(query, nullptr);
    EXPECT_TRUE(params.antialiasing);
    EXPECT_TRUE(params.subpixel_positioning);
    EXPECT_FALSE(params.autohinter);
    EXPECT_TRUE(params.use_bitmaps);
    EXPECT_EQ(FontRenderParams::HINTING_NORMAL, params.hinting);
    EXPECT_EQ(FontRenderParams::SUBPIXEL_RENDERING_RGB, params.subpixel_rendering);
  }
}

TEST(FontRenderParamsTest, FamilyOutputIsLeftAloneAndLogged) {
  std::string family = "unchanged";
  // Capturing has to start before the call, or the logged line would be missed.
  testing::internal::CaptureStderr();
  GetFontRenderParams(FontRenderParamsQuery(), &family);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ("unchanged", family);
  // Searches for the text instead of comparing the whole log, which may carry a prefix around it.
  EXPECT_NE(std::string::npos,
            log.find("Not implemented reached in gfx::FontRenderParams "
                     "gfx::GetFontRenderParams(const gfx::FontRenderParamsQuery &, "
                     "std::string *)"))
      << log;
}

}  // namespace
}  // namespace gfx
