/*
 * Integer and float width and height pairs, which may hold negative values; isEmpty() reports
 * those as empty along with zero.
 */
#ifndef SKIA_INCLUDE_CORE_SKSIZE_H_
#define SKIA_INCLUDE_CORE_SKSIZE_H_

#include "skia/include/core/SkTypes.h"

struct SkISize {
  int32_t fWidth;
  int32_t fHeight;
  static constexpr SkISize Make(int32_t w, int32_t h) { return {w, h}; }
  static constexpr SkISize MakeEmpty() { return {0, 0}; }
  void set(int32_t w, int32_t h) {
    fWidth = w;
    fHeight = h;
  }
  int32_t width() const { return fWidth; }
  int32_t height() const { return fHeight; }
  bool isEmpty() const { return fWidth <= 0 || fHeight <= 0; }
  bool operator==(const SkISize& o) const {
    return fWidth == o.fWidth && fHeight == o.fHeight;
  }
  bool operator!=(const SkISize& o) const { return !(*this == o); }
};

struct SkSize {
  SkScalar fWidth;
  SkScalar fHeight;
  static constexpr SkSize Make(SkScalar w, SkScalar h) { return {w, h}; }
  SkScalar width() const { return fWidth; }
  SkScalar height() const { return fHeight; }
  // Written as negated comparisons so that a NaN dimension also counts as empty; fWidth <= 0 would
  // be false for NaN.
  bool isEmpty() const { return !(fWidth > 0) || !(fHeight > 0); }
};

#endif  // SKIA_INCLUDE_CORE_SKSIZE_H_
