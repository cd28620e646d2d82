// Colours of the CoreGraphics stand-in: CF objects holding the components
// of a colour in the generic RGB space (red, green, blue, alpha; 0 to 1).

#ifndef PLATFORM_CORE_GRAPHICS_CG_COLOR_H_
#define PLATFORM_CORE_GRAPHICS_CG_COLOR_H_

#include <stddef.h>

#include "platform/core_foundation/core_foundation.h"
#include "platform/core_graphics/cg_geometry.h"

typedef const struct __CGColor* CGColorRef;

CFTypeID CGColorGetTypeID();

// Components outside [0, 1] are clamped into it.
CGColorRef CGColorCreateGenericRGB(CGFloat red, CGFloat green, CGFloat blue,
                                   CGFloat alpha);
// A grey of |gray| with |alpha|, in the same RGB space.
CGColorRef CGColorCreateGenericGray(CGFloat gray, CGFloat alpha);

// NULL-safe retain and release.
CGColorRef CGColorRetain(CGColorRef color);
void CGColorRelease(CGColorRef color);

// Including alpha: 4.
size_t CGColorGetNumberOfComponents(CGColorRef color);
// Red, green, blue, alpha; valid while the colour lives.
const CGFloat* CGColorGetComponents(CGColorRef color);
CGFloat CGColorGetAlpha(CGColorRef color);
bool CGColorEqualToColor(CGColorRef a, CGColorRef b);

#endif  // PLATFORM_CORE_GRAPHICS_CG_COLOR_H_
