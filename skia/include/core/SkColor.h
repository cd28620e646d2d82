// Colour words: unpremultiplied SkColor and premultiplied SkPMColor, both
// alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.

#ifndef SKIA_INCLUDE_CORE_SKCOLOR_H_
#define SKIA_INCLUDE_CORE_SKCOLOR_H_

#include "skia/include/core/SkTypes.h"

typedef uint8_t SkAlpha;
typedef uint32_t SkColor;
// Both are plain uint32_t, so the compiler accepts one where the other is meant; callers must keep
// track of which form a value is in.
typedef uint32_t SkPMColor;

#define SK_AlphaTRANSPARENT 0x00
#define SK_AlphaOPAQUE 0xFF

#define SK_A32_SHIFT 24
#define SK_R32_SHIFT 16
#define SK_G32_SHIFT 8
#define SK_B32_SHIFT 0

// Components must be in 0..255, as nothing is masked: r = 256 would set bit 24, which belongs to
// alpha. For example (0x80, 0xFF, 0, 0) packs to 0x80FF0000.
static constexpr inline SkColor SkColorSetARGB(unsigned a, unsigned r,
                                               unsigned g, unsigned b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}
#define SkColorSetRGB(r, g, b) SkColorSetARGB(0xFF, r, g, b)

#define SkColorGetA(color) (((color) >> 24) & 0xFF)
#define SkColorGetR(color) (((color) >> 16) & 0xFF)
#define SkColorGetG(color) (((color) >> 8) & 0xFF)
#define SkColorGetB(color) (((color) >> 0) & 0xFF)

// Replaces the alpha and leaves the colour bits unscaled, which suits unpremultiplied colours:
// 0xFF112233 with a = 0x80 gives 0x80112233.
static constexpr inline SkColor SkColorSetA(SkColor c, unsigned a) {
  return (c & 0x00FFFFFF) | (a << 24);
}

constexpr SkColor SK_ColorTRANSPARENT = 0x00000000;
constexpr SkColor SK_ColorBLACK = 0xFF000000;
constexpr SkColor SK_ColorDKGRAY = 0xFF444444;
constexpr SkColor SK_ColorGRAY = 0xFF888888;
constexpr SkColor SK_ColorLTGRAY = 0xFFCCCCCC;
constexpr SkColor SK_ColorWHITE = 0xFFFFFFFF;
constexpr SkColor SK_ColorRED = 0xFFFF0000;
constexpr SkColor SK_ColorGREEN = 0xFF00FF00;
constexpr SkColor SK_ColorBLUE = 0xFF0000FF;
constexpr SkColor SK_ColorYELLOW = 0xFFFFFF00;
constexpr SkColor SK_ColorCYAN = 0xFF00FFFF;
constexpr SkColor SK_ColorMAGENTA = 0xFFFF00FF;

// Premultiplies with rounding: each colour becomes (c * a + 127) / 255,
// rounded to nearest (see SkMulDiv255Round).
SkPMColor SkPreMultiplyARGB(unsigned a, unsigned r, unsigned g, unsigned b);
// Red at half alpha, 0x80FF0000, becomes 0x80800000: (255 * 128 + 127) / 255 is 128.
SkPMColor SkPreMultiplyColor(SkColor c);

#endif  // SKIA_INCLUDE_CORE_SKCOLOR_H_
