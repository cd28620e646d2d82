// Draws into a bitmap through a transform and a clip, with save/restore
// and layers. Pixel work is done by Cairo over the bitmap's own memory
// (N32 premultiplied is Cairo's ARGB32 format).

#ifndef SKIA_INCLUDE_CORE_SKCANVAS_H_
#define SKIA_INCLUDE_CORE_SKCANVAS_H_

#include <vector>

#include "skia/include/core/SkBitmap.h"
#include "skia/include/core/SkClipOp.h"
#include "skia/include/core/SkImage.h"
#include "skia/include/core/SkMatrix.h"
#include "skia/include/core/SkPaint.h"
#include "skia/include/core/SkPath.h"
#include "skia/include/core/SkRect.h"

class GrContext;
struct _cairo;
struct _cairo_surface;

class SkCanvas {
 public:
  // Draws into |bitmap|'s pixels (N32 only; other bitmaps give a canvas
  // that draws nothing).
  explicit SkCanvas(const SkBitmap& bitmap);
  // A canvas without pixels: it keeps transform and clip state, but draws
  // nothing and its image info has the unknown colour type.
  SkCanvas(int width, int height);
  virtual ~SkCanvas();
  SkCanvas(const SkCanvas&) = delete;
  SkCanvas& operator=(const SkCanvas&) = delete;

  SkImageInfo imageInfo() const;
  SkISize getBaseLayerSize() const;
  GrContext* getGrContext() const { return gr_context_; }
  bool peekPixels(SkPixmap* pixmap);

  // State stack. saveLayer draws into a fresh transparent layer that
  // restore() composites back with the paint's alpha, blend mode and image
  // filter. A layer whose paint has an image filter starts as a copy of the
  // pixels beneath it instead, so that the filter applies to what was
  // drawn before. |bounds| only hints at the area and may be null.
  int save();
  int saveLayer(const SkRect* bounds, const SkPaint* paint);
  int saveLayerAlpha(const SkRect* bounds, uint8_t alpha);
  void restore();
  int getSaveCount() const { return static_cast<int>(saves_.size()) + 1; }
  void restoreToCount(int count);

  void translate(SkScalar dx, SkScalar dy);
  void scale(SkScalar sx, SkScalar sy);
  // Clockwise on screen (y points down) for positive degrees.
  void rotate(SkScalar degrees);
  void concat(const SkMatrix& matrix);
  void setMatrix(const SkMatrix& matrix);
  void resetMatrix() { setMatrix(SkMatrix::I()); }
  SkMatrix getTotalMatrix() const;

  void clipRect(const SkRect& rect, SkClipOp op, bool do_anti_alias);
  void clipRect(const SkRect& rect, bool do_anti_alias = false) {
    clipRect(rect, SkClipOp::kIntersect, do_anti_alias);
  }
  void clipPath(const SkPath& path, SkClipOp op, bool do_anti_alias);
  void clipPath(const SkPath& path, bool do_anti_alias = false) {
    clipPath(path, SkClipOp::kIntersect, do_anti_alias);
  }
  // The clip in device pixels, rounded out; false when it is empty.
  bool getDeviceClipBounds(SkIRect* bounds) const;

  // Fills the clip with |color| ignoring the transform.
  void drawColor(SkColor color, SkBlendMode mode = SkBlendMode::kSrcOver);
  void clear(SkColor color) { drawColor(color, SkBlendMode::kSrc); }
  void drawPaint(const SkPaint& paint);
  void drawRect(const SkRect& rect, const SkPaint& paint);
  void drawIRect(const SkIRect& rect, const SkPaint& paint) {
    drawRect(SkRect::Make(rect), paint);
  }
  // Always stroked, whatever the paint's style.
  void drawLine(SkScalar x0, SkScalar y0, SkScalar x1, SkScalar y1,
                const SkPaint& paint);
  void drawCircle(SkScalar cx, SkScalar cy, SkScalar radius,
                  const SkPaint& paint);
  void drawPath(const SkPath& path, const SkPaint& paint);

  // Images are sampled per the paint's filter quality (nearest for none,
  // bilinear otherwise), clamped to their edges, and drawn only inside
  // their destination rectangle. A null paint draws opaque src-over.
  void drawImage(const SkImage* image, SkScalar x, SkScalar y,
                 const SkPaint* paint = nullptr);
  void drawImage(const sk_sp<SkImage>& image, SkScalar x, SkScalar y,
                 const SkPaint* paint = nullptr) {
    drawImage(image.get(), x, y, paint);
  }
  void drawImageRect(const SkImage* image, const SkRect& src, const SkRect& dst,
                     const SkPaint* paint);
  void drawImageRect(const SkImage* image, const SkRect& dst,
                     const SkPaint* paint);
  void drawBitmap(const SkBitmap& bitmap, SkScalar x, SkScalar y,
                  const SkPaint* paint = nullptr);
  void drawBitmapRect(const SkBitmap& bitmap, const SkRect& dst,
                      const SkPaint* paint);

  // Text in the paint's text encoding, with the baseline's left end at
  // (x, y) and each glyph advancing by its width.
  void drawText(const void* text, size_t byte_length, SkScalar x, SkScalar y,
                const SkPaint& paint);
  // Each glyph of the text with its origin at its own point of |pos|.
  // Glyphs are filled with the paint's colour (through its colour filter)
  // or shader; a looper draws them once per pass, and a blur mask filter
  // blurs them.
  void drawPosText(const void* text, size_t byte_length, const SkPoint pos[],
                   const SkPaint& paint);

  // Copies base-layer pixels starting at (src_x, src_y), ignoring the
  // transform and the clip; converts to the destination's 32-bit type.
  bool readPixels(const SkImageInfo& dst_info, void* dst_pixels,
                  size_t dst_row_bytes, int src_x, int src_y);
  bool readPixels(const SkPixmap& pixmap, int src_x, int src_y);
  bool readPixels(const SkBitmap& bitmap, int src_x, int src_y);
  // Replaces base-layer pixels at (x, y), ignoring the transform, the clip
  // and any blending.
  bool writePixels(const SkImageInfo& info, const void* pixels,
                   size_t row_bytes, int x, int y);
  bool writePixels(const SkBitmap& bitmap, int x, int y);

  void flush();

 private:
  friend class SkSurface;
  struct SaveRec {
    bool is_layer;
    SkPaint layer_paint;
  };

  void init(const SkBitmap& bitmap);
  bool can_draw() const { return cr_ != nullptr; }
  void applyPaint(const SkPaint& paint);
  void fillOrStroke(const SkPaint& paint, bool force_stroke);
  void appendPath(const SkPath& path);
  void drawGlyphs(const SkGlyphID glyphs[], const SkPoint pos[], int count,
                  const SkPaint& paint);
  void drawGlyphsOnce(const SkGlyphID glyphs[], const SkPoint pos[], int count,
                      const SkPaint& paint);
  void drawBlurredGlyphs(const SkGlyphID glyphs[], const SkPoint pos[], int count,
                         const SkPaint& paint, SkScalar sigma);
  void drawImageInternal(const SkBitmap& bitmap, const SkRect& src,
                         const SkRect& dst, const SkPaint* paint);
  // Cairo draws into its own state; direct pixel access has to sync.
  void flushToPixels() const;
  void markPixelsDirty() const;

  SkBitmap bitmap_;
  SkISize size_ = {0, 0};
  _cairo_surface* surface_ = nullptr;
  _cairo* cr_ = nullptr;
  GrContext* gr_context_ = nullptr;
  std::vector<SaveRec> saves_;
  // Transform of a canvas without pixels (otherwise Cairo keeps it).
  SkMatrix no_draw_matrix_;
  std::vector<SkMatrix> no_draw_matrix_stack_;
};

#endif  // SKIA_INCLUDE_CORE_SKCANVAS_H_
