#include "ui/gfx/test/fake_render_text.h"

#include <algorithm>

#include "base/i18n/break_iterator.h"
#include "ui/gfx/utf16_indexing.h"

namespace gfx {

FakeRenderText::FakeRenderText(int glyph_width) : glyph_width_(glyph_width) {}

FakeRenderText::~FakeRenderText() = default;

std::unique_ptr<RenderText> FakeRenderText::CreateInstanceOfSameType() const {
  return std::make_unique<FakeRenderText>(glyph_width_);
}

bool FakeRenderText::MultilineSupported() const {
  return true;
}

const base::string16& FakeRenderText::GetDisplayText() {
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
  const int length = static_cast<int>(GetDisplayText().length());
  const int index = std::max(
      0, std::min(length, (point.x() + glyph_width_ / 2) / glyph_width_));
  return SelectionModel(DisplayIndexToTextIndex(static_cast<size_t>(index)),
                        CURSOR_FORWARD);
}

bool FakeRenderText::IsValidCursorIndex(size_t index) {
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
  const uint32_t x =
      static_cast<uint32_t>(TextIndexToDisplayIndex(index) * glyph_width_);
  return Range(x, x + static_cast<uint32_t>(glyph_width_));
}

int FakeRenderText::GetDisplayTextBaseline() {
  return font_list().GetBaseline();
}

SelectionModel FakeRenderText::AdjacentCharSelectionModel(
    const SelectionModel& selection,
    VisualCursorDirection direction) {
  const size_t pos = selection.caret_pos();
  return direction == CURSOR_RIGHT
             ? SelectionModel(IndexOfAdjacentGrapheme(pos, CURSOR_FORWARD),
                              CURSOR_BACKWARD)
             : SelectionModel(IndexOfAdjacentGrapheme(pos, CURSOR_BACKWARD),
                              CURSOR_FORWARD);
}

SelectionModel FakeRenderText::AdjacentWordSelectionModel(
    const SelectionModel& selection,
    VisualCursorDirection direction) {
  return AdjacentCharSelectionModel(selection, direction);
}

std::vector<Rect> FakeRenderText::GetSubstringBounds(const Range& range) {
  const Range start = GetGlyphBounds(range.GetMin());
  const int width =
      static_cast<int>(range.length()) * glyph_width_;
  return {Rect(ToViewPoint(Point(static_cast<int>(start.start()), 0)),
               Size(width, GetStringSize().height()))};
}

size_t FakeRenderText::TextIndexToDisplayIndex(size_t index) {
  return TextIndexToGivenTextIndex(GetDisplayText(), index);
}

size_t FakeRenderText::DisplayIndexToTextIndex(size_t index) {
  if (!obscured())
    return index;
  return UTF16OffsetToIndex(text(), 0, static_cast<ptrdiff_t>(index));
}

void FakeRenderText::OnLayoutTextAttributeChanged(bool /* text_changed */) {
  layout_stale_ = true;
  display_text_stale_ = true;
}

void FakeRenderText::OnDisplayTextAttributeChanged() {
  layout_stale_ = true;
  display_text_stale_ = true;
}

void FakeRenderText::EnsureDisplayText() {
  if (!display_text_stale_)
    return;
  display_text_stale_ = false;
  UpdateDisplayText(multiline() ? 0.0f
                                : static_cast<float>(layout_text().length() *
                                                     glyph_width_));
}

void FakeRenderText::EnsureLayout() {
  if (!layout_stale_ && !lines().empty())
    return;
  layout_stale_ = false;
  ++layout_count_;

  const base::string16& text = GetDisplayText();
  const size_t length = text.length();
  size_t per_line = length;
  if (multiline()) {
    per_line = std::max<size_t>(
        1, static_cast<size_t>(std::max(0, display_rect().width())) /
               static_cast<size_t>(glyph_width_));
  }
  const int height = font_list().GetHeight();
  std::vector<internal::Line> lines;
  size_t start = 0;
  do {
    const size_t end = std::min(length, start + std::max<size_t>(per_line, 1));
    internal::Line line;
    const float width = static_cast<float>((end - start) * glyph_width_);
    if (end > start) {
      internal::LineSegment segment;
      segment.x_range = RangeF(0, width);
      segment.char_range =
          Range(static_cast<uint32_t>(start), static_cast<uint32_t>(end));
      line.segments.push_back(segment);
    }
    line.size = SizeF(width, static_cast<float>(height));
    line.preceding_heights = static_cast<int>(lines.size()) * height;
    line.baseline = font_list().GetBaseline();
    lines.push_back(line);
    start = end;
  } while (start < length);
  set_lines(&lines);
}

void FakeRenderText::DrawVisualText(internal::SkiaTextRenderer* /* renderer */) {}

bool FakeRenderText::GetDecoratedTextForRange(const Range& /* range */,
                                              DecoratedText* /* decorated_text */) {
  return false;
}

}  // namespace gfx
