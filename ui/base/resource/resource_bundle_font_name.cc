/*
 * Turns plain int style and weight into gfx::Font enums and names the matching font of the shared
 * bundle, which must already exist.
 */
#include "ui/base/resource/resource_bundle_font_name.h"

#include "ui/base/resource/resource_bundle.h"

namespace ui {

gfx::NativeFontName GetResourceBundleFontName(int size_delta, int style, int weight) {
  return gfx::GetNativeFontName(ResourceBundle::GetSharedInstance().GetFontWithDelta(
      size_delta, static_cast<gfx::Font::FontStyle>(style), static_cast<gfx::Font::Weight>(weight)));
}

}  // namespace ui
