/*
 * Implements the Rect operations that need more than a field update. Results are stored through
 * SetRect or the four-int constructor, so the edge clamp applies to them.
 */
#include "ui/gfx/geometry/rect.h"

#include <algorithm>

#include "base/numerics/saturated_arithmetic.h"
#include "base/strings/stringprintf.h"
#include "platform/core_graphics/cg_geometry.h"
#include "ui/gfx/geometry/safe_integer_conversions.h"

namespace gfx {

Rect::Rect(const CGRect& rect)
    : Rect(ClampToInt(rect.origin.x),
           ClampToInt(rect.origin.y),
           std::max(0, ClampToInt(rect.size.width)),
           std::max(0, ClampToInt(rect.size.height))) {}

CGRect Rect::ToCGRect() const {
  return CGRectMake(x(), y(), width(), height());
}

void Rect::Inset(int left, int top, int right, int bottom) {
  const int new_x = base::SaturatedAddition(x(), left);
  const int new_y = base::SaturatedAddition(y(), top);
  // Both side insets come off the width: x 10 and width 100, inset by 5 left and 20 right, give x
  // 15 and width 75.
  const int new_width = base::SaturatedSubtraction(
      width(), base::SaturatedAddition(left, right));
  const int new_height = base::SaturatedSubtraction(
      height(), base::SaturatedAddition(top, bottom));
  SetRect(new_x, new_y, new_width, new_height);
}

bool Rect::Contains(const Rect& rect) const {
  return rect.x() >= x() && rect.right() <= right() && rect.y() >= y() &&
         rect.bottom() <= bottom();
}

void Rect::ClampToCenteredSize(const Size& size) {
  const int new_width = std::min(width(), size.width());
  const int new_height = std::min(height(), size.height());
  // Half the spare width goes on the left. Width 11 cut to 4 leaves 7, so x moves by 3 and the odd
  // unit falls on the right.
  const int new_x = x() + (width() - new_width) / 2;
  const int new_y = y() + (height() - new_height) / 2;
  SetRect(new_x, new_y, new_width, new_height);
}

std::string Rect::ToString() const {
  return base::StringPrintf("%s %s", origin().ToString().c_str(),
                            size().ToString().c_str());
}

Rect operator+(const Rect& rect, const Vector2d& offset) {
  const Point origin = rect.origin() + offset;
  // Moving can shorten a side: x 2147483600 and width 40, moved by 20, give x 2147483620 and width
  // 27.
  return Rect(origin.x(), origin.y(), rect.width(), rect.height());
}

}  // namespace gfx
