/*
 * Rounds each side up: 3.01 gives 4, 1e10 the largest int.
 */
#include "ui/gfx/geometry/size_conversions.h"

#include "ui/gfx/geometry/safe_integer_conversions.h"

namespace gfx {

Size ToCeiledSize(const SizeF& size) {
  return Size(ToCeiledInt(size.width()), ToCeiledInt(size.height()));
}

}  // namespace gfx
