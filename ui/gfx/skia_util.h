// Conversions between gfx geometry and Skia types, and between Skia
// scalars and HarfBuzz 16.16 units.

#ifndef UI_GFX_SKIA_UTIL_H_
#define UI_GFX_SKIA_UTIL_H_

#include "skia/include/core/SkDrawLooper.h"
#include "skia/include/core/SkRect.h"
#include "ui/gfx/shadow_value.h"
#include "ui/gfx/geometry/point.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

namespace gfx {

SkPoint PointToSkPoint(const Point& point);
SkRect RectToSkRect(const Rect& rect);
SkIRect RectToSkIRect(const Rect& rect);
// Negative components become 0.
Size SkISizeToSize(const SkISize& size);

// value * 65536, saturated to the int range; NaN gives 0.
int SkiaScalarToHarfBuzzUnits(SkScalar value);
SkScalar HarfBuzzUnitsToSkiaScalar(int value);
float HarfBuzzUnitsToFloat(int value);

// A looper that draws the shape itself on top of one blurred, tinted layer
// per shadow; null when there are no shadows.
sk_sp<SkDrawLooper> CreateShadowDrawLooperCorrectBlur(
    const ShadowValues& shadows);

}  // namespace gfx

#endif  // UI_GFX_SKIA_UTIL_H_
