// Undoing premultiplication.

#ifndef SKIA_INCLUDE_CORE_SKUNPREMULTIPLY_H_
#define SKIA_INCLUDE_CORE_SKUNPREMULTIPLY_H_

#include "skia/include/core/SkColor.h"

class SkUnPreMultiply {
 public:
  // Each colour becomes (c * 255 + a / 2) / a, rounded to nearest; a fully
  // transparent pixel gives 0. Premultiplying the result with
  // SkPreMultiplyColor gives back the input.
  static SkColor PMColorToColor(SkPMColor c);
  static unsigned UnPreMultiply(unsigned component, unsigned alpha);
};

#endif  // SKIA_INCLUDE_CORE_SKUNPREMULTIPLY_H_
