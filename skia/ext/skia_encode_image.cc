// The image-encoder entry Skia calls. No encoder is registered in this
// program, so encoding always fails; Skia's callers allow for that.

#include "skia/include/core/SkImageEncoder.h"

namespace {

bool (*g_image_encoder)(SkWStream*, const SkPixmap&, SkEncodedImageFormat,
                        int) = nullptr;

}  // namespace

bool SkEncodeImage(SkWStream* destination, const SkPixmap& source,
                   SkEncodedImageFormat format, int quality) {
  return g_image_encoder && g_image_encoder(destination, source, format, quality);
}
