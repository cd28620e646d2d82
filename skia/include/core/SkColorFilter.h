// A transform of the colour a paint draws with.

#ifndef SKIA_INCLUDE_CORE_SKCOLORFILTER_H_
#define SKIA_INCLUDE_CORE_SKCOLORFILTER_H_

#include "skia/include/core/SkBlendMode.h"
#include "skia/include/core/SkColor.h"
#include "skia/include/core/SkRefCnt.h"

class SkColorFilter : public SkRefCnt {
 public:
  // Blends |color| as the source over each drawn colour with |mode|; null
  // for a mode that leaves every colour unchanged (kDst).
  static sk_sp<SkColorFilter> MakeModeFilter(SkColor color, SkBlendMode mode);

  // The drawn colour |color| after the filter.
  virtual SkColor filterColor(SkColor color) const = 0;

  // The source colour and mode of a mode filter; false for other filters.
  virtual bool asColorMode(SkColor* /*color*/, SkBlendMode* /*mode*/) const {
    return false;
  }
};

// |src| composited onto |dst| with |mode|, both unpremultiplied.
SkColor SkBlendColors(SkBlendMode mode, SkColor src, SkColor dst);

#endif  // SKIA_INCLUDE_CORE_SKCOLORFILTER_H_
