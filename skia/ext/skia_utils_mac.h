// Conversions between Skia colours and the platform's colour objects.

#ifndef SKIA_EXT_SKIA_UTILS_MAC_H_
#define SKIA_EXT_SKIA_UTILS_MAC_H_

#include "platform/core_graphics/cg_color.h"
#include "skia/include/core/SkColor.h"

namespace skia {

// A new generic-RGB colour owned by the caller, each component the byte
// divided by 255.
CGColorRef CGColorCreateFromSkColor(SkColor color);

// |color| must have four components; each is scaled to a byte and rounded.
SkColor CGColorRefToSkColor(CGColorRef color);

}  // namespace skia

#endif  // SKIA_EXT_SKIA_UTILS_MAC_H_
