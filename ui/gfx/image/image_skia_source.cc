/*
 * Supplies the default that has requests mapped to the supported scales.
 */
#include "ui/gfx/image/image_skia_source.h"

namespace gfx {

ImageSkiaSource::~ImageSkiaSource() = default;

bool ImageSkiaSource::HasRepresentationAtAllScales() const {
  return false;
}

}  // namespace gfx
