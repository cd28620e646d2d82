/*
 * Holds a blur's style and sigma for drawing code to read back through asABlur(); no pixels are
 * blurred here.
 */
#include "skia/include/effects/SkBlurMaskFilter.h"

#include <math.h>

namespace {

class BlurMaskFilter : public SkMaskFilter {
 public:
  BlurMaskFilter(SkBlurStyle style, SkScalar sigma) : style_(style), sigma_(sigma) {}

  // |rec| may be null when the caller only asks whether this is a blur.
  bool asABlur(BlurRec* rec) const override {
    if (rec) {
      rec->fSigma = sigma_;
      rec->fStyle = style_;
    }
    return true;
  }

 private:
  const SkBlurStyle style_;
  const SkScalar sigma_;
};

}  // namespace

sk_sp<SkMaskFilter> SkBlurMaskFilter::Make(SkBlurStyle style,
                                           SkScalar sigma,
                                           const SkRect& /*occluder*/,
                                           uint32_t /*flags*/) {
  // isfinite() turns away NaN and infinities; the unsigned cast makes a negative style huge, so
  // one comparison rejects both ends.
  if (!isfinite(sigma) || sigma <= 0 ||
      static_cast<unsigned>(style) > kLastEnum_SkBlurStyle) {
    return nullptr;
  }
  return sk_sp<SkMaskFilter>(new BlurMaskFilter(style, sigma));
}
