#ifndef UI_GFX_NATIVE_FONT_NAME_NS_H_
#define UI_GFX_NATIVE_FONT_NAME_NS_H_

#import <AppKit/AppKit.h>

#include "ui/gfx/native_font_name.h"

namespace gfx {

// AppKit's font of |name|, or nil when it has no family or AppKit knows
// none of that family.
NSFont* NSFontFromNativeFontName(const NativeFontName& name);

// The family, size and traits of an AppKit font.
NativeFontName NativeFontNameFromNSFont(NSFont* font);

}  // namespace gfx

#endif  // UI_GFX_NATIVE_FONT_NAME_NS_H_
