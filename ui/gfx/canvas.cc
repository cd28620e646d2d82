#include "ui/gfx/canvas.h"

#include <algorithm>

#include "base/i18n/rtl.h"
#include "base/logging.h"
#include "ui/gfx/skia_util.h"

namespace gfx {

Canvas::Canvas(const Size& size, float image_scale, bool is_opaque)
    : image_scale_(image_scale), canvas_(nullptr) {
  Size pixel_size = ScaleToCeiledSize(size, image_scale);
  pixel_size.SetSize(std::max(1, pixel_size.width()),
                     std::max(1, pixel_size.height()));
  surface_ = SkSurface::MakeRaster(SkImageInfo::MakeN32(
      pixel_size.width(), pixel_size.height(),
      is_opaque ? kOpaque_SkAlphaType : kPremul_SkAlphaType));
  CHECK(surface_);
  canvas_ = surface_->getCanvas();
  if (!is_opaque)
    canvas_->drawColor(SK_ColorTRANSPARENT, SkBlendMode::kSrc);
  canvas_->scale(image_scale, image_scale);
}

Canvas::~Canvas() = default;

// static
int Canvas::DefaultCanvasTextAlignment() {
  return base::i18n::IsRTL() ? TEXT_ALIGN_RIGHT : TEXT_ALIGN_LEFT;
}

ImageSkiaRep Canvas::ExtractImageRep() const {
  SkBitmap bitmap;
  bitmap.allocN32Pixels(canvas_->getBaseLayerSize().width(),
                        canvas_->getBaseLayerSize().height());
  canvas_->readPixels(bitmap, 0, 0);
  return ImageSkiaRep(bitmap, image_scale_);
}

void Canvas::Save() {
  canvas_->save();
}

void Canvas::Restore() {
  canvas_->restore();
}

void Canvas::ClipRect(const Rect& rect, SkClipOp op) {
  canvas_->clipRect(RectToSkRect(rect), op, false);
}

void Canvas::Translate(const Vector2d& offset) {
  canvas_->translate(static_cast<SkScalar>(offset.x()),
                     static_cast<SkScalar>(offset.y()));
}

void Canvas::Scale(int x_scale, int y_scale) {
  canvas_->scale(static_cast<SkScalar>(x_scale), static_cast<SkScalar>(y_scale));
}

void Canvas::DrawLine(const Point& p1, const Point& p2, const SkPaint& paint) {
  canvas_->drawLine(static_cast<SkScalar>(p1.x()), static_cast<SkScalar>(p1.y()),
                    static_cast<SkScalar>(p2.x()), static_cast<SkScalar>(p2.y()),
                    paint);
}

void Canvas::DrawPath(const SkPath& path, const SkPaint& paint) {
  canvas_->drawPath(path, paint);
}

}  // namespace gfx
