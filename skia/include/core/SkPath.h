// A sequence of contours made of lines and cubic Béziers. Arcs, circles and
// rounded rectangles are turned into cubics as they are added.

#ifndef SKIA_INCLUDE_CORE_SKPATH_H_
#define SKIA_INCLUDE_CORE_SKPATH_H_

#include <vector>

#include "skia/include/core/SkPoint.h"
#include "skia/include/core/SkRect.h"

class SkPath {
 public:
  enum FillType { kWinding_FillType, kEvenOdd_FillType };
  enum Direction { kCW_Direction, kCCW_Direction };
  enum ArcSize { kSmall_ArcSize, kLarge_ArcSize };
  enum Verb { kMove_Verb, kLine_Verb, kCubic_Verb, kClose_Verb };

  SkPath() = default;

  FillType getFillType() const { return fill_type_; }
  void setFillType(FillType type) { fill_type_ = type; }

  bool isEmpty() const { return verbs_.empty(); }
  int countPoints() const { return static_cast<int>(points_.size()); }
  int countVerbs() const { return static_cast<int>(verbs_.size()); }
  // False (and (0, 0)) when the path has no points.
  bool getLastPt(SkPoint* last) const;
  // Bounds of all points, control points included.
  SkRect getBounds() const;
  void reset();

  void moveTo(SkScalar x, SkScalar y);
  void moveTo(const SkPoint& p) { moveTo(p.fX, p.fY); }
  void rMoveTo(SkScalar dx, SkScalar dy);
  void lineTo(SkScalar x, SkScalar y);
  void lineTo(const SkPoint& p) { lineTo(p.fX, p.fY); }
  void rLineTo(SkScalar dx, SkScalar dy);
  void cubicTo(SkScalar x1, SkScalar y1, SkScalar x2, SkScalar y2, SkScalar x3,
               SkScalar y3);
  void rCubicTo(SkScalar dx1, SkScalar dy1, SkScalar dx2, SkScalar dy2,
                SkScalar dx3, SkScalar dy3);
  // An SVG elliptical arc from the last point to (x, y): radii rx, ry, the
  // ellipse rotated by |x_axis_rotate| degrees, the large or small of the
  // two candidate arcs, running clockwise for kCW_Direction. Zero radii
  // give a line; radii too small to reach are scaled up, as SVG requires.
  void arcTo(SkScalar rx, SkScalar ry, SkScalar x_axis_rotate, ArcSize large_arc,
             Direction sweep, SkScalar x, SkScalar y);
  void rArcTo(SkScalar rx, SkScalar ry, SkScalar x_axis_rotate,
              ArcSize large_arc, Direction sweep, SkScalar dx, SkScalar dy);
  void close();

  void addRect(const SkRect& rect, Direction dir = kCW_Direction);
  void addCircle(SkScalar cx, SkScalar cy, SkScalar radius,
                 Direction dir = kCW_Direction);
  void addRoundRect(const SkRect& rect, SkScalar rx, SkScalar ry,
                    Direction dir = kCW_Direction);

  // Verb-by-verb access; a move uses one point, a line one, a cubic three,
  // a close none.
  const std::vector<Verb>& verbs() const { return verbs_; }
  const std::vector<SkPoint>& points() const { return points_; }

 private:
  // Starts a contour at the last move point when the previous one was
  // closed or none was begun.
  void injectMoveToIfNeeded();

  FillType fill_type_ = kWinding_FillType;
  std::vector<Verb> verbs_;
  std::vector<SkPoint> points_;
  // Index in points_ of the current contour's move, -1 before any.
  int last_move_index_ = -1;
  bool contour_open_ = false;
};

#endif  // SKIA_INCLUDE_CORE_SKPATH_H_
