// Owns the pixels a canvas draws into.

#ifndef SKIA_INCLUDE_CORE_SKSURFACE_H_
#define SKIA_INCLUDE_CORE_SKSURFACE_H_

#include <memory>

#include "skia/include/core/SkBitmap.h"
#include "skia/include/core/SkImage.h"
#include "skia/include/core/SkRefCnt.h"
#include "skia/include/core/SkSurfaceProps.h"
#include "skia/include/gpu/GrTypes.h"

class GrContext;
class SkCanvas;

class SkSurface : public SkRefCnt {
 public:
  ~SkSurface() override;

  // Zeroed pixels (opaque black for an opaque |info|); null when the info
  // is not N32 or the memory cannot be had. |row_bytes| 0 means minimal.
  static sk_sp<SkSurface> MakeRaster(const SkImageInfo& info, size_t row_bytes,
                                     const SkSurfaceProps* props);
  static sk_sp<SkSurface> MakeRaster(const SkImageInfo& info,
                                     const SkSurfaceProps* props = nullptr) {
    return MakeRaster(info, 0, props);
  }
  static sk_sp<SkSurface> MakeRasterN32Premul(int width, int height,
                                              const SkSurfaceProps* props = nullptr) {
    return MakeRaster(SkImageInfo::MakeN32Premul(width, height), props);
  }
  // Draws into memory the caller owns and keeps alive.
  static sk_sp<SkSurface> MakeRasterDirect(const SkImageInfo& info,
                                           void* pixels, size_t row_bytes,
                                           const SkSurfaceProps* props = nullptr);
  // A raster stand-in for a GPU render target: null when |context| is null
  // or abandoned; its canvas reports |context|.
  static sk_sp<SkSurface> MakeRenderTarget(GrContext* context,
                                           SkBudgeted budgeted,
                                           const SkImageInfo& info,
                                           int sample_count,
                                           GrSurfaceOrigin origin,
                                           const SkSurfaceProps* props);
  static sk_sp<SkSurface> MakeRenderTarget(GrContext* context,
                                           SkBudgeted budgeted,
                                           const SkImageInfo& info) {
    return MakeRenderTarget(context, budgeted, info, 0,
                            kBottomLeft_GrSurfaceOrigin, nullptr);
  }

  int width() const { return bitmap_.width(); }
  int height() const { return bitmap_.height(); }
  const SkImageInfo& imageInfo() const { return bitmap_.info(); }
  SkCanvas* getCanvas();
  // A copy of the current pixels.
  sk_sp<SkImage> makeImageSnapshot();
  bool peekPixels(SkPixmap* pixmap);
  bool readPixels(const SkImageInfo& dst_info, void* dst_pixels,
                  size_t dst_row_bytes, int src_x, int src_y);

 private:
  SkSurface(const SkBitmap& bitmap, GrContext* context);

  SkBitmap bitmap_;
  GrContext* context_;
  std::unique_ptr<SkCanvas> canvas_;
};

#endif  // SKIA_INCLUDE_CORE_SKSURFACE_H_
