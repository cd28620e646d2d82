// What a paint fills with instead of its colour: a source of colours over
// the plane, in the coordinates of the draw.

#ifndef SKIA_INCLUDE_CORE_SKSHADER_H_
#define SKIA_INCLUDE_CORE_SKSHADER_H_

#include "skia/include/core/SkMatrix.h"
#include "skia/include/core/SkRefCnt.h"

struct _cairo_pattern;

class SkShader : public SkRefCnt {
 public:
  enum TileMode {
    kClamp_TileMode,   // the edge colours continue
    kRepeat_TileMode,
    kMirror_TileMode,
  };

  // A new Cairo pattern in the draw's user space, with every colour's
  // alpha multiplied by |alpha| (the paint's, 0 to 1). The caller destroys
  // it.
  virtual _cairo_pattern* makeCairoPattern(float alpha) const = 0;
};

#endif  // SKIA_INCLUDE_CORE_SKSHADER_H_
