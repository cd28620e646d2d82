// Stand-in for the CoreGraphics geometry records on platforms without
// CoreGraphics: plain structs with the same fields and double precision.

#ifndef PLATFORM_CORE_GRAPHICS_CG_GEOMETRY_H_
#define PLATFORM_CORE_GRAPHICS_CG_GEOMETRY_H_

typedef double CGFloat;

struct CGPoint {
  CGFloat x;
  CGFloat y;
};

struct CGSize {
  CGFloat width;
  CGFloat height;
};

struct CGRect {
  CGPoint origin;
  CGSize size;
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct CGAffineTransform {
  CGFloat a, b, c, d;
  CGFloat tx, ty;
};

inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat width,
                         CGFloat height) {
  return CGRect{{x, y}, {width, height}};
}

inline CGSize CGSizeMake(CGFloat width, CGFloat height) {
  return CGSize{width, height};
}

inline CGAffineTransform CGAffineTransformMakeScale(CGFloat sx, CGFloat sy) {
  return CGAffineTransform{sx, 0, 0, sy, 0, 0};
}

// |t| preceded by a translation by (tx, ty): the translation happens in
// |t|'s input space.
inline CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, CGFloat tx,
                                                    CGFloat ty) {
  return CGAffineTransform{t.a, t.b, t.c, t.d, t.a * tx + t.c * ty + t.tx,
                           t.b * tx + t.d * ty + t.ty};
}

#endif  // PLATFORM_CORE_GRAPHICS_CG_GEOMETRY_H_
