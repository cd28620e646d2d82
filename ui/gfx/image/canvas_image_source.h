#ifndef UI_GFX_IMAGE_CANVAS_IMAGE_SOURCE_H_
#define UI_GFX_IMAGE_CANVAS_IMAGE_SOURCE_H_

#include "base/macros.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/image/image_skia_source.h"

namespace gfx {

class Canvas;

// An image source that draws each requested scale on a fresh canvas.
class CanvasImageSource : public ImageSkiaSource {
 public:
  CanvasImageSource(const Size& size, bool is_opaque);
  ~CanvasImageSource() override;

  // Draws the image in DIP on |canvas|.
  virtual void Draw(Canvas* canvas) = 0;

  const Size& size() const { return size_; }

  // Draws anew on every call.
  ImageSkiaRep GetImageForScale(float scale) override;

 protected:
  const Size size_;
  const bool is_opaque_;

 private:
  DISALLOW_COPY_AND_ASSIGN(CanvasImageSource);
};

}  // namespace gfx

#endif  // UI_GFX_IMAGE_CANVAS_IMAGE_SOURCE_H_
