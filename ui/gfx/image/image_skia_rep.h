#ifndef UI_GFX_IMAGE_IMAGE_SKIA_REP_H_
#define UI_GFX_IMAGE_IMAGE_SKIA_REP_H_

#include "skia/include/core/SkBitmap.h"
#include "ui/gfx/geometry/size.h"

namespace gfx {

// One bitmap of an ImageSkia with the device scale it was drawn for. A
// scale of 0 marks an unscaled bitmap, which counts as scale 1.
class ImageSkiaRep {
 public:
  // A null representation with scale 0.
  ImageSkiaRep();
  // Keeps a copy of |src| (sharing its pixels) and marks it immutable.
  ImageSkiaRep(const SkBitmap& src, float scale);
  ~ImageSkiaRep();

  // No pixels.
  bool is_null() const { return bitmap_.isNull(); }

  int pixel_width() const { return bitmap_.width(); }
  int pixel_height() const { return bitmap_.height(); }
  Size pixel_size() const { return Size(pixel_width(), pixel_height()); }

  float scale() const { return unscaled() ? 1.0f : scale_; }
  bool unscaled() const { return scale_ == 0.0f; }

  const SkBitmap& sk_bitmap() const { return bitmap_; }

 private:
  SkBitmap bitmap_;
  float scale_;
};

}  // namespace gfx

#endif  // UI_GFX_IMAGE_IMAGE_SKIA_REP_H_
