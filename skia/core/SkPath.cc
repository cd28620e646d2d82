/*
 * Records a path as a list of verbs and a parallel list of points, and builds shapes out of moves,
 * lines, cubics and closes. A move or a line takes one point, a cubic three and a close none, so
 * both lists must grow together. contour_open_ and last_move_index_ track the current contour;
 * drawing calls use them to start a new contour when none is open. Arcs and rounded corners are
 * stored as cubics.
 */
#include "skia/include/core/SkPath.h"

#include <algorithm>
#include <cmath>

namespace {

// Control-point distance of a cubic quarter circle of radius 1.
constexpr double kQuarterCircleKappa = 0.5522847498307936;

}  // namespace

bool SkPath::getLastPt(SkPoint* last) const {
  if (points_.empty()) {
    if (last)
      *last = {0, 0};
    return false;
  }
  if (last)
    *last = points_.back();
  return true;
}

// Covers the stored points, control points included, so the box can be larger than the curve
// itself.
SkRect SkPath::getBounds() const {
  if (points_.empty())
    return SkRect::MakeEmpty();
  SkRect bounds = {points_[0].fX, points_[0].fY, points_[0].fX, points_[0].fY};
  for (const SkPoint& p : points_) {
    bounds.fLeft = std::min(bounds.fLeft, p.fX);
    bounds.fTop = std::min(bounds.fTop, p.fY);
    bounds.fRight = std::max(bounds.fRight, p.fX);
    bounds.fBottom = std::max(bounds.fBottom, p.fY);
  }
  return bounds;
}

void SkPath::reset() {
  // The fill type survives a reset, while the verbs, points and contour state start afresh.
  FillType fill = fill_type_;
  *this = SkPath();
  fill_type_ = fill;
}

void SkPath::moveTo(SkScalar x, SkScalar y) {
  // Consecutive moves collapse into the last one.
  if (!verbs_.empty() && verbs_.back() == kMove_Verb) {
    points_.back() = {x, y};
  } else {
    verbs_.push_back(kMove_Verb);
    points_.push_back({x, y});
  }
  // Holds in both branches, because the move's point is the last one in points_ either way. The
  // index is what lets a later contour restart here after close().
  last_move_index_ = static_cast<int>(points_.size()) - 1;
  contour_open_ = true;
}

void SkPath::rMoveTo(SkScalar dx, SkScalar dy) {
  SkPoint last;
  getLastPt(&last);
  moveTo(last.fX + dx, last.fY + dy);
}

void SkPath::injectMoveToIfNeeded() {
  if (contour_open_)
    return;
  // After close() drawing resumes from the start of the closed contour; on a path with no move yet
  // it starts at the origin.
  SkPoint start = last_move_index_ >= 0 ? points_[last_move_index_]
                                        : SkPoint{0, 0};
  moveTo(start.fX, start.fY);
}

void SkPath::lineTo(SkScalar x, SkScalar y) {
  injectMoveToIfNeeded();
  verbs_.push_back(kLine_Verb);
  points_.push_back({x, y});
}

void SkPath::rLineTo(SkScalar dx, SkScalar dy) {
  // Must run before getLastPt: after a close the offset then counts from the restarted contour's
  // first point and not from the last point drawn.
  injectMoveToIfNeeded();
  SkPoint last;
  getLastPt(&last);
  lineTo(last.fX + dx, last.fY + dy);
}

void SkPath::cubicTo(SkScalar x1, SkScalar y1, SkScalar x2, SkScalar y2,
                     SkScalar x3, SkScalar y3) {
  // The points passed are two controls and the end; the curve's start is the point already last in
  // points_.
  injectMoveToIfNeeded();
  verbs_.push_back(kCubic_Verb);
  points_.push_back({x1, y1});
  points_.push_back({x2, y2});
  points_.push_back({x3, y3});
}

void SkPath::rCubicTo(SkScalar dx1, SkScalar dy1, SkScalar dx2, SkScalar dy2,
                      SkScalar dx3, SkScalar dy3) {
  injectMoveToIfNeeded();
  SkPoint p;
  getLastPt(&p);
  cubicTo(p.fX + dx1, p.fY + dy1, p.fX + dx2, p.fY + dy2, p.fX + dx3,
          p.fY + dy3);
}

// Draws an elliptical arc from the current point to (x, y). It recovers the ellipse's centre and
// sweep angle from the two end points, then emits one cubic per quarter turn or less.
void SkPath::arcTo(SkScalar rx_in, SkScalar ry_in, SkScalar x_axis_rotate,
                   ArcSize large_arc, Direction sweep, SkScalar x,
                   SkScalar y) {
  injectMoveToIfNeeded();
  SkPoint start;
  getLastPt(&start);
  double rx = std::fabs(rx_in), ry = std::fabs(ry_in);
  if (start.fX == x && start.fY == y)
    return;
  // An ellipse with a zero radius is flat, so the arc becomes a straight line; this also prevents
  // dividing by zero below.
  if (rx == 0 || ry == 0) {
    lineTo(x, y);
    return;
  }
  // Endpoint to centre form, in the frame of the unrotated ellipse.
  const double phi = x_axis_rotate * M_PI / 180.0;
  const double cos_phi = std::cos(phi), sin_phi = std::sin(phi);
  const double dx2 = (start.fX - x) / 2.0, dy2 = (start.fY - y) / 2.0;
  const double x1p = cos_phi * dx2 + sin_phi * dy2;
  const double y1p = -sin_phi * dx2 + cos_phi * dy2;
  const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
  // Above 1 the radii are too small to reach both ends, so both grow by the same factor until they
  // just do. From (0, 0) to (10, 0) with radii 4, lambda is 25 / 16 and the radii become 5.
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const bool clockwise = sweep == kCW_Direction;
  const double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
  const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
  // After the radii have grown, num should be zero but can round to slightly below it, and max
  // keeps sqrt from returning NaN.
  double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
  // Two ellipses pass through both ends, with centres on opposite sides of the chord. The sign
  // picks the one that matches the arc size and direction.
  if ((large_arc == kLarge_ArcSize) == clockwise)
    coef = -coef;
  const double cxp = coef * rx * y1p / ry;
  const double cyp = -coef * ry * x1p / rx;
  const double cx = cos_phi * cxp - sin_phi * cyp + (start.fX + x) / 2.0;
  const double cy = sin_phi * cxp + cos_phi * cyp + (start.fY + y) / 2.0;

  const double theta1 = std::atan2((y1p - cyp) / ry, (x1p - cxp) / rx);
  // The difference of two atan2 results can have the wrong sign for the requested direction; the
  // adjustment by a full turn below corrects it.
  double dtheta =
      std::atan2((-y1p - cyp) / ry, (-x1p - cxp) / rx) - theta1;
  // Positive angles run clockwise on screen (y points down).
  if (clockwise && dtheta < 0)
    dtheta += 2 * M_PI;
  else if (!clockwise && dtheta > 0)
    dtheta -= 2 * M_PI;

  const int segments =
      std::max(1, static_cast<int>(std::ceil(std::fabs(dtheta) / (M_PI / 2) - 1e-9)));
  const double step = dtheta / segments;
  // Control distance for one segment on the unit circle. For a quarter turn it is 4/3 * tan(22.5
  // degrees), about 0.5523, and for a negative step it is negative, which turns the controls the
  // right way.
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  // Takes a point on the unit circle to the real ellipse by scaling, rotating and moving it to the
  // centre.
  auto map = [&](double ux, double uy) {
    return SkPoint{static_cast<SkScalar>(cx + rx * cos_phi * ux - ry * sin_phi * uy),
                   static_cast<SkScalar>(cy + rx * sin_phi * ux + ry * cos_phi * uy)};
  };
  double t = theta1;
  for (int i = 0; i < segments; ++i) {
    const double t2 = t + step;
    SkPoint c1 = map(std::cos(t) - k * std::sin(t), std::sin(t) + k * std::cos(t));
    SkPoint c2 = map(std::cos(t2) + k * std::sin(t2), std::sin(t2) - k * std::cos(t2));
    // The last segment ends on the caller's exact point, so rounding in the angles leaves no gap
    // before the next segment.
    SkPoint end = i == segments - 1 ? SkPoint{x, y} : map(std::cos(t2), std::sin(t2));
    cubicTo(c1.fX, c1.fY, c2.fX, c2.fY, end.fX, end.fY);
    t = t2;
  }
}

void SkPath::rArcTo(SkScalar rx, SkScalar ry, SkScalar x_axis_rotate,
                    ArcSize large_arc, Direction sweep, SkScalar dx,
                    SkScalar dy) {
  SkPoint last;
  getLastPt(&last);
  arcTo(rx, ry, x_axis_rotate, large_arc, sweep, last.fX + dx, last.fY + dy);
}

void SkPath::close() {
  // A contour with nothing but a move gets no close verb. The flag below is cleared even so, and a
  // later line then injects a move that collapses into the existing one.
  if (contour_open_ && !verbs_.empty() && verbs_.back() != kClose_Verb &&
      verbs_.back() != kMove_Verb) {
    verbs_.push_back(kClose_Verb);
  }
  contour_open_ = false;
}

void SkPath::addRect(const SkRect& r, Direction dir) {
  moveTo(r.fLeft, r.fTop);
  if (dir == kCW_Direction) {
    lineTo(r.fRight, r.fTop);
    lineTo(r.fRight, r.fBottom);
    lineTo(r.fLeft, r.fBottom);
  } else {
    lineTo(r.fLeft, r.fBottom);
    lineTo(r.fRight, r.fBottom);
    lineTo(r.fRight, r.fTop);
  }
  // Supplies the fourth edge, back to the top left corner.
  close();
}

void SkPath::addCircle(SkScalar cx, SkScalar cy, SkScalar radius,
                       Direction dir) {
  // The negated test rejects NaN as well as zero and negative radii.
  if (!(radius > 0))
    return;
  // With the radii equal to half the sides, the straight edges shrink to about zero length and the
  // four corners form the circle.
  addRoundRect(SkRect::MakeLTRB(cx - radius, cy - radius, cx + radius, cy + radius),
               radius, radius, dir);
}

void SkPath::addRoundRect(const SkRect& rect, SkScalar rx_in, SkScalar ry_in,
                          Direction dir) {
  if (rect.isEmpty())
    return;
  // Limits the radii to half the sides so that opposite corners cannot overlap: a 20 by 10
  // rectangle with radii 8 gets rx 8 and ry 5.
  const double rx = std::min<double>(rx_in, rect.width() / 2.0);
  const double ry = std::min<double>(ry_in, rect.height() / 2.0);
  if (!(rx > 0) || !(ry > 0)) {
    addRect(rect, dir);
    return;
  }
  const double l = rect.fLeft, t = rect.fTop, r = rect.fRight, b = rect.fBottom;
  // Distance from a corner arc's end to its control point, about 5.52 for a radius of 10.
  const double kx = rx * kQuarterCircleKappa, ky = ry * kQuarterCircleKappa;
  // The clockwise outline from the top edge's left end: four edges, each
  // followed by the corner after it, as (control, control, end) triples.
  struct Seg {
    bool cubic;
    // An edge fills just the first two values, its end point; a corner uses all six.
    double p[6];
  };
  const Seg cw[] = {
      {false, {r - rx, t}},
      {true, {r - rx + kx, t, r, t + ry - ky, r, t + ry}},
      {false, {r, b - ry}},
      {true, {r, b - ry + ky, r - rx + kx, b, r - rx, b}},
      {false, {l + rx, b}},
      {true, {l + rx - kx, b, l, b - ry + ky, l, b - ry}},
      {false, {l, t + ry}},
      {true, {l, t + ry - ky, l + rx - kx, t, l + rx, t}},
  };
  auto f = [](double v) { return static_cast<SkScalar>(v); };
  // Both directions start here, which is also where the last clockwise corner ends.
  moveTo(f(l + rx), f(t));
  if (dir == kCW_Direction) {
    for (const Seg& s : cw) {
      if (s.cubic)
        cubicTo(f(s.p[0]), f(s.p[1]), f(s.p[2]), f(s.p[3]), f(s.p[4]), f(s.p[5]));
      else
        lineTo(f(s.p[0]), f(s.p[1]));
    }
  } else {
    // The same outline backwards: each segment ends where the one before it
    // in clockwise order ended, with its controls swapped.
    const int n = sizeof(cw) / sizeof(cw[0]);
    for (int i = n - 1; i >= 0; --i) {
      const Seg& s = cw[i];
      // Adding n before the modulo keeps the index from going negative: for i = 0 it is 7, the
      // corner that ends at the starting point.
      const Seg& prev = cw[(i + n - 1) % n];
      double ex = prev.cubic ? prev.p[4] : prev.p[0];
      double ey = prev.cubic ? prev.p[5] : prev.p[1];
      if (s.cubic)
        cubicTo(f(s.p[2]), f(s.p[3]), f(s.p[0]), f(s.p[1]), f(ex), f(ey));
      else
        lineTo(f(ex), f(ey));
    }
  }
  close();
}
