// The Core Text engine of render text: the display text laid out as one
// Core Text line and drawn run by run. One line only, and no selection or
// cursor geometry.

#ifndef UI_GFX_RENDER_TEXT_MAC_H_
#define UI_GFX_RENDER_TEXT_MAC_H_

#include <stddef.h>

#include <memory>
#include <vector>

#include "base/mac/scoped_cftyperef.h"
#include "base/macros.h"
#include "platform/core_foundation/cf_array.h"
#include "platform/core_text/ct_line.h"
#include "skia/include/core/SkColor.h"
#include "skia/include/core/SkPoint.h"
#include "skia/include/core/SkRefCnt.h"
#include "skia/include/core/SkTypeface.h"
#include "ui/gfx/geometry/size_f.h"
#include "ui/gfx/render_text.h"

namespace gfx {

class RenderTextMac : public RenderText {
 public:
  RenderTextMac();
  ~RenderTextMac() override;

  // RenderText:
  std::unique_ptr<RenderText> CreateInstanceOfSameType() const override;
  bool MultilineSupported() const override;
  const base::string16& GetDisplayText() override;
  Size GetStringSize() override;
  SizeF GetStringSizeF() override;
  SelectionModel FindCursorPosition(const Point& point) override;
  bool IsValidCursorIndex(size_t index) override;
  bool IsSelectionSupported() const override;
  std::vector<FontSpan> GetFontSpansForTesting() override;
  Range GetGlyphBounds(size_t index) override;

 protected:
  // RenderText:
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
  void OnTextColorChanged() override;
  void EnsureLayout() override;
  void DrawVisualText(internal::SkiaTextRenderer* renderer) override;
  bool GetDecoratedTextForRange(const Range& range,
                                DecoratedText* decorated_text) override;

 private:
  friend class RenderTextMacTest;

  struct TextRun {
    TextRun();
    TextRun(TextRun&& other);
    ~TextRun();

    CTRunRef ct_run = nullptr;  // lives in the line
    SkPoint origin = SkPoint::Make(0, 0);
    std::vector<uint16_t> glyphs;
    std::vector<SkPoint> glyph_positions;
    SkScalar width = 0;
    base::ScopedCFTypeRef<CTFontRef> ct_font;
    sk_sp<SkTypeface> typeface;
    SkColor foreground = SK_ColorBLACK;
    bool underline = false;
    bool strike = false;
    bool diagonal_strike = false;

   private:
    DISALLOW_COPY_AND_ASSIGN(TextRun);
  };

  // A line of |text|; the attribute objects it uses go to |attributes|.
  base::ScopedCFTypeRef<CTLineRef> EnsureLayoutInternal(
      const base::string16& text,
      base::ScopedCFTypeRef<CFMutableArrayRef>* attributes);

  // Sets the colour, underline and styled-font attributes of the style
  // ranges; returns the array that keeps them alive.
  base::ScopedCFTypeRef<CFMutableArrayRef> ApplyStyles(
      const base::string16& text,
      CFMutableAttributedStringRef attributed_string,
      CTFontRef font);

  // The typographic width of the layout text on one line.
  float GetLayoutTextWidth();

  void ComputeRuns();
  void InvalidateStyle();

  base::ScopedCFTypeRef<CTLineRef> line_;
  base::ScopedCFTypeRef<CFMutableArrayRef> attributes_;
  SizeF string_size_;
  float common_baseline_ = 0;
  std::vector<TextRun> runs_;
  bool runs_valid_ = false;

  DISALLOW_COPY_AND_ASSIGN(RenderTextMac);
};

}  // namespace gfx

#endif  // UI_GFX_RENDER_TEXT_MAC_H_
