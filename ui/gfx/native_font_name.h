#ifndef UI_GFX_NATIVE_FONT_NAME_H_
#define UI_GFX_NATIVE_FONT_NAME_H_

// A font in the words the Objective-C++ code looks AppKit's fonts up by.
// This header stays clear of font.h, whose NSFont is the Core Text
// stand-in's and not AppKit's, so that code built against AppKit can take
// gfx fonts through it.

#include <string>

#include "base/strings/string16.h"

namespace gfx {

class Font;
class FontList;

struct NativeFontName {
  // Empty when the font has no native font.
  std::string family;
  double point_size = 0;
  bool bold = false;
  bool italic = false;
};

// The family, size and traits of |font|'s native font.
NativeFontName GetNativeFontName(const Font& font);
// Those of the primary font of |font_list|.
NativeFontName GetPrimaryNativeFontName(const FontList& font_list);

// |text| elided by |behavior| (an ElideBehavior) to |width| pixels in the
// font of that family and size.
base::string16 ElideTextInFont(const base::string16& text,
                               const NativeFontName& font,
                               float width,
                               int behavior);

}  // namespace gfx

#endif  // UI_GFX_NATIVE_FONT_NAME_H_
