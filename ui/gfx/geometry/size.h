#ifndef UI_GFX_GEOMETRY_SIZE_H_
#define UI_GFX_GEOMETRY_SIZE_H_

#include <iosfwd>
#include <string>

#include "base/numerics/safe_math.h"

struct CGSize;

namespace gfx {

// An integer width and height; neither is ever negative (negative values
// become 0).
class Size {
 public:
  constexpr Size() : width_(0), height_(0) {}
  constexpr Size(int width, int height)
      : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height) {}
  // Each component of 0 or below becomes 0; others are truncated.
  explicit Size(const CGSize& size);

  constexpr int width() const { return width_; }
  constexpr int height() const { return height_; }

  void set_width(int width) { width_ = width < 0 ? 0 : width; }
  void set_height(int height) { height_ = height < 0 ? 0 : height; }

  void SetSize(int width, int height) {
    set_width(width);
    set_height(height);
  }

  // The caller guarantees that the area fits an int; otherwise the process
  // stops.
  int GetArea() const;
  // The area, invalid when it does not fit an int.
  base::CheckedNumeric<int> GetCheckedArea() const;

  // Grows (or, with negative values, shrinks) each side, saturating and
  // never below 0.
  void Enlarge(int grow_width, int grow_height);

  constexpr bool IsEmpty() const { return !width_ || !height_; }

  // "WxH".
  std::string ToString() const;

 private:
  int width_;
  int height_;
};

inline bool operator==(const Size& lhs, const Size& rhs) {
  return lhs.width() == rhs.width() && lhs.height() == rhs.height();
}

inline bool operator!=(const Size& lhs, const Size& rhs) {
  return !(lhs == rhs);
}

// The size scaled and rounded up; a scale of exactly 1 returns it as it is.
Size ScaleToCeiledSize(const Size& size, float scale);

// Defined in the test support library for gtest's value printing.
void PrintTo(const Size& size, ::std::ostream* os);

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_SIZE_H_
