// Scoped canvas state: what a piece of drawing changes is undone when the
// scope ends.

#ifndef UI_GFX_SCOPED_CANVAS_H_
#define UI_GFX_SCOPED_CANVAS_H_

#include "base/macros.h"

namespace gfx {

class Canvas;

// Saves |canvas| (when non-null) and, when |flip| is true in a right-to-left
// UI, mirrors it so that drawing in [0, width] comes out reversed. Restores
// the canvas on destruction.
class ScopedRTLFlipCanvas {
 public:
  ScopedRTLFlipCanvas(Canvas* canvas, int width, bool flip);
  ~ScopedRTLFlipCanvas();

 private:
  Canvas* canvas_;

  DISALLOW_COPY_AND_ASSIGN(ScopedRTLFlipCanvas);
};

}  // namespace gfx

#endif  // UI_GFX_SCOPED_CANVAS_H_
