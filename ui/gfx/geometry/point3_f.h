#ifndef UI_GFX_GEOMETRY_POINT3_F_H_
#define UI_GFX_GEOMETRY_POINT3_F_H_

#include <iosfwd>
#include <string>

namespace gfx {

// A float position in three dimensions.
class Point3F {
 public:
  constexpr Point3F() : x_(0.f), y_(0.f), z_(0.f) {}
  constexpr Point3F(float x, float y, float z) : x_(x), y_(y), z_(z) {}

  constexpr float x() const { return x_; }
  void set_x(float x) { x_ = x; }
  constexpr float y() const { return y_; }
  void set_y(float y) { y_ = y; }
  constexpr float z() const { return z_; }
  void set_z(float z) { z_ = z; }

  void SetPoint(float x, float y, float z) {
    x_ = x;
    y_ = y;
    z_ = z;
  }

  // "x,y,z", each with six decimals.
  std::string ToString() const;

 private:
  float x_;
  float y_;
  float z_;
};

inline bool operator==(const Point3F& lhs, const Point3F& rhs) {
  return lhs.x() == rhs.x() && lhs.y() == rhs.y() && lhs.z() == rhs.z();
}

inline bool operator!=(const Point3F& lhs, const Point3F& rhs) {
  return !(lhs == rhs);
}

// Defined in the test support library for gtest's value printing.
void PrintTo(const Point3F& point, ::std::ostream* os);

}  // namespace gfx

#endif  // UI_GFX_GEOMETRY_POINT3_F_H_
