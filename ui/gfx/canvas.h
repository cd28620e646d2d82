#ifndef UI_GFX_CANVAS_H_
#define UI_GFX_CANVAS_H_

#include "base/macros.h"
#include "base/strings/string16.h"
#include "skia/include/core/SkCanvas.h"
#include "skia/include/core/SkSurface.h"
#include "ui/gfx/geometry/point.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/geometry/vector2d.h"
#include "ui/gfx/image/image_skia_rep.h"

namespace gfx {

// A drawing surface in DIP whose pixels are at a device scale.
class FontList;

class Canvas {
 public:
  // Text flags.
  enum {
    TEXT_ALIGN_LEFT = 1 << 0,
    TEXT_ALIGN_CENTER = 1 << 1,
    TEXT_ALIGN_RIGHT = 1 << 2,
    // Aligned to the side where the text starts.
    TEXT_ALIGN_TO_HEAD = 1 << 3,
    // Wrapped into several lines.
    MULTI_LINE = 1 << 4,
    // Accelerator markers ('&') removed, the marked character reported.
    SHOW_PREFIX = 1 << 5,
    // Accelerator markers removed.
    HIDE_PREFIX = 1 << 6,
    // Words longer than a line are truncated, not elided.
    NO_ELLIPSIS = 1 << 7,
    // Words longer than a line are wrapped at any character.
    CHARACTER_BREAKABLE = 1 << 8,
    // No subpixel (LCD) rendering, e.g. over a transparent background.
    NO_SUBPIXEL_RENDERING = 1 << 9,
  };

  // Pixels of |size| scaled by |image_scale| and rounded up, at least 1x1;
  // a canvas that is not opaque starts transparent.
  Canvas(const Size& size, float image_scale, bool is_opaque);
  virtual ~Canvas();

  // Right alignment in a right-to-left UI, else left.
  static int DefaultCanvasTextAlignment();

  // The size |text| needs with the text |flags|. On entry |width| and
  // |height| (both at least 0) hold the space available, 0 for unbounded;
  // on return the size used. |line_height|, when above 0, is the least
  // distance between the tops of wrapped lines.
  static void SizeStringFloat(const base::string16& text,
                              const FontList& font_list,
                              float* width,
                              float* height,
                              int line_height,
                              int flags);

  // The width of |text| on one line.
  static float GetStringWidthF(const base::string16& text,
                               const FontList& font_list);

  // A copy of the pixels, marked with the canvas's scale.
  ImageSkiaRep ExtractImageRep() const;

  void Save();
  void Restore();
  void ClipRect(const Rect& rect, SkClipOp op = SkClipOp::kIntersect);
  void Translate(const Vector2d& offset);
  void Scale(int x_scale, int y_scale);
  void DrawLine(const Point& p1, const Point& p2, const SkPaint& paint);
  void DrawPath(const SkPath& path, const SkPaint& paint);

  SkCanvas* sk_canvas() { return canvas_; }
  float image_scale() const { return image_scale_; }

 private:
  float image_scale_;
  sk_sp<SkSurface> surface_;
  SkCanvas* canvas_;

  DISALLOW_COPY_AND_ASSIGN(Canvas);
};

}  // namespace gfx

#endif  // UI_GFX_CANVAS_H_
