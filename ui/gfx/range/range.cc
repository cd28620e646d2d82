/*
 * Tests containment and overlap on the smaller and larger ends, so direction does not matter, and
 * prints ranges with their direction kept.
 */
#include "ui/gfx/range/range.h"

#include "base/strings/stringprintf.h"

namespace gfx {

bool Range::Contains(const Range& other) const {
  if (!IsValid() || !other.IsValid())
    return false;
  return GetMin() <= other.GetMin() && other.GetMax() <= GetMax();
}

Range Range::Intersect(const Range& other) const {
  // {6,2} and {9,4} give low 4 and high 6.
  uint32_t low = std::max(GetMin(), other.GetMin());
  uint32_t high = std::min(GetMax(), other.GetMax());
  if (low >= high)
    return InvalidRange();
  return Range(low, high);
}

std::string Range::ToString() const {
  return base::StringPrintf("{%u,%u}", start_, end_);
}

std::ostream& operator<<(std::ostream& os, const Range& range) {
  return os << range.ToString();
}

}  // namespace gfx
