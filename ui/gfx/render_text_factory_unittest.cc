/*
 * Checks that the command line decides which engine RenderText::CreateInstance returns, while
 * CreateInstanceOfSameStyle follows the type of the object it is called on.
 */
#include "ui/gfx/render_text.h"

#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/render_text_harfbuzz.h"
#include "ui/gfx/render_text_mac.h"
#include "ui/gfx/test/scoped_render_text_engine.h"

namespace gfx {

TEST(RenderTextFactoryTest, TheSwitchPicksTheEngine) {
  FontList::SetDefaultFontDescription(std::string());
  const base::string16 text = base::ASCIIToUTF16("abc");
  // Declared outside the blocks so that each instance outlives the scope that picked its engine
  // and can be copied while the other engine is selected.
  std::unique_ptr<RenderText> mac;
  std::unique_ptr<RenderText> harfbuzz;
  {
    ScopedRenderTextEngine engine(RenderTextEngine::kCoreText);
    mac = RenderText::CreateInstance();
    EXPECT_TRUE(dynamic_cast<RenderTextMac*>(mac.get()));
  }
  {
    ScopedRenderTextEngine engine(RenderTextEngine::kHarfBuzz);
    harfbuzz = RenderText::CreateInstance();
    EXPECT_TRUE(dynamic_cast<RenderTextHarfBuzz*>(harfbuzz.get()));
    // A copy keeps its engine whatever the switch says.
    EXPECT_TRUE(dynamic_cast<RenderTextMac*>(
        mac->CreateInstanceOfSameStyle(text).get()));
  }
  ScopedRenderTextEngine engine(RenderTextEngine::kCoreText);
  EXPECT_TRUE(dynamic_cast<RenderTextHarfBuzz*>(
      harfbuzz->CreateInstanceOfSameStyle(text).get()));
}

}  // namespace gfx
