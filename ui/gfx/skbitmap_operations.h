#ifndef UI_GFX_SKBITMAP_OPERATIONS_H_
#define UI_GFX_SKBITMAP_OPERATIONS_H_

#include "skia/include/core/SkBitmap.h"
#include "ui/gfx/color_utils.h"

class SkBitmapOperations {
 public:
  // A premultiplied N32 copy of |bitmap| with every pixel shifted by
  // |hsl_shift| (see color_utils::HSLShift). |bitmap| must be non-empty
  // and N32.
  static SkBitmap CreateHSLShiftedBitmap(const SkBitmap& bitmap,
                                         const color_utils::HSL& hsl_shift);

 private:
  SkBitmapOperations();
};

#endif  // UI_GFX_SKBITMAP_OPERATIONS_H_
