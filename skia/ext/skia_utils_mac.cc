/*
 * Converts between Skia's 8-bit colours and colour objects whose components run red, green, blue,
 * alpha.
 */
#include "skia/ext/skia_utils_mac.h"

#include <math.h>

#include "base/logging.h"

namespace skia {

CGColorRef CGColorCreateFromSkColor(SkColor color) {
  return CGColorCreateGenericRGB(SkColorGetR(color) / 255.0,
                                 SkColorGetG(color) / 255.0,
                                 SkColorGetB(color) / 255.0,
                                 SkColorGetA(color) / 255.0);
}

SkColor CGColorRefToSkColor(CGColorRef color) {
  // Index 3 is read below, so a colour with fewer components has to stop here.
  CHECK_EQ(CGColorGetNumberOfComponents(color), 4u);
  const CGFloat* components = CGColorGetComponents(color);
  auto to_byte = [](CGFloat c) {
    // Rounds to nearest: 0.5 * 255 + 0.5 = 128.
    return static_cast<unsigned>(floor(c * 255 + 0.5));
  };
  return SkColorSetARGB(to_byte(components[3]), to_byte(components[0]),
                        to_byte(components[1]), to_byte(components[2]));
}

}  // namespace skia
