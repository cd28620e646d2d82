#include "ui/gfx/render_text.h"

#include "base/command_line.h"
#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/render_text_harfbuzz.h"
#include "ui/gfx/render_text_mac.h"
#include "ui/gfx/switches.h"

namespace gfx {

TEST(RenderTextFactoryTest, TheSwitchPicksTheEngine) {
  FontList::SetDefaultFontDescription(std::string());
  base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  const base::CommandLine saved = *command_line;

  std::unique_ptr<RenderText> mac = RenderText::CreateInstance();
  EXPECT_TRUE(dynamic_cast<RenderTextMac*>(mac.get()));

  command_line->AppendSwitch(switches::kEnableHarfBuzzRenderText);
  std::unique_ptr<RenderText> harfbuzz = RenderText::CreateInstance();
  EXPECT_TRUE(dynamic_cast<RenderTextHarfBuzz*>(harfbuzz.get()));

  // A copy keeps its engine whatever the switch says.
  const base::string16 text = base::ASCIIToUTF16("abc");
  EXPECT_TRUE(
      dynamic_cast<RenderTextMac*>(mac->CreateInstanceOfSameStyle(text).get()));
  *command_line = saved;
  EXPECT_TRUE(dynamic_cast<RenderTextHarfBuzz*>(
      harfbuzz->CreateInstanceOfSameStyle(text).get()));
  EXPECT_TRUE(dynamic_cast<RenderTextMac*>(RenderText::CreateInstance().get()));
}

}  // namespace gfx
