/*
 * Describes pixel layouts: bytes per pixel for a colour type, and the total bytes a buffer needs
 * for a given row stride. It also holds the rounding of a float rectangle out to whole pixels.
 */
#include "skia/include/core/SkImageInfo.h"

#include <cmath>
#include <limits>

#include "skia/include/core/SkRect.h"

int SkColorTypeBytesPerPixel(SkColorType type) {
  switch (type) {
    case kUnknown_SkColorType:
      return 0;
    case kAlpha_8_SkColorType:
    case kIndex_8_SkColorType:
    case kGray_8_SkColorType:
      return 1;
    case kRGB_565_SkColorType:
    case kARGB_4444_SkColorType:
      return 2;
    case kRGBA_8888_SkColorType:
    case kBGRA_8888_SkColorType:
      return 4;
    case kRGBA_F16_SkColorType:
      return 8;
  }
  // A value not listed above counts as 0 bytes, like kUnknown_SkColorType.
  return 0;
}

SkImageInfo SkImageInfo::Make(int width, int height, SkColorType ct,
                              SkAlphaType at, sk_sp<SkColorSpace> cs) {
  SkImageInfo info;
  info.width_ = width;
  info.height_ = height;
  info.color_type_ = ct;
  info.alpha_type_ = at;
  info.color_space_ = std::move(cs);
  return info;
}

size_t SkImageInfo::computeByteSize(size_t row_bytes) const {
  if (height_ <= 0)
    return 0;
  // The last row needs its pixels but not the padding up to the stride. With 3 rows of 40 bytes
  // and a stride of 64, the size is 2 * 64 + 40 = 168.
  size_t rows = static_cast<size_t>(height_) - 1;
  // Tests by division so that the check itself cannot overflow; row_bytes is tested first to avoid
  // dividing by zero. The largest size_t signals overflow, so callers must not treat it as a real
  // size.
  if (row_bytes && rows > (std::numeric_limits<size_t>::max() - minRowBytes()) / row_bytes)
    return std::numeric_limits<size_t>::max();
  return rows * row_bytes + minRowBytes();
}

// Floors the left and top and ceils the right and bottom, so the result covers the source: (-0.5,
// 0.2, 1.1, 2) becomes (-1, 0, 2, 2).
void SkRect::roundOut(SkIRect* dst) const {
  dst->setLTRB(static_cast<int32_t>(std::floor(fLeft)),
               static_cast<int32_t>(std::floor(fTop)),
               static_cast<int32_t>(std::ceil(fRight)),
               static_cast<int32_t>(std::ceil(fBottom)));
}
