#include "skia/include/core/SkColor.h"

#include "skia/include/core/SkColorPriv.h"
#include "skia/include/core/SkUnPreMultiply.h"

// Rounding: premultiplying takes each colour to round(c * a / 255) and
// unpremultiplying to round(c * 255 / a). With these two, unpremultiplying
// a premultiplied pixel and premultiplying it again gives the same pixel.

SkPMColor SkPreMultiplyARGB(unsigned a, unsigned r, unsigned g, unsigned b) {
  if (a != 255) {
    r = SkMulDiv255Round(r, a);
    g = SkMulDiv255Round(g, a);
    b = SkMulDiv255Round(b, a);
  }
  return SkPackARGB32(a, r, g, b);
}

SkPMColor SkPreMultiplyColor(SkColor c) {
  return SkPreMultiplyARGB(SkColorGetA(c), SkColorGetR(c), SkColorGetG(c),
                           SkColorGetB(c));
}

unsigned SkUnPreMultiply::UnPreMultiply(unsigned component, unsigned alpha) {
  if (alpha == 0)
    return 0;
  unsigned value = (component * 255 + alpha / 2) / alpha;
  return value > 255 ? 255 : value;
}

SkColor SkUnPreMultiply::PMColorToColor(SkPMColor c) {
  unsigned a = SkGetPackedA32(c);
  if (a == 255)
    return c;
  return SkColorSetARGB(a, UnPreMultiply(SkGetPackedR32(c), a),
                        UnPreMultiply(SkGetPackedG32(c), a),
                        UnPreMultiply(SkGetPackedB32(c), a));
}
