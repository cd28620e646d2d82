/*
 * Goes through a static gfx::FontList setter, so nothing here undoes it afterwards.
 */
#include "ui/base/cocoa/test/default_font_list_for_testing.h"

#include <string>

#include "ui/gfx/font_list.h"

namespace ui {

void SetDefaultFontListForTesting() {
  gfx::FontList::SetDefaultFontDescription(std::string());
}

}  // namespace ui
