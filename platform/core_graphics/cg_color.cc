/*
 * Implements colours as CF objects with four clamped components. The grey constructor goes through
 * the RGB one, so every colour made here has the same layout and range. Readers check the type
 * through ToColor, while retain, release and CGColorEqualToColor accept null.
 */
#include "platform/core_graphics/cg_color.h"

#include <stdlib.h>

#include <algorithm>
#include <functional>

#include "platform/core_foundation/core_foundation_internal.h"

struct __CGColor : __CFObject {
  CFTypeID type_id() const override { return CGColorGetTypeID(); }
  // Compares exactly, with no tolerance. Clamping keeps NaN out, which would make a copy unequal
  // to its source.
  bool Equals(const __CFObject& other) const override {
    return std::equal(components, components + 4,
                      static_cast<const __CGColor&>(other).components);
  }
  // Multiplying by 31 at each step makes the order count, so swapping red and blue normally
  // changes the hash.
  CFHashCode Hash() const override {
    CFHashCode hash = 0;
    for (CGFloat c : components)
      hash = hash * 31 + std::hash<CGFloat>()(c);
    return hash;
  }

  CGFloat components[4] = {0, 0, 0, 0};
};

namespace {

const __CGColor* ToColor(CGColorRef color) {
  if (!color || CFGetTypeID(color) != CGColorGetTypeID())
    abort();  // The framework crashes on a foreign object as well.
  return color;
}

// 1.5 becomes 1 and -0.2 becomes 0. Negative zero also becomes plain 0, so equal colours hash from
// identical values.
CGFloat Clamp(CGFloat value) {
  // NaN becomes 0.
  return value > 0 ? std::min<CGFloat>(value, 1) : 0;
}

}  // namespace

CFTypeID CGColorGetTypeID() {
  static const CFTypeID id = __CFRuntimeRegisterTypeID();
  return id;
}

// The new object starts with one reference, which the caller must release.
CGColorRef CGColorCreateGenericRGB(CGFloat red, CGFloat green, CGFloat blue,
                                   CGFloat alpha) {
  auto* color = new __CGColor;
  color->components[0] = Clamp(red);
  color->components[1] = Clamp(green);
  color->components[2] = Clamp(blue);
  color->components[3] = Clamp(alpha);
  return color;
}

CGColorRef CGColorCreateGenericGray(CGFloat gray, CGFloat alpha) {
  return CGColorCreateGenericRGB(gray, gray, gray, alpha);
}

CGColorRef CGColorRetain(CGColorRef color) {
  if (color)
    CFRetain(color);
  return color;
}

void CGColorRelease(CGColorRef color) {
  if (color)
    CFRelease(color);
}

size_t CGColorGetNumberOfComponents(CGColorRef color) {
  // Called for its type check; the result is not needed.
  ToColor(color);
  return 4;
}

// Points into the object itself, so it must not be used after the last release.
const CGFloat* CGColorGetComponents(CGColorRef color) {
  return ToColor(color)->components;
}

CGFloat CGColorGetAlpha(CGColorRef color) {
  return ToColor(color)->components[3];
}

bool CGColorEqualToColor(CGColorRef a, CGColorRef b) {
  if (a == b)
    return true;
  // The null tests make a colour and null unequal; CFEqual would abort on them.
  return a && b && CFEqual(a, b);
}
