#ifndef SKIA_INCLUDE_CORE_SKYUVSIZEINFO_H_
#define SKIA_INCLUDE_CORE_SKYUVSIZEINFO_H_

#include "skia/include/core/SkSize.h"

// Sizes and row strides of the Y, U and V planes of an image.
struct SkYUVSizeInfo {
  enum { kY = 0, kU = 1, kV = 2 };
  SkISize fSizes[3];
  size_t fWidthBytes[3];
};

#endif  // SKIA_INCLUDE_CORE_SKYUVSIZEINFO_H_
