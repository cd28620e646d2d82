/*
 * Holds the part of styled text rendering that does not depend on the layout engine: what is
 * shown, where it sits in the display rectangle, and where the caret is. OnTextAttributeChanged
 * turns text_ into layout_text_ (hidden, truncated), and UpdateDisplayText turns that into
 * display_text_ (elided); the index functions translate between them. Setters store a value, drop
 * the caches that depend on it and call a change hook; getters refill the caches when asked.
 * SkiaTextRenderer wraps one paint, so font, colour and shader must be set before the glyphs and
 * decorations they apply to are drawn.
 */
#include "ui/gfx/render_text.h"

#include <math.h>

#include <algorithm>

#include <unicode/utf16.h>

#include "base/i18n/break_iterator.h"
#include "base/logging.h"
#include "base/trace_event/trace_event.h"
#include "skia/include/core/SkCanvas.h"
#include "skia/include/core/SkDrawLooper.h"
#include "skia/include/core/SkShader.h"
#include "skia/include/effects/SkGradientShader.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/geometry/safe_integer_conversions.h"
#include "ui/gfx/skia_util.h"
#include "ui/gfx/text_elider.h"
#include "ui/gfx/text_utils.h"
#include "ui/gfx/utf16_indexing.h"

namespace gfx {

namespace {

// Takes the place of each hidden code point of obscured text.
const base::char16 kBullet = 0x2022;
const base::char16 kNewline = 0x000A;
const base::char16 kNewlineSymbol = 0x2424;
// Invisible marks that Elide puts after an ellipsis to give it the direction of the text before
// it.
const base::char16 kLeftToRightMark = 0x200E;
const base::char16 kRightToLeftMark = 0x200F;
const base::char16 kAtSign = '@';

// Decoration geometry as fractions of the text size: the strike's offset
// from the baseline (up), the underline's (down) when the font gives none,
// the thickness of both, and the top margin of a diagonal strike.
const SkScalar kStrikeThroughOffset = -6.0f / 21.0f;
// At a text size of 18, the fallback underline starts 2 below the baseline and is 1 thick.
const SkScalar kUnderlineOffset = 1.0f / 9.0f;
const SkScalar kLineThickness = 1.0f / 18.0f;
const SkScalar kDiagonalStrikeMarginOffset = 1.0f / 4.0f;

// Adds the fade over |rect| from |c0| to |c1| to a gradient across
// |text_rect|.
void AddFadeEffect(const Rect& text_rect,
                   const Rect& rect,
                   SkColor c0,
                   SkColor c1,
                   std::vector<SkScalar>* positions,
                   std::vector<SkColor>* colors) {
  // Gradient positions are fractions of the width of |text_rect|. With that rectangle at x 0 and
  // 100 wide, a first fade over 80 to 100 gives the positions 0, 0.8 and 1 with the colours c0, c0
  // and c1. Positions have to ascend, so fades must be added from left to right.
  const SkScalar left = static_cast<SkScalar>(rect.x() - text_rect.x());
  const SkScalar width = static_cast<SkScalar>(rect.width());
  const SkScalar text_width = static_cast<SkScalar>(text_rect.width());
  const SkScalar p0 = left / text_width;
  const SkScalar p1 = (left + width) / text_width;
  // Solid from the start up to the fade.
  if (positions->empty() && p0 != 0) {
    positions->push_back(0);
    colors->push_back(c0);
  }
  positions->push_back(p0);
  colors->push_back(c0);
  positions->push_back(p1);
  colors->push_back(c1);
}

// The start of the code point holding unit |index| of |text|: a trail
// surrogate after a lead belongs to the pair's start.
size_t CodePointStart(const base::string16& text, size_t index) {
  // Index 0, the text's length and unpaired surrogates come back unchanged. In a text made of one
  // pair, index 1 gives 0.
  if (index > 0 && index < text.length() && U16_IS_TRAIL(text[index]) &&
      U16_IS_LEAD(text[index - 1])) {
    return index - 1;
  }
  return index;
}

// The units of |text| that obscured text shows in clear for |reveal_index|:
// the whole code point there, both halves of a surrogate pair. Empty for
// none.
Range RevealedRange(const base::string16& text, int reveal_index) {
  // Callers need no separate check of the index: a negative or too large one gives {0,0}, which is
  // empty. A length of 2 tells them that a pair is revealed.
  if (reveal_index < 0 || static_cast<size_t>(reveal_index) >= text.length())
    return Range();
  const size_t start = CodePointStart(text, static_cast<size_t>(reveal_index));
  size_t end = start + 1;
  if (U16_IS_LEAD(text[start]) && end < text.length() &&
      U16_IS_TRAIL(text[end])) {
    ++end;
  }
  return Range(static_cast<uint32_t>(start), static_cast<uint32_t>(end));
}

// Fits |break_list| (a copy of another text's list) to the text of
// |render_text|, moving every break that would fall inside a grapheme to
// the grapheme's end.
template <typename T>
void RestoreBreakList(RenderText* render_text, BreakList<T>* break_list) {
  const size_t max = render_text->text().length();
  break_list->SetMax(max);
  Range range;
  // Visits the runs in order, each time going on from the end of the last one. If a run ends at 3
  // inside a grapheme that covers 2 to 5, it is extended to 5 and takes units 3 and 4 from the run
  // after it.
  while (range.end() < max) {
    const auto current_break = break_list->GetBreak(range.end());
    range = break_list->GetRange(current_break);
    if (range.end() < max && !render_text->IsValidCursorIndex(range.end())) {
      // Copied because ApplyValue changes the list that the iterator points into.
      const T value = current_break->second;
      range.set_end(static_cast<uint32_t>(
          render_text->IndexOfAdjacentGrapheme(range.end(), CURSOR_FORWARD)));
      break_list->ApplyValue(value, range);
    }
  }
}

}  // namespace

namespace internal {

void ApplyRenderParams(const FontRenderParams& params,
                       bool subpixel_rendering_suppressed,
                       SkPaint* paint) {
  paint->setAntiAlias(params.antialiasing);
  // Either the caller's suppression or a font without subpixel rendering is enough to turn LCD
  // text off.
  paint->setLCDRenderText(!subpixel_rendering_suppressed &&
                          params.subpixel_rendering !=
                              FontRenderParams::SUBPIXEL_RENDERING_NONE);
  paint->setSubpixelText(params.subpixel_positioning);
  paint->setAutohinted(params.autohinter);
  SkPaint::Hinting hinting = SkPaint::kNo_Hinting;
  switch (params.hinting) {
    case FontRenderParams::HINTING_NONE:
      hinting = SkPaint::kNo_Hinting;
      break;
    case FontRenderParams::HINTING_SLIGHT:
      hinting = SkPaint::kSlight_Hinting;
      break;
    case FontRenderParams::HINTING_NORMAL:
      hinting = SkPaint::kNormal_Hinting;
      break;
    case FontRenderParams::HINTING_FULL:
      hinting = SkPaint::kFull_Hinting;
      break;
  }
  paint->setHinting(hinting);
}

// The paint starts with general defaults, which hold until SetFontRenderParams replaces them with
// the font's own.
SkiaTextRenderer::SkiaTextRenderer(Canvas* canvas) : canvas_(canvas) {
  // Engines hand over shaped glyph ids, never characters.
  paint_.setTextEncoding(SkPaint::kGlyphID_TextEncoding);
  paint_.setStyle(SkPaint::kFill_Style);
  paint_.setAntiAlias(true);
  paint_.setSubpixelText(true);
  paint_.setLCDRenderText(true);
  paint_.setHinting(SkPaint::kNormal_Hinting);
}

SkiaTextRenderer::~SkiaTextRenderer() = default;

void SkiaTextRenderer::SetDrawLooper(sk_sp<SkDrawLooper> draw_looper) {
  paint_.setLooper(std::move(draw_looper));
}

void SkiaTextRenderer::SetFontRenderParams(const FontRenderParams& params,
                                           bool subpixel_rendering_suppressed) {
  ApplyRenderParams(params, subpixel_rendering_suppressed, &paint_);
}

void SkiaTextRenderer::SetTypeface(sk_sp<SkTypeface> typeface) {
  paint_.setTypeface(std::move(typeface));
}

void SkiaTextRenderer::SetTextSize(SkScalar size) {
  paint_.setTextSize(size);
}

void SkiaTextRenderer::SetForegroundColor(SkColor foreground) {
  paint_.setColor(foreground);
}

void SkiaTextRenderer::SetShader(sk_sp<SkShader> shader) {
  paint_.setShader(std::move(shader));
}

void SkiaTextRenderer::DrawPosText(const SkPoint* pos,
                                   const uint16_t* glyphs,
                                   size_t glyph_count) {
  // Skia takes the length in bytes, not glyphs: 10 glyphs make 20. |pos| must hold one point for
  // each glyph.
  const size_t byte_length = glyph_count * sizeof(glyphs[0]);
  canvas_->sk_canvas()->drawPosText(glyphs, byte_length, pos, paint_);
}

// Meant to be called run by run from left to right, after the run's colour and text size are set.
// Underline and strike are drawn at once. A diagonal strike can cross several runs and its slope
// depends on their total width, so its pieces are collected until a run without one, or
// EndDiagonalStrike, closes the line.
void SkiaTextRenderer::DrawDecorations(int x,
                                       int y,
                                       int width,
                                       bool underline,
                                       bool strike,
                                       bool diagonal_strike) {
  if (underline)
    DrawUnderline(x, y, width);
  if (strike)
    DrawStrike(x, y, width);
  if (diagonal_strike) {
    // The paint is copied at the first piece, so the text size of that run sets the height and
    // thickness of the whole line. Colours are kept for each piece.
    if (!diagonal_)
      diagonal_.reset(new DiagonalStrike(canvas_, Point(x, y), paint_));
    diagonal_->AddPiece(width, paint_.getColor());
  } else if (diagonal_) {
    EndDiagonalStrike();
  }
}

// Must be called after the last run, because destroying the renderer drops an open strike without
// drawing it. With none open it does nothing.
void SkiaTextRenderer::EndDiagonalStrike() {
  if (diagonal_) {
    diagonal_->Draw();
    diagonal_.reset();
  }
}

void SkiaTextRenderer::DrawUnderline(int x, int y, int width) {
  const SkScalar text_size = paint_.getTextSize();
  SkPaint::FontMetrics metrics;
  paint_.getFontMetrics(&metrics);
  const uint32_t kValid = SkPaint::FontMetrics::kUnderlinePositionIsValid_Flag |
                          SkPaint::FontMetrics::kUnderlineThicknessIsValid_Flag;
  // The font's own underline where it has one.
  SkScalar top = y + text_size * kUnderlineOffset;
  SkScalar thickness = text_size * kLineThickness;
  // Position and thickness are taken together or not at all, so that the font's value is never
  // mixed with a fallback. A thickness of zero would draw nothing and counts as not given.
  if ((metrics.fFlags & kValid) == kValid && metrics.fUnderlineThickness > 0) {
    top = y + metrics.fUnderlinePosition;
    thickness = metrics.fUnderlineThickness;
  }
  const SkScalar left = static_cast<SkScalar>(x);
  const SkRect r = SkRect::MakeLTRB(left, top, left + width, top + thickness);
  canvas_->sk_canvas()->drawRect(r, paint_);
}

void SkiaTextRenderer::DrawStrike(int x, int y, int width) const {
  const SkScalar text_size = paint_.getTextSize();
  const SkScalar height = text_size * kLineThickness;
  // The offset is negative because y grows downward: a text size of 21 puts the top of the strike
  // about 6 above the baseline.
  const SkScalar offset = y + text_size * kStrikeThroughOffset;
  const SkScalar left = static_cast<SkScalar>(x);
  const SkRect r =
      SkRect::MakeLTRB(left, offset, left + width, offset + height);
  canvas_->sk_canvas()->drawRect(r, paint_);
}

SkiaTextRenderer::DiagonalStrike::DiagonalStrike(Canvas* canvas,
                                                 Point start,
                                                 const SkPaint& paint)
    : canvas_(canvas), start_(start), paint_(paint), total_length_(0) {}

SkiaTextRenderer::DiagonalStrike::~DiagonalStrike() = default;

// The total length fixes the far end of the line, so all pieces must be added before Draw.
void SkiaTextRenderer::DiagonalStrike::AddPiece(int length, SkColor color) {
  pieces_.push_back(Piece(length, color));
  total_length_ += length;
}

// Draws one line rising from the baseline at the first run to the right end of the last. With a
// text size of 20, the thickness is ceil(2.2) = 3 and the height 20 - 5 = 15. The clip then
// reaches from 18 above the baseline to 3 below it, a height of 21, so the stroke's own thickness
// is not cut off at the ends.
void SkiaTextRenderer::DiagonalStrike::Draw() {
  const SkScalar text_size = paint_.getTextSize();
  const SkScalar offset = text_size * -kDiagonalStrikeMarginOffset;
  const int thickness = static_cast<int>(ceilf(text_size * kLineThickness * 2));
  const int height = static_cast<int>(ceilf(text_size + offset));
  const Point end = start_ + Vector2d(total_length_, -height);
  const int clip_height = height + 2 * thickness;

  paint_.setAntiAlias(true);
  paint_.setStrokeWidth(static_cast<SkScalar>(thickness));

  // Each piece shows its part of the one line in its own colour.
  const bool clipped = pieces_.size() > 1;
  int x = start_.x();
  for (const Piece& piece : pieces_) {
    paint_.setColor(piece.second);
    // A single piece covers the whole line and needs no clip.
    if (clipped) {
      canvas_->Save();
      canvas_->ClipRect(Rect(x, end.y() - thickness, piece.first, clip_height));
    }
    canvas_->DrawLine(start_, end, paint_);
    if (clipped)
      canvas_->Restore();
    x += piece.first;
  }
}

}  // namespace internal

// The line breaks start with length 0, which GetLineBreaks takes to mean not computed yet.
RenderText::RenderText()
    : horizontal_alignment_(base::i18n::IsRTL() ? ALIGN_RIGHT : ALIGN_LEFT),
      styles_(NUM_TEXT_STYLES),
      saved_underlines_(false),
      line_breaks_(0) {}

RenderText::~RenderText() = default;

// Makes an object for measuring: it gets what affects the width of text, but not the alignment,
// elision, multi-line or obscured settings. The copied lists still span this object's text, so a
// caller passing a text of another length must call UpdateStyleLengths on the result, as Elide and
// UpdateDisplayText do.
std::unique_ptr<RenderText> RenderText::CreateInstanceOfSameStyle(
    const base::string16& text) const {
  std::unique_ptr<RenderText> render_text = CreateInstanceOfSameType();
  // The per-range lists are copied after the text, which would collapse
  // them.
  render_text->SetText(text);
  // Overwrites the weight, italic and underline lists, which is a second reason to copy the lists
  // last.
  render_text->SetFontList(font_list_);
  render_text->SetDirectionalityMode(directionality_mode_);
  render_text->SetCursorEnabled(cursor_enabled_);
  render_text->set_truncate_length(truncate_length_);
  render_text->styles_ = styles_;
  render_text->baselines_ = baselines_;
  render_text->colors_ = colors_;
  render_text->weights_ = weights_;
  return render_text;
}

void RenderText::SetText(const base::string16& text) {
  // A composition range refers to positions in the old text, so it has to be cleared before the
  // text changes.
  CHECK(!composition_range_.IsValid());
  if (text_ == text)
    return;
  text_ = text;
  UpdateStyleLengths();

  // Ranged styles could cut the new text's graphemes: keep only the first
  // value of each.
  colors_.SetValue(colors_.breaks().front().second);
  baselines_.SetValue(baselines_.breaks().front().second);
  weights_.SetValue(weights_.breaks().front().second);
  for (BreakList<bool>& style : styles_)
    style.SetValue(style.breaks().front().second);

  cached_bounds_and_offset_valid_ = false;
  // The old selection could end beyond the new text, which SetSelectionModel does not allow.
  SetSelectionModel(SelectionModel());

  // A direction that was forced or taken from the UI does not depend on the text and stays cached.
  if (directionality_mode_ == DIRECTIONALITY_FROM_TEXT)
    text_direction_ = base::i18n::UNKNOWN_DIRECTION;

  // The index belonged to the old text; kept, it would show a character of the new one in clear.
  obscured_reveal_index_ = -1;
  OnTextAttributeChanged();
}

void RenderText::SetHorizontalAlignment(HorizontalAlignment alignment) {
  if (horizontal_alignment_ == alignment)
    return;
  horizontal_alignment_ = alignment;
  // The legal offsets depend on the alignment: left-aligned text scrolls with negative offsets,
  // right-aligned text with positive ones. The old offset means nothing after a change.
  display_offset_ = Vector2d();
  cached_bounds_and_offset_valid_ = false;
}

// Sets weight, italic and underline for the whole text from the font list. Ranges applied earlier
// are lost, so the font list has to be set before ApplyWeight and ApplyStyle are used.
void RenderText::SetFontList(const FontList& font_list) {
  font_list_ = font_list;
  const int font_style = font_list.GetFontStyle();
  weights_.SetValue(font_list.GetFontWeight());
  styles_[ITALIC].SetValue((font_style & Font::ITALIC) != 0);
  styles_[UNDERLINE].SetValue((font_style & Font::UNDERLINE) != 0);
  baseline_ = kInvalidBaseline;
  cached_bounds_and_offset_valid_ = false;
  OnLayoutTextAttributeChanged(false);
}

void RenderText::SetCursorEnabled(bool cursor_enabled) {
  cursor_enabled_ = cursor_enabled;
  cached_bounds_and_offset_valid_ = false;
}

// An invalid range means that there is no composition. A valid one must lie within the text, since
// ApplyCompositionAndSelectionStyles later applies an underline over it.
void RenderText::SetCompositionRange(const Range& composition_range) {
  CHECK(!composition_range.IsValid() ||
        Range(0, static_cast<uint32_t>(text_.length()))
            .Contains(composition_range));
  composition_range_ = composition_range;
  OnLayoutTextAttributeChanged(false);
}

void RenderText::SetObscured(bool obscured) {
  if (obscured_ == obscured)
    return;
  obscured_ = obscured;
  // Without this, a character revealed earlier would appear in clear when the text is hidden
  // again.
  obscured_reveal_index_ = -1;
  cached_bounds_and_offset_valid_ = false;
  OnTextAttributeChanged();
}

// Takes any value; an index outside the text, such as -1, reveals nothing.
void RenderText::SetObscuredRevealIndex(int index) {
  if (obscured_reveal_index_ == index)
    return;
  obscured_reveal_index_ = index;
  cached_bounds_and_offset_valid_ = false;
  OnTextAttributeChanged();
}

void RenderText::SetMultiline(bool multiline) {
  if (multiline_ == multiline)
    return;
  multiline_ = multiline;
  cached_bounds_and_offset_valid_ = false;
  lines_.clear();
  OnTextAttributeChanged();
}

void RenderText::SetMaxLines(size_t max_lines) {
  if (max_lines_ == max_lines)
    return;
  max_lines_ = max_lines;
  // The lines and the caret were laid out for the old display text.
  cached_bounds_and_offset_valid_ = false;
  lines_.clear();
  OnDisplayTextAttributeChanged();
}

void RenderText::SetWordWrapBehavior(WordWrapBehavior behavior) {
  if (word_wrap_behavior_ == behavior)
    return;
  word_wrap_behavior_ = behavior;
  // Single-line text does not wrap, so there the value is just stored. SetMultiline drops the
  // layout anyway when it is switched on.
  if (multiline_) {
    cached_bounds_and_offset_valid_ = false;
    lines_.clear();
    OnLayoutTextAttributeChanged(false);
  }
}

void RenderText::SetMinLineHeight(int line_height) {
  if (min_line_height_ == line_height)
    return;
  min_line_height_ = line_height;
  cached_bounds_and_offset_valid_ = false;
  lines_.clear();
  OnDisplayTextAttributeChanged();
}

void RenderText::SetReplaceNewlineCharsWithSymbols(bool replace) {
  if (replace_newline_chars_with_symbols_ == replace)
    return;
  replace_newline_chars_with_symbols_ = replace;
  cached_bounds_and_offset_valid_ = false;
  OnTextAttributeChanged();
}

void RenderText::SetElideBehavior(ElideBehavior elide_behavior) {
  if (elide_behavior_ == elide_behavior)
    return;
  elide_behavior_ = elide_behavior;
  cached_bounds_and_offset_valid_ = false;
  lines_.clear();
  OnDisplayTextAttributeChanged();
}

void RenderText::SetDisplayRect(const Rect& r) {
  if (r == display_rect_)
    return;
  display_rect_ = r;
  // The baseline is centred in the height of the rectangle, so it goes stale along with the lines.
  baseline_ = kInvalidBaseline;
  cached_bounds_and_offset_valid_ = false;
  lines_.clear();
  // A new width moves the point where elided text is cut. Without elision, or with a fade applied
  // while drawing, the characters shown stay the same.
  if (elide_behavior_ != NO_ELIDE && elide_behavior_ != FADE_TAIL)
    OnDisplayTextAttributeChanged();
}

void RenderText::SetDirectionalityMode(DirectionalityMode mode) {
  if (directionality_mode_ == mode)
    return;
  directionality_mode_ = mode;
  text_direction_ = base::i18n::UNKNOWN_DIRECTION;
  cached_bounds_and_offset_valid_ = false;
  OnLayoutTextAttributeChanged(false);
}

// Colour does not move glyphs, so the layout and the caret's bounds stay valid.
void RenderText::SetColor(SkColor value) {
  colors_.SetValue(value);
  OnTextColorChanged();
}

void RenderText::ApplyColor(SkColor value, const Range& range) {
  colors_.ApplyValue(value, range);
  OnTextColorChanged();
}

// Unlike colour, the baseline style, text styles and weight can change the size or place of
// glyphs. Their setters therefore drop the caret's bounds and ask for a new layout.
void RenderText::SetBaselineStyle(BaselineStyle value) {
  baselines_.SetValue(value);
  cached_bounds_and_offset_valid_ = false;
  OnLayoutTextAttributeChanged(false);
}

void RenderText::ApplyBaselineStyle(BaselineStyle value, const Range& range) {
  baselines_.ApplyValue(value, range);
  cached_bounds_and_offset_valid_ = false;
  OnLayoutTextAttributeChanged(false);
}

void RenderText::SetStyle(TextStyle style, bool value) {
  styles_[style].SetValue(value);
  cached_bounds_and_offset_valid_ = false;
  OnLayoutTextAttributeChanged(false);
}

void RenderText::ApplyStyle(TextStyle style, bool value, const Range& range) {
  styles_[style].ApplyValue(value, range);
  cached_bounds_and_offset_valid_ = false;
  OnLayoutTextAttributeChanged(false);
}

void RenderText::SetWeight(Font::Weight weight) {
  weights_.SetValue(weight);
  cached_bounds_and_offset_valid_ = false;
  OnLayoutTextAttributeChanged(false);
}

void RenderText::ApplyWeight(Font::Weight weight, const Range& range) {
  weights_.ApplyValue(weight, range);
  cached_bounds_and_offset_valid_ = false;
  OnLayoutTextAttributeChanged(false);
}

// The answer is cached, and |text| is read only when nothing is cached and the mode is
// DIRECTIONALITY_FROM_TEXT. Until SetText or SetDirectionalityMode clears the cache, a call with
// another text gets the earlier answer.
base::i18n::TextDirection RenderText::GetTextDirection(
    const base::string16& text) {
  if (text_direction_ != base::i18n::UNKNOWN_DIRECTION)
    return text_direction_;
  switch (directionality_mode_) {
    case DIRECTIONALITY_FROM_TEXT:
      text_direction_ = base::i18n::GetFirstStrongCharacterDirection(text);
      break;
    case DIRECTIONALITY_FROM_UI:
      text_direction_ = base::i18n::IsRTL() ? base::i18n::RIGHT_TO_LEFT
                                            : base::i18n::LEFT_TO_RIGHT;
      break;
    case DIRECTIONALITY_FORCE_LTR:
      text_direction_ = base::i18n::LEFT_TO_RIGHT;
      break;
    case DIRECTIONALITY_FORCE_RTL:
      text_direction_ = base::i18n::RIGHT_TO_LEFT;
      break;
    default:
      CHECK(false);
  }
  return text_direction_;
}

// Logical order runs to the right in left-to-right text, so its end lies on the right; other text
// ends on the left.
VisualCursorDirection RenderText::GetVisualDirectionOfLogicalEnd() {
  return GetTextDirection(GetDisplayText()) == base::i18n::LEFT_TO_RIGHT
             ? CURSOR_RIGHT
             : CURSOR_LEFT;
}

VisualCursorDirection RenderText::GetVisualDirectionOfLogicalBeginning() {
  return GetTextDirection(GetDisplayText()) == base::i18n::RIGHT_TO_LEFT
             ? CURSOR_RIGHT
             : CURSOR_LEFT;
}

SizeF RenderText::GetStringSizeF() {
  const Size size = GetStringSize();
  return SizeF(static_cast<float>(std::max(0, size.width())),
               static_cast<float>(std::max(0, size.height())));
}

// A string 30.2 wide takes ceil(30.2) + 1 = 32 with the caret enabled. Without it the width stays
// 30.2, which lets Elide compare exact widths.
float RenderText::GetContentWidthF() {
  const float string_size = GetStringSizeF().width();
  // The caret takes one pixel after the text.
  return cursor_enabled_ ? ceilf(string_size) + 1 : string_size;
}

int RenderText::GetContentWidth() {
  return ToCeiledInt(GetContentWidthF());
}

void RenderText::SetSelectionModel(const SelectionModel& model) {
  // The caret may stand after the last unit, so the length itself is a legal position.
  CHECK_LE(model.selection().GetMax(), text().length());
  selection_model_ = model;
  // The next read of the caret's bounds will scroll the new position into view.
  cached_bounds_and_offset_valid_ = false;
}

// In a text of 9 units with a truncate length of 5, code-point starts from 0 to 4 are valid, 5 to
// 8 are not, and 9 is valid as the end.
bool RenderText::IsValidLogicalIndex(size_t index) const {
  // Indices inside truncated-away text are invalid: the ellipsis stands in
  // for all of them.
  return index == 0 || index == text_.length() ||
         (index < text_.length() &&
          (truncate_length_ == 0 || index < truncate_length_) &&
          IsValidCodePointIndex(text_, index));
}

// Goes unit by unit until the engine accepts the position, so a base character and its combining
// marks are crossed in one move. The result stays between 0 and the text's length; an index beyond
// the end gives the length in either direction.
size_t RenderText::IndexOfAdjacentGrapheme(size_t index,
                                           LogicalCursorDirection direction) {
  const size_t length = text_.length();
  if (index > length)
    return length;
  EnsureLayout();
  if (direction == CURSOR_FORWARD) {
    while (index < length) {
      ++index;
      if (IsValidCursorIndex(index))
        return index;
    }
    return length;
  }
  while (index > 0) {
    --index;
    if (IsValidCursorIndex(index))
      return index;
  }
  return 0;
}

// static
bool RenderText::RangeContainsCaret(const Range& range,
                                    size_t caret_pos,
                                    LogicalCursorDirection affinity) {
  // A caret at 0 with backward affinity wraps to a range no text holds.
  const uint32_t caret = static_cast<uint32_t>(caret_pos);
  // The caret belongs to a range if the unit it leans on does. For the range {2,5} and a caret at
  // 5, backward affinity tests {5,4}, which is inside, and forward affinity tests {5,6}, which is
  // not.
  const uint32_t adjacent = affinity == CURSOR_BACKWARD ? caret - 1 : caret + 1;
  return range.Contains(Range(caret, adjacent));
}

base::string16 RenderText::GetTextFromRange(const Range& range) const {
  // Just the start needs a check, because substr throws for a start beyond the text but cuts an
  // overlong count. Reversed ranges give the same text as forward ones.
  if (range.IsValid() && range.GetMin() < text_.length())
    return text_.substr(range.GetMin(), range.length());
  return base::string16();
}

const BreakList<size_t>& RenderText::GetLineBreaks() {
  // A length of zero marks the list as stale. An empty text has that length too and is simply
  // computed again, at no real cost.
  if (line_breaks_.max() != 0)
    return line_breaks_;

  const base::string16& layout_text = GetDisplayText();
  const size_t text_length = layout_text.length();
  // The value stored for each unit is the start of the unbreakable piece it belongs to. For "ab
  // cd" the one inner break is at 3, so units 0 to 2 hold 0 and units 3 and 4 hold 3.
  line_breaks_.SetValue(0);
  line_breaks_.SetMax(text_length);
  base::i18n::BreakIterator iter(layout_text,
                                 base::i18n::BreakIterator::BREAK_LINE);
  const bool success = iter.Init();
  CHECK(success);
  while (iter.Advance()) {
    const size_t position = iter.pos();
    line_breaks_.ApplyValue(position, Range(static_cast<uint32_t>(position),
                                            static_cast<uint32_t>(text_length)));
  }
  return line_breaks_;
}

// In text of mixed direction, one logical position can lie at two places on screen, and the
// affinity chooses between them. Backward puts the caret after the preceding grapheme, forward
// puts it before the following one. For single-line text only.
Rect RenderText::GetCursorBounds(const SelectionModel& caret,
                                 bool insert_mode) {
  CHECK(!multiline_);
  EnsureLayout();
  size_t caret_pos = caret.caret_pos();
  CHECK(IsValidLogicalIndex(caret_pos));
  // In overtype mode the caret covers the glyph after it.
  const LogicalCursorDirection caret_affinity =
      insert_mode ? caret.caret_affinity() : CURSOR_FORWARD;
  int x = 0;
  int width = 1;
  const Size size = GetStringSize();
  if (caret_pos == (caret_affinity == CURSOR_BACKWARD ? 0 : text_.length())) {
    // At a boundary there is nothing to overtype: one pixel, on the side
    // the text starts or ends on.
    const bool rtl =
        GetTextDirection(GetDisplayText()) == base::i18n::RIGHT_TO_LEFT;
    // The text starts at the left in left-to-right text and at the right in right-to-left text. So
    // x moves to the far side for the start of right-to-left text and for the end of left-to-right
    // text; otherwise it stays 0.
    if ((caret_pos == 0) == rtl)
      x = size.width();
  } else {
    if (caret_affinity == CURSOR_BACKWARD)
      caret_pos = IndexOfAdjacentGrapheme(caret_pos, CURSOR_BACKWARD);
    const Range xspan = GetGlyphBounds(caret_pos);
    // The span may be reversed. An inserting caret needs its logical start or end, whereas an
    // overtyping caret needs a box, hence GetMin and length.
    if (insert_mode) {
      x = static_cast<int>(caret_affinity == CURSOR_BACKWARD ? xspan.end()
                                                             : xspan.start());
    } else {
      x = static_cast<int>(xspan.GetMin());
      width = static_cast<int>(xspan.length());
    }
  }
  return Rect(ToViewPoint(Point(x, 0)), Size(width, size.height()));
}

const Rect& RenderText::GetUpdatedCursorBounds() {
  UpdateCachedBoundsAndOffset();
  return cursor_bounds_;
}

// Scrolls by the smallest amount that shows the caret. If the display spans 0 to 100 and the
// caret's right edge is at 108, the offset changes by -8; a caret already in view changes nothing.
// SetDisplayOffset then clamps the sum. Single-line text only, because GetCursorBounds insists on
// it.
void RenderText::UpdateCachedBoundsAndOffset() {
  if (cached_bounds_and_offset_valid_)
    return;

  int delta_x = 0;
  if (cursor_enabled_) {
    // Valid first, so the caret's own line offset uses the current offset
    // instead of coming back here.
    cached_bounds_and_offset_valid_ = true;
    cursor_bounds_ = GetCursorBounds(selection_model_, true);
    if (cursor_bounds_.right() > display_rect_.right())
      delta_x = display_rect_.right() - cursor_bounds_.right();
    else if (cursor_bounds_.x() < display_rect_.x())
      delta_x = display_rect_.x() - cursor_bounds_.x();
  }
  SetDisplayOffset(display_offset_.x() + delta_x);
}

// The limits let either end of overlong text be reached, but not scrolled past. With 11 pixels too
// many, one of them the caret's, left-aligned text may move from -11 to 0, right-aligned text from
// 0 to 11, and centred text from -6 to 5.
void RenderText::SetDisplayOffset(int horizontal_offset) {
  const int extra_content = GetContentWidth() - display_rect_.width();
  const int cursor_width = cursor_enabled_ ? 1 : 0;

  int min_offset = 0;
  int max_offset = 0;
  // Text that fits keeps both limits at 0 and cannot be scrolled.
  if (extra_content > 0) {
    switch (GetCurrentHorizontalAlignment()) {
      case ALIGN_LEFT:
        min_offset = -extra_content;
        break;
      case ALIGN_RIGHT:
        max_offset = extra_content;
        break;
      case ALIGN_CENTER:
        // The caret's pixel stays out of the centring and goes back on the
        // left bound.
        min_offset = -((extra_content - cursor_width + 1) / 2) - cursor_width;
        max_offset = (extra_content - cursor_width) / 2;
        break;
      default:
        break;
    }
  }
  horizontal_offset =
      std::max(min_offset, std::min(max_offset, horizontal_offset));

  // Set before the bounds are computed, because GetCursorBounds reaches GetLineOffset, which asks
  // for the offset and would otherwise come back here.
  cached_bounds_and_offset_valid_ = true;
  display_offset_.set_x(horizontal_offset);
  // Bounds computed before this point belong to the old offset.
  cursor_bounds_ = GetCursorBounds(selection_model_, true);
}

const Vector2d& RenderText::GetUpdatedDisplayOffset() {
  UpdateCachedBoundsAndOffset();
  return display_offset_;
}

// The end leans forward and the start backward, which is the pairing GetCursorBounds treats as a
// boundary, so no glyph beyond the text is looked up.
SelectionModel RenderText::EdgeSelectionModel(VisualCursorDirection direction) {
  if (direction == GetVisualDirectionOfLogicalEnd())
    return SelectionModel(text_.length(), CURSOR_FORWARD);
  return SelectionModel(0, CURSOR_BACKWARD);
}

// Adds up the display origin, the scroll offset or the heights of earlier lines, and the
// alignment. Multi-line text is not scrolled. For single-line text this may first update the
// caret's bounds, which in turn calls this function; the valid flag ends that loop.
Vector2d RenderText::GetLineOffset(size_t line_number) {
  EnsureLayout();
  Vector2d offset(display_rect_.x(), display_rect_.y());
  if (multiline_) {
    CHECK_LT(line_number, lines().size());
    offset.Add(Vector2d(0, lines_[line_number].preceding_heights));
  } else {
    offset.Add(GetUpdatedDisplayOffset());
  }
  offset.Add(GetAlignmentOffset(line_number));
  return offset;
}

Vector2d RenderText::GetAlignmentOffset(size_t line_number) {
  // Multi-line geometry reads the lines; an engine without multi-line
  // support must still have laid out the line asked for.
  if (multiline_)
    CHECK_LT(line_number, lines_.size());

  Vector2d offset;
  const HorizontalAlignment horizontal_alignment =
      GetCurrentHorizontalAlignment();
  // Left alignment needs no shift. A width of 63 in a display of 100 leaves 37: right alignment
  // uses all of it, and centring uses (37 + 1) / 2 = 19, so the odd pixel goes to the left.
  // Overlong text gives a negative shift, which SetDisplayOffset's limits build on.
  if (horizontal_alignment != ALIGN_LEFT) {
    const int width =
        multiline_ ? ToCeiledInt(lines_[line_number].size.width()) +
                         (cursor_enabled_ ? 1 : 0)
                   : GetContentWidth();
    offset.set_x(display_rect_.width() - width);
    // Wide, so that the rounding cannot overflow at the widest display.
    if (horizontal_alignment == ALIGN_CENTER)
      offset.set_x(static_cast<int>((int64_t{offset.x()} + 1) / 2));
  }

  if (multiline_) {
    // The lines are centred as one block, so the y offset is the same for each of them. The last
    // line's position plus its height is the height of the block.
    const internal::Line& last = lines_.back();
    const int text_height =
        static_cast<int>(last.preceding_heights + last.size.height());
    offset.set_y((display_rect_.height() - text_height) / 2);
  } else {
    // Moves the baseline of the laid-out text, which may use fallback fonts, onto the one chosen
    // from the font list.
    offset.set_y(GetBaseline() - GetDisplayTextBaseline());
  }
  return offset;
}

int RenderText::GetBaseline() {
  if (baseline_ == kInvalidBaseline) {
    const int display_height = display_rect_.height();
    const int font_height = font_list_.GetHeight();
    const int baseline = font_list_.GetBaseline();
    const int cap_height = font_list_.GetCapHeight();

    // Centre the cap height, never moving the text by more than the
    // difference of the heights, and never up when the display is taller.
    const int min_shift = std::min(0, display_height - font_height);
    const int max_shift = std::abs(display_height - font_height);
    // The space between the top of the font and the top of its capitals. With a display height of
    // 30, font height 20, baseline 16 and cap height 11, this is 5 and the free space is 19. The
    // shift is then 19 / 2 - 5 = 4, within 0 to 10, and the baseline 20. Capitals get 9 pixels
    // above and 10 below.
    const int internal_leading = baseline - cap_height;
    // A font list that reports its ascent as cap height centres its full
    // height instead.
    const int space =
        display_height - ((internal_leading != 0) ? cap_height : font_height);
    const int baseline_shift = space / 2 - internal_leading;
    baseline_ = baseline + std::max(min_shift, std::min(max_shift, baseline_shift));
  }
  DCHECK_NE(kInvalidBaseline, baseline_);
  return baseline_;
}

// |point| is measured from the text's origin. Multi-line x is treated as if the lines were joined
// end to end.
Point RenderText::ToViewPoint(const Point& point) {
  if (!multiline_)
    return point + GetLineOffset(0);

  // Past the end of one line continues on the next; past the last line
  // stays at its end. The y coordinate does not pick the line.
  CHECK(!lines_.empty());
  int x = point.x();
  size_t line = 0;
  for (; line < lines_.size() && x > lines_[line].size.width(); ++line)
    x -= static_cast<int>(lines_[line].size.width());
  if (line == lines_.size()) {
    --line;
    x = static_cast<int>(lines_[line].size.width());
  }
  return Point(x, point.y()) + GetLineOffset(line);
}

int RenderText::GetLineContainingYCoord(float text_y) {
  if (text_y < 0)
    return -1;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const float height = lines_[i].size.height();
    if (text_y <= height)
      return static_cast<int>(i);
    text_y -= height;
  }
  return static_cast<int>(lines_.size());
}

SelectionModel RenderText::LineSelectionModel(size_t line_index,
                                              VisualCursorDirection direction) {
  const internal::Line& line = lines()[line_index];
  if (line.segments.empty()) {
    // Only the last line may be empty.
    CHECK_EQ(lines().size() - 1, line_index);
    return EdgeSelectionModel(GetVisualDirectionOfLogicalEnd());
  }

  // Every segment is searched for the lowest and highest index, because segments of mixed
  // direction need not follow logical order. The starting values are chosen so that the first
  // segment replaces them.
  size_t max_index = 0;
  size_t min_index = text_.length();
  for (const internal::LineSegment& segment : line.segments) {
    min_index = std::min<size_t>(min_index, segment.char_range.GetMin());
    max_index = std::max<size_t>(max_index, segment.char_range.GetMax());
  }
  // Segment ranges count units of the display text, while a selection counts units of text_.
  return direction == GetVisualDirectionOfLogicalEnd()
             ? SelectionModel(DisplayIndexToTextIndex(max_index),
                              CURSOR_FORWARD)
             : SelectionModel(DisplayIndexToTextIndex(min_index),
                              CURSOR_BACKWARD);
}

// The head is where reading starts, so ALIGN_TO_HEAD is resolved on each call and follows a change
// of the text's direction.
HorizontalAlignment RenderText::GetCurrentHorizontalAlignment() {
  if (horizontal_alignment_ != ALIGN_TO_HEAD)
    return horizontal_alignment_;
  return GetTextDirection(GetDisplayText()) == base::i18n::RIGHT_TO_LEFT
             ? ALIGN_RIGHT
             : ALIGN_LEFT;
}

size_t RenderText::TextIndexToGivenTextIndex(const base::string16& given_text,
                                             size_t index) {
  // Engines pass the members themselves; telling them by address first
  // keeps the check off the text's length.
  CHECK(&given_text == &layout_text_ || &given_text == &display_text_ ||
        given_text == layout_text() || given_text == display_text());
  DCHECK_LE(index, text().length());
  size_t i = index;
  if (obscured_) {
    // Each bullet stands for one code point, but a revealed surrogate pair
    // keeps both its units.
    i = static_cast<size_t>(UTF16IndexToOffset(text_, 0, index));
    const Range revealed = RevealedRange(text_, obscured_reveal_index_);
    // Take an "a", a surrogate pair and a "b", with the pair revealed. The units shown are bullet,
    // lead, trail, bullet. Index 3, the "b", is code point 2, and the extra unit of the pair makes
    // it 3.
    if (revealed.length() == 2 && index >= revealed.end())
      ++i;
  }
  // Truncation and elision can leave the given text shorter; indices in the part cut away go to
  // its end.
  return std::min(given_text.length(), i);
}

size_t RenderText::GivenTextIndexToTextIndex(const base::string16& given_text,
                                             size_t index) {
  CHECK(&given_text == &layout_text_ || &given_text == &display_text_ ||
        given_text == layout_text() || given_text == display_text());
  // An elided display text can be longer than the text; its end maps to
  // the text's end.
  if (!obscured_)
    return std::min(index, text_.length());
  // The layout text is one bullet per code point plus the second unit of a
  // revealed pair, and display indices past the pair are one further on.
  index = std::min(index, layout_text_.length());
  // The reverse of the step above. In the same example, shown index 3 is at least 1 + 2, so it
  // drops to code point 2, which is unit 3 of the text. Without the correction, positions after a
  // revealed pair would be one code point too far on.
  const Range revealed = RevealedRange(text_, obscured_reveal_index_);
  if (revealed.length() == 2 &&
      index >= static_cast<size_t>(
                   UTF16IndexToOffset(text_, 0, revealed.start())) + 2) {
    --index;
  }
  return UTF16OffsetToIndex(text_, 0, static_cast<ptrdiff_t>(index));
}

// Each list has to span the text exactly, so this follows any change of its length.
void RenderText::UpdateStyleLengths() {
  const size_t text_length = text_.length();
  colors_.SetMax(text_length);
  baselines_.SetMax(text_length);
  weights_.SetMax(text_length);
  for (BreakList<bool>& style : styles_)
    style.SetMax(text_length);
}

// Rebuilds the layout text in a fixed order: hide, reveal, truncate, replace newlines. Truncation
// therefore counts the units that are shown, which for hidden text are mostly bullets. Whatever
// was derived from the old layout text is dropped first.
void RenderText::OnTextAttributeChanged() {
  layout_text_.clear();
  display_text_.clear();
  text_elided_ = false;
  // Length zero makes GetLineBreaks search again.
  line_breaks_.SetMax(0);

  if (obscured_) {
    const size_t obscured_text_length =
        static_cast<size_t>(UTF16IndexToOffset(text_, 0, text_.length()));
    layout_text_.assign(obscured_text_length, kBullet);

    const Range revealed = RevealedRange(text_, obscured_reveal_index_);
    if (!revealed.is_empty()) {
      // There is one bullet for each code point, so the place to replace is counted in code
      // points. Putting in a pair makes the layout text one unit longer than the bullets alone,
      // which the index functions correct for.
      const size_t cp_start =
          static_cast<size_t>(UTF16IndexToOffset(text_, 0, revealed.start()));
      if (layout_text_.length() > cp_start) {
        layout_text_.replace(cp_start, 1,
                             text_.substr(revealed.start(), revealed.length()));
      }
    }
  } else {
    layout_text_ = text_;
  }

  // Refers to layout_text_ itself, so each branch below builds its result from substring copies
  // before it assigns.
  const base::string16& text = layout_text_;
  // With 9 units and a truncate length of 5, the head form keeps units 5 to 8, the middle form 0
  // to 1 and 7 to 8, and the tail form 0 to 3, each with the ellipsis added. Cuts move back by one
  // if they would fall inside a pair.
  if (truncate_length_ > 0 && truncate_length_ < text.length()) {
    // Truncate, never splitting a surrogate pair.
    const size_t length = text.length();
    const base::string16 ellipsis(kEllipsisUTF16);
    if (elide_behavior_ == ELIDE_HEAD) {
      const size_t start = CodePointStart(text, length - truncate_length_ + 1);
      layout_text_ = ellipsis + text.substr(start);
    } else if (elide_behavior_ == ELIDE_MIDDLE) {
      const size_t ellipsis_start = CodePointStart(text, truncate_length_ / 2);
      const size_t ellipsis_end =
          CodePointStart(text, length - truncate_length_ / 2);
      DCHECK_LE(ellipsis_start, ellipsis_end);
      layout_text_ = text.substr(0, ellipsis_start) + ellipsis +
                     text.substr(ellipsis_end);
    } else {
      const size_t end = CodePointStart(text, truncate_length_ - 1);
      layout_text_ = text.substr(0, end) + ellipsis;
    }
  }

  if (!multiline_ && replace_newline_chars_with_symbols_)
    std::replace(layout_text_.begin(), layout_text_.end(), kNewline,
                 kNewlineSymbol);

  OnLayoutTextAttributeChanged(true);
}

void RenderText::OnTextColorChanged() {}

// Writes the temporary composition underline and selection colour into the normal lists, so that
// drawing needs no special case. Each call must be paired with UndoCompositionAndSelectionStyles.
// A second call in between would save the altered lists as the originals, hence the check.
void RenderText::ApplyCompositionAndSelectionStyles() {
  CHECK(!composition_and_selection_styles_applied_);
  saved_colors_ = colors_;
  saved_underlines_ = styles_[UNDERLINE];

  if (composition_range_.IsValid() && !composition_range_.is_empty())
    styles_[UNDERLINE].ApplyValue(true, composition_range_);
  if (!selection().is_empty() && focused_) {
    // A selection may be reversed, so the range is put in forward order first.
    const Range range(selection().GetMin(), selection().GetMax());
    colors_.ApplyValue(selection_color_, range);
  }
  composition_and_selection_styles_applied_ = true;
}

void RenderText::UndoCompositionAndSelectionStyles() {
  CHECK(composition_and_selection_styles_applied_);
  colors_ = saved_colors_;
  styles_[UNDERLINE] = saved_underlines_;
  composition_and_selection_styles_applied_ = false;
}

// |text_width| is the width of the layout text if it is known; 0 makes Elide measure it.
void RenderText::UpdateDisplayText(float text_width) {
  // Multi-line text is only tail-elided, at a line limit; FADE_TAIL fades
  // while drawing.
  if ((multiline_ && (max_lines_ == 0 || elide_behavior_ != ELIDE_TAIL)) ||
      (!multiline_ &&
       (elide_behavior_ == NO_ELIDE || elide_behavior_ == FADE_TAIL)) ||
      (text_width > 0 && text_width < display_rect_.width()) ||
      layout_text_.empty()) {
    // Line breaks of a former elided text must be found again.
    if (text_elided_)
      line_breaks_.SetMax(0);
    text_elided_ = false;
    display_text_.clear();
    return;
  }

  const float display_width = static_cast<float>(display_rect_.width());
  if (!multiline_) {
    display_text_ = Elide(layout_text_, text_width, display_width,
                          elide_behavior_);
  } else {
    // Remembered because line breaks found for a cut text do not fit the full one.
    const bool was_elided = text_elided_;
    text_elided_ = false;
    display_text_.clear();

    std::unique_ptr<RenderText> render_text =
        CreateInstanceOfSameStyle(layout_text_);
    // The lists span the text, which obscuring or truncation may have
    // made longer than the layout text; the lines must break as this
    // text's own do.
    render_text->UpdateStyleLengths();
    render_text->SetWordWrapBehavior(word_wrap_behavior_);
    render_text->SetMultiline(true);
    render_text->SetDisplayRect(display_rect_);
    // The copy is given no line limit, so it shows how many lines the whole text would need.
    render_text->EnsureLayout();

    const std::vector<internal::Line>& lines = render_text->lines_;
    if (lines.size() <= max_lines_) {
      // Lines of a former elided text must be broken again.
      if (was_elided)
        line_breaks_.SetMax(0);
      return;
    }
    // With a limit of 2 and a copy of 5 lines, everything before the second line is kept. The text
    // from there to the end is treated as one line and cut to the display's width with an
    // ellipsis. The last line of the copy can have no segments and then starts at the end of the
    // text.
    const internal::Line& last_shown = lines[max_lines_ - 1];
    const size_t start = last_shown.segments.empty()
                             ? layout_text_.length()
                             : last_shown.segments[0].char_range.start();
    display_text_ = layout_text_.substr(0, start) +
                    Elide(layout_text_.substr(start), 0, display_width,
                          ELIDE_TAIL);
    line_breaks_.SetMax(0);
  }
  // Elide may hand back the text unchanged. Then nothing counts as elided, and display_text_ is
  // left empty rather than holding a second copy.
  text_elided_ = display_text_ != layout_text_;
  if (!text_elided_)
    display_text_.clear();
}

// Finds the longest cut by binary search over the length kept, measuring each candidate as a whole
// so that kerning and ligatures count. |text| may be a part of this object's text, as
// UpdateDisplayText and ElideEmail use it. Returns an empty string when nothing fits.
base::string16 RenderText::Elide(const base::string16& text,
                                 float text_width,
                                 float available_width,
                                 ElideBehavior behavior) {
  if (available_width <= 0 || text.empty())
    return base::string16();
  // Addresses are handled even when they would fit, before any width is compared.
  if (behavior == ELIDE_EMAIL)
    return ElideEmail(text, available_width);
  if (text_width > 0 && text_width <= available_width)
    return text;

  TRACE_EVENT0("ui", "RenderText::Elide");

  // Every candidate is measured laid out with this text's style.
  std::unique_ptr<RenderText> render_text = CreateInstanceOfSameStyle(text);
  // The copied lists span text_, which can differ in length from |text|.
  render_text->UpdateStyleLengths();
  if (text_width == 0)
    text_width = render_text->GetContentWidthF();
  if (text_width <= available_width)
    return text;

  const base::string16 ellipsis(kEllipsisUTF16);
  if (behavior != TRUNCATE) {
    render_text->SetText(ellipsis);
    // If the ellipsis alone is too wide, no candidate containing it can fit.
    if (render_text->GetContentWidthF() > available_width)
      return base::string16();
  }

  StringSlicer slicer(text, ellipsis, behavior == ELIDE_MIDDLE,
                      behavior == ELIDE_HEAD);
  const base::i18n::TextDirection text_direction = GetTextDirection(text);
  // For a tail cut the ellipsis is appended in the loop instead, so that a direction mark can
  // follow it.
  const bool insert_ellipsis = behavior != ELIDE_TAIL && behavior != TRUNCATE;

  size_t lo = 0;
  // The full text is already known to be too wide, so the search begins one unit below it. |text|
  // is not empty here, so this does not wrap.
  size_t hi = text.length() - 1;
  for (size_t guess = (lo + hi) / 2; lo <= hi; guess = (lo + hi) / 2) {
    base::string16 new_text = slicer.CutString(guess, insert_ellipsis);

    if (behavior == ELIDE_TAIL) {
      // The ellipsis takes the direction of the text it follows.
      const base::i18n::TextDirection trailing_direction =
          base::i18n::GetLastStrongCharacterDirection(new_text);
      new_text.append(ellipsis);
      if (trailing_direction != text_direction) {
        new_text.push_back(trailing_direction == base::i18n::LEFT_TO_RIGHT
                               ? kLeftToRightMark
                               : kRightToLeftMark);
      }
    }

    // Reduces the ranged lists to their first value, so they are restored from this object for
    // every candidate.
    render_text->SetText(new_text);

    // A style must not end inside a grapheme of the cut text.
    for (size_t style = 0; style < NUM_TEXT_STYLES; ++style) {
      render_text->styles_[style] = styles_[style];
      RestoreBreakList(render_text.get(), &render_text->styles_[style]);
    }
    render_text->baselines_ = baselines_;
    RestoreBreakList(render_text.get(), &render_text->baselines_);
    render_text->weights_ = weights_;
    RestoreBreakList(render_text.get(), &render_text->weights_);
    // Finding grapheme ends may have laid the candidate out with the lists
    // half restored.
    render_text->OnLayoutTextAttributeChanged(false);

    const float guess_width = render_text->GetContentWidthF();
    if (guess_width == available_width)
      break;
    if (guess_width > available_width) {
      // Not even the empty cut fits (only TRUNCATE with a width below the
      // caret's pixel): there is nothing to show.
      if (guess == 0)
        return base::string16();
      // |guess| is at least 1 here, so the unsigned subtraction cannot wrap. If lo and hi are both
      // 3 and 3 is too wide, both become 2 and the loop goes on to try 2.
      hi = guess - 1;
      // Keep trying shorter guesses until one fits.
      if (hi < lo)
        lo = hi;
    } else {
      // If the range is now empty, the loop ends with this candidate, which fits, as the one held
      // by |render_text|.
      lo = guess + 1;
    }
  }
  // The loop ends just after a candidate that fits, never after one that is too wide, so the text
  // held here is the answer.
  return render_text->text();
}

base::string16 RenderText::ElideEmail(const base::string16& email,
                                      float available_width) {
  // The address must hold an at sign, with text on both sides of the last.
  const size_t split_index = email.find_last_of(kAtSign);
  CHECK_NE(split_index, base::string16::npos);
  base::string16 username = email.substr(0, split_index);
  base::string16 domain = email.substr(split_index + 1);
  CHECK(!username.empty());
  CHECK(!domain.empty());

  const base::string16 ellipsis(kEllipsisUTF16);
  // The at sign is kept in any case, so its width is set aside first.
  available_width -= GetStringWidthF(base::string16(1, kAtSign), font_list_);

  // Leave room for the username's first character and the ellipsis.
  const float full_username_width = GetStringWidthF(username, font_list_);
  // The domain is left whole if it fits beside the shortest form of the username. A username
  // narrower than that form counts with its own width.
  const float available_domain_width =
      available_width -
      std::min(full_username_width,
               GetStringWidthF(username.substr(0, 1) + ellipsis, font_list_));
  if (GetStringWidthF(domain, font_list_) > available_domain_width) {
    // The domain gets what the whole username leaves, but at least half.
    const float desired_domain_width =
        std::min(available_domain_width,
                 std::max(available_width - full_username_width,
                          available_width / 2));
    domain = Elide(domain, 0, desired_domain_width, ELIDE_MIDDLE);
    // Nothing but the ellipsis is left of the domain.
    if (domain.length() <= 1U)
      return ellipsis;
  }

  // Measured again, because the domain may have come out narrower than allowed; the username gets
  // what is spare.
  available_width -= GetStringWidthF(domain, font_list_);
  username = Elide(username, 0, available_width, ELIDE_TAIL);
  return username + kAtSign + domain;
}

// Installs a gradient shader on the renderer, so it must run before the glyphs are drawn. Text
// that fits, is multi-line or uses another elide behaviour leaves the renderer as it was.
void RenderText::ApplyFadeEffects(internal::SkiaTextRenderer* renderer) {
  const int display_width = display_rect_.width();
  if (multiline_ || elide_behavior_ != FADE_TAIL ||
      GetContentWidth() <= display_width) {
    return;
  }

  // About three average characters fade, or a third of a narrow display.
  const int gradient_width =
      std::min(font_list_.GetExpectedTextWidth(3),
               static_cast<int>(floor(display_width / 3.0 + 0.5)));
  DCHECK_GE(gradient_width, 0);
  // Happens when the font reports no character width or the display is very narrow; there is
  // nothing to spread a gradient over.
  if (gradient_width == 0)
    return;

  // Left-aligned text fades at the right, right-aligned at the left,
  // centred at both ends.
  const HorizontalAlignment horizontal_alignment =
      GetCurrentHorizontalAlignment();
  Rect solid_part = display_rect_;
  Rect left_part;
  Rect right_part;
  if (horizontal_alignment != ALIGN_LEFT) {
    // Insets are given as left, top, right, bottom, so this keeps the leftmost |gradient_width|
    // pixels and then takes them off the solid part.
    left_part = solid_part;
    left_part.Inset(0, 0, solid_part.width() - gradient_width, 0);
    solid_part.Inset(gradient_width, 0, 0, 0);
  }
  if (horizontal_alignment != ALIGN_RIGHT) {
    right_part = solid_part;
    right_part.Inset(solid_part.width() - gradient_width, 0, 0, 0);
    solid_part.Inset(0, 0, gradient_width, 0);
  }

  Rect text_rect = display_rect_;
  // The gradient is laid over the text, not the display. Right-aligned content 140 wide in a
  // display of 100 has an offset of -40, and the negative inset widens the rectangle to start 40
  // pixels further left.
  text_rect.Inset(GetAlignmentOffset(0).x(), 0, 0, 0);

  // With less than four average characters visible, the faded end keeps
  // some of its opacity.
  const SkColor color = colors_.breaks().front().second;
  // The shader takes the place of the paint's own colour, so text with several colours fades in
  // the first of them.
  const SkColor solid_color = SkColorSetA(color, SK_AlphaOPAQUE);
  const float width_fraction =
      text_rect.width() /
      static_cast<float>(font_list_.GetExpectedTextWidth(4));
  const SkAlpha kAlphaAtZeroWidth = 51;
  // Half of the four-character width gives floor(0.5 * 51 + 0.5) = 26; from the full width on, the
  // end fades to nothing.
  const SkAlpha alpha =
      (width_fraction < 1)
          ? static_cast<SkAlpha>(
                floor((1 - width_fraction) * kAlphaAtZeroWidth + 0.5))
          : 0;
  const SkColor fade_color = SkColorSetA(color, alpha);

  // The left fade goes in before the right one to keep the positions ascending. Centred text gets
  // both, with the solid colour in between.
  std::vector<SkScalar> positions;
  std::vector<SkColor> colors;
  if (!left_part.IsEmpty())
    AddFadeEffect(text_rect, left_part, fade_color, solid_color, &positions,
                  &colors);
  if (!right_part.IsEmpty())
    AddFadeEffect(text_rect, right_part, solid_color, fade_color, &positions,
                  &colors);
  CHECK(!positions.empty());

  // Solid to the end after the last fade.
  if (positions.back() != 1.0f) {
    positions.push_back(1.0f);
    colors.push_back(colors.back());
  }

  const SkPoint points[2] = {
      SkPoint::Make(static_cast<SkScalar>(text_rect.x()),
                    static_cast<SkScalar>(text_rect.y())),
      SkPoint::Make(static_cast<SkScalar>(text_rect.right()),
                    static_cast<SkScalar>(text_rect.y()))};
  renderer->SetShader(SkGradientShader::MakeLinear(
      points, colors.data(), positions.data(), static_cast<int>(colors.size()),
      SkShader::kClamp_TileMode, 0, nullptr));
}

// Shadows are drawn through the paint's looper, so this too must come before the glyphs.
void RenderText::ApplyTextShadows(internal::SkiaTextRenderer* renderer) {
  renderer->SetDrawLooper(CreateShadowDrawLooperCorrectBlur(shadows_));
}

}  // namespace gfx
