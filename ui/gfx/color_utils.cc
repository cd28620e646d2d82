/*
 * Converts packed 32-bit ARGB colours to hue, saturation and lightness and back, and recolours by
 * an HSL shift. HSLShift applies hue and saturation through SkColorToHSL and HSLToSkColor, then
 * moves lightness on the packed red, green and blue channels. The conversions work in doubles and
 * round only when packing. Alpha bypasses HSL and is put back when the colour is packed.
 */
#include "ui/gfx/color_utils.h"

#include <algorithm>
#include <cmath>

#include "ui/gfx/geometry/safe_integer_conversions.h"

namespace color_utils {

namespace {

int Alpha(SkColor c) { return (c >> 24) & 0xff; }
int Red(SkColor c) { return (c >> 16) & 0xff; }
int Green(SkColor c) { return (c >> 8) & 0xff; }
int Blue(SkColor c) { return c & 0xff; }

// Nothing is masked here, so each argument must already lie in 0..255 or it spills into the
// channel above.
SkColor PackARGB(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Halves round away from zero.
int RoundToInt(double value) {
  return gfx::ClampToInt(std::round(value));
}

// Gives one channel's value, between temp1 and temp2, on a ramp, plateau, ramp, floor curve. Only
// one turn is added or removed, which covers the hue +/- 1/3 that HSLToSkColor passes for a hue in
// 0..1.
double CalcHue(double temp1, double temp2, double hue) {
  if (hue < 0.0)
    hue += 1.0;
  else if (hue > 1.0)
    hue -= 1.0;

  if (hue * 6.0 < 1.0)
    return temp1 + (temp2 - temp1) * hue * 6.0;
  if (hue * 2.0 < 1.0)
    return temp2;
  if (hue * 3.0 < 2.0)
    return temp1 + (temp2 - temp1) * (2.0 / 3.0 - hue) * 6.0;
  return temp1;
}

}  // namespace

void SkColorToHSL(SkColor c, HSL* hsl) {
  const double r = Red(c) / 255.0;
  const double g = Green(c) / 255.0;
  const double b = Blue(c) / 255.0;
  const double vmax = std::max(std::max(r, g), b);
  const double vmin = std::min(std::min(r, g), b);
  const double delta = vmax - vmin;
  hsl->l = (vmax + vmin) / 2;
  // Greys have no hue and a delta of zero, so they must leave before the divisions by delta.
  if (Red(c) == Green(c) && Red(c) == Blue(c)) {
    hsl->h = hsl->s = 0;
    return;
  }

  // For 0x336699, dr is 2/3, dg 7/12 and db 1/2. Blue is largest, so the hue is 2/3 + 7/12 - 2/3 =
  // 7/12.
  const double dr = (((vmax - r) / 6.0) + (delta / 2.0)) / delta;
  const double dg = (((vmax - g) / 6.0) + (delta / 2.0)) / delta;
  const double db = (((vmax - b) / 6.0) + (delta / 2.0)) / delta;
  // Ties go to red, then green.
  if (r >= g && r >= b)
    hsl->h = db - dg;
  else if (g >= r && g >= b)
    hsl->h = (1.0 / 3.0) + dr - db;
  else
    hsl->h = (2.0 / 3.0) + dg - dr;

  // Red with more blue than green comes out negative: magenta gives 1/2 - 2/3 = -1/6, which wraps
  // to 5/6.
  if (hsl->h < 0.0)
    hsl->h += 1.0;
  else if (hsl->h > 1.0)
    hsl->h -= 1.0;

  hsl->s = delta / ((hsl->l < 0.5) ? (vmax + vmin) : (2 - vmax - vmin));
}

SkColor HSLToSkColor(const HSL& hsl, SkAlpha alpha) {
  const double hue = hsl.h;
  const double saturation = hsl.s;
  const double lightness = hsl.l;

  if (!saturation) {
    const uint32_t light =
        std::min(std::max(RoundToInt(lightness * 255), 0), 255);
    return PackARGB(alpha, light, light, light);
  }

  // The largest and smallest channel values, which average to the lightness. Lightness 0.4 and
  // saturation 0.5 give 0.6 and 0.2, or 153 and 51.
  const double temp2 = (lightness < 0.5)
                           ? (lightness * (1.0 + saturation))
                           : (lightness + saturation - (lightness * saturation));
  const double temp1 = 2.0 * lightness - temp2;
  return PackARGB(
      alpha,
      RoundToInt(CalcHue(temp1, temp2, hue + 1.0 / 3.0) * 255),
      RoundToInt(CalcHue(temp1, temp2, hue) * 255),
      RoundToInt(CalcHue(temp1, temp2, hue - 1.0 / 3.0) * 255));
}

SkColor HSLShift(SkColor color, const HSL& shift) {
  const SkAlpha alpha = Alpha(color);

  // With both components negative the round trip through HSL is skipped altogether.
  if (shift.h >= 0 || shift.s >= 0) {
    HSL hsl;
    SkColorToHSL(color, &hsl);
    if (shift.h >= 0)
      hsl.h = shift.h;
    // The two halves meet at 0.5, where saturation is unchanged; 0.75 moves it halfway to 1.
    if (shift.s >= 0) {
      if (shift.s <= 0.5)
        hsl.s *= shift.s * 2.0;
      else
        hsl.s += (1.0 - hsl.s) * ((shift.s - 0.5) * 2.0);
    }
    color = HSLToSkColor(hsl, alpha);
  }

  if (shift.l < 0)
    return color;

  // Lightness moves each channel toward black (below 0.5) or white (above).
  auto shift_channel = [&shift](int channel) -> uint32_t {
    double value = channel;
    if (shift.l <= 0.5)
      value *= shift.l * 2.0;
    else
      value += (255.0 - value) * ((shift.l - 0.5) * 2.0);
    return std::min(std::max(RoundToInt(value), 0), 255);
  };
  return PackARGB(alpha, shift_channel(Red(color)),
                  shift_channel(Green(color)), shift_channel(Blue(color)));
}

}  // namespace color_utils
