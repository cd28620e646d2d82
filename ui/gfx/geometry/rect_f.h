/*
 * Pairs a float origin with a float size and derives the far edges on request. Width and height
 * pass through SizeF, whose clamp turns negative values and NaN into 0, so no constructor or
 * setter here can leave a negative side. Moving the origin leaves the size as it was.
 */
#ifndef UI_GFX_GEOMETRY_RECT_F_H_
#define UI_GFX_GEOMETRY_RECT_F_H_

#include "ui/gfx/geometry/point_f.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size_f.h"

namespace gfx {

// A float rectangle.
class RectF {
 public:
  constexpr RectF() = default;
  constexpr RectF(float width, float height) : size_(width, height) {}
  constexpr RectF(float x, float y, float width, float height)
      : origin_(x, y), size_(width, height) {}
  // The casts can round: a float has 24 significant bits, so 16777217 becomes 16777216.
  constexpr explicit RectF(const Rect& r)
      : RectF(static_cast<float>(r.x()),
              static_cast<float>(r.y()),
              static_cast<float>(r.width()),
              static_cast<float>(r.height())) {}

  constexpr float x() const { return origin_.x(); }
  void set_x(float x) { origin_.set_x(x); }
  constexpr float y() const { return origin_.y(); }
  void set_y(float y) { origin_.set_y(y); }
  constexpr float width() const { return size_.width(); }
  void set_width(float width) { size_.set_width(width); }
  constexpr float height() const { return size_.height(); }
  void set_height(float height) { size_.set_height(height); }

  constexpr const PointF& origin() const { return origin_; }
  constexpr const SizeF& size() const { return size_; }

  // Summed in float, so a small width can vanish beside a large x: 16777216 + 1 gives 16777216.
  constexpr float right() const { return x() + width(); }
  constexpr float bottom() const { return y() + height(); }

  constexpr bool IsEmpty() const { return size_.IsEmpty(); }

 private:
  PointF origin_;
  SizeF size_;
};

// The size is compared exactly, with no tolerance for rounding.
inline bool operator==(const RectF& lhs, const RectF& rhs) {
  return lhs.origin() == rhs.origin() && lhs.size() == rhs.size();
}

inline bool operator!=(const RectF& lhs, const RectF& rhs) {
  return !(lhs == rhs);
}

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_RECT_F_H_
