/*
 * Adds offsets per component; the largest int plus 1 stays there.
 */
#include "ui/gfx/geometry/vector2d.h"

#include "base/numerics/saturated_arithmetic.h"

namespace gfx {

void Vector2d::Add(const Vector2d& other) {
  x_ = base::SaturatedAddition(x_, other.x_);
  y_ = base::SaturatedAddition(y_, other.y_);
}

}  // namespace gfx
