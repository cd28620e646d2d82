// A filter applied to the coverage mask of what a paint draws.

#ifndef SKIA_INCLUDE_CORE_SKMASKFILTER_H_
#define SKIA_INCLUDE_CORE_SKMASKFILTER_H_

#include "skia/include/core/SkRefCnt.h"
#include "skia/include/core/SkTypes.h"

enum SkBlurStyle {
  kNormal_SkBlurStyle,  // blurred inside and outside
  kSolid_SkBlurStyle,   // solid inside, blurred outside
  kOuter_SkBlurStyle,   // nothing inside, blurred outside
  kInner_SkBlurStyle,   // blurred inside, nothing outside
  kLastEnum_SkBlurStyle = kInner_SkBlurStyle,
};

class SkMaskFilter : public SkRefCnt {
 public:
  struct BlurRec {
    SkScalar fSigma;
    SkBlurStyle fStyle;
  };

  // Fills |rec| and answers true when this filter is a blur.
  virtual bool asABlur(BlurRec* /*rec*/) const { return false; }
};

#endif  // SKIA_INCLUDE_CORE_SKMASKFILTER_H_
