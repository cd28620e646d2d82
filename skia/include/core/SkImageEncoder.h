#ifndef SKIA_INCLUDE_CORE_SKIMAGEENCODER_H_
#define SKIA_INCLUDE_CORE_SKIMAGEENCODER_H_

#include "skia/include/core/SkEncodedImageFormat.h"
#include "skia/include/core/SkPixmap.h"
#include "skia/include/core/SkStream.h"

// Encodes |source| into |destination|; the host supplies it (see
// skia/ext/skia_encode_image.cc). False when the image was not encoded.
bool SkEncodeImage(SkWStream* destination, const SkPixmap& source,
                   SkEncodedImageFormat format, int quality);

#endif  // SKIA_INCLUDE_CORE_SKIMAGEENCODER_H_
