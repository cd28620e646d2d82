/*
 * Integer and float rectangles are kept as four edges, and width, height and size are worked out
 * from them on demand. Nothing sorts the edges, so a rectangle may be inverted; isEmpty() treats
 * that the same as zero area, and both intersect() methods rely on it to detect a missing overlap.
 * The right and bottom edges are exclusive, which is why width is a plain difference.
 */
#ifndef SKIA_INCLUDE_CORE_SKRECT_H_
#define SKIA_INCLUDE_CORE_SKRECT_H_

#include <algorithm>

#include "skia/include/core/SkPoint.h"
#include "skia/include/core/SkSize.h"

struct SkIRect {
  int32_t fLeft;
  int32_t fTop;
  int32_t fRight;
  int32_t fBottom;

  static constexpr SkIRect MakeEmpty() { return {0, 0, 0, 0}; }
  static constexpr SkIRect MakeWH(int32_t w, int32_t h) { return {0, 0, w, h}; }
  static constexpr SkIRect MakeSize(const SkISize& size) {
    return {0, 0, size.fWidth, size.fHeight};
  }
  static constexpr SkIRect MakeLTRB(int32_t l, int32_t t, int32_t r, int32_t b) {
    return {l, t, r, b};
  }
  // Turns a size into edges: (10, 20, 30, 40) gives left 10, top 20, right 40, bottom 60. The sums
  // must fit in int32_t, since signed overflow is undefined.
  static constexpr SkIRect MakeXYWH(int32_t x, int32_t y, int32_t w, int32_t h) {
    return {x, y, x + w, y + h};
  }

  int32_t left() const { return fLeft; }
  int32_t top() const { return fTop; }
  int32_t right() const { return fRight; }
  int32_t bottom() const { return fBottom; }
  int32_t x() const { return fLeft; }
  int32_t y() const { return fTop; }
  // Negative when the edges are inverted, so test isEmpty() before using it as a count or an
  // allocation size.
  int32_t width() const { return fRight - fLeft; }
  int32_t height() const { return fBottom - fTop; }
  SkISize size() const { return SkISize::Make(width(), height()); }
  bool isEmpty() const { return fLeft >= fRight || fTop >= fBottom; }

  void setLTRB(int32_t l, int32_t t, int32_t r, int32_t b) {
    fLeft = l;
    fTop = t;
    fRight = r;
    fBottom = b;
  }
  void offset(int32_t dx, int32_t dy) {
    fLeft += dx;
    fTop += dy;
    fRight += dx;
    fBottom += dy;
  }
  // True when |r| is not empty and lies inside this non-empty rectangle.
  bool contains(const SkIRect& r) const {
    return !r.isEmpty() && !isEmpty() && fLeft <= r.fLeft && fTop <= r.fTop &&
           fRight >= r.fRight && fBottom >= r.fBottom;
  }
  // Intersects in place; returns false (leaving this unchanged) when the
  // two do not overlap.
  bool intersect(const SkIRect& r) {
    // The overlap runs from the larger of the near edges to the smaller of the far ones. {0, 0,
    // 10, 10} with {5, 5, 20, 20} gives {5, 5, 10, 10}; with {10, 0, 20, 10} it gives left 10 and
    // right 10, so rectangles that merely touch do not overlap.
    SkIRect result = {std::max(fLeft, r.fLeft), std::max(fTop, r.fTop),
                      std::min(fRight, r.fRight), std::min(fBottom, r.fBottom)};
    if (result.isEmpty())
      return false;
    *this = result;
    return true;
  }
  bool operator==(const SkIRect& o) const {
    return fLeft == o.fLeft && fTop == o.fTop && fRight == o.fRight &&
           fBottom == o.fBottom;
  }
  bool operator!=(const SkIRect& o) const { return !(*this == o); }
};

struct SkRect {
  SkScalar fLeft;
  SkScalar fTop;
  SkScalar fRight;
  SkScalar fBottom;

  static constexpr SkRect MakeEmpty() { return {0, 0, 0, 0}; }
  static constexpr SkRect MakeWH(SkScalar w, SkScalar h) { return {0, 0, w, h}; }
  static constexpr SkRect MakeLTRB(SkScalar l, SkScalar t, SkScalar r,
                                   SkScalar b) {
    return {l, t, r, b};
  }
  static constexpr SkRect MakeXYWH(SkScalar x, SkScalar y, SkScalar w,
                                   SkScalar h) {
    return {x, y, x + w, y + h};
  }
  // Floats hold integers exactly only up to 2^24 in magnitude; beyond that an edge may round, as
  // 16777217 becomes 16777216.
  static SkRect Make(const SkIRect& r) {
    return {static_cast<SkScalar>(r.fLeft), static_cast<SkScalar>(r.fTop),
            static_cast<SkScalar>(r.fRight), static_cast<SkScalar>(r.fBottom)};
  }

  SkScalar left() const { return fLeft; }
  SkScalar top() const { return fTop; }
  SkScalar right() const { return fRight; }
  SkScalar bottom() const { return fBottom; }
  SkScalar x() const { return fLeft; }
  SkScalar y() const { return fTop; }
  SkScalar width() const { return fRight - fLeft; }
  SkScalar height() const { return fBottom - fTop; }
  SkScalar centerX() const { return (fLeft + fRight) * 0.5f; }
  SkScalar centerY() const { return (fTop + fBottom) * 0.5f; }
  // Also true for rectangles with NaN edges.
  bool isEmpty() const { return !(fLeft < fRight && fTop < fBottom); }

  void setLTRB(SkScalar l, SkScalar t, SkScalar r, SkScalar b) {
    fLeft = l;
    fTop = t;
    fRight = r;
    fBottom = b;
  }
  void setEmpty() { *this = MakeEmpty(); }
  // Works as the integer version does, leaving this rectangle unchanged on false. A NaN edge
  // already in this rectangle survives std::max and std::min, so the result counts as empty.
  bool intersect(const SkRect& r) {
    SkRect result = {std::max(fLeft, r.fLeft), std::max(fTop, r.fTop),
                     std::min(fRight, r.fRight), std::min(fBottom, r.fBottom)};
    if (result.isEmpty())
      return false;
    *this = result;
    return true;
  }
  // Half-open test: {0, 0, 10, 10} contains (0, 0) but not (10, 5), so two rectangles sharing an
  // edge never both claim a point on it. An empty rectangle contains nothing.
  bool contains(SkScalar x, SkScalar y) const {
    return x >= fLeft && x < fRight && y >= fTop && y < fBottom;
  }
  // The smallest integer rectangle that contains this one.
  void roundOut(SkIRect* dst) const;
  bool operator==(const SkRect& o) const {
    return fLeft == o.fLeft && fTop == o.fTop && fRight == o.fRight &&
           fBottom == o.fBottom;
  }
  bool operator!=(const SkRect& o) const { return !(*this == o); }
};

#endif  // SKIA_INCLUDE_CORE_SKRECT_H_
