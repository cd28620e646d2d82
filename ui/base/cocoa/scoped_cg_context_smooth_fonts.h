#ifndef UI_BASE_COCOA_SCOPED_CG_CONTEXT_SMOOTH_FONTS_H_
#define UI_BASE_COCOA_SCOPED_CG_CONTEXT_SMOOTH_FONTS_H_

#include "base/macros.h"
#include "ui/gfx/scoped_ns_graphics_context_save_gstate_mac.h"

namespace ui {

// Turns on font smoothing in the current graphics context for the scope.
class ScopedCGContextSmoothFonts {
 public:
  ScopedCGContextSmoothFonts();
  ~ScopedCGContextSmoothFonts();

 private:
  // Restoring the state restores the smoothing setting too.
  gfx::ScopedNSGraphicsContextSaveGState save_gstate_;

  DISALLOW_COPY_AND_ASSIGN(ScopedCGContextSmoothFonts);
};

}  // namespace ui

#endif  // UI_BASE_COCOA_SCOPED_CG_CONTEXT_SMOOTH_FONTS_H_
