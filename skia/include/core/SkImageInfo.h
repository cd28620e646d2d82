// Pixel layout of a bitmap, image or surface.

#ifndef SKIA_INCLUDE_CORE_SKIMAGEINFO_H_
#define SKIA_INCLUDE_CORE_SKIMAGEINFO_H_

#include "skia/include/core/SkColorSpace.h"
#include "skia/include/core/SkRect.h"

enum SkColorType {
  kUnknown_SkColorType = 0,
  kAlpha_8_SkColorType = 1,
  kRGB_565_SkColorType = 2,
  kARGB_4444_SkColorType = 3,
  kRGBA_8888_SkColorType = 4,
  kBGRA_8888_SkColorType = 5,
  kIndex_8_SkColorType = 6,
  kGray_8_SkColorType = 7,
  kRGBA_F16_SkColorType = 8,
  // Aliases the highest value, so it has to move when a type is added after it.
  kLastEnum_SkColorType = kRGBA_F16_SkColorType,
  // The native 32-bit type: BGRA bytes on little-endian machines, which is
  // also Cairo's ARGB32 image format.
  kN32_SkColorType = kBGRA_8888_SkColorType,
};

enum SkAlphaType {
  kUnknown_SkAlphaType = 0,
  kOpaque_SkAlphaType = 1,
  kPremul_SkAlphaType = 2,
  kUnpremul_SkAlphaType = 3,
};

enum SkYUVColorSpace {
  kJPEG_SkYUVColorSpace = 0,
  kRec601_SkYUVColorSpace = 1,
  kRec709_SkYUVColorSpace = 2,
};

int SkColorTypeBytesPerPixel(SkColorType type);

// A value type that describes pixels but holds none. Copies share the colour space by reference
// count, and the make methods return a changed copy, leaving this object as it was.
class SkImageInfo {
 public:
  SkImageInfo() = default;
  static SkImageInfo Make(int width, int height, SkColorType ct, SkAlphaType at,
                          sk_sp<SkColorSpace> cs = nullptr);
  static SkImageInfo MakeN32(int width, int height, SkAlphaType at,
                             sk_sp<SkColorSpace> cs = nullptr) {
    return Make(width, height, kN32_SkColorType, at, std::move(cs));
  }
  static SkImageInfo MakeN32Premul(int width, int height) {
    return Make(width, height, kN32_SkColorType, kPremul_SkAlphaType);
  }
  // Keeps a size while leaving the pixel layout undetermined; the overload without arguments is
  // also 0 by 0, hence empty.
  static SkImageInfo MakeUnknown(int width, int height) {
    return Make(width, height, kUnknown_SkColorType, kUnknown_SkAlphaType);
  }
  static SkImageInfo MakeUnknown() { return SkImageInfo(); }

  int width() const { return width_; }
  int height() const { return height_; }
  SkColorType colorType() const { return color_type_; }
  SkAlphaType alphaType() const { return alpha_type_; }
  // Borrowed pointer, null when there is no colour space; refColorSpace() returns an owning
  // reference instead.
  SkColorSpace* colorSpace() const { return color_space_.get(); }
  sk_sp<SkColorSpace> refColorSpace() const { return color_space_; }
  bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
  // Goes by the declared alpha type alone; no pixels are examined.
  bool isOpaque() const { return alpha_type_ == kOpaque_SkAlphaType; }
  SkISize dimensions() const { return SkISize::Make(width_, height_); }
  SkIRect bounds() const { return SkIRect::MakeWH(width_, height_); }
  int bytesPerPixel() const { return SkColorTypeBytesPerPixel(color_type_); }
  // Widening the width before multiplying keeps the product out of int arithmetic. The width must
  // not be negative, since the cast would turn it into a huge value. An N32 row of 100 pixels
  // needs 400 bytes.
  size_t minRowBytes() const {
    return static_cast<size_t>(width_) * bytesPerPixel();
  }
  // Bytes needed for all rows at |row_bytes|; SIZE_MAX on overflow.
  size_t computeByteSize(size_t row_bytes) const;
  // Sets a lower bound only, so rows may carry padding: for 100 N32 pixels, 400 and 512 pass and
  // 399 fails.
  bool validRowBytes(size_t row_bytes) const { return row_bytes >= minRowBytes(); }

  SkImageInfo makeWH(int width, int height) const {
    return Make(width, height, color_type_, alpha_type_, color_space_);
  }
  // Changes only the description; pixels already stored under the old alpha type are not
  // converted.
  SkImageInfo makeAlphaType(SkAlphaType at) const {
    return Make(width_, height_, color_type_, at, color_space_);
  }
  SkImageInfo makeColorType(SkColorType ct) const {
    return Make(width_, height_, ct, alpha_type_, color_space_);
  }

  // Colour spaces compare by pointer, so two separate objects make the infos unequal, while two
  // null ones match.
  bool operator==(const SkImageInfo& o) const {
    return width_ == o.width_ && height_ == o.height_ &&
           color_type_ == o.color_type_ && alpha_type_ == o.alpha_type_ &&
           color_space_.get() == o.color_space_.get();
  }
  bool operator!=(const SkImageInfo& o) const { return !(*this == o); }

 private:
  int width_ = 0;
  int height_ = 0;
  SkColorType color_type_ = kUnknown_SkColorType;
  SkAlphaType alpha_type_ = kUnknown_SkAlphaType;
  sk_sp<SkColorSpace> color_space_;
};

#endif  // SKIA_INCLUDE_CORE_SKIMAGEINFO_H_
