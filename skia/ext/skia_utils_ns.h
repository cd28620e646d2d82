#ifndef SKIA_EXT_SKIA_UTILS_NS_H_
#define SKIA_EXT_SKIA_UTILS_NS_H_

// Skia colours as AppKit colours, for the Objective-C++ code built against
// the system's AppKit.

#include "skia/include/core/SkColor.h"

@class NSColor;

namespace skia {

// An autoreleased colour in the sRGB space with |color|'s four components.
NSColor* SkColorToSRGBNSColor(SkColor color);

}  // namespace skia

#endif  // SKIA_EXT_SKIA_UTILS_NS_H_
