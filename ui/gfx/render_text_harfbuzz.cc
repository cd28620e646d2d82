/*
 * Lays out, measures, draws and hit-tests text as runs of shaped glyphs. Layout is lazy: attribute
 * changes set stale flags, EnsureLayoutRunList shapes the layout text and settles elision, and
 * EnsureLayout shapes the elided text, if there is one, and breaks the runs into lines. GetRunList
 * then gives drawing, caret movement and bounds the list that matches the display text. Runs are
 * kept in logical order, with index maps to and from visual order. Run ranges count display
 * indices and carets count text indices, with TextIndexToDisplayIndex and DisplayIndexToTextIndex
 * between them.
 */
#include "ui/gfx/render_text_harfbuzz.h"

#include <math.h>

#include <algorithm>
#include <limits>
#include <optional>

#include <unicode/ubidi.h>

#include "base/location.h"
#include "base/logging.h"
#include "base/profiler/scoped_tracker.h"
#include "base/trace_event/trace_event.h"
#include "ui/gfx/decorated_text.h"
#include "ui/gfx/geometry/safe_integer_conversions.h"
#include "ui/gfx/harfbuzz_line_breaker.h"
#include "ui/gfx/text_utils.h"

namespace gfx {

namespace internal {

TextRunHarfBuzz::TextRunHarfBuzz(const Font& template_font)
    : font(template_font) {}

TextRunHarfBuzz::~TextRunHarfBuzz() {}

// Finds the cluster holding |pos| by binary search in |glyph_to_char|, so the values must be
// sorted: rising in a left-to-right run, falling in a right-to-left one. For range [0, 4) and
// values {0, 1, 1, 3}, position 2 gives characters [1, 3) and glyphs [1, 3); the falling values
// {3, 1, 1, 0} give the same answer.
void TextRunHarfBuzz::GetClusterAt(size_t pos,
                                   Range* chars,
                                   Range* glyphs) const {
  DCHECK(range.Contains(Range(pos, pos + 1)));
  DCHECK(chars);
  DCHECK(glyphs);

  // A run without glyphs counts as one cluster of all its characters with an empty glyph range.
  // The searches below need at least one glyph to read.
  if (glyph_count == 0) {
    *chars = range;
    *glyphs = Range();
    return;
  }

  const auto begin = glyph_to_char.begin();
  const auto end = glyph_to_char.begin() + glyph_count;
  if (!is_rtl) {
    // Cluster values rise: the cluster of |pos| ends at the first glyph of a
    // later cluster.
    auto after = std::upper_bound(begin, end, pos);
    // Holds when the first cluster value is not above |pos|; otherwise the next line would read
    // before the array.
    DCHECK(after != begin);
    const uint32_t cluster = *(after - 1);
    auto first = std::lower_bound(begin, after, cluster);
    *chars = Range(cluster, after == end ? range.end() : *after);
    *glyphs = Range(first - begin, after - begin);
  } else {
    // Cluster values fall: the cluster of |pos| is the first group of glyphs
    // whose value does not exceed it.
    auto first = std::partition_point(
        begin, end, [pos](uint32_t c) { return c > pos; });
    DCHECK(first != end);
    const uint32_t cluster = *first;
    auto after = std::partition_point(
        first, end, [cluster](uint32_t c) { return c >= cluster; });
    *chars = Range(cluster, first == begin ? range.end() : *(first - 1));
    *glyphs = Range(first - begin, after - begin);
  }
  DCHECK(!chars->is_reversed());
  DCHECK(!chars->is_empty());
  DCHECK(!glyphs->is_reversed());
  DCHECK(!glyphs->is_empty());
}

// Glyphs are stored in visual order, so in a right-to-left run the last character supplies the
// start of the result and the first character its end. The result covers whole clusters: a range
// that cuts through a ligature still yields the ligature's full set of glyphs.
Range TextRunHarfBuzz::CharRangeToGlyphRange(const Range& char_range) const {
  DCHECK(range.Contains(char_range));
  DCHECK(!char_range.is_reversed());
  DCHECK(!char_range.is_empty());

  Range start_glyphs;
  Range end_glyphs;
  Range temp_range;
  GetClusterAt(char_range.start(), &temp_range, &start_glyphs);
  // The range is half-open, so its last character is at end() - 1; end() itself may lie outside
  // the run.
  GetClusterAt(char_range.end() - 1, &temp_range, &end_glyphs);

  return is_rtl ? Range(end_glyphs.start(), start_glyphs.end())
                : Range(start_glyphs.start(), end_glyphs.end());
}

// Glyph id 0 is the one fonts reserve for characters they cannot show, so the count tells how
// badly a font covers the run.
size_t TextRunHarfBuzz::CountZeroGlyphs() const {
  size_t missing = 0;
  for (size_t i = 0; i < glyph_count; ++i) {
    if (glyphs[i] == 0)
      ++missing;
  }
  return missing;
}

// Gives the horizontal span of the grapheme at |text_index|, a position in the display text. The
// span is measured from the left end of the whole run list, not of this run, so
// UpdatePrecedingRunWidths must have set |preceding_run_widths| first. Line breaks play no part in
// it.
RangeF TextRunHarfBuzz::GetGraphemeBounds(RenderTextHarfBuzz* render_text,
                                          size_t text_index) const {
  DCHECK_LT(text_index, range.end());
  if (glyph_count == 0)
    return RangeF(preceding_run_widths, preceding_run_widths + width);

  Range chars;
  Range glyphs;
  GetClusterAt(text_index, &chars, &glyphs);
  const float cluster_begin_x = positions[glyphs.start()].x();
  // The cluster is taken to end where the next glyph to its right starts, or at the run's width
  // when no glyph follows.
  const float cluster_end_x = glyphs.end() < glyph_count
                                  ? positions[glyphs.end()].x()
                                  : width;

  // A cluster of several graphemes (a ligature) is split into equal slices.
  base::i18n::BreakIterator* graphemes = render_text->GetGraphemeIterator();
  if (chars.length() > 1 && graphemes) {
    // |before| counts the graphemes that start before the one holding
    // |text_index|, which need not start a grapheme itself.
    int at_or_before = 0;
    int total = 0;
    for (size_t i = chars.start(); i < chars.end(); ++i) {
      if (graphemes->IsGraphemeBoundary(i)) {
        if (i <= text_index)
          ++at_or_before;
        ++total;
      }
    }
    // A cluster that starts inside a grapheme may hold no boundary at all:
    // it is one slice then.
    if (total > 1) {
      // The grapheme holding |text_index| has counted itself, hence the minus one. The clamp
      // serves characters at the front of the cluster that belong to a grapheme begun earlier;
      // they share the first slice.
      int before = std::max(0, at_or_before - 1);
      // Slices are numbered from the left, while right-to-left text is read from the right: of
      // three graphemes, the logically first one, 0, becomes slice 2.
      if (is_rtl)
        before = total - 1 - before;
      const int cluster_width =
          static_cast<int>(cluster_end_x - cluster_begin_x);
      // Adding 0.5f before the cast rounds to the nearest pixel within the cluster. Both edges use
      // the same formula, so one slice ends exactly where the next begins: a 10 pixel cluster of
      // three graphemes is cut at 0, 3, 7 and 10.
      const int grapheme_begin_x =
          cluster_begin_x +
          static_cast<int>(0.5f + cluster_width * before /
                                      static_cast<float>(total));
      const int grapheme_end_x =
          cluster_begin_x +
          static_cast<int>(0.5f + cluster_width * (before + 1) /
                                      static_cast<float>(total));
      return RangeF(preceding_run_widths + grapheme_begin_x,
                    preceding_run_widths + grapheme_end_x);
    }
  }

  return RangeF(preceding_run_widths + cluster_begin_x,
                preceding_run_widths + cluster_end_x);
}

// Measures from the left edge of the leftmost grapheme to the right edge of the rightmost one, so
// a partly covered ligature adds only the slices in question. In a right-to-left run the leftmost
// grapheme is the one of the last character.
float TextRunHarfBuzz::GetGraphemeWidthForCharRange(
    RenderTextHarfBuzz* render_text,
    const Range& char_range) const {
  if (char_range.is_empty())
    return 0;
  DCHECK(!char_range.is_reversed());
  DCHECK(range.Contains(char_range));
  const size_t left_index =
      is_rtl ? char_range.end() - 1 : char_range.start();
  const size_t right_index =
      is_rtl ? char_range.start() : char_range.end() - 1;
  return GetGraphemeBounds(render_text, right_index).GetMax() -
         GetGraphemeBounds(render_text, left_index).GetMin();
}

// Reads the width straight from the glyph positions and does not slice ligatures: either half of a
// two-character ligature measures as wide as the whole. The widths of neighbouring ranges can
// therefore add up to more than the run; GetGraphemeWidthForCharRange is the one that splits.
float TextRunHarfBuzz::GetGlyphWidthForCharRange(
    const Range& char_range) const {
  if (char_range.is_empty())
    return 0;

  DCHECK(range.Contains(char_range));
  const Range glyph_range = CharRangeToGlyphRange(char_range);

  // The glyph range is empty when a grapheme of several characters is split
  // between runs, or when the run has no glyphs.
  if (glyph_range.start() >= glyph_range.end()) {
    LOG(ERROR) << "The glyph range is empty or invalid! Its char range: ["
               << char_range.start() << ", " << char_range.end()
               << "], and its glyph range: [" << glyph_range.start() << ", "
               << glyph_range.end() << "].";
    return 0;
  }

  return ((glyph_range.end() == glyph_count)
              ? width
              : positions[glyph_range.end()].x()) -
         positions[glyph_range.start()].x();
}

TextRunList::TextRunList() {}

TextRunList::~TextRunList() {}

// Leaves the index maps as they are. They describe the old runs until InitIndexMap is called
// again, which has to happen before the new runs are walked in visual order.
void TextRunList::Reset() {
  runs_.clear();
  width_ = 0.0f;
}

// Builds both maps from the runs' bidi levels, so it must be called after the runs change and
// before UpdatePrecedingRunWidths, which reads |visual_to_logical_|. Levels {0, 1, 1, 0} give the
// visual order 0, 2, 1, 3: the two right-to-left runs swap places.
void TextRunList::InitIndexMap() {
  if (runs_.size() == 1) {
    visual_to_logical_ = logical_to_visual_ = std::vector<int32_t>(1, 0);
    return;
  }
  const size_t num_runs = runs_.size();
  std::vector<UBiDiLevel> levels(num_runs);
  for (size_t i = 0; i < num_runs; ++i)
    levels[i] = runs_[i]->level;
  visual_to_logical_.resize(num_runs);
  logical_to_visual_.resize(num_runs);
  if (num_runs == 0)
    return;
  ubidi_reorderVisual(levels.data(), static_cast<int32_t>(num_runs),
                      visual_to_logical_.data());
  ubidi_reorderLogical(levels.data(), static_cast<int32_t>(num_runs),
                       logical_to_visual_.data());
}

// Walks the runs from left to right and gives each the summed width of those before it, so the
// runs must be shaped and the index maps current. Widths of 10, 20 and 5 in visual order give
// offsets 0, 10 and 30 and a list width of 35.
void TextRunList::UpdatePrecedingRunWidths() {
  width_ = 0.0f;
  for (size_t i = 0; i < runs_.size(); ++i) {
    TextRunHarfBuzz* run = runs_[visual_to_logical_[i]].get();
    run->preceding_run_widths = width_;
    width_ += run->width;
  }
}

// Returns the number of runs, which is not a valid index, when no run holds |position|; the
// position just past the text is such a case.
size_t TextRunList::FindRunIndexAt(size_t position) const {
  for (size_t i = 0; i < runs_.size(); ++i) {
    if (runs_[i]->range.start() <= position && runs_[i]->range.end() > position)
      return i;
  }
  return runs_.size();
}

}  // namespace internal

namespace {

const base::char16 kNewlineChar = '\n';

// At most this many UTF-16 units of text are laid out.
const size_t kMaxLayoutLength = 10000;

// Decoration ends sit on whole pixels.
int RoundHalfUp(float value) {
  // The floor matters left of the origin: -2.7 becomes -3, while a plain cast of -2.2 would stop
  // at -2.
  return static_cast<int>(floorf(value + 0.5f));
}

// Tells whether elision can make the display text differ from the layout text. Multi-line text is
// elided only at the tail and only under a line limit. FADE_TAIL keeps the text whole, as its
// effect is applied while drawing.
bool ElisionApplies(bool multiline, size_t max_lines, ElideBehavior behavior) {
  if (multiline)
    return max_lines != 0 && behavior == ELIDE_TAIL;
  return behavior != NO_ELIDE && behavior != FADE_TAIL;
}

}  // namespace

RenderTextHarfBuzz::RenderTextHarfBuzz() {
  // The limit takes hold at a text change, so it is set here, before there is any text.
  set_truncate_length(kMaxLayoutLength);
}

RenderTextHarfBuzz::~RenderTextHarfBuzz() {}

std::unique_ptr<RenderText> RenderTextHarfBuzz::CreateInstanceOfSameType()
    const {
  return std::make_unique<RenderTextHarfBuzz>();
}

bool RenderTextHarfBuzz::MultilineSupported() const {
  return true;
}

// Asking for the display text can trigger shaping, because single-line elision needs the shaped
// width of the layout text. When elision cannot apply, the layout text is returned without
// shaping. The result refers to a member, so its contents change with the next text or elision
// update.
const base::string16& RenderTextHarfBuzz::GetDisplayText() {
  if (!ElisionApplies(multiline(), max_lines(), elide_behavior())) {
    // Clears the display text and the elided flag.
    UpdateDisplayText(0);
    update_display_text_ = false;
    // Text that is not elided is shown with the layout runs, so a list left over from an earlier
    // elision is dropped.
    display_run_list_.reset();
    return layout_text();
  }

  EnsureLayoutRunList();
  DCHECK(!update_display_text_);
  return text_elided() ? display_text() : layout_text();
}

Size RenderTextHarfBuzz::GetStringSize() {
  const SizeF size_f = GetStringSizeF();
  return Size(std::max(0, static_cast<int>(ceilf(size_f.width()))),
              std::max(0, static_cast<int>(size_f.height())));
}

SizeF RenderTextHarfBuzz::GetStringSizeF() {
  EnsureLayout();
  return total_size_;
}

// Both ends of the text are valid whatever truncation has cut away. When no grapheme iterator
// could be set up, an index that passes IsValidLogicalIndex is accepted as it is.
bool RenderTextHarfBuzz::IsValidCursorIndex(size_t index) {
  if (index == 0 || index == text().length())
    return true;
  if (!IsValidLogicalIndex(index))
    return false;
  base::i18n::BreakIterator* graphemes = GetGraphemeIterator();
  return !graphemes || graphemes->IsGraphemeBoundary(index);
}

bool RenderTextHarfBuzz::IsSelectionSupported() const {
  return true;
}

std::vector<RenderText::FontSpan>
RenderTextHarfBuzz::GetFontSpansForTesting() {
  EnsureLayout();

  internal::TextRunList* run_list = GetRunList();
  std::vector<FontSpan> spans;
  for (const auto& run : run_list->runs()) {
    spans.push_back(
        FontSpan(run->font, Range(DisplayIndexToTextIndex(run->range.start()),
                                  DisplayIndexToTextIndex(run->range.end()))));
  }
  return spans;
}

// Rebuilds the iterator over the display text only after a change has marked it stale. If its
// setup fails, the result is null and stays null until the next change, since the flag is already
// cleared; callers must allow for that.
base::i18n::BreakIterator* RenderTextHarfBuzz::GetGraphemeIterator() {
  if (update_grapheme_iterator_) {
    update_grapheme_iterator_ = false;
    grapheme_iterator_.reset(new base::i18n::BreakIterator(
        GetDisplayText(), base::i18n::BreakIterator::BREAK_CHARACTER));
    if (!grapheme_iterator_->Init())
      grapheme_iterator_.reset();
  }
  return grapheme_iterator_.get();
}

int RenderTextHarfBuzz::GetDisplayTextBaseline() {
  EnsureLayout();
  return lines()[0].baseline;
}

size_t RenderTextHarfBuzz::TextIndexToDisplayIndex(size_t index) {
  return TextIndexToGivenTextIndex(GetDisplayText(), index);
}

size_t RenderTextHarfBuzz::DisplayIndexToTextIndex(size_t index) {
  // Obscured display indices index the layout text's bullets.
  const size_t text_index = GivenTextIndexToTextIndex(layout_text(), index);
  DCHECK_LE(text_index, text().length());
  return text_index;
}

// New layout text also makes the display text and the graphemes stale, hence the second call. The
// reverse does not hold: a change of elision alone keeps the shaped layout runs.
void RenderTextHarfBuzz::OnLayoutTextAttributeChanged(bool /*text_changed*/) {
  update_layout_run_list_ = true;
  OnDisplayTextAttributeChanged();
}

void RenderTextHarfBuzz::OnDisplayTextAttributeChanged() {
  update_display_text_ = true;
  update_grapheme_iterator_ = true;
}

// Usable only after EnsureLayout has cleared the stale flags. Do not keep the pointer across
// layout changes: the choice of list changes when elision starts or stops, and the display list is
// replaced when it is rebuilt.
internal::TextRunList* RenderTextHarfBuzz::GetRunList() {
  DCHECK(!update_layout_run_list_);
  DCHECK(!update_display_run_list_);
  return text_elided() ? display_run_list_.get() : &layout_run_list_;
}

const internal::TextRunList* RenderTextHarfBuzz::GetRunList() const {
  return const_cast<RenderTextHarfBuzz*>(this)->GetRunList();
}

// Shapes first and elides second, because the elider is given the shaped width. The runs of the
// elided text are not built here, only marked as stale for EnsureLayout, so GetDisplayText can
// call this without paying for them.
void RenderTextHarfBuzz::EnsureLayoutRunList() {
  if (update_layout_run_list_) {
    layout_run_list_.Reset();

    const base::string16& text = layout_text();
    if (!text.empty()) {
      TRACE_EVENT0("ui", "RenderTextHarfBuzz:EnsureLayoutRunList");
      ItemizeTextToRuns(text, &layout_run_list_);
      tracked_objects::ScopedTracker tracker(
          FROM_HERE_WITH_EXPLICIT_FUNCTION("441028 ShapeRunList() 2"));
      ShapeRunList(text, &layout_run_list_);
    }

    // An empty vector is how lines are marked stale, as EnsureLayout breaks lines when there are
    // none. The old ones must go because their segments refer to the replaced runs by index.
    std::vector<internal::Line> empty_lines;
    set_lines(&empty_lines);
    display_run_list_.reset();
    update_display_text_ = true;
    update_layout_run_list_ = false;
  }
  if (update_display_text_) {
    // The single-line elider compares the shaped width with the display
    // width; multi-line elision lays the text out itself.
    UpdateDisplayText(multiline() ? 0 : layout_run_list_.width());
    update_display_text_ = false;
    update_display_run_list_ = text_elided();
  }
}

// Works in order of dependence: layout runs and display text, then the runs of the elided text,
// then the lines. A stage whose result is still current is skipped, so repeated calls cost little.
void RenderTextHarfBuzz::EnsureLayout() {
  EnsureLayoutRunList();

  if (update_display_run_list_) {
    DCHECK(text_elided());
    const base::string16& display = GetDisplayText();
    display_run_list_.reset(new internal::TextRunList);

    if (!display.empty()) {
      TRACE_EVENT0("ui", "RenderTextHarfBuzz:EnsureLayout1");
      ItemizeTextToRuns(display, display_run_list_.get());
      tracked_objects::ScopedTracker tracker(
          FROM_HERE_WITH_EXPLICIT_FUNCTION("441028 ShapeRunList() 1"));
      ShapeRunList(display, display_run_list_.get());
    }
    update_display_run_list_ = false;

    std::vector<internal::Line> empty_lines;
    set_lines(&empty_lines);
  }

  if (lines().empty()) {
    // The optional lets the breaker be constructed inside the tracked block and still be used
    // after it.
    std::optional<internal::HarfBuzzLineBreaker> line_breaker;
    {
      // Only the construction is tracked.
      tracked_objects::ScopedTracker tracker(
          FROM_HERE_WITH_EXPLICIT_FUNCTION("441028 HarfBuzzLineBreaker"));
      // The minimum line height can only raise the font's own: a font height of 15 with a minimum
      // of 20 gives 20, and with a minimum of 0 stays 15. Break opportunities are worked out for
      // multi-line text alone.
      line_breaker.emplace(
          display_rect().width(), font_list().GetBaseline(),
          std::max(font_list().GetHeight(), min_line_height()),
          word_wrap_behavior(), GetDisplayText(),
          multiline() ? &GetLineBreaks() : nullptr, *GetRunList());
    }

    if (multiline())
      line_breaker->LayOutWords();
    else
      line_breaker->LayOutSingleLine();
    std::vector<internal::Line> lines;
    line_breaker->FinishLines(&lines, &total_size_);
    set_lines(&lines);
  }
}

// Draws the segments of each line from left to right and splits a segment where the colour
// changes. It does not lay out the text itself, so EnsureLayout must have run since the last
// change.
void RenderTextHarfBuzz::DrawVisualText(internal::SkiaTextRenderer* renderer) {
  DCHECK(!update_layout_run_list_);
  DCHECK(!update_display_run_list_);
  DCHECK(!update_display_text_);
  if (lines().empty())
    return;

  ApplyFadeEffects(renderer);
  ApplyTextShadows(renderer);
  // Replaces the colour and underline lists until the undo at the end. An exit between the two
  // would leave the temporary styles in place, so the early return has to stay above this line.
  ApplyCompositionAndSelectionStyles();

  internal::TextRunList* run_list = GetRunList();
  const base::string16& display_text = GetDisplayText();
  for (size_t i = 0; i < lines().size(); ++i) {
    const internal::Line& line = lines()[i];
    Vector2d origin = GetLineOffset(i);
    origin.Add(Vector2d(0, line.baseline));
    SkScalar preceding_segment_widths = 0;
    for (const internal::LineSegment& segment : line.segments) {
      // A newline sizes its line but draws nothing.
      if (display_text[segment.char_range.start()] == kNewlineChar) {
        // The width still counts, so that a segment after the newline would keep its place.
        preceding_segment_widths += internal::SegmentWidth(segment);
        continue;
      }

      const internal::TextRunHarfBuzz& run = *run_list->runs()[segment.run];
      renderer->SetTypeface(run.skia_face);
      renderer->SetTextSize(static_cast<float>(run.font_size));
      renderer->SetFontRenderParams(run.render_params,
                                    subpixel_rendering_suppressed());
      Range glyphs_range = run.CharRangeToGlyphRange(segment.char_range);
      std::vector<SkPoint> positions(glyphs_range.length());
      // Glyph positions are measured from the start of the run, but a segment may begin in the
      // middle of one. If its first glyph is at 120 in the run and 30 pixels of segments precede
      // it on the line, the offset is -90 and the glyph lands 30 pixels after the origin.
      SkScalar offset_x =
          preceding_segment_widths -
          ((glyphs_range.GetMin() != 0)
               ? run.positions[glyphs_range.GetMin()].x()
               : 0);
      for (size_t j = 0; j < glyphs_range.length(); ++j) {
        const size_t glyph = glyphs_range.is_reversed()
                                 ? glyphs_range.start() - j
                                 : glyphs_range.start() + j;
        positions[j].set(
            run.positions[glyph].x() + origin.x() + offset_x,
            run.positions[glyph].y() + origin.y() + run.baseline_offset);
      }
      for (BreakList<SkColor>::const_iterator it =
               colors().GetBreak(segment.char_range.start());
           it != colors().breaks().end() &&
           it->first < segment.char_range.end();
           ++it) {
        // The first colour range may begin before the segment and the last may end after it, so
        // each is trimmed to the segment before its glyphs are looked up.
        const Range intersection =
            colors().GetRange(it).Intersect(segment.char_range);
        // A grapheme of several characters coloured in two parts is drawn
        // in one colour: the part that would split it has no glyphs here.
        if (!intersection.IsValid() || intersection.is_empty())
          continue;
        const Range colored_glyphs = run.CharRangeToGlyphRange(intersection);
        if (colored_glyphs.is_empty())
          continue;

        renderer->SetForegroundColor(it->second);
        renderer->DrawPosText(
            &positions[colored_glyphs.start() - glyphs_range.start()],
            &run.glyphs[colored_glyphs.start()], colored_glyphs.length());
        const int start_x = RoundHalfUp(
            positions[colored_glyphs.start() - glyphs_range.start()].x());
        // A piece that ends with the segment has no following glyph in |positions| and takes the
        // segment's right edge instead. Other pieces end at the next glyph, rounded in the same
        // way as the next piece's start, so their decorations meet.
        const int end_x =
            colored_glyphs.end() == glyphs_range.end()
                ? RoundHalfUp(internal::SegmentWidth(segment) + preceding_segment_widths +
                               static_cast<float>(origin.x()))
                : RoundHalfUp(
                      positions[colored_glyphs.end() - glyphs_range.start()]
                          .x());
        renderer->DrawDecorations(start_x, origin.y(), end_x - start_x,
                                  run.underline, run.strike,
                                  run.diagonal_strike);
      }
      preceding_segment_widths += internal::SegmentWidth(segment);
    }
  }

  renderer->EndDiagonalStrike();
  UndoCompositionAndSelectionStyles();
}

// Refuses obscured text, so the hidden characters are not handed out. Otherwise it adds one
// attribute for each run that overlaps |range|: for a range [5, 15) and a run [3, 10), the overlap
// [5, 10) is stored as [0, 5).
bool RenderTextHarfBuzz::GetDecoratedTextForRange(
    const Range& range,
    DecoratedText* decorated_text) {
  if (obscured())
    return false;

  EnsureLayout();

  decorated_text->attributes.clear();
  decorated_text->text = GetTextFromRange(range);

  const internal::TextRunList* run_list = GetRunList();
  for (const auto& run : run_list->runs()) {
    const Range intersection = range.Intersect(run->range);
    DCHECK(!intersection.is_reversed());
    if (!intersection.IsValid() || intersection.is_empty())
      continue;

    int style = Font::NORMAL;
    if (run->italic)
      style |= Font::ITALIC;
    if (run->underline)
      style |= Font::UNDERLINE;

    // Ranges of the attributes are relative to the start of the range.
    const Range relative(intersection.start() - range.GetMin(),
                         intersection.end() - range.GetMin());
    DecoratedText::RangedAttribute attribute(
        relative, run->font.Derive(0, style, run->weight));
    attribute.strike = run->strike;
    attribute.diagonal_strike = run->diagonal_strike;
    decorated_text->attributes.push_back(attribute);
  }
  return true;
}

// Goes by the character on the caret's affinity side. On the border of two runs, CURSOR_BACKWARD
// picks the logically earlier run and CURSOR_FORWARD the later one. The number of runs is returned
// when there is no such character, as at position 0 with CURSOR_BACKWARD.
size_t RenderTextHarfBuzz::GetRunContainingCaret(const SelectionModel& caret) {
  DCHECK(!update_display_run_list_);
  const size_t layout_position = TextIndexToDisplayIndex(caret.caret_pos());
  const LogicalCursorDirection affinity = caret.caret_affinity();
  const internal::TextRunList* run_list = GetRunList();
  for (size_t i = 0; i < run_list->size(); ++i) {
    if (RangeContainsCaret(run_list->runs()[i]->range, layout_position,
                           affinity)) {
      return i;
    }
  }
  return run_list->size();
}

// The caret after the run's first grapheme. The backward affinity ties it to that grapheme, so it
// still belongs to this run when the run holds nothing else.
SelectionModel RenderTextHarfBuzz::FirstSelectionModelInsideRun(
    const internal::TextRunHarfBuzz* run) {
  const size_t position = IndexOfAdjacentGrapheme(
      DisplayIndexToTextIndex(run->range.start()), CURSOR_FORWARD);
  return SelectionModel(position, CURSOR_BACKWARD);
}

// The mirror case: the caret before the run's last grapheme, tied to it by forward affinity.
SelectionModel RenderTextHarfBuzz::LastSelectionModelInsideRun(
    const internal::TextRunHarfBuzz* run) {
  const size_t position = IndexOfAdjacentGrapheme(
      DisplayIndexToTextIndex(run->range.end()), CURSOR_BACKWARD);
  return SelectionModel(position, CURSOR_FORWARD);
}

// Moves by one grapheme in visual order, and the run's direction turns that into a logical move.
// The new caret's affinity points at the grapheme just crossed, so the next call finds the same
// run again and notices when its edge is reached.
SelectionModel RenderTextHarfBuzz::AdjacentCharSelectionModel(
    const SelectionModel& selection,
    VisualCursorDirection direction) {
  DCHECK(!update_display_run_list_);

  internal::TextRunList* run_list = GetRunList();
  internal::TextRunHarfBuzz* run;

  const size_t run_index = GetRunContainingCaret(selection);
  if (run_index >= run_list->size()) {
    // The caret is at an edge of the text: enter the visually nearest run.
    // Text elided away entirely has no run to enter.
    const SelectionModel edge = EdgeSelectionModel(direction);
    // A caret already at the edge it is moving towards has nowhere further to go.
    if (edge.caret_pos() == selection.caret_pos() || run_list->size() == 0)
      return edge;
    const int visual_index =
        (direction == CURSOR_RIGHT) ? 0 : static_cast<int>(run_list->size()) - 1;
    run = run_list->runs()[run_list->visual_to_logical(visual_index)].get();
  } else {
    // Move within the run when the caret is not at its visual edge.
    run = run_list->runs()[run_index].get();
    const size_t caret = selection.caret_pos();
    // Forward means towards higher indices: a move to the right in a left-to-right run (false ==
    // false) or to the left in a right-to-left run (true == true).
    const bool forward_motion = run->is_rtl == (direction == CURSOR_LEFT);
    if (forward_motion) {
      if (caret < DisplayIndexToTextIndex(run->range.end())) {
        return SelectionModel(IndexOfAdjacentGrapheme(caret, CURSOR_FORWARD),
                              CURSOR_BACKWARD);
      }
    } else {
      if (caret > DisplayIndexToTextIndex(run->range.start())) {
        return SelectionModel(IndexOfAdjacentGrapheme(caret, CURSOR_BACKWARD),
                              CURSOR_FORWARD);
      }
    }
    // Otherwise step into the visually adjacent run.
    int visual_index = run_list->logical_to_visual(static_cast<int>(run_index));
    visual_index += (direction == CURSOR_LEFT) ? -1 : 1;
    if (visual_index < 0 ||
        visual_index >= static_cast<int>(run_list->size())) {
      return EdgeSelectionModel(direction);
    }
    run = run_list->runs()[run_list->visual_to_logical(visual_index)].get();
  }
  const bool forward_motion = run->is_rtl == (direction == CURSOR_LEFT);
  return forward_motion ? FirstSelectionModelInsideRun(run)
                        : LastSelectionModelInsideRun(run);
}

// Repeats single-grapheme moves until the caret meets a word boundary, which keeps the move visual
// across runs of both directions. Obscured text goes straight to its edge, so the hidden words do
// not show. A text of 3 characters has 4 caret positions with 2 affinities each, and the loop is
// bounded to the same 8 rounds.
SelectionModel RenderTextHarfBuzz::AdjacentWordSelectionModel(
    const SelectionModel& selection,
    VisualCursorDirection direction) {
  if (obscured())
    return EdgeSelectionModel(direction);

  base::i18n::BreakIterator iter(text(), base::i18n::BreakIterator::BREAK_WORD);
  const bool success = iter.Init();
  DCHECK(success);
  if (!success)
    return selection;

  // Moving forward ends at word ends, backward at word starts; either stops
  // at the edge of the text.
  internal::TextRunList* run_list = GetRunList();
  SelectionModel current(selection);
  // Every caret, with either affinity, is passed at most once; the bound
  // keeps a text whose display indices do not map back to it (elided text)
  // from walking in circles.
  for (size_t steps = 0; steps <= 2 * text().length() + 1; ++steps) {
    const SelectionModel next = AdjacentCharSelectionModel(current, direction);
    if (next == current)
      break;
    current = next;
    const size_t run = GetRunContainingCaret(current);
    if (run == run_list->size())
      break;
    // Worked out again at each step, because the caret may have entered a run of the other
    // direction, where the opposite kind of word boundary ends the move.
    const bool is_forward =
        run_list->runs()[run]->is_rtl == (direction == CURSOR_LEFT);
    const size_t cursor = current.caret_pos();
    if (is_forward ? iter.IsEndOfWord(cursor) : iter.IsStartOfWord(cursor))
      break;
  }
  return current;
}

// Narrows the point down to a line, a segment and then a glyph, and returns the caret on the
// nearer side of that glyph. A point above the text gives its logical start, one below it the
// logical end, and one beside a line that line's edge.
SelectionModel RenderTextHarfBuzz::FindCursorPosition(const Point& point) {
  EnsureLayout();
  DCHECK(!lines().empty());

  const int line_index = GetLineContainingYCoord(
      static_cast<float>((point - GetLineOffset(0)).y()));
  // Above the first line or below the last.
  if (line_index < 0)
    return EdgeSelectionModel(GetVisualDirectionOfLogicalBeginning());
  if (static_cast<size_t>(line_index) >= lines().size())
    return EdgeSelectionModel(GetVisualDirectionOfLogicalEnd());
  const internal::Line& line = lines()[line_index];

  float point_offset_relative_segment = 0;
  const int x = (point - GetLineOffset(line_index)).x();
  if (x < 0)
    return LineSelectionModel(line_index, CURSOR_LEFT);
  const internal::LineSegment* segment = nullptr;
  float offset = static_cast<float>(x);
  for (const internal::LineSegment& candidate : line.segments) {
    const float width = internal::SegmentWidth(candidate);
    if (offset < width) {
      segment = &candidate;
      point_offset_relative_segment = offset;
      break;
    }
    offset -= width;
  }
  if (!segment)
    return LineSelectionModel(line_index, CURSOR_RIGHT);

  const internal::TextRunHarfBuzz& run = *GetRunList()->runs()[segment->run];
  const Range glyph_range = run.CharRangeToGlyphRange(segment->char_range);
  // Turns the offset within the segment back into one within the whole run, the reverse of
  // |offset_x| in DrawVisualText, because the loop below compares it with run positions.
  const float run_x =
      point_offset_relative_segment +
      (glyph_range.GetMin() != 0 ? run.positions[glyph_range.GetMin()].x()
                                 : 0);

  for (size_t i = 0; i < run.glyph_count; ++i) {
    const float end = i + 1 == run.glyph_count ? run.width
                                               : run.positions[i + 1].x();
    // For a glyph from 10 to 20 the middle is 15: a point at 13 picks its left side, one at 17 its
    // right. The left side lies before the character in a left-to-right run and after it in a
    // right-to-left one.
    const float middle = (end + run.positions[i].x()) / 2;
    const size_t index = DisplayIndexToTextIndex(run.glyph_to_char[i]);
    if (run_x < middle) {
      return run.is_rtl ? SelectionModel(
                              IndexOfAdjacentGrapheme(index, CURSOR_FORWARD),
                              CURSOR_BACKWARD)
                        : SelectionModel(index, CURSOR_FORWARD);
    }
    if (run_x < end) {
      return run.is_rtl ? SelectionModel(index, CURSOR_FORWARD)
                        : SelectionModel(
                              IndexOfAdjacentGrapheme(index, CURSOR_FORWARD),
                              CURSOR_BACKWARD);
    }
  }
  return LineSelectionModel(line_index, CURSOR_RIGHT);
}

Range RenderTextHarfBuzz::GetGlyphBounds(size_t index) {
  EnsureLayout();
  const internal::TextRunList* run_list = GetRunList();
  // Forward affinity selects the run of the character at |index| itself, not of the one before it.
  const size_t run_index =
      GetRunContainingCaret(SelectionModel(index, CURSOR_FORWARD));
  // Return edge bounds if the index is invalid or beyond the layout text.
  if (run_index >= run_list->size())
    return Range(GetStringSize().width());

  const size_t layout_index = TextIndexToDisplayIndex(index);
  internal::TextRunHarfBuzz* run = run_list->runs()[run_index].get();
  RangeF bounds = run->GetGraphemeBounds(this, layout_index);
  // The last glyph reaches the caret position after it, which is at a whole
  // pixel beyond the text.
  if (cursor_enabled() && run_index == run_list->size() - 1 &&
      index == (run->is_rtl ? run->range.start() : run->range.end() - 1)) {
    bounds = RangeF(bounds.start(), ceilf(bounds.end()));
  }
  const Range rounded = bounds.Round();
  // The range is reversed for a right-to-left run, so its start is the edge where reading the
  // character begins.
  return run->is_rtl ? Range(rounded.end(), rounded.start()) : rounded;
}

// Returns one rectangle in view coordinates for each segment that |range| touches, so a range over
// several lines or directions gives several. The ends are first widened to whole graphemes. The
// run lists must already be current, and an empty range gives no rectangles.
std::vector<Rect> RenderTextHarfBuzz::GetSubstringBounds(const Range& range) {
  DCHECK(!update_display_run_list_);
  DCHECK(Range(0, text().length()).Contains(range));
  size_t start = range.GetMin();
  if (!IsValidCursorIndex(start))
    start = IndexOfAdjacentGrapheme(start, CURSOR_BACKWARD);
  size_t end = range.GetMax();
  if (!IsValidCursorIndex(end))
    end = IndexOfAdjacentGrapheme(end, CURSOR_FORWARD);
  const Range display_range(TextIndexToDisplayIndex(start),
                            TextIndexToDisplayIndex(end));
  DCHECK(Range(0, GetDisplayText().length()).Contains(display_range));

  std::vector<Rect> rects;
  if (display_range.is_empty())
    return rects;

  internal::TextRunList* run_list = GetRunList();
  for (size_t line_index = 0; line_index < lines().size(); ++line_index) {
    const internal::Line& line = lines()[line_index];
    // Only the last line may be empty.
    DCHECK(!line.segments.empty() || (line_index == lines().size() - 1));
    float line_x = 0;
    for (const internal::LineSegment& segment : line.segments) {
      const Range intersection = segment.char_range.Intersect(display_range);
      DCHECK(!intersection.is_reversed());
      if (intersection.IsValid() && !intersection.is_empty()) {
        const internal::TextRunHarfBuzz& run = *run_list->runs()[segment.run];
        const float width = run.GetGraphemeWidthForCharRange(this, intersection);
        // The distance to the left edge is the width of what lies left of the intersection: the
        // segment's earlier characters in a left-to-right run, its later ones in a right-to-left
        // run.
        const float x =
            line_x +
            (run.is_rtl
                 ? run.GetGraphemeWidthForCharRange(
                       this, Range(intersection.end(), segment.char_range.end()))
                 : run.GetGraphemeWidthForCharRange(
                       this,
                       Range(segment.char_range.start(), intersection.start())));
        // Rounds both edges up instead of rounding the width, so neighbouring ranges share an
        // edge. From 10.2 with a width of 5.5 the rectangle spans 11 to 16, and a neighbour that
        // starts at 15.7 also begins at 16.
        const int start_x = static_cast<int>(ceilf(x));
        const int end_x = static_cast<int>(ceilf(x + width));
        const Rect rect(start_x, 0, std::max(0, end_x - start_x),
                        static_cast<int>(line.size.height()));
        rects.push_back(rect + GetLineOffset(line_index));
      }
      line_x += internal::SegmentWidth(segment);
    }
  }
  return rects;
}

}  // namespace gfx
