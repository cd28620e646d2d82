// One text shadow: a blurred, coloured copy of the glyphs at an offset.

#ifndef UI_GFX_SHADOW_VALUE_H_
#define UI_GFX_SHADOW_VALUE_H_

#include <vector>

#include "skia/include/core/SkColor.h"
#include "ui/gfx/geometry/vector2d.h"

namespace gfx {

class ShadowValue;
typedef std::vector<ShadowValue> ShadowValues;

class ShadowValue {
 public:
  ShadowValue() : blur_(0), color_(0) {}
  ShadowValue(const Vector2d& offset, double blur, SkColor color)
      : offset_(offset), blur_(blur), color_(color) {}

  int x() const { return offset_.x(); }
  int y() const { return offset_.y(); }
  const Vector2d& offset() const { return offset_; }
  // In pixels; drawing blurs with a radius of half of it.
  double blur() const { return blur_; }
  SkColor color() const { return color_; }

 private:
  Vector2d offset_;
  double blur_;
  SkColor color_;
};

}  // namespace gfx

#endif  // UI_GFX_SHADOW_VALUE_H_
