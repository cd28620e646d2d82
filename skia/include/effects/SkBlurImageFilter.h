#ifndef SKIA_INCLUDE_EFFECTS_SKBLURIMAGEFILTER_H_
#define SKIA_INCLUDE_EFFECTS_SKBLURIMAGEFILTER_H_

#include "skia/include/core/SkImageFilter.h"

class SkBlurImageFilter {
 public:
  // A Gaussian blur with the given standard deviations in device pixels;
  // |input| must be null (filters are not chained here). Sigmas of 0 or
  // less leave that direction unblurred.
  static sk_sp<SkImageFilter> Make(SkScalar sigma_x, SkScalar sigma_y,
                                   sk_sp<SkImageFilter> input);
};

#endif  // SKIA_INCLUDE_EFFECTS_SKBLURIMAGEFILTER_H_
