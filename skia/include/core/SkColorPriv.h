// Packing and arithmetic helpers for premultiplied pixels.

#ifndef SKIA_INCLUDE_CORE_SKCOLORPRIV_H_
#define SKIA_INCLUDE_CORE_SKCOLORPRIV_H_

#include "skia/include/core/SkColor.h"

#define SkGetPackedA32(packed) (((packed) >> SK_A32_SHIFT) & 0xFF)
#define SkGetPackedR32(packed) (((packed) >> SK_R32_SHIFT) & 0xFF)
#define SkGetPackedG32(packed) (((packed) >> SK_G32_SHIFT) & 0xFF)
#define SkGetPackedB32(packed) (((packed) >> SK_B32_SHIFT) & 0xFF)

// x * y / 255, rounded to nearest, for x and y in 0..255.
static inline unsigned SkMulDiv255Round(unsigned x, unsigned y) {
  unsigned prod = x * y + 128;
  return (prod + (prod >> 8)) >> 8;
}

// Packs a premultiplied pixel; no colour may exceed the alpha.
static inline SkPMColor SkPackARGB32(unsigned a, unsigned r, unsigned g,
                                     unsigned b) {
  SkASSERT(a <= 255 && r <= a && g <= a && b <= a);
  return (a << SK_A32_SHIFT) | (r << SK_R32_SHIFT) | (g << SK_G32_SHIFT) |
         (b << SK_B32_SHIFT);
}

// As SkPackARGB32 without the premultiplication check.
static inline SkPMColor SkPackARGB32NoCheck(unsigned a, unsigned r,
                                            unsigned g, unsigned b) {
  return (a << SK_A32_SHIFT) | (r << SK_R32_SHIFT) | (g << SK_G32_SHIFT) |
         (b << SK_B32_SHIFT);
}

#endif  // SKIA_INCLUDE_CORE_SKCOLORPRIV_H_
