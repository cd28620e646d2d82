/*
 * Implements Point's saturating moves and its text form; each coordinate saturates independently
 * of the other.
 */
#include "ui/gfx/geometry/point.h"

#include "base/numerics/saturated_arithmetic.h"
#include "base/strings/stringprintf.h"

namespace gfx {

void Point::operator+=(const Vector2d& offset) {
  x_ = base::SaturatedAddition(x_, offset.x());
  y_ = base::SaturatedAddition(y_, offset.y());
}

void Point::operator-=(const Vector2d& offset) {
  // Subtracts directly instead of adding a negated offset, because the negative of the smallest
  // int does not fit.
  x_ = base::SaturatedSubtraction(x_, offset.x());
  y_ = base::SaturatedSubtraction(y_, offset.y());
}

std::string Point::ToString() const {
  return base::StringPrintf("%d,%d", x_, y_);
}

}  // namespace gfx
