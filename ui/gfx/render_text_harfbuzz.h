// The render text engine that itemizes, shapes (HarfBuzz over Skia
// typefaces) and breaks text into lines itself.

#ifndef UI_GFX_RENDER_TEXT_HARFBUZZ_H_
#define UI_GFX_RENDER_TEXT_HARFBUZZ_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include <unicode/uscript.h>

#include "base/i18n/break_iterator.h"
#include "skia/include/core/SkPoint.h"
#include "skia/include/core/SkRefCnt.h"
#include "skia/include/core/SkTypeface.h"
#include "ui/gfx/font.h"
#include "ui/gfx/font_render_params.h"
#include "ui/gfx/geometry/size_f.h"
#include "ui/gfx/range/range.h"
#include "ui/gfx/range/range_f.h"
#include "ui/gfx/render_text.h"

namespace gfx {

class RenderTextHarfBuzz;

namespace internal {

// One piece of text of one bidi level, script, style and font, shaped into
// glyphs. Glyphs are in visual order: in a right-to-left run the first glyph
// belongs to the last cluster.
struct TextRunHarfBuzz {
  explicit TextRunHarfBuzz(const Font& template_font);
  TextRunHarfBuzz(const TextRunHarfBuzz&) = delete;
  TextRunHarfBuzz& operator=(const TextRunHarfBuzz&) = delete;
  ~TextRunHarfBuzz();

  // The cluster holding character |pos|: its characters and its glyphs.
  void GetClusterAt(size_t pos, Range* chars, Range* glyphs) const;

  // The glyphs of the clusters that |char_range| touches; never reversed.
  Range CharRangeToGlyphRange(const Range& char_range) const;

  // Number of glyphs that are 0, the glyph of a missing character.
  size_t CountZeroGlyphs() const;

  // The text-space x span of the grapheme at |text_index|. A cluster of
  // several graphemes (a ligature) is split into equal whole-pixel slices.
  RangeF GetGraphemeBounds(RenderTextHarfBuzz* render_text,
                           size_t text_index) const;

  // From the left edge of the visually leftmost grapheme of |char_range| to
  // the right edge of the visually rightmost.
  float GetGraphemeWidthForCharRange(RenderTextHarfBuzz* render_text,
                                     const Range& char_range) const;

  // The advance of the glyphs of |char_range|; 0 when they cannot be told
  // apart from their neighbours' (a grapheme split between runs).
  float GetGlyphWidthForCharRange(const Range& char_range) const;

  float width = 0.0f;
  // Widths of the runs before this one in visual order.
  float preceding_run_widths = 0.0f;
  // Indices into the text that was itemized.
  Range range;
  bool is_rtl = false;
  uint8_t level = 0;
  UScriptCode script = USCRIPT_INVALID_CODE;

  std::unique_ptr<uint16_t[]> glyphs;
  std::unique_ptr<SkPoint[]> positions;
  // The index of the first character of each glyph's cluster.
  std::vector<uint32_t> glyph_to_char;
  // SIZE_MAX until shaped.
  size_t glyph_count = static_cast<size_t>(-1);

  Font font;
  sk_sp<SkTypeface> skia_face;
  FontRenderParams render_params;
  int font_size = 0;
  int baseline_offset = 0;
  BaselineStyle baseline_type = NORMAL_BASELINE;
  bool italic = false;
  Font::Weight weight = Font::Weight::NORMAL;
  bool strike = false;
  bool diagonal_strike = false;
  bool underline = false;
};

// The runs of a text in logical order, with the maps between logical and
// visual order.
class TextRunList {
 public:
  TextRunList();
  TextRunList(const TextRunList&) = delete;
  TextRunList& operator=(const TextRunList&) = delete;
  ~TextRunList();

  size_t size() const { return runs_.size(); }
  const std::vector<std::unique_ptr<TextRunHarfBuzz>>& runs() const {
    return runs_;
  }
  int32_t visual_to_logical(int32_t index) const {
    return visual_to_logical_[index];
  }
  int32_t logical_to_visual(int32_t index) const {
    return logical_to_visual_[index];
  }
  float width() const { return width_; }

  // Drops every run; the index maps wait for the next InitIndexMap().
  void Reset();
  void Add(std::unique_ptr<TextRunHarfBuzz> run) {
    runs_.push_back(std::move(run));
  }

  // Orders the runs visually by their bidi levels.
  void InitIndexMap();

  // Sets each run's preceding_run_widths and the total width.
  void UpdatePrecedingRunWidths();

  // The logical index of the run holding |position|, or size() for none.
  size_t FindRunIndexAt(size_t position) const;

 private:
  std::vector<std::unique_ptr<TextRunHarfBuzz>> runs_;
  std::vector<int32_t> visual_to_logical_;
  std::vector<int32_t> logical_to_visual_;
  float width_ = 0.0f;
};

}  // namespace internal

class RenderTextHarfBuzz : public RenderText {
 public:
  RenderTextHarfBuzz();
  RenderTextHarfBuzz(const RenderTextHarfBuzz&) = delete;
  RenderTextHarfBuzz& operator=(const RenderTextHarfBuzz&) = delete;
  ~RenderTextHarfBuzz() override;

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

  // The grapheme boundaries of the display text; null when ICU cannot make
  // them.
  base::i18n::BreakIterator* GetGraphemeIterator();

  // When positive, replaces every glyph advance during shaping, so tests
  // get widths that no font decides.
  void set_glyph_width_for_test(float width) { glyph_width_for_test_ = width; }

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
  void EnsureLayout() override;
  void DrawVisualText(internal::SkiaTextRenderer* renderer) override;
  bool GetDecoratedTextForRange(const Range& range,
                                DecoratedText* decorated_text) override;

 private:
  friend class RenderTextHarfBuzzTest;

  // The runs of the text on screen: the elided display text's while the text
  // is elided, else the layout text's.
  internal::TextRunList* GetRunList();
  const internal::TextRunList* GetRunList() const;

  // Brings the layout runs and the display text up to date.
  void EnsureLayoutRunList();

  // The logical index of the run holding |caret|, or the run count.
  size_t GetRunContainingCaret(const SelectionModel& caret);

  // Caret models just after a run's first and before its last grapheme.
  SelectionModel FirstSelectionModelInsideRun(
      const internal::TextRunHarfBuzz* run);
  SelectionModel LastSelectionModelInsideRun(
      const internal::TextRunHarfBuzz* run);

  // Itemization and shaping.
  void ItemizeTextToRuns(const base::string16& string,
                         internal::TextRunList* run_list_out);
  void ShapeRunList(const base::string16& text,
                    internal::TextRunList* run_list);
  void ShapeRun(const base::string16& text, internal::TextRunHarfBuzz* run);
  bool ShapeRunWithFont(const base::string16& text,
                        const Font& font,
                        const FontRenderParams& params,
                        internal::TextRunHarfBuzz* run);

  internal::TextRunList layout_run_list_;
  std::unique_ptr<internal::TextRunList> display_run_list_;

  bool update_layout_run_list_ = false;
  bool update_display_run_list_ = false;
  bool update_grapheme_iterator_ = false;
  bool update_display_text_ = false;

  std::unique_ptr<base::i18n::BreakIterator> grapheme_iterator_;

  // Width of the widest line, sum of the line heights.
  SizeF total_size_;

  float glyph_width_for_test_ = 0.0f;
};

}  // namespace gfx

#endif  // UI_GFX_RENDER_TEXT_HARFBUZZ_H_
