/*
 * Steps through a text's attribute lists in lockstep, holding for each list an iterator to the
 * break at the current position. A caller reads the values, takes GetRange() as the span they hold
 * for, then passes that span's end to UpdatePosition() to reach the next one.
 */
#include "ui/gfx/render_text_internal.h"

namespace gfx {
namespace internal {

StyleIterator::StyleIterator(const BreakList<SkColor>& colors,
                             const BreakList<BaselineStyle>& baselines,
                             const BreakList<Font::Weight>& weights,
                             const std::vector<BreakList<bool>>& styles)
    : colors_(colors),
      baselines_(baselines),
      weights_(weights),
      styles_(styles),
      color_(colors_.breaks().begin()),
      baseline_it_(baselines_.breaks().begin()),
      weight_(weights_.breaks().begin()) {
  for (const BreakList<bool>& style : styles_)
    style_.push_back(style.breaks().begin());
}

StyleIterator::~StyleIterator() = default;

Range StyleIterator::GetRange() const {
  // Intersecting keeps the shortest common span: colour 0-10, baseline and weight 0-20 and a style
  // break of 4-8 give 4-8.
  Range range(colors_.GetRange(color_));
  range = range.Intersect(baselines_.GetRange(baseline_it_));
  range = range.Intersect(weights_.GetRange(weight_));
  for (size_t i = 0; i < styles_.size(); ++i)
    range = range.Intersect(styles_[i].GetRange(style_[i]));
  return range;
}

void StyleIterator::UpdatePosition(size_t position) {
  color_ = colors_.GetBreak(position);
  baseline_it_ = baselines_.GetBreak(position);
  weight_ = weights_.GetBreak(position);
  for (size_t i = 0; i < styles_.size(); ++i)
    style_[i] = styles_[i].GetBreak(position);
}

}  // namespace internal
}  // namespace gfx
