/*
 * Defines an integer position whose moves by a Vector2d stop at the int range instead of wrapping.
 * The free + and - operators go through the member += and -=, so both forms saturate alike.
 */
#ifndef UI_GFX_GEOMETRY_POINT_H_
#define UI_GFX_GEOMETRY_POINT_H_

#include <string>

#include "ui/gfx/geometry/vector2d.h"

namespace gfx {

// An integer position.
class Point {
 public:
  constexpr Point() : x_(0), y_(0) {}
  constexpr Point(int x, int y) : x_(x), y_(y) {}

  constexpr int x() const { return x_; }
  void set_x(int x) { x_ = x; }
  constexpr int y() const { return y_; }
  void set_y(int y) { y_ = y; }

  // Any pair of ints is a valid point, so nothing is clamped here.
  void SetPoint(int x, int y) {
    x_ = x;
    y_ = y;
  }

  constexpr bool IsOrigin() const { return x_ == 0 && y_ == 0; }

  // Move the point, saturating at the int range.
  void operator+=(const Vector2d& offset);
  void operator-=(const Vector2d& offset);

  // "x,y".
  std::string ToString() const;

 private:
  int x_;
  int y_;
};

inline bool operator==(const Point& lhs, const Point& rhs) {
  return lhs.x() == rhs.x() && lhs.y() == rhs.y();
}

inline bool operator!=(const Point& lhs, const Point& rhs) {
  return !(lhs == rhs);
}

// The point is taken by value: the copy is moved and returned, and the caller's stays as it was.
inline Point operator+(Point point, const Vector2d& offset) {
  point += offset;
  return point;
}

inline Point operator-(Point point, const Vector2d& offset) {
  point -= offset;
  return point;
}

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_POINT_H_
