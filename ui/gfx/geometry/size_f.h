/*
 * Stores a float width and height that are never negative or NaN, because the constructors and
 * setters that take floats send each value through Clamp. ScaleSize relies on this too: it
 * multiplies first and lets the constructor clamp the products.
 */
#ifndef UI_GFX_GEOMETRY_SIZE_F_H_
#define UI_GFX_GEOMETRY_SIZE_F_H_

#include "ui/gfx/geometry/size.h"

namespace gfx {

// A float width and height; negative values and NaN become 0.
class SizeF {
 public:
  constexpr SizeF() : width_(0.f), height_(0.f) {}
  constexpr SizeF(float width, float height)
      : width_(Clamp(width)), height_(Clamp(height)) {}
  constexpr explicit SizeF(const Size& size)
      : SizeF(static_cast<float>(size.width()),
              static_cast<float>(size.height())) {}

  constexpr float width() const { return width_; }
  constexpr float height() const { return height_; }

  void set_width(float width) { width_ = Clamp(width); }
  void set_height(float height) { height_ = Clamp(height); }

  void SetSize(float width, float height) {
    set_width(width);
    set_height(height);
  }

  // Comparing with zero is enough, since Clamp stores no negative or NaN; a side of 0.001 counts
  // as not empty.
  constexpr bool IsEmpty() const { return !width_ || !height_; }

 private:
  // "value > 0" is false for NaN too.
  static constexpr float Clamp(float value) { return value > 0 ? value : 0.f; }

  float width_;
  float height_;
};

inline bool operator==(const SizeF& lhs, const SizeF& rhs) {
  return lhs.width() == rhs.width() && lhs.height() == rhs.height();
}

inline bool operator!=(const SizeF& lhs, const SizeF& rhs) {
  return !(lhs == rhs);
}

// Each side times its scale, in float.
inline SizeF ScaleSize(const SizeF& size, float x_scale, float y_scale) {
  // A negative or NaN scale therefore yields 0: 1 * -1 is stored as 0.
  return SizeF(size.width() * x_scale, size.height() * y_scale);
}

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_SIZE_F_H_
