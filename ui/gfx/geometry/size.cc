/*
 * Holds the out-of-line parts of Size, which keep results within int by clamping, saturating or
 * checking.
 */
#include "ui/gfx/geometry/size.h"

#include <algorithm>

#include "base/numerics/saturated_arithmetic.h"
#include "base/strings/stringprintf.h"
#include "platform/core_graphics/cg_geometry.h"
#include "ui/gfx/geometry/safe_integer_conversions.h"
#include "ui/gfx/geometry/size_conversions.h"
#include "ui/gfx/geometry/size_f.h"

namespace gfx {

// NaN fails the "<= 0" test and becomes 0 in ClampToInt.
Size::Size(const CGSize& size)
    : width_(size.width <= 0 ? 0 : ClampToInt(size.width)),
      height_(size.height <= 0 ? 0 : ClampToInt(size.height)) {}

int Size::GetArea() const {
  return GetCheckedArea().ValueOrDie();
}

// Wrapping the first factor makes the product checked: 65536 * 65536 is invalid.
base::CheckedNumeric<int> Size::GetCheckedArea() const {
  return base::CheckedNumeric<int>(width_) * height_;
}

// SetSize turns a negative sum into 0: 10 - 20 gives 0.
void Size::Enlarge(int grow_width, int grow_height) {
  SetSize(base::SaturatedAddition(width_, grow_width),
          base::SaturatedAddition(height_, grow_height));
}

std::string Size::ToString() const {
  return base::StringPrintf("%dx%d", width_, height_);
}

Size ScaleToCeiledSize(const Size& size, float scale) {
  // Skips the float round trip, which would lose low digits of large sides.
  if (scale == 1.f)
    return size;
  return ToCeiledSize(ScaleSize(SizeF(static_cast<float>(size.width()),
                                      static_cast<float>(size.height())),
                                scale, scale));
}

}  // namespace gfx
