/*
 * Implements 2D affine transforms held as six scalars, where x' = sx * x + kx * y + tx and y' = ky
 * * x + sy * y + ty. Concat is the core: the pre methods and postConcat are built on it and differ
 * in which operand acts on points first.
 */
#include "skia/include/core/SkMatrix.h"

#include <cmath>

SkMatrix SkMatrix::MakeTrans(SkScalar dx, SkScalar dy) {
  SkMatrix m;
  m.tx_ = dx;
  m.ty_ = dy;
  return m;
}

SkMatrix SkMatrix::MakeScale(SkScalar sx, SkScalar sy) {
  SkMatrix m;
  m.sx_ = sx;
  m.sy_ = sy;
  return m;
}

SkMatrix SkMatrix::MakeAll(SkScalar sx, SkScalar kx, SkScalar tx, SkScalar ky,
                           SkScalar sy, SkScalar ty) {
  SkMatrix m;
  m.sx_ = sx;
  m.kx_ = kx;
  m.tx_ = tx;
  m.ky_ = ky;
  m.sy_ = sy;
  m.ty_ = ty;
  return m;
}

// The result applies b to a point first and then a. The order matters: scaling by 2 after moving
// by 10 gives 2x + 20, while moving after scaling gives 2x + 10.
SkMatrix SkMatrix::Concat(const SkMatrix& a, const SkMatrix& b) {
  SkMatrix m;
  m.sx_ = a.sx_ * b.sx_ + a.kx_ * b.ky_;
  m.kx_ = a.sx_ * b.kx_ + a.kx_ * b.sy_;
  m.tx_ = a.sx_ * b.tx_ + a.kx_ * b.ty_ + a.tx_;
  m.ky_ = a.ky_ * b.sx_ + a.sy_ * b.ky_;
  m.sy_ = a.ky_ * b.kx_ + a.sy_ * b.sy_;
  m.ty_ = a.ky_ * b.tx_ + a.sy_ * b.ty_ + a.ty_;
  return m;
}

bool SkMatrix::isIdentity() const {
  return isTranslate() && tx_ == 0 && ty_ == 0;
}

void SkMatrix::preTranslate(SkScalar dx, SkScalar dy) {
  preConcat(MakeTrans(dx, dy));
}

void SkMatrix::preScale(SkScalar sx, SkScalar sy) {
  preConcat(MakeScale(sx, sy));
}

void SkMatrix::preRotate(SkScalar degrees) {
  double radians = degrees * M_PI / 180.0;
  SkScalar s = static_cast<SkScalar>(std::sin(radians));
  SkScalar c = static_cast<SkScalar>(std::cos(radians));
  // Exact quarter turns keep integer pixels exact.
  if (std::fabs(s) < 1e-7f)
    s = 0;
  // At 90 degrees the cosine comes out near 6e-17 rather than 0. With c = 0 and s = 1 the point
  // (1, 0) maps to exactly (0, 1), which is clockwise when y points down.
  if (std::fabs(c) < 1e-7f)
    c = 0;
  preConcat(MakeAll(c, -s, 0, s, c, 0));
}

// Puts other ahead of the current transform, so points go through other first.
void SkMatrix::preConcat(const SkMatrix& other) {
  *this = Concat(*this, other);
}

void SkMatrix::postTranslate(SkScalar dx, SkScalar dy) {
  // Same result as postConcat with a translation, since a move applied last does not touch the
  // linear part.
  tx_ += dx;
  ty_ += dy;
}

void SkMatrix::postConcat(const SkMatrix& other) {
  *this = Concat(other, *this);
}

bool SkMatrix::invert(SkMatrix* inverse) const {
  // Computed in double because the two products can nearly cancel in float.
  double det = static_cast<double>(sx_) * sy_ - static_cast<double>(kx_) * ky_;
  if (det == 0 || !std::isfinite(det))
    return false;
  double inv = 1.0 / det;
  // The result is built in a local, so inverse may point at this matrix. For 2x + 10 on both axes,
  // det is 4, sx becomes 0.5 and tx (0 - 2 * 10) / 4 = -5, which takes 14 back to 2.
  SkMatrix m;
  m.sx_ = static_cast<SkScalar>(sy_ * inv);
  m.kx_ = static_cast<SkScalar>(-kx_ * inv);
  m.ky_ = static_cast<SkScalar>(-ky_ * inv);
  m.sy_ = static_cast<SkScalar>(sx_ * inv);
  m.tx_ = static_cast<SkScalar>((kx_ * static_cast<double>(ty_) -
                                 sy_ * static_cast<double>(tx_)) * inv);
  m.ty_ = static_cast<SkScalar>((ky_ * static_cast<double>(tx_) -
                                 sx_ * static_cast<double>(ty_)) * inv);
  if (inverse)
    *inverse = m;
  return true;
}

SkPoint SkMatrix::mapXY(SkScalar x, SkScalar y) const {
  return {sx_ * x + kx_ * y + tx_, ky_ * x + sy_ * y + ty_};
}

SkRect SkMatrix::mapRect(const SkRect& r) const {
  // All four corners are needed because rotation or skew can make any of them the extreme, and a
  // negative scale swaps sides: x scaled by -1 turns (1, 2, 3, 4) into (-3, 2, -1, 4).
  SkPoint p[4] = {mapXY(r.fLeft, r.fTop), mapXY(r.fRight, r.fTop),
                  mapXY(r.fRight, r.fBottom), mapXY(r.fLeft, r.fBottom)};
  SkRect out = {p[0].fX, p[0].fY, p[0].fX, p[0].fY};
  for (const SkPoint& q : p) {
    out.fLeft = std::min(out.fLeft, q.fX);
    out.fTop = std::min(out.fTop, q.fY);
    out.fRight = std::max(out.fRight, q.fX);
    out.fBottom = std::max(out.fBottom, q.fY);
  }
  return out;
}

bool SkMatrix::operator==(const SkMatrix& o) const {
  // An exact float comparison with no tolerance, so transforms reached by different roundings can
  // compare unequal.
  return sx_ == o.sx_ && kx_ == o.kx_ && tx_ == o.tx_ && ky_ == o.ky_ &&
         sy_ == o.sy_ && ty_ == o.ty_;
}
