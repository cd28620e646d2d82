/*
 * Reads a native font's family, size and traits into a plain struct, and goes the other way for
 * eliding by building a font list from such a struct's family and size.
 */
#include "ui/gfx/native_font_name.h"

#include <cmath>

#include "base/strings/sys_string_conversions.h"
#include "platform/app_kit/ns_font.h"
#include "ui/gfx/font.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/text_constants.h"
#include "ui/gfx/text_elider.h"

namespace gfx {

NativeFontName GetNativeFontName(const Font& font) {
  NativeFontName name;
  NSFont* native_font = font.GetNativeFont();
  // The untouched defaults go back, and their empty family tells callers that there is no native
  // font.
  if (!native_font)
    return name;
  name.family = base::SysCFStringRefToUTF8(native_font->familyName());
  name.point_size = native_font->pointSize();
  const NSFontSymbolicTraits traits = native_font->fontDescriptor()->symbolicTraits();
  name.bold = (traits & NSFontBoldTrait) != 0;
  name.italic = (traits & NSFontItalicTrait) != 0;
  return name;
}

NativeFontName GetPrimaryNativeFontName(const FontList& font_list) {
  return GetNativeFontName(font_list.GetPrimaryFont());
}

base::string16 ElideTextInFont(const base::string16& text,
                               const NativeFontName& font,
                               float width,
                               int behavior) {
  // The size is rounded to a whole number, halves away from zero, so 12.5 becomes 13.
  const FontList font_list(Font(font.family, static_cast<int>(std::lround(font.point_size))));
  return ElideText(text, font_list, width, static_cast<ElideBehavior>(behavior));
}

}  // namespace gfx
