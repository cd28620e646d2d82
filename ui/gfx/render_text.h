// The text engine's model: one piece of logical text with everything that
// says how it is shown, and the geometry, elision and drawing effects shared
// by the engines that lay it out.

#ifndef UI_GFX_RENDER_TEXT_H_
#define UI_GFX_RENDER_TEXT_H_

#include <stddef.h>
#include <stdint.h>

#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "base/i18n/rtl.h"
#include "base/macros.h"
#include "base/strings/string16.h"
#include "skia/include/core/SkColor.h"
#include "skia/include/core/SkPaint.h"
#include "skia/include/core/SkPoint.h"
#include "skia/include/core/SkRefCnt.h"
#include "ui/gfx/break_list.h"
#include "ui/gfx/font.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/font_render_params.h"
#include "ui/gfx/geometry/point.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/geometry/size_f.h"
#include "ui/gfx/geometry/vector2d.h"
#include "ui/gfx/range/range.h"
#include "ui/gfx/render_text_internal.h"
#include "ui/gfx/selection_model.h"
#include "ui/gfx/shadow_value.h"
#include "ui/gfx/text_constants.h"

class SkDrawLooper;
class SkShader;

namespace gfx {

class Canvas;
struct DecoratedText;

namespace internal {

// The drawing helper an engine's DrawVisualText gets: a canvas and one paint
// whose font settings the engine changes run by run.
class SkiaTextRenderer {
 public:
  explicit SkiaTextRenderer(Canvas* canvas);
  virtual ~SkiaTextRenderer();

  void SetDrawLooper(sk_sp<SkDrawLooper> draw_looper);
  void SetFontRenderParams(const FontRenderParams& params,
                           bool subpixel_rendering_suppressed);
  void SetTypeface(sk_sp<SkTypeface> typeface);
  void SetTextSize(SkScalar size);
  void SetForegroundColor(SkColor foreground);
  void SetShader(sk_sp<SkShader> shader);

  // Draws |glyph_count| glyph ids, each at its own point.
  virtual void DrawPosText(const SkPoint* pos,
                           const uint16_t* glyphs,
                           size_t glyph_count);
  // Draws the decorations of one run segment |width| wide from (x, y), y
  // being the baseline. A diagonal strike is only collected here; it is
  // drawn once by EndDiagonalStrike, across the runs it spans.
  virtual void DrawDecorations(int x,
                               int y,
                               int width,
                               bool underline,
                               bool strike,
                               bool diagonal_strike);

  // Draws and drops the pending diagonal strike, if any.
  void EndDiagonalStrike();

  const SkPaint& paint() const { return paint_; }

 private:
  // One slanted line over adjacent pieces of text, each piece showing its
  // part of the line in its own colour.
  class DiagonalStrike {
   public:
    DiagonalStrike(Canvas* canvas, Point start, const SkPaint& paint);
    ~DiagonalStrike();

    void AddPiece(int length, SkColor color);
    void Draw();

   private:
    typedef std::pair<int, SkColor> Piece;

    Canvas* canvas_;
    const Point start_;
    SkPaint paint_;
    int total_length_;
    std::vector<Piece> pieces_;

    DISALLOW_COPY_AND_ASSIGN(DiagonalStrike);
  };

  void DrawUnderline(int x, int y, int width);
  void DrawStrike(int x, int y, int width) const;

  Canvas* canvas_;
  SkPaint paint_;
  std::unique_ptr<DiagonalStrike> diagonal_;

  DISALLOW_COPY_AND_ASSIGN(SkiaTextRenderer);
};

// Maps font render settings onto a paint; shared with the HarfBuzz font.
void ApplyRenderParams(const FontRenderParams& params,
                       bool subpixel_rendering_suppressed,
                       SkPaint* paint);

}  // namespace internal

class RenderText {
 public:
  // A font and the logical range it was used for.
  typedef std::pair<Font, Range> FontSpan;

  // Marks the cached baseline as stale.
  static constexpr int kInvalidBaseline = std::numeric_limits<int>::max();

  virtual ~RenderText();

  // A new instance of the engine the command line selects.
  static std::unique_ptr<RenderText> CreateInstance();

  // A new instance of this engine with this one's text settings and
  // per-range styles, holding |text|.
  std::unique_ptr<RenderText> CreateInstanceOfSameStyle(
      const base::string16& text) const;

  const base::string16& text() const { return text_; }
  void SetText(const base::string16& text);

  HorizontalAlignment horizontal_alignment() const {
    return horizontal_alignment_;
  }
  void SetHorizontalAlignment(HorizontalAlignment alignment);

  const FontList& font_list() const { return font_list_; }
  void SetFontList(const FontList& font_list);

  bool cursor_enabled() const { return cursor_enabled_; }
  void SetCursorEnabled(bool cursor_enabled);

  SkColor selection_color() const { return selection_color_; }
  void set_selection_color(SkColor color) { selection_color_ = color; }

  bool focused() const { return focused_; }
  void set_focused(bool focused) { focused_ = focused; }

  const Range& composition_range() const { return composition_range_; }
  void SetCompositionRange(const Range& composition_range);

  bool obscured() const { return obscured_; }
  void SetObscured(bool obscured);
  int obscured_reveal_index() const { return obscured_reveal_index_; }
  // Shows the character at |index| of the text in clear; -1 for none.
  void SetObscuredRevealIndex(int index);

  size_t truncate_length() const { return truncate_length_; }
  // Takes effect at the next text change.
  void set_truncate_length(size_t length) { truncate_length_ = length; }

  bool multiline() const { return multiline_; }
  void SetMultiline(bool multiline);
  size_t max_lines() const { return max_lines_; }
  void SetMaxLines(size_t max_lines);
  WordWrapBehavior word_wrap_behavior() const { return word_wrap_behavior_; }
  void SetWordWrapBehavior(WordWrapBehavior behavior);
  int min_line_height() const { return min_line_height_; }
  void SetMinLineHeight(int line_height);

  bool replace_newline_chars_with_symbols() const {
    return replace_newline_chars_with_symbols_;
  }
  void SetReplaceNewlineCharsWithSymbols(bool replace);

  bool subpixel_rendering_suppressed() const {
    return subpixel_rendering_suppressed_;
  }
  void set_subpixel_rendering_suppressed(bool suppressed) {
    subpixel_rendering_suppressed_ = suppressed;
  }

  ElideBehavior elide_behavior() const { return elide_behavior_; }
  void SetElideBehavior(ElideBehavior elide_behavior);

  const Rect& display_rect() const { return display_rect_; }
  void SetDisplayRect(const Rect& r);

  DirectionalityMode directionality_mode() const {
    return directionality_mode_;
  }
  void SetDirectionalityMode(DirectionalityMode mode);

  const SelectionModel& selection_model() const { return selection_model_; }
  const Range& selection() const { return selection_model_.selection(); }

  const ShadowValues& shadows() const { return shadows_; }
  void set_shadows(const ShadowValues& shadows) { shadows_ = shadows; }

  // Per-range attributes: Set* covers the whole text, Apply* one range of
  // logical indices.
  void SetColor(SkColor value);
  void ApplyColor(SkColor value, const Range& range);
  void SetBaselineStyle(BaselineStyle value);
  void ApplyBaselineStyle(BaselineStyle value, const Range& range);
  void SetStyle(TextStyle style, bool value);
  void ApplyStyle(TextStyle style, bool value, const Range& range);
  void SetWeight(Font::Weight weight);
  void ApplyWeight(Font::Weight weight, const Range& range);

  // The text after obscuring, truncation and newline replacement.
  const base::string16& layout_text() const { return layout_text_; }
  // The elided layout text; empty when the text is not elided.
  const base::string16& display_text() const { return display_text_; }
  bool text_elided() const { return text_elided_; }

  const std::vector<internal::Line>& lines() const { return lines_; }

  // The direction that |text| decides under the directionality mode,
  // cached until the text or the mode changes.
  base::i18n::TextDirection GetTextDirection(const base::string16& text);
  VisualCursorDirection GetVisualDirectionOfLogicalEnd();
  VisualCursorDirection GetVisualDirectionOfLogicalBeginning();

  // The width of the laid-out text, plus the caret's pixel when the cursor
  // is enabled.
  float GetContentWidthF();
  int GetContentWidth();

  // The baseline of single-line text relative to the display rectangle's
  // top, centring the cap height.
  int GetBaseline();

  // The caret rectangle of |caret| in view coordinates; in overtype mode it
  // covers the whole glyph. Single-line text only.
  Rect GetCursorBounds(const SelectionModel& caret, bool insert_mode);
  // The caret rectangle of the current selection model.
  const Rect& GetUpdatedCursorBounds();

  // Scrolls single-line text horizontally, clamped so the text never
  // leaves a gap it could fill.
  void SetDisplayOffset(int horizontal_offset);
  const Vector2d& GetUpdatedDisplayOffset();

  // The caret models at the visual edges of the text.
  SelectionModel EdgeSelectionModel(VisualCursorDirection direction);

  // Moves off |index| to the next valid caret position in |direction|.
  size_t IndexOfAdjacentGrapheme(size_t index,
                                 LogicalCursorDirection direction);

  // Whether |range| holds the character on |affinity|'s side of |caret_pos|.
  static bool RangeContainsCaret(const Range& range,
                                 size_t caret_pos,
                                 LogicalCursorDirection affinity);

  base::string16 GetTextFromRange(const Range& range) const;

  // Engine operations.
  virtual std::unique_ptr<RenderText> CreateInstanceOfSameType() const = 0;
  virtual bool MultilineSupported() const = 0;
  // The display text when elided, else the layout text.
  virtual const base::string16& GetDisplayText() = 0;
  virtual Size GetStringSize() = 0;
  virtual SizeF GetStringSizeF();
  virtual SelectionModel FindCursorPosition(const Point& point) = 0;
  virtual bool IsValidCursorIndex(size_t index) = 0;
  // A caret position of the text that truncation has not cut away.
  virtual bool IsValidLogicalIndex(size_t index) const;
  virtual bool IsSelectionSupported() const = 0;
  virtual std::vector<FontSpan> GetFontSpansForTesting() = 0;
  // The x span of the glyph(s) of the character at |index|.
  virtual Range GetGlyphBounds(size_t index) = 0;

 protected:
  RenderText();

  // Engine operations, continued.
  // The baseline of the display text measured from the top of its line.
  virtual int GetDisplayTextBaseline() = 0;
  virtual SelectionModel AdjacentCharSelectionModel(
      const SelectionModel& selection,
      VisualCursorDirection direction) = 0;
  virtual SelectionModel AdjacentWordSelectionModel(
      const SelectionModel& selection,
      VisualCursorDirection direction) = 0;

 public:
  // The selection may not extend past the end of the text.
  virtual void SetSelectionModel(const SelectionModel& model);

 protected:
  virtual std::vector<Rect> GetSubstringBounds(const Range& range) = 0;
  virtual size_t TextIndexToDisplayIndex(size_t index) = 0;
  virtual size_t DisplayIndexToTextIndex(size_t index) = 0;
  // The layout text or an attribute that changes the layout changed.
  virtual void OnLayoutTextAttributeChanged(bool text_changed) = 0;
  // Only the display text (elision) may have changed.
  virtual void OnDisplayTextAttributeChanged() = 0;
  virtual void OnTextColorChanged();
  // Brings the runs and lines up to date.
  virtual void EnsureLayout() = 0;
  virtual void DrawVisualText(internal::SkiaTextRenderer* renderer) = 0;
  virtual bool GetDecoratedTextForRange(const Range& range,
                                        DecoratedText* decorated_text) = 0;

  const BreakList<SkColor>& colors() const { return colors_; }
  const BreakList<BaselineStyle>& baselines() const { return baselines_; }
  const BreakList<Font::Weight>& weights() const { return weights_; }
  const std::vector<BreakList<bool>>& styles() const { return styles_; }

  // Takes the lines of |lines|, leaving it with the old ones.
  void set_lines(std::vector<internal::Line>* lines) { lines_.swap(*lines); }

  // The line-break opportunities of the display text, computed on demand.
  const BreakList<size_t>& GetLineBreaks();

  // The offset from text space of line |line_number| to view space.
  Vector2d GetLineOffset(size_t line_number);
  // The part of that offset that the alignment and vertical centring give.
  Vector2d GetAlignmentOffset(size_t line_number);
  Point ToViewPoint(const Point& point);
  // The line holding |text_y|; -1 above the text, the line count below it.
  int GetLineContainingYCoord(float text_y);
  // The caret models at the visual edges of line |line_index|.
  SelectionModel LineSelectionModel(size_t line_index,
                                    VisualCursorDirection direction);
  HorizontalAlignment GetCurrentHorizontalAlignment();

  // Converts |index| of the text to an index of |given_text|, which must be
  // the layout or the display text.
  size_t TextIndexToGivenTextIndex(const base::string16& given_text,
                                   size_t index);
  // The inverse: the text index that |index| of |given_text| stands for.
  // An index inside a revealed surrogate pair maps to the pair's end.
  size_t GivenTextIndexToTextIndex(const base::string16& given_text,
                                   size_t index);

  // Sets every attribute list's max to the text's length.
  void UpdateStyleLengths();

  // Rebuilds the layout text and tells the engine.
  void OnTextAttributeChanged();

  // Underline the composition and recolour the selection while the engine
  // itemizes and draws; the undo restores the saved lists.
  void ApplyCompositionAndSelectionStyles();
  void UndoCompositionAndSelectionStyles();

  // Recomputes the display text; |text_width| is the layout text's width
  // when the caller knows it, else 0.
  void UpdateDisplayText(float text_width);

  // The longest cut of |text| that fits |available_width| under |behavior|.
  base::string16 Elide(const base::string16& text,
                       float text_width,
                       float available_width,
                       ElideBehavior behavior);
  // Keeps both sides of the address's last at sign where it can.
  base::string16 ElideEmail(const base::string16& email,
                            float available_width);

  void UpdateCachedBoundsAndOffset();

  // Fades the overflowing end of FADE_TAIL text.
  void ApplyFadeEffects(internal::SkiaTextRenderer* renderer);
  void ApplyTextShadows(internal::SkiaTextRenderer* renderer);

 private:
  base::string16 text_;
  HorizontalAlignment horizontal_alignment_;
  DirectionalityMode directionality_mode_ = DIRECTIONALITY_FROM_TEXT;
  base::i18n::TextDirection text_direction_ = base::i18n::UNKNOWN_DIRECTION;
  FontList font_list_;
  SelectionModel selection_model_;
  Rect cursor_bounds_;
  bool cursor_enabled_ = true;
  SkColor selection_color_ = SK_ColorBLACK;
  bool focused_ = false;
  Range composition_range_ = Range::InvalidRange();
  BreakList<SkColor> colors_{SK_ColorBLACK};
  BreakList<BaselineStyle> baselines_{NORMAL_BASELINE};
  BreakList<Font::Weight> weights_{Font::Weight::NORMAL};
  std::vector<BreakList<bool>> styles_;
  BreakList<SkColor> saved_colors_;
  BreakList<bool> saved_underlines_;
  bool composition_and_selection_styles_applied_ = false;
  bool obscured_ = false;
  int obscured_reveal_index_ = -1;
  size_t truncate_length_ = 0;
  base::string16 layout_text_;
  base::string16 display_text_;
  ElideBehavior elide_behavior_ = NO_ELIDE;
  bool text_elided_ = false;
  int min_line_height_ = 0;
  bool multiline_ = false;
  size_t max_lines_ = 0;
  WordWrapBehavior word_wrap_behavior_ = IGNORE_LONG_WORDS;
  bool replace_newline_chars_with_symbols_ = true;
  bool subpixel_rendering_suppressed_ = false;
  Rect display_rect_;
  Vector2d display_offset_;
  int baseline_ = kInvalidBaseline;
  bool cached_bounds_and_offset_valid_ = false;
  ShadowValues shadows_;
  BreakList<size_t> line_breaks_;
  std::vector<internal::Line> lines_;

  DISALLOW_COPY_AND_ASSIGN(RenderText);
};

}  // namespace gfx

#endif  // UI_GFX_RENDER_TEXT_H_
