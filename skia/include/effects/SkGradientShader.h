#ifndef SKIA_INCLUDE_EFFECTS_SKGRADIENTSHADER_H_
#define SKIA_INCLUDE_EFFECTS_SKGRADIENTSHADER_H_

#include <stdint.h>

#include "skia/include/core/SkColor.h"
#include "skia/include/core/SkPoint.h"
#include "skia/include/core/SkShader.h"

class SkGradientShader {
 public:
  // A gradient along the line pts[0] to pts[1] through |count| colours
  // (at least 2) at positions |pos| (increasing, from 0 to 1; null spaces
  // them evenly). |flags| is accepted for compatibility and ignored.
  // Null when the arguments cannot make a gradient.
  static sk_sp<SkShader> MakeLinear(const SkPoint pts[2], const SkColor colors[],
                                    const SkScalar pos[], int count, SkShader::TileMode mode,
                                    uint32_t flags = 0, const SkMatrix* local_matrix = nullptr);
};

#endif  // SKIA_INCLUDE_EFFECTS_SKGRADIENTSHADER_H_
