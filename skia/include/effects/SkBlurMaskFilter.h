#ifndef SKIA_INCLUDE_EFFECTS_SKBLURMASKFILTER_H_
#define SKIA_INCLUDE_EFFECTS_SKBLURMASKFILTER_H_

#include "skia/include/core/SkMaskFilter.h"
#include "skia/include/core/SkRect.h"

class SkBlurMaskFilter {
 public:
  enum BlurFlags {
    kNone_BlurFlag = 0x00,
    // The sigma is in local units, not scaled by the transform.
    kIgnoreTransform_BlurFlag = 0x01,
    kHighQuality_BlurFlag = 0x02,
    kAll_BlurFlag = 0x03,
  };

  // A Gaussian blur of the mask; null when |sigma| is not a positive
  // number (nothing to blur). |occluder| is an area known to be hidden by
  // the drawing itself, which need not be blurred.
  static sk_sp<SkMaskFilter> Make(SkBlurStyle style,
                                  SkScalar sigma,
                                  const SkRect& occluder,
                                  uint32_t flags = kNone_BlurFlag);
};

#endif  // SKIA_INCLUDE_EFFECTS_SKBLURMASKFILTER_H_
