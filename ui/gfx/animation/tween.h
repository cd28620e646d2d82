// Interpolation between two values by the progress of an animation.

#ifndef UI_GFX_ANIMATION_TWEEN_H_
#define UI_GFX_ANIMATION_TWEEN_H_

#include "base/macros.h"

namespace gfx {

class Tween {
 public:
  // start + (target - start) * value; values outside [0, 1] extrapolate.
  static float FloatValueBetween(double value, float start, float target);

 private:
  DISALLOW_IMPLICIT_CONSTRUCTORS(Tween);
};

}  // namespace gfx

#endif  // UI_GFX_ANIMATION_TWEEN_H_
