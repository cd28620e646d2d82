/*
 * Plain pairs of coordinates, integer and float, passed by value, with componentwise arithmetic
 * for the float one, which also serves as the vector type.
 */
#ifndef SKIA_INCLUDE_CORE_SKPOINT_H_
#define SKIA_INCLUDE_CORE_SKPOINT_H_

#include "skia/include/core/SkTypes.h"

struct SkIPoint {
  int32_t fX;
  int32_t fY;
  static constexpr SkIPoint Make(int32_t x, int32_t y) { return {x, y}; }
  int32_t x() const { return fX; }
  int32_t y() const { return fY; }
};

struct SkPoint {
  SkScalar fX;
  SkScalar fY;
  static constexpr SkPoint Make(SkScalar x, SkScalar y) { return {x, y}; }
  SkScalar x() const { return fX; }
  SkScalar y() const { return fY; }
  void set(SkScalar x, SkScalar y) {
    fX = x;
    fY = y;
  }
  // Exact float comparison with no tolerance: 0 equals -0, but a point with a NaN coordinate is
  // unequal even to itself.
  bool operator==(const SkPoint& o) const { return fX == o.fX && fY == o.fY; }
  bool operator!=(const SkPoint& o) const { return !(*this == o); }
  SkPoint operator+(const SkPoint& o) const { return {fX + o.fX, fY + o.fY}; }
  SkPoint operator-(const SkPoint& o) const { return {fX - o.fX, fY - o.fY}; }
};

typedef SkPoint SkVector;

#endif  // SKIA_INCLUDE_CORE_SKPOINT_H_
