#include "ui/gfx/animation/tween.h"

namespace gfx {

// static
float Tween::FloatValueBetween(double value, float start, float target) {
  // The difference in single precision, the rest in double.
  const float delta = target - start;
  return static_cast<float>(start + delta * value);
}

}  // namespace gfx
