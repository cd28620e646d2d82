// Colour spaces of the CoreGraphics stand-in: CF objects that only name a
// space and its model. Pixels are never converted between them; a space
// tags the bitmaps made in it.

#ifndef PLATFORM_CORE_GRAPHICS_CG_COLOR_SPACE_H_
#define PLATFORM_CORE_GRAPHICS_CG_COLOR_SPACE_H_

#include <stdint.h>

#include "platform/core_foundation/core_foundation.h"

typedef const struct __CGColorSpace* CGColorSpaceRef;

typedef int32_t CGColorSpaceModel;
enum : int32_t {
  kCGColorSpaceModelUnknown = -1,
  kCGColorSpaceModelMonochrome = 0,
  kCGColorSpaceModelRGB = 1,
  kCGColorSpaceModelCMYK = 2,
};

CFTypeID CGColorSpaceGetTypeID();

// The uncalibrated RGB and grey spaces of the output device, and the
// calibrated (generic) RGB space. Each call makes a new reference owned by
// the caller; spaces of one kind compare equal.
CGColorSpaceRef CGColorSpaceCreateDeviceRGB();
CGColorSpaceRef CGColorSpaceCreateDeviceGray();
CGColorSpaceRef CGColorSpaceCreateGenericRGB();

// NULL-safe retain and release.
CGColorSpaceRef CGColorSpaceRetain(CGColorSpaceRef space);
void CGColorSpaceRelease(CGColorSpaceRef space);

// kCGColorSpaceModelUnknown for NULL.
CGColorSpaceModel CGColorSpaceGetModel(CGColorSpaceRef space);
// Whether the space is calibrated (device-independent).
bool CGColorSpaceIsCalibrated(CGColorSpaceRef space);

#endif  // PLATFORM_CORE_GRAPHICS_CG_COLOR_SPACE_H_
