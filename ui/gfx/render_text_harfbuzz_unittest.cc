/*
 * Checks the text layout engine from the bottom up: cluster and grapheme arithmetic on hand-built
 * runs, run ordering, itemization, shaping, line breaking, eliding, drawing, then caret movement
 * and bounds. Most tests set text and attributes on the fixture's RenderText, force a layout
 * through a wrapper, and compare runs, lines or carets with literal values. Many fix the glyph
 * width first, so that expected coordinates follow from counting glyphs. Tables of cases compare
 * ranges as strings, which shows a whole itemization or line break at once when one fails. Indices
 * count UTF-16 units, so an emoji takes two.
 */
#include "ui/gfx/render_text_harfbuzz.h"

#include <math.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/decorated_text.h"
#include "ui/gfx/font_list.h"

namespace gfx {

namespace {

// Copies unit by unit without decoding, so a surrogate pair stays two units and the ranges in the
// tests can be counted from the literal.
base::string16 S(std::u16string_view text) {
  return base::string16(text.begin(), text.end());
}

// Glyph advance that tests set so widths do not depend on the font.
const float kGlyphWidth = 10.0f;

// An aggregate, so the case tables can spell a half-open range as {start, end} in nested braces.
struct RangeCase {
  uint32_t start;
  uint32_t end;
};

std::vector<Range> ToRanges(const std::vector<RangeCase>& cases) {
  std::vector<Range> ranges;
  for (const RangeCase& c : cases)
    ranges.push_back(Range(c.start, c.end));
  return ranges;
}

// The display-text span of each line, in line order.
std::vector<Range> LineRanges(const std::vector<internal::Line>& lines) {
  std::vector<Range> ranges;
  for (const internal::Line& line : lines) {
    // An empty line still gets an entry, printed as [0,0), so the result keeps one range per line
    // and a trailing newline stays visible in the expected strings.
    if (line.segments.empty()) {
      ranges.push_back(Range());
      continue;
    }
    // Segments stand in visual order, so with right-to-left runs the first one need not hold the
    // lowest index. The minimum and maximum over the segments give the span whatever their order;
    // the extreme start values give way to the first segment.
    uint32_t min = UINT32_MAX;
    uint32_t max = 0;
    for (const internal::LineSegment& segment : line.segments) {
      min = std::min(min, segment.char_range.GetMin());
      max = std::max(max, segment.char_range.GetMax());
    }
    ranges.push_back(Range(min, max));
  }
  return ranges;
}

// Prints start and end as they are, without sorting them, so a reversed range would show up. Two
// lines [0,5) and [6,8) become "[0,5)[6,8)", and an empty list becomes the empty string.
std::string RangesToString(const std::vector<Range>& ranges) {
  std::string out;
  for (const Range& range : ranges)
    out += "[" + std::to_string(range.start()) + "," +
           std::to_string(range.end()) + ")";
  return out;
}

// Records the glyphs drawn.
class RecordingRenderer : public internal::SkiaTextRenderer {
 public:
  explicit RecordingRenderer(Canvas* canvas) : SkiaTextRenderer(canvas) {}
  // Stores the glyphs and does not call the base class, so nothing is painted. The three vectors
  // grow together: index i in each describes the same glyph, in drawing order across calls.
  void DrawPosText(const SkPoint* pos,
                   const uint16_t* glyphs,
                   size_t glyph_count) override {
    for (size_t i = 0; i < glyph_count; ++i) {
      glyphs_.push_back(glyphs[i]);
      positions_.push_back(pos[i]);
      // The color is not an argument; it is whatever the paint holds at the time of this call. It
      // must be read here, because the paint can change before the next batch of glyphs.
      colors_.push_back(paint().getColor());
    }
  }
  // Underlines and strikes are dropped, so the recorded vectors hold glyphs alone.
  void DrawDecorations(int, int, int, bool, bool, bool) override {}

  const std::vector<uint16_t>& glyphs() const { return glyphs_; }
  const std::vector<SkPoint>& positions() const { return positions_; }
  const std::vector<SkColor>& colors() const { return colors_; }

 private:
  std::vector<uint16_t> glyphs_;
  std::vector<SkPoint> positions_;
  std::vector<SkColor> colors_;
};

const char kFontDescription[] = "DejaVu Sans, 13px";

// Render text starts from the default font list, which needs a description.
FontList SetUpDefaultFontList() {
  FontList::SetDefaultFontDescription(kFontDescription);
  return FontList(kFontDescription);
}

}  // namespace

// Holds one RenderText and wraps the calls that tests make into its layout. Each TEST_F body is a
// subclass of this fixture, and C++ friendship is not inherited, so access to internals such as
// display_run_list_ belongs in these wrappers and not in the tests.
class RenderTextHarfBuzzTest : public testing::Test {
 protected:
  // Initializing font_list_ also sets the default font description. Since font_list_ is declared
  // before render_text_, the default is in place by the time render_text_ is constructed.
  RenderTextHarfBuzzTest() : font_list_(SetUpDefaultFontList()) {
    render_text_.SetFontList(font_list_);
  }

  // Every glyph kGlyphWidth wide, the text left-aligned in a wide rectangle.
  void UseFixedGlyphWidth(float width = kGlyphWidth) {
    render_text_.set_glyph_width_for_test(width);
    // An enabled cursor changes the measured edge of the last glyph: with 10.2-wide glyphs,
    // GlyphBounds sees "b" end at 21 and not at 20. Turning it off keeps the expected widths plain
    // multiples of the glyph width.
    render_text_.SetCursorEnabled(false);
    render_text_.SetDisplayRect(Rect(0, 0, 1000, font_list_.GetHeight()));
  }

  // Replaces the display rectangle, so it has to come after UseFixedGlyphWidth, which would widen
  // the rectangle to 1000 again and undo the wrapping width. The height of 1000 leaves ample room
  // for the few lines these tests use.
  void SetMultilineText(std::u16string_view text, int width) {
    render_text_.SetMultiline(true);
    render_text_.SetText(S(text));
    render_text_.SetDisplayRect(Rect(0, 0, width, 1000));
  }

  void EnsureLayout() { render_text_.EnsureLayout(); }

  // Layout comes first because it settles which list is current: the display run list when the
  // text is elided, the layout run list otherwise. The list stays owned by render_text_, so fetch
  // it again after changing the text or its styles.
  internal::TextRunList* GetRunList() {
    render_text_.EnsureLayout();
    return render_text_.GetRunList();
  }

  // Lists the runs in logical order, by text position. Visual order needs the list's
  // visual_to_logical().
  std::vector<Range> RunRanges() {
    std::vector<Range> ranges;
    for (const auto& run : GetRunList()->runs())
      ranges.push_back(run->range);
    return ranges;
  }

  std::string LinesString() {
    render_text_.EnsureLayout();
    return RangesToString(LineRanges(render_text_.lines()));
  }

  // Does not lay out, so call EnsureLayout() or GetRunList() first to see the state for the
  // current settings. Null means that the text is shown without eliding.
  internal::TextRunList* display_run_list() {
    return render_text_.display_run_list_.get();
  }
  // Reads the flag without laying out, so a test can see whether a change by itself marked the
  // runs for rebuilding. Calling GetRunList() first would hide that.
  bool layout_run_list_stale() const {
    return render_text_.update_layout_run_list_;
  }

  // Compares position and affinity separately, so a failure tells which of them differs. |where|
  // names the table row, since the expectations run inside loops.
  void ExpectModel(const SelectionModel& expected,
                   const SelectionModel& actual,
                   const std::string& where) {
    EXPECT_EQ(expected.caret_pos(), actual.caret_pos()) << where;
    EXPECT_EQ(expected.caret_affinity(), actual.caret_affinity()) << where;
  }

  SelectionModel AdjacentChar(const SelectionModel& from,
                              VisualCursorDirection direction) {
    render_text_.EnsureLayout();
    return render_text_.AdjacentCharSelectionModel(from, direction);
  }
  SelectionModel AdjacentWord(const SelectionModel& from,
                              VisualCursorDirection direction) {
    render_text_.EnsureLayout();
    return render_text_.AdjacentWordSelectionModel(from, direction);
  }
  std::vector<Rect> SubstringBounds(const Range& range) {
    render_text_.EnsureLayout();
    return render_text_.GetSubstringBounds(range);
  }
  size_t DisplayIndexToTextIndex(size_t index) {
    return render_text_.DisplayIndexToTextIndex(index);
  }
  bool DecoratedText(const Range& range, gfx::DecoratedText* decorated) {
    return render_text_.GetDecoratedTextForRange(range, decorated);
  }
  void DrawVisualText(internal::SkiaTextRenderer* renderer) {
    render_text_.EnsureLayout();
    render_text_.DrawVisualText(renderer);
  }
  int DisplayTextBaseline() { return render_text_.GetDisplayTextBaseline(); }

  // A run with hand-made glyphs: |clusters| per glyph, each glyph
  // |advance| wide.
  static std::unique_ptr<internal::TextRunHarfBuzz> MakeRun(
      const Range& range,
      bool is_rtl,
      const std::vector<uint32_t>& clusters,
      const std::vector<float>& xs,
      float width) {
    // |xs| needs at least one entry for each cluster. |width| is passed separately because the
    // last glyph has no successor whose position could mark its end. For right-to-left runs the
    // clusters are given in descending order, as glyphs are stored from left to right.
    auto run = std::make_unique<internal::TextRunHarfBuzz>(Font());
    run->range = range;
    run->is_rtl = is_rtl;
    // The bidi level must agree with |is_rtl|: odd levels are right-to-left.
    run->level = is_rtl ? 1 : 0;
    run->glyph_count = clusters.size();
    run->glyph_to_char = clusters;
    run->glyphs.reset(new uint16_t[clusters.size()]);
    run->positions.reset(new SkPoint[clusters.size()]);
    for (size_t i = 0; i < clusters.size(); ++i) {
      // Glyph ids start at 1, since 0 stands for a missing glyph and would be counted by
      // CountZeroGlyphs().
      run->glyphs[i] = static_cast<uint16_t>(i + 1);
      run->positions[i].set(xs[i], 0);
    }
    run->width = width;
    return run;
  }

  FontList font_list_;
  RenderTextHarfBuzz render_text_;
};

// A cluster runs from its own character index to that of the logically next cluster. In {0, 2},
// position 1 belongs to the cluster starting at 0, which ends where 2 begins: characters [0,2),
// glyph [0,1). Right-to-left, {2, 0} gives the same characters, but their glyph is the second one,
// [1,2).
TEST_F(RenderTextHarfBuzzTest, ClustersMapCharactersToGlyphs) {
  struct {
    bool is_rtl;
    std::vector<uint32_t> clusters;
    uint32_t pos;
    RangeCase chars;
    RangeCase glyphs;
  } cases[] = {
      {false, {0, 1, 2}, 1, {1, 2}, {1, 2}},
      {false, {0, 1, 2}, 2, {2, 3}, {2, 3}},
      // A ligature of characters 0 and 1.
      {false, {0, 2}, 1, {0, 2}, {0, 1}},
      // Two glyphs of one cluster.
      {false, {0, 0, 1}, 0, {0, 1}, {0, 2}},
      {true, {2, 1, 0}, 0, {0, 1}, {2, 3}},
      {true, {2, 1, 0}, 2, {2, 3}, {0, 1}},
      {true, {2, 0}, 1, {0, 2}, {1, 2}},
  };
  for (const auto& c : cases) {
    std::vector<float> xs;
    for (size_t i = 0; i < c.clusters.size(); ++i)
      xs.push_back(i * kGlyphWidth);
    auto run = MakeRun(Range(0, 3), c.is_rtl, c.clusters, xs,
                       c.clusters.size() * kGlyphWidth);
    Range chars;
    Range glyphs;
    run->GetClusterAt(c.pos, &chars, &glyphs);
    const std::string where = RangesToString(ToRanges({c.chars})) + " at " +
                              std::to_string(c.pos);
    EXPECT_EQ(Range(c.chars.start, c.chars.end), chars) << where;
    EXPECT_EQ(Range(c.glyphs.start, c.glyphs.end), glyphs) << where;
  }

  auto rtl = MakeRun(Range(0, 3), true, {2, 1, 0}, {0, 10, 20}, 30);
  // Characters 0 and 1 are drawn by glyphs 2 and 1, so the glyph range is [1,3), still in
  // ascending order although the text runs the other way.
  EXPECT_EQ(Range(1, 3), rtl->CharRangeToGlyphRange(Range(0, 2)));
  auto ltr = MakeRun(Range(0, 3), false, {0, 2}, {0, 10}, 20);
  // Character 1 sits inside the ligature of glyph 0, so a range that starts there takes in the
  // whole glyph, and character 2 adds glyph 1.
  EXPECT_EQ(Range(0, 2), ltr->CharRangeToGlyphRange(Range(1, 3)));
}

TEST_F(RenderTextHarfBuzzTest, GraphemesSplitALigatureIntoWholePixels) {
  render_text_.SetText(S(u"abc"));
  // Characters 0 and 1 form one glyph 11 wide; 2 has its own, 9 wide.
  auto run = MakeRun(Range(0, 3), false, {0, 2}, {0, 11}, 20);
  // Stands for the runs drawn to the left of this one. Grapheme bounds include it, so the values
  // below start at 100; the width queries further down do not.
  run->preceding_run_widths = 100;

  const RangeF first = run->GetGraphemeBounds(&render_text_, 0);
  const RangeF second = run->GetGraphemeBounds(&render_text_, 1);
  const RangeF third = run->GetGraphemeBounds(&render_text_, 2);
  EXPECT_EQ(100.0f, first.start());
  EXPECT_EQ(106.0f, first.end());  // 11 / 2 rounds to 6.
  EXPECT_EQ(106.0f, second.start());
  EXPECT_EQ(111.0f, second.end());
  // The last cluster ends at the run's width.
  EXPECT_EQ(111.0f, third.start());
  EXPECT_EQ(120.0f, third.end());

  // Glyph 1 starts at 11 and the run ends at 20, which leaves 9.
  EXPECT_EQ(9.0f, run->GetGlyphWidthForCharRange(Range(2, 3)));
  EXPECT_EQ(20.0f, run->GetGlyphWidthForCharRange(Range(0, 3)));
  // Adds up grapheme bounds: 111 - 106 = 5 for the second half of the ligature, plus 120 - 111 = 9
  // for the last character.
  EXPECT_EQ(14.0f,
            run->GetGraphemeWidthForCharRange(&render_text_, Range(1, 3)));
  EXPECT_EQ(0.0f,
            run->GetGraphemeWidthForCharRange(&render_text_, Range(1, 1)));
}

// With no glyphs there are no clusters to search and the glyph arrays are not even allocated. The
// queries must answer from the range and the preceding width alone: the whole range as one
// cluster, an empty glyph range, and zero-width bounds at 7.
TEST_F(RenderTextHarfBuzzTest, UnshapedRunAnswersWithItsWholeRange) {
  render_text_.SetText(S(u"abcd"));
  auto run = std::make_unique<internal::TextRunHarfBuzz>(Font());
  run->range = Range(1, 4);
  run->glyph_count = 0;
  run->width = 0;
  run->preceding_run_widths = 7;
  Range chars;
  Range glyphs;
  run->GetClusterAt(2, &chars, &glyphs);
  EXPECT_EQ(Range(1, 4), chars);
  EXPECT_TRUE(glyphs.is_empty());
  const RangeF bounds = run->GetGraphemeBounds(&render_text_, 2);
  EXPECT_EQ(7.0f, bounds.start());
  EXPECT_EQ(7.0f, bounds.end());
  EXPECT_EQ(0.0f, run->GetGlyphWidthForCharRange(Range(2, 3)));
}

// Levels 0, 1, 1, 0 reverse the two middle runs, which gives the visual order 0, 2, 1, 3.
// Preceding widths add up in that order: run 2 follows the 10 of run 0, run 1 follows 10 + 30 =
// 40, and run 3 follows 40 + 20 = 60.
TEST_F(RenderTextHarfBuzzTest, RunListOrdersRunsVisually) {
  internal::TextRunList list;
  const struct {
    uint8_t level;
    float width;
  } runs[] = {{0, 10}, {1, 20}, {1, 30}, {0, 40}};
  uint32_t start = 0;
  for (const auto& r : runs) {
    auto run = std::make_unique<internal::TextRunHarfBuzz>(Font());
    run->range = Range(start, start + 1);
    run->level = r.level;
    run->is_rtl = r.level % 2;
    run->width = r.width;
    list.Add(std::move(run));
    ++start;
  }
  // The index map has to exist before the widths are summed, because the sums follow visual order.
  list.InitIndexMap();
  list.UpdatePrecedingRunWidths();
  const int32_t expected_visual_to_logical[] = {0, 2, 1, 3};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(expected_visual_to_logical[i], list.visual_to_logical(i)) << i;
    // The two maps must be inverses of each other.
    EXPECT_EQ(i, list.logical_to_visual(list.visual_to_logical(i))) << i;
  }
  EXPECT_EQ(0.0f, list.runs()[0]->preceding_run_widths);
  EXPECT_EQ(40.0f, list.runs()[1]->preceding_run_widths);
  EXPECT_EQ(10.0f, list.runs()[2]->preceding_run_widths);
  EXPECT_EQ(60.0f, list.runs()[3]->preceding_run_widths);
  EXPECT_EQ(100.0f, list.width());
  EXPECT_EQ(2u, list.FindRunIndexAt(2));
  // A position past the last run yields the number of runs, so callers have to check the result
  // before using it as an index.
  EXPECT_EQ(4u, list.FindRunIndexAt(4));

  // A list with one run must still get a valid map in both directions, each sending 0 to 0.
  internal::TextRunList single;
  single.Add(std::make_unique<internal::TextRunHarfBuzz>(Font()));
  single.InitIndexMap();
  EXPECT_EQ(0, single.visual_to_logical(0));
  EXPECT_EQ(0, single.logical_to_visual(0));
}

TEST_F(RenderTextHarfBuzzTest, ItemizationBreaksRuns) {
  struct {
    std::u16string_view text;
    std::vector<RangeCase> runs;
  } cases[] = {
      // A newline is a run of its own.
      {u"a\nb", {{0, 1}, {1, 2}, {2, 3}}},
      // Brackets apart from digits, though all are Common.
      {u"1(2)3", {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},
      // Arrows, then Miscellaneous Symbols.
      {u"\u2192\u2603", {{0, 1}, {1, 2}}},
      // An ASCII digit, then a non-ASCII Common character.
      {u"1\u2026", {{0, 1}, {1, 2}}},
      // Latin, then Common.
      {u"ab1", {{0, 2}, {2, 3}}},
      // By bidi level; the space stays with the Latin letters.
      {u"abc \u05d0\u05d1\u05d2", {{0, 4}, {4, 7}}},
      // A run never ends inside a grapheme: the mark stays with its
      // bracket, the joiner with its letter.
      {u")\u0301(", {{0, 2}, {2, 3}}},
      {u"a\u05d1\u200d", {{0, 1}, {1, 3}}},
  };
  render_text_.SetMultiline(true);
  // The direction and script checks after this loop read the runs of the last row, so keep that
  // row last or adapt them when adding cases.
  for (const auto& c : cases) {
    render_text_.SetText(S(c.text));
    EXPECT_EQ(RangesToString(ToRanges(c.runs)), RangesToString(RunRanges()))
        << RangesToString(ToRanges(c.runs));
  }
  // The Hebrew run of the last case.
  EXPECT_TRUE(GetRunList()->runs()[1]->is_rtl);
  EXPECT_EQ(USCRIPT_HEBREW, GetRunList()->runs()[1]->script);
  EXPECT_EQ(USCRIPT_LATIN, GetRunList()->runs()[0]->script);
}

TEST_F(RenderTextHarfBuzzTest, StylesSplitRunsColorsDoNotAndOnlyStylesReshape) {
  render_text_.SetText(S(u"abcdef"));
  render_text_.ApplyColor(SK_ColorRED, Range(1, 3));
  // Besides checking that a color leaves one run, this lays the text out and so clears the stale
  // flag. The checks below rely on starting from that state.
  EXPECT_EQ("[0,6)", RangesToString(RunRanges()));

  render_text_.SetColor(SK_ColorBLUE);
  EXPECT_FALSE(layout_run_list_stale());

  render_text_.ApplyStyle(ITALIC, true, Range(3, 6));
  EXPECT_TRUE(layout_run_list_stale());
  EXPECT_EQ("[0,3)[3,6)", RangesToString(RunRanges()));
  // The old single run was rebuilt as two, and the italic flag reached just the second, which
  // covers [3,6).
  EXPECT_FALSE(GetRunList()->runs()[0]->italic);
  EXPECT_TRUE(GetRunList()->runs()[1]->italic);
}

// Four one-character runs share a line, each with its own size and vertical offset. Offsets grow
// downwards: the subscript moves down by the font's descent, height minus baseline, and the
// superscript moves up by cap height minus height, a negative number. INFERIOR shrinks the text
// but leaves it on the baseline.
TEST_F(RenderTextHarfBuzzTest, SmallerBaselinesShrinkAndMoveTheRun) {
  const FontList font_list("DejaVu Sans, 12px");
  const Font& primary = font_list.GetPrimaryFont();
  render_text_.SetFontList(font_list);
  render_text_.SetText(S(u"abcd"));
  render_text_.ApplyBaselineStyle(SUBSCRIPT, Range(1, 2));
  render_text_.ApplyBaselineStyle(SUPERSCRIPT, Range(2, 3));
  render_text_.ApplyBaselineStyle(INFERIOR, Range(3, 4));
  const auto& runs = GetRunList()->runs();
  ASSERT_EQ(4u, runs.size());
  EXPECT_EQ(12, runs[0]->font_size);
  EXPECT_EQ(0, runs[0]->baseline_offset);
  // 12 * 5 / 9 = 6.67.
  EXPECT_EQ(7, runs[1]->font_size);
  EXPECT_EQ(primary.GetHeight() - primary.GetBaseline(),
            runs[1]->baseline_offset);
  EXPECT_EQ(7, runs[2]->font_size);
  EXPECT_EQ(primary.GetCapHeight() - primary.GetHeight(),
            runs[2]->baseline_offset);
  EXPECT_EQ(7, runs[3]->font_size);
  EXPECT_EQ(0, runs[3]->baseline_offset);
}

TEST_F(RenderTextHarfBuzzTest, TheFontListServesBeforeFallbackFonts) {
  // The monospaced face has no Hebrew; the proportional one has.
  render_text_.SetFontList(FontList("DejaVu Sans Mono, DejaVu Sans, 12px"));
  render_text_.SetText(S(u"\u05d0\u05d1"));
  internal::TextRunHarfBuzz* run = GetRunList()->runs()[0].get();
  EXPECT_EQ("DejaVu Sans", run->font.GetFontName());
  EXPECT_EQ(0u, run->CountZeroGlyphs());
  EXPECT_GT(run->width, 0);

  // No font has a private-use character: the earliest font with the fewest
  // missing glyphs keeps the run.
  render_text_.SetText(S(u"\ue000"));
  // SetText() makes the earlier run pointer stale, so the run is fetched again after a new layout.
  run = GetRunList()->runs()[0].get();
  EXPECT_EQ("DejaVu Sans Mono", run->font.GetFontName());
  EXPECT_EQ(1u, run->CountZeroGlyphs());
}

// Which fallback font gets picked depends on the system, so the test asks only that it is another
// font, that it has both letters, and that it keeps the requested size of 12.
TEST_F(RenderTextHarfBuzzTest, FallbackFontsServeWhatTheFontListLacks) {
  render_text_.SetFontList(FontList("DejaVu Sans Mono, 12px"));
  render_text_.SetText(S(u"\u05d0\u05d1"));
  const internal::TextRunHarfBuzz& run = *GetRunList()->runs()[0];
  EXPECT_NE("DejaVu Sans Mono", run.font.GetFontName());
  EXPECT_EQ(0u, run.CountZeroGlyphs());
  EXPECT_EQ(12, run.font_size);
}

// Uses the real font metrics, so it checks relations and not pixel values: one glyph per letter,
// positions that start at 0 and grow, and a width that reaches past the start of the last glyph.
TEST_F(RenderTextHarfBuzzTest, ShapingGivesGlyphsPositionsAndWidth) {
  render_text_.SetText(S(u"abc"));
  const internal::TextRunHarfBuzz& run = *GetRunList()->runs()[0];
  ASSERT_EQ(3u, run.glyph_count);
  EXPECT_EQ(0u, run.CountZeroGlyphs());
  EXPECT_EQ(0.0f, run.positions[0].x());
  for (size_t i = 0; i < run.glyph_count; ++i) {
    EXPECT_EQ(i, run.glyph_to_char[i]);
    if (i > 0) {
      EXPECT_GT(run.positions[i].x(), run.positions[i - 1].x());
    }
  }
  EXPECT_GT(run.width, run.positions[2].x());
  // With a single run on a single line, the string is exactly as wide as the run. The integer size
  // rounds that width up.
  EXPECT_EQ(run.width, render_text_.GetStringSizeF().width());
  EXPECT_EQ(static_cast<int>(ceilf(run.width)),
            render_text_.GetStringSize().width());
}

// The text splits into Latin [0,2), Hebrew [2,5) and Latin [5,7), seven glyphs of 10 and so 70
// wide. The minimum height of 50 sets the line height, while the baseline stays that of the font
// list.
TEST_F(RenderTextHarfBuzzTest, SingleLineHoldsEveryRunInVisualOrder) {
  UseFixedGlyphWidth();
  render_text_.SetMinLineHeight(50);
  render_text_.SetText(S(u"ab\u05d0\u05d1\u05d2cd"));
  EnsureLayout();
  ASSERT_EQ(1u, render_text_.lines().size());
  const internal::Line& line = render_text_.lines()[0];
  ASSERT_EQ(3u, line.segments.size());
  internal::TextRunList* runs = GetRunList();
  for (size_t i = 0; i < line.segments.size(); ++i)
    EXPECT_EQ(runs->visual_to_logical(i), static_cast<int>(line.segments[i].run));
  EXPECT_EQ(70.0f, line.size.width());
  EXPECT_EQ(50.0f, line.size.height());
  EXPECT_EQ(SizeF(70, 50), render_text_.GetStringSizeF());
  EXPECT_EQ(font_list_.GetBaseline(), DisplayTextBaseline());
}

// Glyphs are 10 wide, so results follow from counting. At width 35, "ab " takes 30 and "cd" would
// reach 50, so it wraps. At width 25 a line holds two glyphs: wrapping cuts "abcdef " into
// [0,2)[2,4)[4,6)[6,7), truncating keeps [0,2) and drops the rest of the word, and ignoring lets
// the word overflow as [0,7). In all three, "gh" starts a new line.
TEST_F(RenderTextHarfBuzzTest, MultilineLayout) {
  struct {
    std::u16string_view text;
    int width;
    WordWrapBehavior behavior;
    const char* lines;
  } cases[] = {
      // Width 0 wraps only at hard newlines.
      {u"ab cd\nef", 0, IGNORE_LONG_WORDS, "[0,5)[6,8)"},
      // A trailing newline leaves an empty last line.
      {u"ab\n", 0, IGNORE_LONG_WORDS, "[0,2)[0,0)"},
      // A newline alone on its line stays on it.
      {u"a\n\nb", 0, IGNORE_LONG_WORDS, "[0,1)[2,3)[3,4)"},
      {u"ab cd", 60, IGNORE_LONG_WORDS, "[0,5)"},
      {u"ab cd", 35, IGNORE_LONG_WORDS, "[0,3)[3,5)"},
      {u"abcdef gh", 25, WRAP_LONG_WORDS, "[0,2)[2,4)[4,6)[6,7)[7,9)"},
      {u"abcdef gh", 25, TRUNCATE_LONG_WORDS, "[0,2)[7,9)"},
      {u"abcdef gh", 25, IGNORE_LONG_WORDS, "[0,7)[7,9)"},
      // Narrower than a glyph: one grapheme per line, pairs kept whole.
      {u"abc", 5, WRAP_LONG_WORDS, "[0,1)[1,2)[2,3)"},
      {u"\U0001F600\U0001F600", 5, WRAP_LONG_WORDS, "[0,2)[2,4)"},
      {u"e\u0301x", 5, WRAP_LONG_WORDS, "[0,2)[2,3)"},
      // A newline word after an overflowing word adds no empty line.
      {u"abcdef\u2028\ngh", 25, IGNORE_LONG_WORDS, "[0,7)[8,10)"},
  };
  // Called once ahead of the loop; SetMultilineText then sets the rectangle for each row.
  UseFixedGlyphWidth();
  for (const auto& c : cases) {
    render_text_.SetWordWrapBehavior(c.behavior);
    SetMultilineText(c.text, c.width);
    EXPECT_EQ(c.lines, LinesString())
        << c.lines << " width " << c.width << " behavior " << c.behavior;
  }
}

// Three lines at the minimum height of 40 start at 0, 40 and 80 and total 120. The string's width
// is that of its widest line, 20.
TEST_F(RenderTextHarfBuzzTest, LinesStackAtLeastAsHighAsTheMinimum) {
  UseFixedGlyphWidth();
  render_text_.SetMinLineHeight(40);
  SetMultilineText(u"ab\ncd\nef", 0);
  EnsureLayout();
  const std::vector<internal::Line>& lines = render_text_.lines();
  ASSERT_EQ(3u, lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(40.0f, lines[i].size.height()) << i;
    EXPECT_EQ(static_cast<int>(40 * i), lines[i].preceding_heights) << i;
    EXPECT_GE(lines[i].baseline, font_list_.GetBaseline()) << i;
  }
  EXPECT_EQ(SizeF(20, 120), render_text_.GetStringSizeF());
}

// Seven glyphs make the run 70 wide, and 45 holds the first four. These are the rightmost ones in
// a right-to-left run, so the first line covers x 30 to 70 and the second 0 to 30. The x ranges
// are measured across the unwrapped text, not from the start of each line.
TEST_F(RenderTextHarfBuzzTest, WrappedRightToLeftRunPlacesItsFirstPieceRight) {
  UseFixedGlyphWidth();
  SetMultilineText(u"\u05d0\u05d1\u05d2 \u05d3\u05d4\u05d5", 45);
  EnsureLayout();
  const std::vector<internal::Line>& lines = render_text_.lines();
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("[0,4)[4,7)", LinesString());
  const internal::LineSegment& first = lines[0].segments[0];
  const internal::LineSegment& second = lines[1].segments[0];
  EXPECT_EQ(30.0f, first.x_range.start());
  EXPECT_EQ(70.0f, first.x_range.end());
  EXPECT_EQ(0.0f, second.x_range.start());
  EXPECT_EQ(30.0f, second.x_range.end());
}

TEST_F(RenderTextHarfBuzzTest, EmptyTextHasOneEmptyLine) {
  render_text_.SetMinLineHeight(100);
  // GetRunList() performs the layout that lines() on the next line depends on. Empty text has no
  // runs, yet it keeps one line, so its height and baseline stay defined.
  EXPECT_TRUE(GetRunList()->runs().empty());
  EXPECT_EQ(1u, render_text_.lines().size());
  EXPECT_EQ(SizeF(0, 100), render_text_.GetStringSizeF());
  EXPECT_EQ(font_list_.GetBaseline(), DisplayTextBaseline());
}

TEST_F(RenderTextHarfBuzzTest, OnlyElidedTextGetsADisplayRunList) {
  UseFixedGlyphWidth();
  render_text_.SetText(S(u"abcdefghij"));
  // Narrows the rectangle set by UseFixedGlyphWidth() to 45, far less than the 100 that the ten
  // glyphs need. Fading must still leave the text whole; only the eliding behavior further down
  // shortens it.
  render_text_.SetDisplayRect(Rect(0, 0, 45, 20));
  for (ElideBehavior behavior : {NO_ELIDE, FADE_TAIL}) {
    render_text_.SetElideBehavior(behavior);
    EnsureLayout();
    EXPECT_FALSE(display_run_list()) << behavior;
    EXPECT_FALSE(render_text_.text_elided()) << behavior;
  }

  render_text_.SetElideBehavior(ELIDE_TAIL);
  internal::TextRunList* runs = GetRunList();
  ASSERT_TRUE(render_text_.text_elided());
  EXPECT_EQ(display_run_list(), runs);
  const base::string16& display = render_text_.GetDisplayText();
  EXPECT_LT(display.size(), render_text_.text().size());
  // The display run list indexes the display text, not the original, so its last run ends at the
  // shortened length.
  EXPECT_EQ(display.size(), runs->runs().back()->range.end());

  // Multi-line text without a line limit is never elided.
  render_text_.SetMultiline(true);
  // Switching to multi-line must also discard the display run list built above, not just stop
  // using it.
  EnsureLayout();
  EXPECT_FALSE(render_text_.text_elided());
  EXPECT_FALSE(display_run_list());
}

TEST_F(RenderTextHarfBuzzTest, MultilineTextElidesAtItsLineLimit) {
  render_text_.SetElideBehavior(ELIDE_TAIL);
  render_text_.SetMaxLines(1);
  SetMultilineText(u"abc def ghi jkl mno pqr stu", 60);
  internal::TextRunList* runs = GetRunList();
  ASSERT_TRUE(render_text_.text_elided());
  EXPECT_EQ(display_run_list(), runs);
  EXPECT_EQ(1u, render_text_.lines().size());
  const base::string16& display = render_text_.GetDisplayText();
  ASSERT_FALSE(display.empty());
  EXPECT_EQ(0x2026, display.back());
}

// Itemization gives four runs: "a", two newlines and "b". Only runs 0 and 3 may reach the
// renderer, though the newlines still take part in the line ranges.
TEST_F(RenderTextHarfBuzzTest, NewlinesAreLaidOutButNotDrawn) {
  // The second newline has a line of its own.
  SetMultilineText(u"a\n\nb", 100);
  Canvas canvas(Size(100, 100), 1.0f, false);
  RecordingRenderer renderer(&canvas);
  DrawVisualText(&renderer);
  EXPECT_EQ("[0,1)[2,3)[3,4)", LinesString());
  ASSERT_EQ(2u, renderer.glyphs().size());
  EXPECT_EQ(GetRunList()->runs()[0]->glyphs[0], renderer.glyphs()[0]);
  EXPECT_EQ(GetRunList()->runs()[3]->glyphs[0], renderer.glyphs()[1]);
  // The second line's glyph is drawn on its own baseline.
  EXPECT_GT(renderer.positions()[1].y(), renderer.positions()[0].y());
}

// Visually the order is a, b, then characters 3 and 2. Red covers characters 1 and 2, so the
// colors read black, red, black, red. The color change falls inside the Latin run, which is split
// for drawing but not for shaping. The superscript makes character 3 a run of its own, logically
// the third and also drawn third.
TEST_F(RenderTextHarfBuzzTest, GlyphsAreDrawnInVisualOrderInTheirColors) {
  UseFixedGlyphWidth();
  render_text_.SetText(S(u"ab\u05d0\u05d1"));
  render_text_.ApplyColor(SK_ColorRED, Range(1, 3));
  render_text_.ApplyBaselineStyle(SUPERSCRIPT, Range(3, 4));
  Canvas canvas(Size(100, 100), 1.0f, false);
  RecordingRenderer renderer(&canvas);
  DrawVisualText(&renderer);

  // The Hebrew run is drawn right to left: its last letter first.
  ASSERT_EQ(4u, renderer.glyphs().size());
  const SkColor expected_colors[] = {SK_ColorBLACK, SK_ColorRED, SK_ColorBLACK,
                                     SK_ColorRED};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(10.0f * i, renderer.positions()[i].x()) << i;
    EXPECT_EQ(expected_colors[i], renderer.colors()[i]) << i;
  }
  // The superscript sits higher than the letters on the baseline.
  const auto& runs = GetRunList()->runs();
  ASSERT_EQ(3u, runs.size());
  EXPECT_EQ(renderer.positions()[0].y() + runs[2]->baseline_offset,
            renderer.positions()[2].y());
  EXPECT_LT(runs[2]->baseline_offset, 0);
}

TEST_F(RenderTextHarfBuzzTest, ElidedLongWordsAreFatalInMultilineText) {
  UseFixedGlyphWidth();
  render_text_.SetWordWrapBehavior(ELIDE_LONG_WORDS);
  SetMultilineText(u"abcdef", 25);
  // The word is 60 wide in a rectangle of 25, so layout has to deal with a long word. Setting the
  // text does not lay it out yet, so the failure happens inside the death statement. The message
  // is matched as a regular expression, hence the escaped bars.
  EXPECT_DEATH(EnsureLayout(),
               "word_wrap_behavior_ == TRUNCATE_LONG_WORDS \\|\\| "
               "word_wrap_behavior_ == WRAP_LONG_WORDS");
}

// Obscuring shows one bullet per code point, so the two units of the emoji collapse into one:
// display index 1 maps to text index 2, and 2 to 3.
TEST_F(RenderTextHarfBuzzTest, ObscuredTextMapsBulletsToCodePoints) {
  render_text_.SetObscured(true);
  render_text_.SetText(S(u"\U0001F600b"));
  EXPECT_EQ(0u, DisplayIndexToTextIndex(0));
  EXPECT_EQ(2u, DisplayIndexToTextIndex(1));
  EXPECT_EQ(3u, DisplayIndexToTextIndex(2));

  // A revealed pair keeps both its units, so the bullets after it stand one
  // unit further on; inside the pair is its end.
  render_text_.SetText(S(u"a\U0001F600b"));
  render_text_.SetObscuredRevealIndex(1);
  // The display text is a bullet, the revealed pair and a bullet, four units in all. Index 2 falls
  // inside the pair and maps to its end at 3, the same as index 3, where the last bullet begins.
  const size_t kTextIndices[] = {0, 1, 3, 3, 4};
  for (size_t i = 0; i < arraysize(kTextIndices); ++i)
    EXPECT_EQ(kTextIndices[i], DisplayIndexToTextIndex(i)) << i;
  // The carets step over the whole emoji, and each character has bounds.
  SelectionModel caret(0, CURSOR_BACKWARD);
  // Checks the bounds at the caret's present position before each move, so positions 0, 1 and 3
  // are covered on the way to 4.
  for (size_t expected : {1u, 3u, 4u}) {
    EXPECT_FALSE(render_text_.GetGlyphBounds(caret.caret_pos()).is_empty())
        << caret.caret_pos();
    caret = AdjacentChar(caret, CURSOR_RIGHT);
    EXPECT_EQ(expected, caret.caret_pos());
  }
  for (size_t expected : {3u, 1u, 0u}) {
    caret = AdjacentChar(caret, CURSOR_LEFT);
    EXPECT_EQ(expected, caret.caret_pos());
  }

  gfx::DecoratedText decorated;
  // A marker value: the call on obscured text must fail and also leave the caller's output
  // untouched, so the hidden characters do not leak out.
  decorated.text = S(u"kept");
  EXPECT_FALSE(DecoratedText(Range(0, 1), &decorated));
  EXPECT_EQ(S(u"kept"), decorated.text);
}

// Attribute ranges count from the start of the extracted text. The run [0,2) is clipped to [1,2)
// and becomes [0,1); the styled run [2,4) becomes [1,3). Underline travels in the font style,
// while the strike is a flag of its own.
TEST_F(RenderTextHarfBuzzTest, DecoratedTextFollowsTheRuns) {
  render_text_.SetText(S(u"abcd"));
  render_text_.ApplyStyle(ITALIC, true, Range(2, 4));
  render_text_.ApplyStyle(UNDERLINE, true, Range(2, 4));
  render_text_.ApplyStyle(STRIKE, true, Range(2, 4));
  gfx::DecoratedText decorated;
  ASSERT_TRUE(DecoratedText(Range(1, 4), &decorated));
  EXPECT_EQ(S(u"bcd"), decorated.text);
  ASSERT_EQ(2u, decorated.attributes.size());
  EXPECT_EQ(Range(0, 1), decorated.attributes[0].range);
  EXPECT_EQ(Font::NORMAL, decorated.attributes[0].font.GetStyle());
  EXPECT_FALSE(decorated.attributes[0].strike);
  EXPECT_EQ(Range(1, 3), decorated.attributes[1].range);
  EXPECT_EQ(Font::ITALIC | Font::UNDERLINE,
            decorated.attributes[1].font.GetStyle());
  EXPECT_TRUE(decorated.attributes[1].strike);
  EXPECT_FALSE(decorated.attributes[1].diagonal_strike);
}

TEST_F(RenderTextHarfBuzzTest, StringSizeRoundsTheWidthUp) {
  UseFixedGlyphWidth(10.2f);
  render_text_.SetText(S(u"a"));
  EXPECT_EQ(10.2f, render_text_.GetStringSizeF().width());
  EXPECT_EQ(11, render_text_.GetStringSize().width());
  EXPECT_EQ(static_cast<int>(render_text_.GetStringSizeF().height()),
            render_text_.GetStringSize().height());
}

// The half of the glyph that is hit picks the caret. In "ab", x = 2 is the left half of the first
// glyph and gives 0, x = 7 gives 1 leaning back to it, and x = 12 gives 1 leaning forward to "b".
// Points above the text go to its start and points below to its end, whatever their x.
TEST_F(RenderTextHarfBuzzTest, FindCursorPosition) {
  UseFixedGlyphWidth();
  // Halfway down the font's height, so that these points hit the line itself.
  const int y = font_list_.GetHeight() / 2;
  struct {
    std::u16string_view text;
    Point point;
    size_t pos;
    LogicalCursorDirection affinity;
  } cases[] = {
      {u"ab", Point(2, y), 0, CURSOR_FORWARD},
      {u"ab", Point(7, y), 1, CURSOR_BACKWARD},
      {u"ab", Point(12, y), 1, CURSOR_FORWARD},
      {u"ab", Point(-1, y), 0, CURSOR_BACKWARD},
      {u"ab", Point(25, y), 2, CURSOR_FORWARD},
      {u"ab", Point(5, -10), 0, CURSOR_BACKWARD},
      {u"ab", Point(5, 1000), 2, CURSOR_FORWARD},
      // In right-to-left text the halves swap; the left glyph is the last
      // character.
      {u"\u05d0\u05d1", Point(2, y), 2, CURSOR_BACKWARD},
      {u"\u05d0\u05d1", Point(7, y), 1, CURSOR_FORWARD},
      {u"\u05d0\u05d1", Point(17, y), 0, CURSOR_FORWARD},
  };
  for (const auto& c : cases) {
    render_text_.SetText(S(c.text));
    ExpectModel(SelectionModel(c.pos, c.affinity),
                render_text_.FindCursorPosition(c.point),
                std::to_string(c.point.x()) + "," + std::to_string(c.point.y()));
  }
}

// On screen the order is a, b, character 3, character 2. Position 2 therefore has two places, told
// apart by affinity: backward is the right edge of "b", forward is the right edge of character 2
// at the line's end. Moving right from the first passes character 3 and lands on 3; the next step
// passes character 2 and lands on 2 again, now leaning forward.
TEST_F(RenderTextHarfBuzzTest, CharacterMovementCrossesBidiRuns) {
  render_text_.SetText(S(u"ab\u05d0\u05d1"));
  struct {
    SelectionModel from;
    VisualCursorDirection direction;
    SelectionModel to;
  } cases[] = {
      {SelectionModel(0, CURSOR_BACKWARD), CURSOR_RIGHT,
       SelectionModel(1, CURSOR_BACKWARD)},
      // Into the right-to-left run, one grapheme past its visual left edge.
      {SelectionModel(2, CURSOR_BACKWARD), CURSOR_RIGHT,
       SelectionModel(3, CURSOR_FORWARD)},
      // To its visual right edge.
      {SelectionModel(3, CURSOR_FORWARD), CURSOR_RIGHT,
       SelectionModel(2, CURSOR_FORWARD)},
      {SelectionModel(2, CURSOR_FORWARD), CURSOR_RIGHT,
       SelectionModel(4, CURSOR_FORWARD)},
      {SelectionModel(4, CURSOR_FORWARD), CURSOR_RIGHT,
       SelectionModel(4, CURSOR_FORWARD)},
      {SelectionModel(0, CURSOR_BACKWARD), CURSOR_LEFT,
       SelectionModel(0, CURSOR_BACKWARD)},
      {SelectionModel(4, CURSOR_FORWARD), CURSOR_LEFT,
       SelectionModel(3, CURSOR_BACKWARD)},
  };
  for (const auto& c : cases) {
    ExpectModel(c.to, AdjacentChar(c.from, c.direction),
                std::to_string(c.from.caret_pos()) + " moving " +
                    (c.direction == CURSOR_RIGHT ? "right" : "left"));
  }
}

TEST_F(RenderTextHarfBuzzTest, CaretMovementCrossesMarksJoinersAndStyles) {
  const std::u16string_view texts[] = {
      u"1)\u0301\u2603",
      u"\u05d1\u200d\u05d2a\u200d\u05d3",
      u"a\U0001F600b\u0301",
  };
  for (std::u16string_view text : texts) {
    render_text_.SetText(S(text));
    // A style boundary inside the surrogate pair of the last text.
    render_text_.ApplyStyle(ITALIC, true, Range(2, text.size()));
    for (VisualCursorDirection direction : {CURSOR_LEFT, CURSOR_RIGHT}) {
      const VisualCursorDirection back =
          direction == CURSOR_LEFT ? CURSOR_RIGHT : CURSOR_LEFT;
      // The walk starts at the edge opposite to its direction and should arrive at the edge it
      // heads for.
      const SelectionModel end = render_text_.EdgeSelectionModel(direction);
      SelectionModel caret = render_text_.EdgeSelectionModel(back);
      // The step limit turns a caret that stalls or cycles into a failed expectation instead of an
      // endless loop. A text of four units gets at most 11 moves.
      for (size_t step = 0; step <= 2 * text.size() + 2 && caret != end;
           ++step) {
        caret = AdjacentChar(caret, direction);
      }
      EXPECT_EQ(end, caret) << text.size() << " chars, direction " << direction;
    }
  }
}

// Moving right stops at word ends, 2 and 5; moving left stops at word starts, 3 and 0. The space
// is never a stop of its own.
TEST_F(RenderTextHarfBuzzTest, WordMovementStopsAtWordEdges) {
  render_text_.SetText(S(u"ab cd"));
  SelectionModel caret(0, CURSOR_BACKWARD);
  caret = AdjacentWord(caret, CURSOR_RIGHT);
  EXPECT_EQ(2u, caret.caret_pos());
  caret = AdjacentWord(caret, CURSOR_RIGHT);
  EXPECT_EQ(5u, caret.caret_pos());
  caret = AdjacentWord(caret, CURSOR_LEFT);
  EXPECT_EQ(3u, caret.caret_pos());
  caret = AdjacentWord(caret, CURSOR_LEFT);
  EXPECT_EQ(0u, caret.caret_pos());

  // Obscured text has no words to reveal.
  render_text_.SetObscured(true);
  // The jump from 1 goes straight to the end of the text, since stopping at 2 would show where a
  // word ends.
  ExpectModel(SelectionModel(5, CURSOR_FORWARD),
              AdjacentWord(SelectionModel(1, CURSOR_FORWARD), CURSOR_RIGHT),
              "obscured");
}

// Edges are rounded to whole pixels: 10.2 becomes 10 and 20.4 becomes 20. The position after the
// text uses the width rounded up, 21.
TEST_F(RenderTextHarfBuzzTest, GlyphBounds) {
  UseFixedGlyphWidth(10.2f);
  render_text_.SetText(S(u"ab"));
  EXPECT_EQ(Range(0, 10), render_text_.GetGlyphBounds(0));
  EXPECT_EQ(Range(10, 20), render_text_.GetGlyphBounds(1));
  // Past the text: the empty range at the text's width.
  EXPECT_EQ(Range(21), render_text_.GetGlyphBounds(2));

  // The caret after the last glyph sits on a whole pixel.
  render_text_.SetCursorEnabled(true);
  // With the cursor on, the last glyph's end moves from 20 to 21 and meets the caret position
  // after the text, leaving no gap between them.
  EXPECT_EQ(Range(10, 21), render_text_.GetGlyphBounds(1));

  render_text_.SetText(S(u"\u05d0\u05d1"));
  // The first character is the right-hand glyph, so its leading edge is on the right and the range
  // runs backwards, from 21 to 10. The cursor is still enabled here, hence 21.
  EXPECT_EQ(Range(21, 10), render_text_.GetGlyphBounds(0));
}

TEST_F(RenderTextHarfBuzzTest, SubstringBounds) {
  UseFixedGlyphWidth();
  render_text_.SetText(S(u"a\U0001F600b"));
  EXPECT_TRUE(SubstringBounds(Range(1, 1)).empty());
  // An end that splits the pair covers all of it; the letter and the emoji
  // are runs of their own scripts.
  std::vector<Rect> rects = SubstringBounds(Range(0, 2));
  ASSERT_EQ(2u, rects.size());
  EXPECT_EQ(0, rects[0].x());
  EXPECT_EQ(10, rects[0].width());
  EXPECT_EQ(10, rects[1].x());
  EXPECT_EQ(10, rects[1].width());

  // The text wraps into "ab " and "cd", so the range [1,5) needs one rectangle per line: "b " from
  // x = 10, 20 wide, and "cd" from 0, also 20 wide.
  SetMultilineText(u"ab cd", 35);
  rects = SubstringBounds(Range(1, 5));
  ASSERT_EQ(2u, rects.size());
  const std::vector<internal::Line>& lines = render_text_.lines();
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(10, rects[0].x());
  EXPECT_EQ(20, rects[0].width());
  EXPECT_EQ(0, rects[1].x());
  EXPECT_EQ(20, rects[1].width());
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(static_cast<int>(lines[i].size.height()), rects[i].height()) << i;
  // The first line starts at height 0, so the distance between the rectangles equals the heights
  // before the second line. Comparing the difference leaves out any offset the two share.
  EXPECT_EQ(lines[1].preceding_heights, rects[1].y() - rects[0].y());
}

}  // namespace gfx
