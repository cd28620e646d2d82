/*
 * Pairs one canvas save with one restore, and mirrors the drawing in between when asked.
 */
#include "ui/gfx/scoped_canvas.h"

#include "base/i18n/rtl.h"
#include "ui/gfx/canvas.h"

namespace gfx {

ScopedRTLFlipCanvas::ScopedRTLFlipCanvas(Canvas* canvas, int width, bool flip)
    : canvas_(canvas) {
  if (!canvas_)
    return;
  canvas_->Save();
  if (flip && base::i18n::IsRTL()) {
    // Points are scaled first, then moved: with width 30, x = 10 becomes -10, then 20.
    canvas_->Translate(Vector2d(width, 0));
    canvas_->Scale(-1, 1);
  }
}

ScopedRTLFlipCanvas::~ScopedRTLFlipCanvas() {
  if (canvas_)
    canvas_->Restore();
}

}  // namespace gfx
