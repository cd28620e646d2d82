/*
 * Ties the shared ResourceBundle's lifetime to a scope object.
 */
#include "ui/base/cocoa/test/scoped_fonts_for_testing.h"

#include <string>

#include "ui/base/resource/resource_bundle.h"
#include "ui/gfx/font_list.h"

namespace ui {

ScopedFontsForTesting::ScopedFontsForTesting() {
  gfx::FontList::SetDefaultFontDescription(std::string());
  ResourceBundle::InitSharedInstance();
}

// Drops only the bundle; the default font description stays as the constructor set it.
ScopedFontsForTesting::~ScopedFontsForTesting() {
  ResourceBundle::CleanupSharedInstance();
}

}  // namespace ui
