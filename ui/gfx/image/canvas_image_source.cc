/*
 * Renders an image by running the subclass's Draw on a new Canvas of the requested scale and
 * extracting the pixels.
 */
#include "ui/gfx/image/canvas_image_source.h"

#include "ui/gfx/canvas.h"

namespace gfx {

CanvasImageSource::CanvasImageSource(const Size& size, bool is_opaque)
    : size_(size), is_opaque_(is_opaque) {}

CanvasImageSource::~CanvasImageSource() = default;

ImageSkiaRep CanvasImageSource::GetImageForScale(float scale) {
  Canvas canvas(size_, scale, is_opaque_);
  Draw(&canvas);
  return canvas.ExtractImageRep();
}

}  // namespace gfx
