#include "ui/gfx/geometry/rect_conversions.h"

#include <algorithm>
#include <cmath>

#include "ui/gfx/geometry/safe_integer_conversions.h"

namespace gfx {

namespace {

// The length from |near_edge| (already floored) to the ceiling of
// |origin| + |length|; the difference is taken in double so it cannot
// overflow.
int EnclosingLength(int near_edge, float origin, float length) {
  if (length == 0)
    return 0;
  const int far_edge = ToCeiledInt(origin + length);
  const double span =
      static_cast<double>(far_edge) - static_cast<double>(near_edge);
  return std::max(0, ClampToInt(std::ceil(span)));
}

}  // namespace

Rect ToEnclosingRect(const RectF& rect) {
  const int left = ToFlooredInt(rect.x());
  const int top = ToFlooredInt(rect.y());
  return Rect(left, top, EnclosingLength(left, rect.x(), rect.width()),
              EnclosingLength(top, rect.y(), rect.height()));
}

}  // namespace gfx
