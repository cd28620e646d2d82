#ifndef UI_GFX_GEOMETRY_RECT_H_
#define UI_GFX_GEOMETRY_RECT_H_

#include <iosfwd>
#include <string>

#include "ui/gfx/geometry/point.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/geometry/vector2d.h"

struct CGRect;

namespace gfx {

// An integer rectangle. Its width and height are never negative, and never
// large enough to carry right() or bottom() past the int range: whenever a
// side is set from an origin it is shortened to fit (the edge clamp).
class Rect {
 public:
  constexpr Rect() = default;
  constexpr Rect(int width, int height) : size_(width, height) {}
  constexpr Rect(int x, int y, int width, int height)
      : origin_(x, y),
        size_(ClampLengthFromOrigin(x, width),
              ClampLengthFromOrigin(y, height)) {}
  constexpr explicit Rect(const Size& size) : size_(size) {}
  constexpr Rect(const Point& origin, const Size& size)
      : Rect(origin.x(), origin.y(), size.width(), size.height()) {}
  // Origin and size truncated toward zero; negative sides become 0.
  explicit Rect(const CGRect& rect);

  CGRect ToCGRect() const;

  constexpr int x() const { return origin_.x(); }
  void set_x(int x) {
    origin_.set_x(x);
    size_.set_width(ClampLengthFromOrigin(x, width()));
  }

  constexpr int y() const { return origin_.y(); }
  void set_y(int y) {
    origin_.set_y(y);
    size_.set_height(ClampLengthFromOrigin(y, height()));
  }

  constexpr int width() const { return size_.width(); }
  void set_width(int width) {
    size_.set_width(ClampLengthFromOrigin(x(), width));
  }

  constexpr int height() const { return size_.height(); }
  void set_height(int height) {
    size_.set_height(ClampLengthFromOrigin(y(), height));
  }

  constexpr const Point& origin() const { return origin_; }
  void set_origin(const Point& origin) {
    SetRect(origin.x(), origin.y(), width(), height());
  }

  constexpr const Size& size() const { return size_; }
  void set_size(const Size& size) {
    SetRect(x(), y(), size.width(), size.height());
  }

  constexpr int right() const { return x() + width(); }
  constexpr int bottom() const { return y() + height(); }

  void SetRect(int x, int y, int width, int height) {
    origin_.SetPoint(x, y);
    size_.SetSize(ClampLengthFromOrigin(x, width),
                  ClampLengthFromOrigin(y, height));
  }

  // Moves the edges inward by the given amounts (outward when negative),
  // saturating.
  void Inset(int left, int top, int right, int bottom);

  constexpr bool IsEmpty() const { return size_.IsEmpty(); }

  // True when |rect| lies inside this one, edges included.
  bool Contains(const Rect& rect) const;

  // Shrinks the rectangle to at most |size|, keeping its centre (rounded
  // toward the origin). Never grows it.
  void ClampToCenteredSize(const Size& size);

  // "x,y WxH".
  std::string ToString() const;

 private:
  // The edge clamp: a length that would carry the far edge past the int
  // range is shortened to end there.
  static constexpr int ClampLengthFromOrigin(int origin, int length) {
    return origin > 0 && length > 0 && length > kMaxInt - origin
               ? kMaxInt - origin
               : length;
  }
  static constexpr int kMaxInt = 0x7fffffff;

  Point origin_;
  Size size_;
};

inline bool operator==(const Rect& lhs, const Rect& rhs) {
  return lhs.origin() == rhs.origin() && lhs.size() == rhs.size();
}

inline bool operator!=(const Rect& lhs, const Rect& rhs) {
  return !(lhs == rhs);
}

// The rectangle moved by |offset|, saturating.
Rect operator+(const Rect& rect, const Vector2d& offset);

// Defined in the test support library for gtest's value printing.
void PrintTo(const Rect& rect, ::std::ostream* os);

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_RECT_H_
