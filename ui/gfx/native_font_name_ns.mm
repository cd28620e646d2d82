#import "ui/gfx/native_font_name_ns.h"

#include "base/strings/sys_string_conversions_ns.h"

namespace gfx {

namespace {

// NSFontManager's weights run 0 to 15; 5 is regular, 9 bold.
const int kRegularWeight = 5;
const int kBoldWeight = 9;

}  // namespace

NSFont* NSFontFromNativeFontName(const NativeFontName& name) {
  if (name.family.empty())
    return nil;
  NSFontTraitMask traits = 0;
  if (name.bold)
    traits |= NSBoldFontMask;
  if (name.italic)
    traits |= NSItalicFontMask;
  return [[NSFontManager sharedFontManager]
      fontWithFamily:base::SysUTF8ToNSString(name.family)
              traits:traits
              weight:name.bold ? kBoldWeight : kRegularWeight
                size:name.point_size];
}

NativeFontName NativeFontNameFromNSFont(NSFont* font) {
  NativeFontName name;
  if (!font)
    return name;
  name.family = base::SysNSStringToUTF8([font familyName]);
  name.point_size = [font pointSize];
  const NSFontTraitMask traits = [[NSFontManager sharedFontManager] traitsOfFont:font];
  name.bold = (traits & NSBoldFontMask) != 0;
  name.italic = (traits & NSItalicFontMask) != 0;
  return name;
}

}  // namespace gfx
