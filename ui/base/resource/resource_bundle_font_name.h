#ifndef UI_BASE_RESOURCE_RESOURCE_BUNDLE_FONT_NAME_H_
#define UI_BASE_RESOURCE_RESOURCE_BUNDLE_FONT_NAME_H_

#include "ui/gfx/native_font_name.h"

namespace ui {

// The name of the shared resource bundle's GetFontWithDelta(size_delta,
// style, weight), for the code built against AppKit (see
// native_font_name.h). |weight| is a gfx::Font::Weight value.
gfx::NativeFontName GetResourceBundleFontName(int size_delta, int style, int weight);

}  // namespace ui

#endif  // UI_BASE_RESOURCE_RESOURCE_BUNDLE_FONT_NAME_H_
