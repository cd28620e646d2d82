// Conversions of ARGB colours to and from hue, saturation and lightness.

#ifndef UI_GFX_COLOR_UTILS_H_
#define UI_GFX_COLOR_UTILS_H_

#include <stdint.h>

// Skia's colour words: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
typedef uint32_t SkColor;
typedef uint8_t SkAlpha;

namespace color_utils {

// Each component lies in 0..1. Used as a shift (HSLShift), a negative
// component leaves that component unchanged.
struct HSL {
  double h;
  double s;
  double l;
};

void SkColorToHSL(SkColor c, HSL* hsl);
SkColor HSLToSkColor(const HSL& hsl, SkAlpha alpha);

// Replaces the hue with shift.h, scales the saturation by shift.s (0 removes
// colour, 0.5 keeps it, 1 saturates fully) and the lightness by shift.l
// (0 black, 0.5 unchanged, 1 white). Alpha is kept.
SkColor HSLShift(SkColor color, const HSL& shift);

}  // namespace color_utils

#endif  // UI_GFX_COLOR_UTILS_H_
