#ifndef UI_GFX_IMAGE_IMAGE_SKIA_SOURCE_H_
#define UI_GFX_IMAGE_IMAGE_SKIA_SOURCE_H_

#include "ui/gfx/image/image_skia_rep.h"

namespace gfx {

// Draws an ImageSkia's bitmap for a device scale on demand.
class ImageSkiaSource {
 public:
  virtual ~ImageSkiaSource();

  // The image for |scale|; a null representation when it cannot be drawn.
  virtual ImageSkiaRep GetImageForScale(float scale) = 0;

  // True when GetImageForScale draws any scale itself, so that requests
  // need not be mapped to the supported scales first.
  virtual bool HasRepresentationAtAllScales() const;
};

}  // namespace gfx

#endif  // UI_GFX_IMAGE_IMAGE_SKIA_SOURCE_H_
