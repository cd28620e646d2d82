/*
 * Rounds pixel spans to integer text positions, and prints them unrounded.
 */
#include "ui/gfx/range/range_f.h"

#include <math.h>

#include "base/strings/stringprintf.h"

namespace gfx {

namespace {

uint32_t RoundToPosition(float value) {
  if (!(value > 0))
    return 0;
  double rounded = floor(static_cast<double>(value) + 0.5);
  // Converting a floating-point value outside the target's range is undefined, so large values are
  // clamped before the cast.
  if (rounded >= static_cast<double>(UINT32_MAX))
    return UINT32_MAX;
  return static_cast<uint32_t>(rounded);
}

}  // namespace

Range RangeF::Round() const {
  return Range(RoundToPosition(start_), RoundToPosition(end_));
}

std::string RangeF::ToString() const {
  return base::StringPrintf("{%f,%f}", start_, end_);
}

std::ostream& operator<<(std::ostream& os, const RangeF& range) {
  return os << range.ToString();
}

}  // namespace gfx
