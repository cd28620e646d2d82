#ifndef SKIA_EXT_SKIA_UTILS_NS_H_
#define SKIA_EXT_SKIA_UTILS_NS_H_

// Skia colours as AppKit colours, for the Objective-C++ code built against
// the system's AppKit.

#include "platform/core_graphics/cg_color_space.h"
#include "skia/include/core/SkColor.h"

class SkBitmap;
@class NSBitmapImageRep;
@class NSColor;

namespace skia {

// An autoreleased colour in the sRGB space with |color|'s four components.
NSColor* SkColorToSRGBNSColor(SkColor color);

// An autoreleased bitmap with a copy of |bitmap|'s pixels, tagged with
// |color_space| (the device RGB space when NULL). nil when the bitmap has
// no 32-bit pixels or the space is not an RGB one.
NSBitmapImageRep* SkBitmapToNSBitmapImageRepWithColorSpace(const SkBitmap& bitmap,
                                                           CGColorSpaceRef color_space);

}  // namespace skia

#endif  // SKIA_EXT_SKIA_UTILS_NS_H_
