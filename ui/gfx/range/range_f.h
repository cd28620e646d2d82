// A span of horizontal pixel positions along a line; either order is
// allowed.

#ifndef UI_GFX_RANGE_RANGE_F_H_
#define UI_GFX_RANGE_RANGE_F_H_

#include <algorithm>
#include <ostream>
#include <string>

#include "ui/gfx/range/range.h"

namespace gfx {

class RangeF {
 public:
  constexpr RangeF() : start_(0.0f), end_(0.0f) {}
  constexpr RangeF(float start, float end) : start_(start), end_(end) {}

  constexpr float start() const { return start_; }
  void set_start(float start) { start_ = start; }
  constexpr float end() const { return end_; }
  void set_end(float end) { end_ = end; }

  float GetMin() const { return std::min(start_, end_); }
  float GetMax() const { return std::max(start_, end_); }
  float length() const { return GetMax() - GetMin(); }

  bool operator==(const RangeF& other) const {
    return start_ == other.start_ && end_ == other.end_;
  }
  bool operator!=(const RangeF& other) const { return !(*this == other); }

  // Each end rounded half up to a position; ends that are not positive
  // (NaN included) become 0. The order of the ends is kept.
  Range Round() const;

  std::string ToString() const;

 private:
  float start_;
  float end_;
};

std::ostream& operator<<(std::ostream& os, const RangeF& range);

}  // namespace gfx

#endif  // UI_GFX_RANGE_RANGE_F_H_
