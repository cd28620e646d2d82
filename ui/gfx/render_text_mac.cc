/*
 * Lays text out as a Core Text line and draws it through Skia, building state lazily in two
 * stages. EnsureLayout() turns the display text and its styles into |line_| and measures it;
 * ComputeRuns() later extracts glyphs, positions, fonts and colours into |runs_|, when drawing or
 * font spans first need them. The runs hold unowned pointers into the line, so both are dropped
 * together. Text, style and colour changes go through InvalidateStyle(), which empties both stages
 * so that the next EnsureLayout() starts afresh. DrawVisualText() requires the line to exist
 * already.
 */
#include "ui/gfx/render_text_mac.h"

#include <math.h>

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "base/mac/foundation_util.h"
#include "base/strings/sys_string_conversions.h"
#include "platform/core_foundation/cf_number.h"
#include "skia/ext/skia_utils_mac.h"
#include "skia/include/ports/SkTypeface_mac.h"
#include "ui/gfx/decorated_text.h"
#include "ui/gfx/font.h"
#include "ui/gfx/geometry/safe_integer_conversions.h"
#include "ui/gfx/render_text_internal.h"

namespace gfx {

namespace {

// The traits bits of Core Text fonts.
const CTFontSymbolicTraits kItalic = kCTFontItalicTrait;
const CTFontSymbolicTraits kBold = kCTFontBoldTrait;

}  // namespace

RenderTextMac::TextRun::TextRun() = default;
// Growing |runs_| moves its elements, since a run cannot be copied. The move hands over the
// retained font and typeface, while |ct_run| is just a pointer copied across.
RenderTextMac::TextRun::TextRun(TextRun&& other) = default;
RenderTextMac::TextRun::~TextRun() = default;

RenderTextMac::RenderTextMac() = default;

RenderTextMac::~RenderTextMac() {
  // The runs point into the line; let them go first.
  runs_.clear();
}

std::unique_ptr<RenderText> RenderTextMac::CreateInstanceOfSameType() const {
  return std::make_unique<RenderTextMac>();
}

bool RenderTextMac::MultilineSupported() const {
  return false;
}

const base::string16& RenderTextMac::GetDisplayText() {
  return text_elided() ? display_text() : layout_text();
}

Size RenderTextMac::GetStringSize() {
  SizeF size_f = GetStringSizeF();
  // The width rounds up so that a fractional last pixel still counts: 80.2 becomes 81.
  return Size(ToCeiledInt(size_f.width()), ClampToInt(size_f.height()));
}

SizeF RenderTextMac::GetStringSizeF() {
  EnsureLayout();
  return string_size_;
}

SelectionModel RenderTextMac::FindCursorPosition(const Point& /*point*/) {
  return SelectionModel();
}

bool RenderTextMac::IsValidCursorIndex(size_t index) {
  return IsValidLogicalIndex(index);
}

bool RenderTextMac::IsSelectionSupported() const {
  return false;
}

std::vector<RenderText::FontSpan> RenderTextMac::GetFontSpansForTesting() {
  EnsureLayout();
  if (!runs_valid_)
    ComputeRuns();

  std::vector<FontSpan> spans;
  for (const TextRun& run : runs_) {
    // Core Text gives a start and a length, whereas Range takes a start and an end: location 3
    // with length 4 becomes 3-7. The indices refer to the string the line was built from, the
    // display text.
    CFRange cf_range = CTRunGetStringRange(run.ct_run);
    const Range range(cf_range.location, cf_range.location + cf_range.length);
    spans.push_back(
        FontSpan(Font(base::mac::CFToNSCast(run.ct_font.get())), range));
  }
  return spans;
}

Range RenderTextMac::GetGlyphBounds(size_t /*index*/) {
  return Range();
}

int RenderTextMac::GetDisplayTextBaseline() {
  EnsureLayout();
  // Drops the fraction, as ComputeRuns() does when it places the line origin, so the reported
  // baseline and the drawn one agree: 12.7 gives 12 in both.
  return static_cast<int>(common_baseline_);
}

SelectionModel RenderTextMac::AdjacentCharSelectionModel(
    const SelectionModel& /*selection*/,
    VisualCursorDirection /*direction*/) {
  return SelectionModel();
}

SelectionModel RenderTextMac::AdjacentWordSelectionModel(
    const SelectionModel& /*selection*/,
    VisualCursorDirection /*direction*/) {
  return SelectionModel();
}

std::vector<Rect> RenderTextMac::GetSubstringBounds(const Range& /*range*/) {
  return std::vector<Rect>();
}

size_t RenderTextMac::TextIndexToDisplayIndex(size_t index) {
  return index;
}

size_t RenderTextMac::DisplayIndexToTextIndex(size_t index) {
  return index;
}

void RenderTextMac::OnLayoutTextAttributeChanged(bool text_changed) {
  // Everything below assumes a single |line_|, so a multiline request stops here rather than being
  // laid out wrongly.
  CHECK(!multiline()) << "RenderTextMac does not support multi line";
  if (text_changed) {
    // Only eliding modes that depend on the text's full width pay for measuring it, which takes a
    // complete extra layout. No eliding, a faded tail and empty text all pass 0.
    if (elide_behavior() != NO_ELIDE && elide_behavior() != FADE_TAIL &&
        !layout_text().empty()) {
      UpdateDisplayText(std::ceil(GetLayoutTextWidth()));
    } else {
      UpdateDisplayText(0);
    }
  }
  // Runs even when the text is unchanged, because fonts and styles are baked into the line as
  // well.
  InvalidateStyle();
}

void RenderTextMac::OnDisplayTextAttributeChanged() {
  OnLayoutTextAttributeChanged(true);
}

void RenderTextMac::OnTextColorChanged() {
  // Colours are stored as attributes inside the line and copied into the runs, so a new colour
  // needs a new line even though no glyph moves.
  InvalidateStyle();
}

void RenderTextMac::EnsureLayout() {
  // A non-null line means that the line, its size and its baseline are all current.
  // InvalidateStyle() is what makes this test fail again.
  if (line_.get())
    return;
  runs_.clear();
  runs_valid_ = false;

  line_ = EnsureLayoutInternal(GetDisplayText(), &attributes_);
  CGFloat ascent = 0;
  CGFloat descent = 0;
  CGFloat leading = 0;
  double width = CTLineGetTypographicBounds(line_, &ascent, &descent, &leading);

  // The line is never lower than the font list's own height, and its
  // baseline never higher than the font list's baseline.
  const int font_list_height = font_list().GetHeight();
  const int font_list_baseline = font_list().GetBaseline();
  // Ascent and descent are raised separately, so the baseline can move down but not up. With a
  // font list of height 15 and baseline 12, and a line of ascent 11, descent 4 and no leading,
  // ascent becomes 12 and descent stays 4 (at least 3), for a height of 16.
  ascent = std::max(ascent, static_cast<CGFloat>(font_list_baseline));
  descent = std::max(
      descent, static_cast<CGFloat>(font_list_height - font_list_baseline));
  common_baseline_ = static_cast<float>(ascent);
  // The minimum line height only enlarges the reported size; |common_baseline_| is already fixed,
  // so the extra space falls below the text.
  double height = std::max<double>(min_line_height(), ascent + descent + leading);
  string_size_ = SizeF(static_cast<float>(width), static_cast<float>(height));
}

void RenderTextMac::DrawVisualText(internal::SkiaTextRenderer* renderer) {
  // Drawing does not lay out by itself: EnsureLayout() must have run since the last invalidation.
  CHECK(line_.get());
  if (!runs_valid_)
    ComputeRuns();

  ApplyFadeEffects(renderer);
  ApplyTextShadows(renderer);
  renderer->SetFontRenderParams(
      font_list().GetPrimaryFont().GetFontRenderParams(),
      subpixel_rendering_suppressed());

  for (const TextRun& run : runs_) {
    renderer->SetForegroundColor(run.foreground);
    renderer->SetTextSize(static_cast<float>(CTFontGetSize(run.ct_font)));
    renderer->SetTypeface(run.typeface);
    // Glyph positions already include the line origin, so they are passed as they are. The run's
    // own origin and width serve only the decorations.
    renderer->DrawPosText(run.glyph_positions.data(), run.glyphs.data(),
                          run.glyphs.size());
    renderer->DrawDecorations(static_cast<int>(run.origin.x()),
                              static_cast<int>(run.origin.y()),
                              static_cast<int>(run.width), run.underline,
                              run.strike, run.diagonal_strike);
  }
  renderer->EndDiagonalStrike();
}

bool RenderTextMac::GetDecoratedTextForRange(const Range& range,
                                             DecoratedText* decorated_text) {
  if (obscured())
    return false;
  decorated_text->text = GetTextFromRange(range);
  return true;
}

base::ScopedCFTypeRef<CTLineRef> RenderTextMac::EnsureLayoutInternal(
    const base::string16& text,
    base::ScopedCFTypeRef<CFMutableArrayRef>* attributes) {
  CTFontRef ct_font =
      base::mac::NSToCFCast(font_list().GetPrimaryFont().GetNativeFont());

  const void* keys[] = {kCTFontAttributeName};
  const void* values[] = {ct_font};
  base::ScopedCFTypeRef<CFDictionaryRef> attrs(
      CFDictionaryCreate(nullptr, keys, values, 1, nullptr,
                         &kCFTypeDictionaryValueCallBacks));

  base::ScopedCFTypeRef<CFStringRef> cf_text(base::SysUTF16ToCFStringRef(text));
  base::ScopedCFTypeRef<CFAttributedStringRef> attrs_string(
      CFAttributedStringCreate(nullptr, cf_text, attrs));
  // The primary font covers the whole string at first, so a range needs a font attribute of its
  // own only when ApplyStyles() finds bold or italic there. The mutable copy is what lets those
  // ranges be changed.
  base::ScopedCFTypeRef<CFMutableAttributedStringRef> styled_string(
      CFAttributedStringCreateMutableCopy(nullptr, 0, attrs_string));

  *attributes = ApplyStyles(text, styled_string, ct_font);
  // Created last, since the line is typeset from the attributes the string has at this moment.
  return base::ScopedCFTypeRef<CTLineRef>(
      CTLineCreateWithAttributedString(styled_string));
}

base::ScopedCFTypeRef<CFMutableArrayRef> RenderTextMac::ApplyStyles(
    const base::string16& text,
    CFMutableAttributedStringRef attributed_string,
    CTFontRef font) {
  // Must precede the iterator, which copies the style lists: composition and selection styling
  // would otherwise be missed. The matching undo at the end restores the lists, so every path
  // through this method has to reach it.
  ApplyCompositionAndSelectionStyles();

  // The array keeps every attribute object alive as long as the line.
  base::ScopedCFTypeRef<CFMutableArrayRef> attributes(
      CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  internal::StyleIterator style(colors(), baselines(), weights(), styles());
  const CFIndex length = CFAttributedStringGetLength(attributed_string);
  // Each pass styles one uniform span and starts the next at its end. For 10 characters with a
  // single change at 4, the passes cover 0-4 and 4-10. Empty text makes no pass.
  for (size_t start = 0, end = 0; static_cast<CFIndex>(start) < length;
       start = end) {
    // The iterator counts in text indices, while the attributed string counts in indices of
    // |text|, so the end is converted here and converted back before the iterator moves on.
    end = TextIndexToGivenTextIndex(text, style.GetRange().end());
    // Should a boundary ever map to no progress, the rest keeps these
    // styles rather than loop.
    if (end <= start)
      end = length;
    const CFRange range = CFRangeMake(start, end - start);

    base::ScopedCFTypeRef<CGColorRef> foreground(
        skia::CGColorCreateFromSkColor(style.color()));
    CFAttributedStringSetAttribute(attributed_string, range,
                                   kCTForegroundColorAttributeName,
                                   foreground);
    CFArrayAppendValue(attributes, foreground);

    if (style.style(UNDERLINE)) {
      CTUnderlineStyle value = kCTUnderlineStyleSingle;
      // Stored as a 32-bit integer, the same type ComputeRuns() asks for when it reads the
      // underline back.
      base::ScopedCFTypeRef<CFNumberRef> underline_value(
          CFNumberCreate(nullptr, kCFNumberSInt32Type, &value));
      CFAttributedStringSetAttribute(attributed_string, range,
                                     kCTUnderlineStyleAttributeName,
                                     underline_value);
      CFArrayAppendValue(attributes, underline_value);
    }

    CTFontSymbolicTraits traits = 0;
    if (style.style(ITALIC))
      traits |= kItalic;
    // Weight is reduced to a single trait bit: BOLD and anything heavier set it, while lighter
    // weights, semi-bold included, leave it clear.
    if (style.weight() >= Font::Weight::BOLD)
      traits |= kBold;
    // A size of 0.0 keeps the size of |font|. Passing |traits| as both value and mask switches on
    // just the requested bits and leaves the font's other traits alone.
    if (traits != 0) {
      // A style the face's family lacks keeps the primary font.
      base::ScopedCFTypeRef<CTFontRef> styled_font(
          CTFontCreateCopyWithSymbolicTraits(font, 0.0, nullptr, traits,
                                             traits));
      if (styled_font) {
        CFAttributedStringSetAttribute(attributed_string, range,
                                       kCTFontAttributeName, styled_font);
        CFArrayAppendValue(attributes, styled_font);
      }
    }

    // Styles are kept by text index, which obscured text does not show:
    // this engine's display indices are its text indices only when the
    // text is shown.
    style.UpdatePosition(GivenTextIndexToTextIndex(text, end));
  }

  UndoCompositionAndSelectionStyles();
  return attributes;
}

float RenderTextMac::GetLayoutTextWidth() {
  // Local owners keep this measurement apart from |line_| and |attributes_|, so it neither uses
  // nor disturbs the cached layout. They are released on return.
  base::ScopedCFTypeRef<CFMutableArrayRef> attributes_owner;
  base::ScopedCFTypeRef<CTLineRef> line(
      EnsureLayoutInternal(layout_text(), &attributes_owner));
  double width = CTLineGetTypographicBounds(line, nullptr, nullptr, nullptr);
  return std::max(0.0f, static_cast<float>(width));
}

void RenderTextMac::ComputeRuns() {
  // Appends to |runs_| without clearing it, so it must start empty. Wherever |runs_valid_| is set
  // to false the runs are cleared too, and callers come here only while it is false.
  CHECK(line_.get());

  CFArrayRef ct_runs = CTLineGetGlyphRuns(line_);
  const CFIndex ct_runs_count = CFArrayGetCount(ct_runs);

  // Core Text positions are relative to the line's origin on the baseline.
  const Vector2d text_offset = GetLineOffset(0);
  const SkPoint line_origin = SkPoint::Make(
      text_offset.x(),
      text_offset.y() + static_cast<int>(common_baseline_));
  SkPoint run_origin = line_origin;

  for (CFIndex i = 0; i < ct_runs_count; ++i) {
    CTRunRef ct_run =
        static_cast<CTRunRef>(CFArrayGetValueAtIndex(ct_runs, i));
    const size_t glyph_count = CTRunGetGlyphCount(ct_run);
    const double run_width = CTRunGetTypographicBounds(
        ct_run, CFRangeMake(0, 0), nullptr, nullptr, nullptr);
    // A run without glyphs has nothing to draw, and taking the address of its first glyph below
    // would be invalid. Its width still moves the origin of the runs after it.
    if (glyph_count == 0) {
      run_origin.fX += static_cast<SkScalar>(run_width);
      continue;
    }

    runs_.emplace_back();
    TextRun* run = &runs_.back();
    // Not retained: the run belongs to |line_| and must not be used once the line is released.
    run->ct_run = ct_run;
    run->origin = run_origin;
    run->width = run_width;
    run->glyphs.resize(glyph_count);
    // A range of location 0 and length 0 means the whole run to Core Text, here and in the calls
    // for width and positions.
    CTRunGetGlyphs(ct_run, CFRangeMake(0, 0), &run->glyphs[0]);
    // Invalid glyphs draw as the missing glyph.
    for (uint16_t& glyph : run->glyphs) {
      if (glyph == 0xFFFF)
        glyph = 0;
    }

    run->glyph_positions.resize(glyph_count);
    const CGPoint* positions_ptr = CTRunGetPositionsPtr(ct_run);
    std::vector<CGPoint> positions;
    // Core Text may return null instead of direct access to its positions; they are then copied
    // out. The vector is declared outside this block because |positions_ptr| goes on pointing into
    // it.
    if (positions_ptr == nullptr) {
      positions.resize(glyph_count);
      CTRunGetPositions(ct_run, CFRangeMake(0, 0), &positions[0]);
      positions_ptr = &positions[0];
    }
    // Line space has y up, view space y down: a raised mark goes up.
    for (size_t glyph = 0; glyph < glyph_count; ++glyph) {
      // Positions are relative to the line, not to the run, so |line_origin| is added; using
      // |run_origin| would count the preceding widths twice. With the baseline at y 20, a glyph 3
      // above it lands at 17.
      run->glyph_positions[glyph].set(
          line_origin.x() + static_cast<SkScalar>(positions_ptr[glyph].x),
          line_origin.y() - static_cast<SkScalar>(positions_ptr[glyph].y));
    }

    CFDictionaryRef attributes = CTRunGetAttributes(ct_run);
    CTFontRef ct_font = base::mac::GetValueFromDictionary<CTFontRef>(
        attributes, kCTFontAttributeName);
    // The attribute dictionary owns the font, so the run takes a reference of its own.
    run->ct_font.reset(ct_font, base::scoped_policy::RETAIN);
    run->typeface = SkCreateTypefaceFromCTFont(ct_font, nullptr);

    CGColorRef foreground = base::mac::GetValueFromDictionary<CGColorRef>(
        attributes, kCTForegroundColorAttributeName);
    // Without a colour attribute the run keeps its default, black.
    if (foreground)
      run->foreground = skia::CGColorRefToSkColor(foreground);

    CFNumberRef underline = base::mac::GetValueFromDictionary<CFNumberRef>(
        attributes, kCTUnderlineStyleAttributeName);
    CTUnderlineStyle value = kCTUnderlineStyleNone;
    if (underline && CFNumberGetValue(underline, kCFNumberSInt32Type, &value))
      run->underline = (value == kCTUnderlineStyleSingle);

    // Advances the origin for the next run's decorations: from x 10, runs 30 and 20 wide start at
    // 10 and 40.
    run_origin.fX += static_cast<SkScalar>(run_width);
  }
  runs_valid_ = true;
}

void RenderTextMac::InvalidateStyle() {
  // The null line is what makes EnsureLayout() rebuild. |string_size_| and |common_baseline_| keep
  // their old values until then, so read them only after calling it.
  line_.reset();
  attributes_.reset();
  runs_.clear();
  runs_valid_ = false;
}

}  // namespace gfx
