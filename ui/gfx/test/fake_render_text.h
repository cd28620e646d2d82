// A render text engine with fixed-width glyphs, for testing what the base
// class does independently of shaping: every UTF-16 unit of the display text
// is one glyph of |glyph_width| pixels (half as wide again where the weight
// is bold), runs left to right, and multi-line text wraps at the display
// width by whole units.

#ifndef UI_GFX_TEST_FAKE_RENDER_TEXT_H_
#define UI_GFX_TEST_FAKE_RENDER_TEXT_H_

#include <stdint.h>

#include <memory>
#include <vector>

#include "ui/gfx/render_text.h"

namespace gfx {

class FakeRenderText : public RenderText {
 public:
  explicit FakeRenderText(int glyph_width = 10);
  FakeRenderText(const FakeRenderText&) = delete;
  FakeRenderText& operator=(const FakeRenderText&) = delete;
  ~FakeRenderText() override;

  int glyph_width() const { return glyph_width_; }

  // RenderText:
  std::unique_ptr<RenderText> CreateInstanceOfSameType() const override;
  bool MultilineSupported() const override;
  const base::string16& GetDisplayText() override;
  Size GetStringSize() override;
  SelectionModel FindCursorPosition(const Point& point) override;
  bool IsValidCursorIndex(size_t index) override;
  bool IsSelectionSupported() const override;
  std::vector<FontSpan> GetFontSpansForTesting() override;
  Range GetGlyphBounds(size_t index) override;
  int GetDisplayTextBaseline() override;
  SelectionModel AdjacentCharSelectionModel(
      const SelectionModel& selection,
      VisualCursorDirection direction) override;
  SelectionModel AdjacentWordSelectionModel(
      const SelectionModel& selection,
      VisualCursorDirection direction) override;
  std::vector<Rect> GetSubstringBounds(const Range& range) override;
  size_t TextIndexToDisplayIndex(size_t index) override;
  size_t DisplayIndexToTextIndex(size_t index) override;
  void OnLayoutTextAttributeChanged(bool text_changed) override;
  void OnDisplayTextAttributeChanged() override;
  void EnsureLayout() override;
  // Draws nothing: tests call the drawing helpers themselves.
  void DrawVisualText(internal::SkiaTextRenderer* renderer) override;
  bool GetDecoratedTextForRange(const Range& range,
                                DecoratedText* decorated_text) override;

  // The base class's helpers, opened for tests.
  using RenderText::ApplyCompositionAndSelectionStyles;
  using RenderText::ApplyFadeEffects;
  using RenderText::ApplyTextShadows;
  using RenderText::baselines;
  using RenderText::colors;
  using RenderText::Elide;
  using RenderText::ElideEmail;
  using RenderText::GetAlignmentOffset;
  using RenderText::GetCurrentHorizontalAlignment;
  using RenderText::GetLineBreaks;
  using RenderText::GetLineContainingYCoord;
  using RenderText::GetLineOffset;
  using RenderText::LineSelectionModel;
  using RenderText::styles;
  using RenderText::TextIndexToGivenTextIndex;
  using RenderText::ToViewPoint;
  using RenderText::UndoCompositionAndSelectionStyles;
  using RenderText::UpdateCachedBoundsAndOffset;
  using RenderText::weights;

 private:
  void EnsureDisplayText();
  // The width of display unit |display_index|.
  int UnitWidth(size_t display_index);

  const int glyph_width_;
  bool layout_stale_ = true;
  bool display_text_stale_ = true;
  // The x of each display unit's left edge, and the text's width last.
  std::vector<int> unit_x_;
};

}  // namespace gfx

#endif  // UI_GFX_TEST_FAKE_RENDER_TEXT_H_
