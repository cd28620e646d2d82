// The laid-out lines that the render text engines fill and the base class
// reads for geometry.

#ifndef UI_GFX_RENDER_TEXT_INTERNAL_H_
#define UI_GFX_RENDER_TEXT_INTERNAL_H_

#include <stddef.h>

#include <vector>

#include "ui/gfx/geometry/size_f.h"
#include "ui/gfx/range/range.h"
#include "ui/gfx/range/range_f.h"

namespace gfx {
namespace internal {

// One piece of a line: what one run contributes to it.
struct LineSegment {
  // Horizontal extent in text space.
  RangeF x_range;
  // Display-text indices covered.
  Range char_range;
  // Index of the producing run in the engine's run list.
  size_t run = 0;
};

struct Line {
  // In visual order.
  std::vector<LineSegment> segments;
  SizeF size;
  // The sum of the heights of the lines above: this line's top.
  int preceding_heights = 0;
  // Measured from the line's top.
  int baseline = 0;
};

}  // namespace internal
}  // namespace gfx

#endif  // UI_GFX_RENDER_TEXT_INTERNAL_H_
