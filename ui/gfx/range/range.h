// A span of UTF-16 code-unit positions in a text. Either order is legal: a
// reversed range (start > end) is a selection made leftwards, whose end is
// still the caret.

#ifndef UI_GFX_RANGE_RANGE_H_
#define UI_GFX_RANGE_RANGE_H_

#include <stdint.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace gfx {

class Range {
 public:
  constexpr Range() : start_(0), end_(0) {}
  constexpr Range(uint32_t start, uint32_t end) : start_(start), end_(end) {}
  // An empty range at |position|.
  constexpr explicit Range(uint32_t position)
      : start_(position), end_(position) {}

  // Both ends at the largest position; the only range that is not valid.
  static constexpr Range InvalidRange() {
    return Range(UINT32_MAX, UINT32_MAX);
  }

  constexpr bool IsValid() const { return *this != InvalidRange(); }

  constexpr uint32_t start() const { return start_; }
  void set_start(uint32_t start) { start_ = start; }
  constexpr uint32_t end() const { return end_; }
  void set_end(uint32_t end) { end_ = end; }

  constexpr uint32_t length() const { return GetMax() - GetMin(); }
  constexpr bool is_reversed() const { return start_ > end_; }
  constexpr bool is_empty() const { return start_ == end_; }

  constexpr uint32_t GetMin() const { return std::min(start_, end_); }
  constexpr uint32_t GetMax() const { return std::max(start_, end_); }

  constexpr bool operator==(const Range& other) const {
    return start_ == other.start_ && end_ == other.end_;
  }
  constexpr bool operator!=(const Range& other) const {
    return !(*this == other);
  }

  // Whether |other| lies within this range; an empty range at either end
  // counts. Nothing contains or is contained by an invalid range.
  bool Contains(const Range& other) const;

  // The forward overlap of the two ranges, or the invalid range when they
  // share no positions (touching ranges and empty ranges included).
  Range Intersect(const Range& other) const;

  std::string ToString() const;

 private:
  uint32_t start_;
  uint32_t end_;
};

std::ostream& operator<<(std::ostream& os, const Range& range);

}  // namespace gfx

#endif  // UI_GFX_RANGE_RANGE_H_
