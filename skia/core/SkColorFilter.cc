/*
 * Blends two unpremultiplied colours in float and wraps a fixed colour plus a blend mode as a
 * colour filter. SkBlendColors premultiplies both inputs, weights them by the pair of factors
 * chosen for the mode, and turns the sum back into an 8-bit unpremultiplied colour. The filter
 * passes its stored colour as the source and the colour being filtered as the destination.
 */
#include "skia/include/core/SkColorFilter.h"

#include <math.h>

namespace {

struct Premul {
  float a, r, g, b;
};

Premul ToPremul(SkColor c) {
  float a = SkColorGetA(c) / 255.0f;
  return {a, SkColorGetR(c) / 255.0f * a, SkColorGetG(c) / 255.0f * a,
          SkColorGetB(c) / 255.0f * a};
}

unsigned ToByte(float v) {
  // Written as a negated test so that NaN ends up here along with zero and negatives.
  if (!(v > 0))
    return 0;
  if (v >= 1)
    return 255;
  // Adding 0.5 before floorf rounds to nearest: 0.5 becomes floor(128.0) = 128.
  return static_cast<unsigned>(floorf(v * 255.0f + 0.5f));
}

SkColor FromPremul(const Premul& p) {
  // Keeps the divisions by alpha below away from zero.
  if (p.a <= 0)
    return SK_ColorTRANSPARENT;
  return SkColorSetARGB(ToByte(p.a), ToByte(p.r / p.a), ToByte(p.g / p.a),
                        ToByte(p.b / p.a));
}

// Porter-Duff: result = src * fs + dst * fd, per premultiplied channel.
void Factors(SkBlendMode mode, float sa, float da, float* fs, float* fd) {
  switch (mode) {
    case SkBlendMode::kClear: *fs = 0; *fd = 0; break;
    case SkBlendMode::kSrc: *fs = 1; *fd = 0; break;
    case SkBlendMode::kDst: *fs = 0; *fd = 1; break;
    case SkBlendMode::kSrcOver: *fs = 1; *fd = 1 - sa; break;
    case SkBlendMode::kDstOver: *fs = 1 - da; *fd = 1; break;
    case SkBlendMode::kSrcIn: *fs = da; *fd = 0; break;
    case SkBlendMode::kDstIn: *fs = 0; *fd = sa; break;
    case SkBlendMode::kSrcOut: *fs = 1 - da; *fd = 0; break;
    case SkBlendMode::kDstOut: *fs = 0; *fd = 1 - sa; break;
    case SkBlendMode::kSrcATop: *fs = da; *fd = 1 - sa; break;
    case SkBlendMode::kDstATop: *fs = 1 - da; *fd = sa; break;
    case SkBlendMode::kXor: *fs = 1 - da; *fd = 1 - sa; break;
    case SkBlendMode::kPlus: *fs = 1; *fd = 1; break;
  }
}

class ModeColorFilter : public SkColorFilter {
 public:
  ModeColorFilter(SkColor color, SkBlendMode mode) : color_(color), mode_(mode) {}

  SkColor filterColor(SkColor color) const override {
    return SkBlendColors(mode_, color_, color);
  }

  bool asColorMode(SkColor* color, SkBlendMode* mode) const override {
    if (color)
      *color = color_;
    if (mode)
      *mode = mode_;
    return true;
  }

 private:
  const SkColor color_;
  const SkBlendMode mode_;
};

}  // namespace

SkColor SkBlendColors(SkBlendMode mode, SkColor src, SkColor dst) {
  Premul s = ToPremul(src);
  Premul d = ToPremul(dst);
  float fs = 0;
  float fd = 0;
  Factors(mode, s.a, d.a, &fs, &fd);
  // Example for kSrcOver, 0x80FF0000 on 0xFF0000FF: fs is 1 and fd about 0.498, so alpha is 1, red
  // 0.502 and blue 0.498, giving 0xFF80007F.
  Premul out = {s.a * fs + d.a * fd, s.r * fs + d.r * fd, s.g * fs + d.g * fd,
                s.b * fs + d.b * fd};
  // kPlus can add up to more than 1. Colour channels above 1 are left alone here because ToByte
  // clamps them after the division.
  if (out.a > 1)
    out.a = 1;
  return FromPremul(out);
}

sk_sp<SkColorFilter> SkColorFilter::MakeModeFilter(SkColor color,
                                                   SkBlendMode mode) {
  // kDst has factors 0 and 1, which keep the input colour, so no filter is made and the caller
  // gets null.
  if (mode == SkBlendMode::kDst)
    return nullptr;
  return sk_sp<SkColorFilter>(new ModeColorFilter(color, mode));
}
