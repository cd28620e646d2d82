/*
 * Lays out text with plain arithmetic in place of a shaping engine. Attribute changes only mark
 * the display text and layout stale; queries about positions and sizes call EnsureLayout, which
 * refreshes the display text first and then rebuilds the lines and unit_x_ together. Positions are
 * kept per display unit, while weights and callers use text indices, so the two index conversions
 * sit between them.
 */
#include "ui/gfx/test/fake_render_text.h"

#include <algorithm>

#include "base/i18n/break_iterator.h"

namespace gfx {

FakeRenderText::FakeRenderText(int glyph_width) : glyph_width_(glyph_width) {}

FakeRenderText::~FakeRenderText() = default;

std::unique_ptr<RenderText> FakeRenderText::CreateInstanceOfSameType() const {
  // The new instance gets the same glyph width, so the same text measures the same in it.
  return std::make_unique<FakeRenderText>(glyph_width_);
}

bool FakeRenderText::MultilineSupported() const {
  return true;
}

const base::string16& FakeRenderText::GetDisplayText() {
  // Must run before text_elided() is read, as the update may change which of the two texts
  // applies.
  EnsureDisplayText();
  return text_elided() ? display_text() : layout_text();
}

Size FakeRenderText::GetStringSize() {
  EnsureLayout();
  int width = 0;
  int height = 0;
  for (const internal::Line& line : lines()) {
    width = std::max(width, static_cast<int>(line.size.width()));
    height += static_cast<int>(line.size.height());
  }
  return Size(width, height);
}

SelectionModel FakeRenderText::FindCursorPosition(const Point& point) {
  EnsureLayout();
  // The unit edge nearest to x.
  size_t index = 0;
  // Doubling x compares it with the midpoint of a unit without fractions. With 10-pixel units, x 4
  // gives index 0 and x 5 gives index 1; a point past the end stops at the last edge.
  while (index + 1 < unit_x_.size() &&
         point.x() * 2 >= unit_x_[index] + unit_x_[index + 1]) {
    ++index;
  }
  return SelectionModel(DisplayIndexToTextIndex(index), CURSOR_FORWARD);
}

bool FakeRenderText::IsValidCursorIndex(size_t index) {
  // Both ends are valid even in empty text. Elsewhere the index must also fall between graphemes,
  // so a caret cannot split a combined character.
  if (index == 0 || index == text().length())
    return true;
  if (!IsValidLogicalIndex(index))
    return false;
  base::i18n::BreakIterator iter(text(),
                                 base::i18n::BreakIterator::BREAK_CHARACTER);
  return iter.Init() && iter.IsGraphemeBoundary(index);
}

bool FakeRenderText::IsSelectionSupported() const {
  return true;
}

std::vector<RenderText::FontSpan> FakeRenderText::GetFontSpansForTesting() {
  EnsureLayout();
  return {FontSpan(font_list().GetPrimaryFont(),
                   Range(0, static_cast<uint32_t>(text().length())))};
}

Range FakeRenderText::GetGlyphBounds(size_t index) {
  EnsureLayout();
  // The clamp keeps an index past the shown text, as after elision, on the last entry of unit_x_.
  const size_t display_index =
      std::min(TextIndexToDisplayIndex(index), unit_x_.size() - 1);
  const int x = unit_x_[display_index];
  return Range(static_cast<uint32_t>(x),
               static_cast<uint32_t>(x + UnitWidth(display_index)));
}

int FakeRenderText::GetDisplayTextBaseline() {
  return font_list().GetBaseline();
}

SelectionModel FakeRenderText::AdjacentCharSelectionModel(
    const SelectionModel& selection,
    VisualCursorDirection direction) {
  const size_t pos = selection.caret_pos();
  // The affinity ties the caret to the grapheme just crossed: moving right from 2 to 3 over a
  // single unit gives caret 3 facing backward.
  return direction == CURSOR_RIGHT
             ? SelectionModel(IndexOfAdjacentGrapheme(pos, CURSOR_FORWARD),
                              CURSOR_BACKWARD)
             : SelectionModel(IndexOfAdjacentGrapheme(pos, CURSOR_BACKWARD),
                              CURSOR_FORWARD);
}

SelectionModel FakeRenderText::AdjacentWordSelectionModel(
    const SelectionModel& selection,
    VisualCursorDirection direction) {
  // Words are not recognised here; a word move is one grapheme.
  return AdjacentCharSelectionModel(selection, direction);
}

std::vector<Rect> FakeRenderText::GetSubstringBounds(const Range& range) {
  EnsureLayout();
  const size_t last = unit_x_.size() - 1;
  // GetMin and GetMax make a reversed range give the same bounds. On one line of 10-pixel units,
  // range 2 to 5 starts at 20 and is 30 wide.
  const int start = unit_x_[std::min(TextIndexToDisplayIndex(range.GetMin()), last)];
  const int end = unit_x_[std::min(TextIndexToDisplayIndex(range.GetMax()), last)];
  return {Rect(ToViewPoint(Point(start, 0)),
               Size(end - start, GetStringSize().height()))};
}

size_t FakeRenderText::TextIndexToDisplayIndex(size_t index) {
  return TextIndexToGivenTextIndex(GetDisplayText(), index);
}

size_t FakeRenderText::DisplayIndexToTextIndex(size_t index) {
  if (!obscured())
    return index;
  // Mapping against layout_text() lets EnsureDisplayText measure units through here before the
  // display text is updated.
  return GivenTextIndexToTextIndex(layout_text(), index);
}

void FakeRenderText::OnLayoutTextAttributeChanged(bool /* text_changed */) {
  layout_stale_ = true;
  display_text_stale_ = true;
}

void FakeRenderText::OnDisplayTextAttributeChanged() {
  // The layout is computed from the display text, so it goes stale as well.
  layout_stale_ = true;
  display_text_stale_ = true;
}

void FakeRenderText::EnsureDisplayText() {
  if (!display_text_stale_)
    return;
  // Cleared before the work, so a nested GetDisplayText call returns at once instead of recursing.
  display_text_stale_ = false;
  float width = 0;
  if (!multiline()) {
    for (size_t i = 0; i < layout_text().length(); ++i)
      width += static_cast<float>(UnitWidth(i));
  }
  UpdateDisplayText(width);
}

void FakeRenderText::EnsureLayout() {
  // An empty lines() forces a rebuild even when the flag is clear; a finished layout has at least
  // one line.
  if (!layout_stale_ && !lines().empty())
    return;
  layout_stale_ = false;

  const size_t length = GetDisplayText().length();
  const int height = font_list().GetHeight();
  std::vector<internal::Line> lines;
  // Adds the line of units [start, end), |width| wide.
  auto add_line = [&](size_t start, size_t end, int width) {
    internal::Line line;
    // Empty text still gets a line with the font's height, but no segment.
    if (end > start) {
      internal::LineSegment segment;
      segment.x_range = RangeF(0, static_cast<float>(width));
      segment.char_range =
          Range(static_cast<uint32_t>(start), static_cast<uint32_t>(end));
      line.segments.push_back(segment);
    }
    line.size = SizeF(static_cast<float>(width), static_cast<float>(height));
    // Read before the push, so it counts the lines above: the third line of height 20 starts at
    // 40.
    line.preceding_heights = static_cast<int>(lines.size()) * height;
    line.baseline = font_list().GetBaseline();
    lines.push_back(line);
  };

  // The extra entry holds the end of the text, so unit_x_ is not empty after layout and size() - 1
  // is valid.
  unit_x_.assign(length + 1, 0);
  size_t line_start = 0;
  int x = 0;
  for (size_t i = 0; i < length; ++i) {
    const int width = UnitWidth(i);
    // At display width 25 with 10-pixel units, unit 2 would reach 30, so it starts a new line at x
    // 0. Requiring i > line_start leaves at least one unit on each line, even when the display is
    // narrower than a glyph.
    if (multiline() && i > line_start && x + width > display_rect().width()) {
      add_line(line_start, i, x);
      line_start = i;
      x = 0;
    }
    unit_x_[i] = x;
    x += width;
  }
  // In wrapped text this is the end of the last line, not the widest one.
  unit_x_[length] = x;
  add_line(line_start, length, x);
  set_lines(&lines);
}

int FakeRenderText::UnitWidth(size_t display_index) {
  const size_t text_index = DisplayIndexToTextIndex(display_index);
  const bool bold = weights().GetBreak(text_index)->second >= Font::Weight::BOLD;
  // Multiplying first keeps the half: width 10 gives 15, and 7 gives 10 after truncation.
  return bold ? glyph_width_ * 3 / 2 : glyph_width_;
}

void FakeRenderText::DrawVisualText(internal::SkiaTextRenderer* /* renderer */) {}

bool FakeRenderText::GetDecoratedTextForRange(const Range& /* range */,
                                              DecoratedText* /* decorated_text */) {
  return false;
}

}  // namespace gfx
