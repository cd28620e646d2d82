/*
 * Formats a Point3F as text, using the fixed six decimals of %f.
 */
#include "ui/gfx/geometry/point3_f.h"

#include "base/strings/stringprintf.h"

namespace gfx {

std::string Point3F::ToString() const {
  return base::StringPrintf("%f,%f,%f", x_, y_, z_);
}

}  // namespace gfx
