// The style iterator that cuts text into uniformly styled runs, and the
// laid-out lines that the render text engines fill and the base class reads
// for geometry.

#ifndef UI_GFX_RENDER_TEXT_INTERNAL_H_
#define UI_GFX_RENDER_TEXT_INTERNAL_H_

#include <stddef.h>

#include <vector>

#include "skia/include/core/SkColor.h"
#include "ui/gfx/break_list.h"
#include "ui/gfx/font.h"
#include "ui/gfx/geometry/size_f.h"
#include "ui/gfx/range/range.h"
#include "ui/gfx/range/range_f.h"
#include "ui/gfx/text_constants.h"

namespace gfx {
namespace internal {

// Walks the colour, baseline, weight and style lists of a text together.
// It keeps copies of the lists, so later changes to them do not reach it.
class StyleIterator {
 public:
  StyleIterator(const BreakList<SkColor>& colors,
                const BreakList<BaselineStyle>& baselines,
                const BreakList<Font::Weight>& weights,
                const std::vector<BreakList<bool>>& styles);
  StyleIterator(const StyleIterator&) = delete;
  StyleIterator& operator=(const StyleIterator&) = delete;
  ~StyleIterator();

  // The values at the current position.
  SkColor color() const { return color_->second; }
  BaselineStyle baseline() const { return baseline_it_->second; }
  Font::Weight weight() const { return weight_->second; }
  bool style(TextStyle s) const { return style_[s]->second; }

  // The span from the current break over which no attribute changes.
  Range GetRange() const;

  // Moves every list to the break holding |position|.
  void UpdatePosition(size_t position);

 private:
  const BreakList<SkColor> colors_;
  const BreakList<BaselineStyle> baselines_;
  const BreakList<Font::Weight> weights_;
  const std::vector<BreakList<bool>> styles_;

  BreakList<SkColor>::const_iterator color_;
  BreakList<BaselineStyle>::const_iterator baseline_it_;
  BreakList<Font::Weight>::const_iterator weight_;
  std::vector<BreakList<bool>::const_iterator> style_;
};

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
