#ifndef SKIA_EXT_IMAGE_OPERATIONS_H_
#define SKIA_EXT_IMAGE_OPERATIONS_H_

#include "skia/include/core/SkBitmap.h"
#include "skia/include/core/SkRect.h"

namespace skia {

class ImageOperations {
 public:
  enum ResizeMethod {
    // Quality requests, mapped to one of the algorithms below.
    RESIZE_GOOD,
    RESIZE_BETTER,
    RESIZE_BEST,

    // Algorithms.
    RESIZE_BOX,       // box filter, support 0.5
    RESIZE_HAMMING1,  // Hamming-windowed sinc, support 1
    RESIZE_LANCZOS3,  // Lanczos-windowed sinc, 3 lobes

    RESIZE_FIRST_QUALITY_METHOD = RESIZE_GOOD,
    RESIZE_LAST_QUALITY_METHOD = RESIZE_BEST,
    RESIZE_FIRST_ALGORITHM_METHOD = RESIZE_BOX,
    RESIZE_LAST_ALGORITHM_METHOD = RESIZE_LANCZOS3,
  };

  // Scales an N32 |source| to |dest_width| x |dest_height| and returns the
  // part |dest_subset| of the result (in destination pixels), allocated
  // with |allocator| (the heap when null). Invalid sizes, a source without
  // pixels or of another colour type give an empty bitmap; a subset
  // outside the destination is a fatal error.
  static SkBitmap Resize(const SkBitmap& source, ResizeMethod method,
                         int dest_width, int dest_height,
                         const SkIRect& dest_subset,
                         SkBitmap::Allocator* allocator = nullptr);
  static SkBitmap Resize(const SkBitmap& source, ResizeMethod method,
                         int dest_width, int dest_height,
                         SkBitmap::Allocator* allocator = nullptr);

 private:
  ImageOperations();
};

}  // namespace skia

#endif  // SKIA_EXT_IMAGE_OPERATIONS_H_
