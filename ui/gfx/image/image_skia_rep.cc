/*
 * Pairs a bitmap with its scale and freezes its pixels against later writes.
 */
#include "ui/gfx/image/image_skia_rep.h"

namespace gfx {

ImageSkiaRep::ImageSkiaRep() : scale_(0.0f) {}

ImageSkiaRep::ImageSkiaRep(const SkBitmap& src, float scale)
    : bitmap_(src), scale_(scale) {
  bitmap_.setImmutable();
}

ImageSkiaRep::~ImageSkiaRep() = default;

}  // namespace gfx
