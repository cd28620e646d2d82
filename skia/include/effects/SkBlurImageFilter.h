#ifndef SKIA_INCLUDE_EFFECTS_SKBLURIMAGEFILTER_H_
#define SKIA_INCLUDE_EFFECTS_SKBLURIMAGEFILTER_H_

#include <functional>

#include "skia/include/core/SkBitmap.h"
#include "skia/include/core/SkImageFilter.h"

class SkBlurImageFilter {
 public:
  // A Gaussian blur with the given standard deviations in device pixels;
  // |input| must be null (filters are not chained here). Sigmas of 0 or
  // less leave that direction unblurred.
  static sk_sp<SkImageFilter> Make(SkScalar sigma_x, SkScalar sigma_y,
                                   sk_sp<SkImageFilter> input);

  // The pixels filterImage of such a filter would give for |src|, handed to
  // |band_callback| a band of rows at a time, top to bottom, with the y of
  // the band's first row; a band lives only during its call. A whole
  // blurred copy of a large frame is never made, and |band_callback| may
  // change the rows of |src| it has been given. False, with nothing handed
  // out, when |src| has no pixels to read.
  using BandCallback = std::function<void(const SkBitmap& band, int top)>;
  static bool FilterInBands(SkScalar sigma_x, SkScalar sigma_y, const SkBitmap& src,
                            const BandCallback& band_callback);
};

#endif  // SKIA_INCLUDE_EFFECTS_SKBLURIMAGEFILTER_H_
