// A filter applied to the pixels of a layer when it is composited.

#ifndef SKIA_INCLUDE_CORE_SKIMAGEFILTER_H_
#define SKIA_INCLUDE_CORE_SKIMAGEFILTER_H_

#include "skia/include/core/SkBitmap.h"
#include "skia/include/core/SkRefCnt.h"

class SkImageFilter : public SkRefCnt {
 public:
  // Filters |src| (N32 premultiplied) into a new bitmap of the same size
  // in device pixels; pixels outside the source count as transparent.
  virtual SkBitmap filterImage(const SkBitmap& src) const = 0;
};

#endif  // SKIA_INCLUDE_CORE_SKIMAGEFILTER_H_
