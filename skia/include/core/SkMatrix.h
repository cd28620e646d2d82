// A 2D affine transform: x' = sx * x + kx * y + tx, y' = ky * x + sy * y + ty.

#ifndef SKIA_INCLUDE_CORE_SKMATRIX_H_
#define SKIA_INCLUDE_CORE_SKMATRIX_H_

#include "skia/include/core/SkRect.h"

class SkMatrix {
 public:
  SkMatrix() = default;
  static SkMatrix I() { return SkMatrix(); }
  static SkMatrix MakeTrans(SkScalar dx, SkScalar dy);
  static SkMatrix MakeScale(SkScalar sx, SkScalar sy);
  static SkMatrix MakeAll(SkScalar sx, SkScalar kx, SkScalar tx, SkScalar ky,
                          SkScalar sy, SkScalar ty);
  // a * b: b is applied first.
  static SkMatrix Concat(const SkMatrix& a, const SkMatrix& b);

  SkScalar getScaleX() const { return sx_; }
  SkScalar getScaleY() const { return sy_; }
  SkScalar getSkewX() const { return kx_; }
  SkScalar getSkewY() const { return ky_; }
  SkScalar getTranslateX() const { return tx_; }
  SkScalar getTranslateY() const { return ty_; }
  bool isIdentity() const;
  bool isTranslate() const { return sx_ == 1 && sy_ == 1 && kx_ == 0 && ky_ == 0; }

  void reset() { *this = SkMatrix(); }
  // The pre-forms apply the new transform before this one (as canvas
  // translate/scale/rotate do).
  void preTranslate(SkScalar dx, SkScalar dy);
  void preScale(SkScalar sx, SkScalar sy);
  void preRotate(SkScalar degrees);
  void preConcat(const SkMatrix& other);
  void postTranslate(SkScalar dx, SkScalar dy);
  void postConcat(const SkMatrix& other);
  bool invert(SkMatrix* inverse) const;

  SkPoint mapXY(SkScalar x, SkScalar y) const;
  // The bounds of the four mapped corners.
  SkRect mapRect(const SkRect& rect) const;

  bool operator==(const SkMatrix& o) const;
  bool operator!=(const SkMatrix& o) const { return !(*this == o); }

 private:
  SkScalar sx_ = 1, kx_ = 0, tx_ = 0;
  SkScalar ky_ = 0, sy_ = 1, ty_ = 0;
};

#endif  // SKIA_INCLUDE_CORE_SKMATRIX_H_
