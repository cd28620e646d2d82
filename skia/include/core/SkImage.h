// An immutable image: raster pixels, a lazy generator, or (stand-in)
// texture-backed pixels tied to a GrContext.

#ifndef SKIA_INCLUDE_CORE_SKIMAGE_H_
#define SKIA_INCLUDE_CORE_SKIMAGE_H_

#include <memory>
#include <mutex>

#include "skia/include/core/SkBitmap.h"
#include "skia/include/core/SkImageGenerator.h"
#include "skia/include/core/SkRefCnt.h"
#include "skia/include/gpu/GrTypes.h"

class GrContext;

class SkImage : public SkRefCnt {
 public:
  ~SkImage() override;

  // Shares the pixels of an immutable bitmap, copies a mutable one.
  static sk_sp<SkImage> MakeFromBitmap(const SkBitmap& bitmap);
  static sk_sp<SkImage> MakeRasterCopy(const SkPixmap& pixmap);
  // Owns |generator|; its pixels are asked for on first use and kept.
  static sk_sp<SkImage> MakeFromGenerator(
      std::unique_ptr<SkImageGenerator> generator,
      const SkIRect* subset = nullptr);
  // Texture-backed images. The stand-in cannot read GPU memory: the image
  // has the size of the first plane (or the description) and transparent
  // pixels (black for the opaque YUV copies). Null when |context| is null
  // or abandoned or a size is empty.
  static sk_sp<SkImage> MakeFromYUVTexturesCopy(
      GrContext* context, SkYUVColorSpace color_space,
      const GrBackendObject yuv_texture_handles[3], const SkISize yuv_sizes[3],
      GrSurfaceOrigin origin, sk_sp<SkColorSpace> image_color_space = nullptr);
  static sk_sp<SkImage> MakeFromNV12TexturesCopy(
      GrContext* context, SkYUVColorSpace color_space,
      const GrBackendObject nv12_texture_handles[2], const SkISize nv12_sizes[2],
      GrSurfaceOrigin origin, sk_sp<SkColorSpace> image_color_space = nullptr);
  static sk_sp<SkImage> MakeFromAdoptedTexture(
      GrContext* context, const GrBackendTextureDesc& desc,
      SkAlphaType alpha_type = kPremul_SkAlphaType,
      sk_sp<SkColorSpace> color_space = nullptr);

  int width() const { return info_.width(); }
  int height() const { return info_.height(); }
  SkISize dimensions() const { return info_.dimensions(); }
  SkIRect bounds() const { return info_.bounds(); }
  SkAlphaType alphaType() const { return info_.alphaType(); }
  bool isOpaque() const { return info_.isOpaque(); }
  uint32_t uniqueID() const { return unique_id_; }
  bool isTextureBacked() const { return texture_backed_; }
  bool isLazyGenerated() const { return generator_ != nullptr; }

  // Null when |subset| is empty or not inside the bounds.
  sk_sp<SkImage> makeSubset(const SkIRect& subset) const;
  // A raster copy of a texture-backed image; this image otherwise.
  sk_sp<SkImage> makeNonTextureImage() const;

  // The image's pixels as an N32 bitmap (generating them if needed);
  // false when the generator fails.
  bool asLegacyBitmap(SkBitmap* bitmap) const;
  bool readPixels(const SkImageInfo& dst_info, void* dst_pixels,
                  size_t dst_row_bytes, int src_x, int src_y) const;

 private:
  SkImage(const SkImageInfo& info, uint32_t unique_id);
  // A texture-backed stand-in of |size|, cleared.
  static sk_sp<SkImage> MakeTextureImage(GrContext* context,
                                         const SkISize& size,
                                         SkAlphaType alpha_type);

  SkImageInfo info_;
  uint32_t unique_id_;
  // Raster images hold pixels from the start; lazy ones fill |bitmap_|
  // from the generator on first use.
  mutable std::mutex lock_;
  mutable SkBitmap bitmap_;
  std::shared_ptr<SkImageGenerator> generator_;
  // The part of the generated pixels this image shows.
  SkIRect generator_subset_ = SkIRect::MakeEmpty();
  bool texture_backed_ = false;
};

#endif  // SKIA_INCLUDE_CORE_SKIMAGE_H_
