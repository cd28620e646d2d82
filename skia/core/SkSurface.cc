/*
 * Creates drawing surfaces over a bitmap in memory and gives access to them through a canvas made
 * on first use. The canvas draws into the same pixels the surface holds, and reads go through it
 * as well. A surface made for a GPU context is also a raster one that merely carries the context
 * along.
 */
#include "skia/include/core/SkSurface.h"

#include "skia/include/core/SkCanvas.h"
#include "skia/include/gpu/GrContext.h"

SkSurface::SkSurface(const SkBitmap& bitmap, GrContext* context)
    : bitmap_(bitmap), context_(context) {}

SkSurface::~SkSurface() = default;

sk_sp<SkSurface> SkSurface::MakeRaster(const SkImageInfo& info,
                                       size_t row_bytes,
                                       const SkSurfaceProps*) {
  // Checked before allocating, so an unsuitable format or an empty size gives null.
  if (info.colorType() != kN32_SkColorType || info.isEmpty() ||
      info.alphaType() == kUnknown_SkAlphaType)
    return nullptr;
  SkBitmap bitmap;
  if (!bitmap.tryAllocPixels(info, row_bytes))
    return nullptr;
  // Opaque pixels must carry alpha 255 from the start.
  if (info.isOpaque())
    bitmap.eraseColor(SK_ColorBLACK);
  return sk_sp<SkSurface>(new SkSurface(bitmap, nullptr));
}

// Draws into the caller's memory, which must outlive the surface; what it already holds is not
// cleared.
sk_sp<SkSurface> SkSurface::MakeRasterDirect(const SkImageInfo& info,
                                             void* pixels, size_t row_bytes,
                                             const SkSurfaceProps*) {
  if (info.colorType() != kN32_SkColorType || info.isEmpty() || !pixels)
    return nullptr;
  SkBitmap bitmap;
  if (!bitmap.installPixels(info, pixels, row_bytes))
    return nullptr;
  return sk_sp<SkSurface>(new SkSurface(bitmap, nullptr));
}

sk_sp<SkSurface> SkSurface::MakeRenderTarget(GrContext* context, SkBudgeted,
                                             const SkImageInfo& info, int,
                                             GrSurfaceOrigin,
                                             const SkSurfaceProps* props) {
  if (!context || context->abandoned())
    return nullptr;
  sk_sp<SkSurface> surface = MakeRaster(info, 0, props);
  // The context must be in place before the first getCanvas(), which hands it to the canvas only
  // on creation.
  if (surface)
    surface->context_ = context;
  return surface;
}

SkCanvas* SkSurface::getCanvas() {
  if (!canvas_) {
    canvas_.reset(new SkCanvas(bitmap_));
    canvas_->gr_context_ = context_;
  }
  return canvas_.get();
}

// Pending drawing is flushed into the bitmap first, then the pixels are copied, so later drawing
// does not change the image. Without a canvas there is nothing to flush.
sk_sp<SkImage> SkSurface::makeImageSnapshot() {
  if (canvas_)
    canvas_->flush();
  SkBitmap copy;
  if (!bitmap_.copyTo(&copy))
    return nullptr;
  return SkImage::MakeFromBitmap(copy);
}

bool SkSurface::peekPixels(SkPixmap* pixmap) {
  return getCanvas()->peekPixels(pixmap);
}

bool SkSurface::readPixels(const SkImageInfo& dst_info, void* dst_pixels,
                           size_t dst_row_bytes, int src_x, int src_y) {
  return getCanvas()->readPixels(dst_info, dst_pixels, dst_row_bytes, src_x,
                                 src_y);
}
