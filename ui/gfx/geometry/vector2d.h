// An integer offset in two dimensions (a difference of points, not a
// position).

#ifndef UI_GFX_GEOMETRY_VECTOR2D_H_
#define UI_GFX_GEOMETRY_VECTOR2D_H_

namespace gfx {

class Vector2d {
 public:
  constexpr Vector2d() : x_(0), y_(0) {}
  constexpr Vector2d(int x, int y) : x_(x), y_(y) {}

  constexpr int x() const { return x_; }
  void set_x(int x) { x_ = x; }
  constexpr int y() const { return y_; }
  void set_y(int y) { y_ = y; }

  constexpr bool IsZero() const { return x_ == 0 && y_ == 0; }

  // Component-wise, saturating at the int range.
  void Add(const Vector2d& other);

  void operator+=(const Vector2d& other) { Add(other); }

 private:
  int x_;
  int y_;
};

inline bool operator==(const Vector2d& lhs, const Vector2d& rhs) {
  return lhs.x() == rhs.x() && lhs.y() == rhs.y();
}

inline bool operator!=(const Vector2d& lhs, const Vector2d& rhs) {
  return !(lhs == rhs);
}

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_VECTOR2D_H_
