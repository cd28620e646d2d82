#include "ui/base/cocoa/scoped_cg_context_smooth_fonts.h"

#import <AppKit/AppKit.h>

namespace ui {

ScopedCGContextSmoothFonts::ScopedCGContextSmoothFonts() {
  // GNUstep's graphics port is no CoreGraphics context: font smoothing
  // there is the context's antialiasing, which the graphics state holds.
  [[NSGraphicsContext currentContext] setShouldAntialias:YES];
}

ScopedCGContextSmoothFonts::~ScopedCGContextSmoothFonts() = default;

}  // namespace ui
