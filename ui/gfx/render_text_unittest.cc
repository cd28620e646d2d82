/*
 * Exercises the model, geometry, elision and drawing helpers of render text, mostly on a fake
 * engine with fixed glyph widths, so that expected positions are plain arithmetic. Tests that need
 * real measuring or shaping create a HarfBuzz or Core Text engine instead. Text and styles pass
 * from the setters to the layout text, then to the display text and the lines, and the tests look
 * at each of these stages. Ranges and indices count UTF-16 units of the model's text, which may be
 * longer than what is laid out, so several cases use surrogate pairs to tell the two apart.
 * Drawing tests read pixels or the paint back.
 */
#include "ui/gfx/render_text.h"

#include <limits.h>
#include <math.h>
#include <stddef.h>

#include <memory>
#include <string>

#include "base/strings/utf_string_conversions.h"
#include "ui/gfx/font_list.h"
#include <cairo.h>

#include "gtest/gtest.h"
#include "skia/include/core/SkCanvas.h"
#include "skia/include/core/SkShader.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/image/image_skia_rep.h"
#include "ui/gfx/render_text_harfbuzz.h"
#include "ui/gfx/text_utils.h"
#include "ui/gfx/test/fake_render_text.h"
#include "ui/gfx/test/scoped_render_text_engine.h"

namespace gfx {

namespace {

// UTF-16 text from a literal.
base::string16 S(const char16_t* text) {
  // Copied unit by unit because char16_t and base::char16 may be different types. The loop stops
  // at the first zero unit, so a literal cannot carry an embedded null.
  base::string16 result;
  for (; *text; ++text)
    result.push_back(static_cast<base::char16>(*text));
  return result;
}

// For ASCII literals; anything else goes through S().
base::string16 A(const char* ascii) {
  return base::ASCIIToUTF16(ascii);
}

const char16_t kEllipsis[] = u"\u2026";

}  // namespace

// Render text starts with the default font list, which needs a description.
struct DefaultFontDescription {
  // The constructor does the work, so holding an object of this type as a member is enough to set
  // the description.
  DefaultFontDescription() { FontList::SetDefaultFontDescription(""); }
};

class RenderTextTest : public testing::Test {
 protected:
  // Declared before render_text_ because members are constructed in order of declaration, and the
  // engine needs the description when it is constructed.
  DefaultFontDescription default_font_description_;
  // Glyphs 10 wide; the caret's pixel is added to every content width.
  FakeRenderText render_text_;
};

// Model rules.

TEST_F(RenderTextTest, SetTextCollapsesStylesOnlyWhenTheTextChanges) {
  render_text_.SetText(A("abcdef"));
  render_text_.ApplyStyle(ITALIC, true, Range(2, 4));
  render_text_.ApplyColor(SK_ColorRED, Range(0, 3));
  render_text_.ApplyWeight(Font::Weight::BOLD, Range(1, 2));
  render_text_.SetSelectionModel(SelectionModel(Range(1, 5), CURSOR_FORWARD));

  render_text_.SetText(A("abcdef"));
  // Breaks at 0, 2 and 4 are still there: setting an equal text leaves styles and selection alone.
  EXPECT_EQ(3u, render_text_.styles()[ITALIC].breaks().size());
  EXPECT_EQ(Range(1, 5), render_text_.selection());

  render_text_.SetText(A("xyz"));
  // Each list keeps its first value, over the whole new text.
  EXPECT_TRUE(render_text_.styles()[ITALIC].EqualsValuesForTesting({{0, false}}));
  // Red began at 0 and so spreads over the new text. Italic and bold began later, and the value at
  // 0 was the plain one.
  EXPECT_TRUE(render_text_.colors().EqualsValuesForTesting({{0, SK_ColorRED}}));
  EXPECT_TRUE(render_text_.weights().EqualsValuesForTesting(
      {{0, Font::Weight::NORMAL}}));
  for (const BreakList<bool>& style : render_text_.styles())
    EXPECT_EQ(3u, style.max());
  // The lists must end where the text does, at 3 and no longer at 6.
  EXPECT_EQ(3u, render_text_.colors().max());
  EXPECT_EQ(SelectionModel(), render_text_.selection_model());
}

TEST_F(RenderTextTest, ObscuredTextShowsOneBulletPerCodePoint) {
  // A letter, an emoji outside the basic plane and a letter.
  const base::string16 text = S(u"a\U0001F600b");
  // The emoji takes a surrogate pair, so three code points occupy four units.
  ASSERT_EQ(4u, text.length());
  render_text_.SetText(text);
  render_text_.SetObscured(true);
  EXPECT_EQ(S(u"\u2022\u2022\u2022"), render_text_.layout_text());

  // Revealing either half of the pair shows the whole emoji, and the text
  // after it maps past both its units.
  for (int reveal : {1, 2}) {
    render_text_.SetObscuredRevealIndex(reveal);
    EXPECT_EQ(S(u"\u2022\U0001F600\u2022"), render_text_.layout_text())
        << reveal;
    // The revealed pair keeps its two units, so here the indices 1, 3 and 4 are the same in the
    // text and in the layout text.
    EXPECT_EQ(1u, render_text_.TextIndexToGivenTextIndex(
                      render_text_.layout_text(), 1));
    EXPECT_EQ(3u, render_text_.TextIndexToGivenTextIndex(
                      render_text_.layout_text(), 3));
    EXPECT_EQ(4u, render_text_.TextIndexToGivenTextIndex(
                      render_text_.layout_text(), 4));
  }
  // Unit 3 is the b. The emoji before it is a bullet again, which makes the layout text one unit
  // shorter than the text.
  render_text_.SetObscuredRevealIndex(3);
  EXPECT_EQ(S(u"\u2022\u2022b"), render_text_.layout_text());

  // Indices of the text count code points in the bullets.
  EXPECT_EQ(2u, render_text_.TextIndexToGivenTextIndex(
                    render_text_.layout_text(), 3));
  // Index 4, the end of the text, lies after three code points and so maps to 3, the end of the
  // bullets.
  EXPECT_EQ(3u, render_text_.TextIndexToGivenTextIndex(
                    render_text_.layout_text(), 4));

  render_text_.SetObscured(false);
  EXPECT_EQ(text, render_text_.layout_text());
  // Showing the text again also resets the reveal index, so a later obscuring starts with nothing
  // revealed.
  EXPECT_EQ(-1, render_text_.obscured_reveal_index());
}

// The limit counts the ellipsis: 5 leaves four units of text, split two and two when the middle is
// cut. NO_ELIDE is truncated like a tail, because the limit holds whatever the elide behaviour.
TEST_F(RenderTextTest, TruncationCutsWithAnEllipsis) {
  const struct {
    ElideBehavior behavior;
    const char16_t* layout_text;
  } kCases[] = {
      {ELIDE_TAIL, u"abcd\u2026"},
      {ELIDE_HEAD, u"\u2026efgh"},
      {ELIDE_MIDDLE, u"ab\u2026gh"},
      {NO_ELIDE, u"abcd\u2026"},
  };
  for (const auto& c : kCases) {
    FakeRenderText render_text;
    render_text.set_truncate_length(5);
    render_text.SetElideBehavior(c.behavior);
    render_text.SetText(A("abcdefgh"));
    EXPECT_EQ(S(c.layout_text), render_text.layout_text()) << c.behavior;
  }

  // A surrogate pair at the cut is dropped whole, never halved.
  FakeRenderText render_text;
  // Two units remain beside the ellipsis, but the second would be the first half of the pair. The
  // result is therefore two units long, below the limit of three.
  render_text.set_truncate_length(3);
  render_text.SetText(S(u"a\U0001F600bc"));
  EXPECT_EQ(S(u"a\u2026"), render_text.layout_text());
}

// Only \n is replaced, and \r stays as it is. One unit stands for one unit, so indices do not
// move.
TEST_F(RenderTextTest, SingleLineTextShowsNewlinesAsSymbols) {
  render_text_.SetText(A("a\nb\r"));
  EXPECT_EQ(S(u"a\u2424b\r"), render_text_.layout_text());
  // Multi-line text keeps its newlines.
  render_text_.SetMultiline(true);
  EXPECT_EQ(A("a\nb\r"), render_text_.layout_text());
  render_text_.SetMultiline(false);
  render_text_.SetReplaceNewlineCharsWithSymbols(false);
  EXPECT_EQ(A("a\nb\r"), render_text_.layout_text());
}

TEST_F(RenderTextTest, IsValidLogicalIndex) {
  // The layout text is a, the two units of the emoji and the ellipsis. Index 3, just before the
  // ellipsis, is the last valid one short of the text's end at 8.
  render_text_.set_truncate_length(4);
  render_text_.SetText(S(u"a\U0001F600bcdef"));
  const struct {
    size_t index;
    bool valid;
  } kCases[] = {
      {0, true}, {1, true}, {2, false},  // inside the surrogate pair
      {3, true}, {4, false},             // past the truncation
      {7, false}, {8, true},             // the end is always valid
      {9, false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.valid, render_text_.IsValidLogicalIndex(c.index)) << c.index;
}

// The affinity tells which neighbour the caret belongs to: backward means the unit before it,
// forward the unit after it. At 0 with backward affinity that unit lies before the range, so the
// range does not contain the caret. A reversed range such as 3-1 counts as 1-3.
TEST_F(RenderTextTest, RangeContainsCaret) {
  const struct {
    Range range;
    size_t caret;
    LogicalCursorDirection affinity;
    bool contained;
  } kCases[] = {
      {Range(0, 1), 0, CURSOR_BACKWARD, false},
      {Range(0, 1), 0, CURSOR_FORWARD, true},
      {Range(0, 1), 1, CURSOR_BACKWARD, true},
      {Range(0, 1), 1, CURSOR_FORWARD, false},
      {Range(3, 1), 2, CURSOR_FORWARD, true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.contained,
              RenderText::RangeContainsCaret(c.range, c.caret, c.affinity))
        << c.range.ToString() << " " << c.caret << " " << c.affinity;
  }
}

// Reversed ranges are read in ascending order and ends beyond the text are cut to its length: 4-10
// becomes 4-6, and 6-8 becomes empty. An invalid range yields an empty string instead of failing.
TEST_F(RenderTextTest, GetTextFromRange) {
  render_text_.SetText(A("abcdef"));
  EXPECT_EQ(A("bcd"), render_text_.GetTextFromRange(Range(1, 4)));
  EXPECT_EQ(A("bcd"), render_text_.GetTextFromRange(Range(4, 1)));
  EXPECT_EQ(A("ef"), render_text_.GetTextFromRange(Range(4, 10)));
  EXPECT_EQ(A(""), render_text_.GetTextFromRange(Range(6, 8)));
  EXPECT_EQ(A(""), render_text_.GetTextFromRange(Range::InvalidRange()));
}

TEST_F(RenderTextTest, FontListSetsWeightAndStylesOverTheWholeText) {
  render_text_.SetText(A("abc"));
  render_text_.ApplyStyle(ITALIC, true, Range(0, 1));
  // The new list's style and weight replace earlier ranged values, so the italic over 0-1 is gone
  // although the new list says nothing about that range.
  render_text_.SetFontList(
      FontList().Derive(0, Font::UNDERLINE, Font::Weight::BOLD));
  EXPECT_TRUE(render_text_.styles()[ITALIC].EqualsValuesForTesting({{0, false}}));
  EXPECT_TRUE(
      render_text_.styles()[UNDERLINE].EqualsValuesForTesting({{0, true}}));
  EXPECT_TRUE(render_text_.weights().EqualsValuesForTesting(
      {{0, Font::Weight::BOLD}}));
}

TEST_F(RenderTextTest, InstanceOfSameStyleKeepsRangedStyles) {
  render_text_.SetText(A("abcdef"));
  render_text_.SetCursorEnabled(false);
  render_text_.SetDirectionalityMode(DIRECTIONALITY_FORCE_RTL);
  render_text_.set_truncate_length(20);
  render_text_.ApplyStyle(STRIKE, true, Range(1, 3));
  render_text_.ApplyBaselineStyle(SUPERSCRIPT, Range(2, 4));
  render_text_.ApplyColor(SK_ColorBLUE, Range(3, 5));

  std::unique_ptr<RenderText> copy =
      render_text_.CreateInstanceOfSameStyle(A("xyz"));
  // The fake creates another fake, which makes the downcast valid. It is needed to reach accessors
  // that RenderText does not offer here.
  auto* fake = static_cast<FakeRenderText*>(copy.get());
  EXPECT_EQ(A("xyz"), fake->text());
  EXPECT_FALSE(fake->cursor_enabled());
  EXPECT_EQ(DIRECTIONALITY_FORCE_RTL, fake->directionality_mode());
  EXPECT_EQ(20u, fake->truncate_length());
  EXPECT_EQ(10, fake->glyph_width());
  // Copied whole, with the original's max.
  EXPECT_TRUE(fake->styles()[STRIKE].EqualsValuesForTesting(
      {{0, false}, {1, true}, {3, false}}));
  // The new text has three units, so these lists extend past its end. Code that walks the styles
  // of such a copy must not take max() for the text length.
  EXPECT_EQ(6u, fake->styles()[STRIKE].max());
  EXPECT_TRUE(fake->baselines().EqualsValuesForTesting(
      {{0, NORMAL_BASELINE}, {2, SUPERSCRIPT}, {4, NORMAL_BASELINE}}));
  EXPECT_TRUE(fake->colors().EqualsValuesForTesting(
      {{0, SK_ColorBLACK}, {3, SK_ColorBLUE}, {5, SK_ColorBLACK}}));
}

// When taken from the text, the direction is that of its first strong character: Hebrew in the
// first case, a in the second. Digits are not strong, so "123" falls back to left-to-right here.
// The forced modes ignore the characters.
TEST_F(RenderTextTest, TextDirectionFollowsTheMode) {
  const base::string16 hebrew = S(u"\u05d0\u05d1 ab");
  const struct {
    DirectionalityMode mode;
    base::string16 text;
    base::i18n::TextDirection direction;
  } kCases[] = {
      {DIRECTIONALITY_FROM_TEXT, hebrew, base::i18n::RIGHT_TO_LEFT},
      {DIRECTIONALITY_FROM_TEXT, S(u"ab \u05d0"), base::i18n::LEFT_TO_RIGHT},
      {DIRECTIONALITY_FROM_TEXT, A("123"), base::i18n::LEFT_TO_RIGHT},
      {DIRECTIONALITY_FORCE_LTR, hebrew, base::i18n::LEFT_TO_RIGHT},
      {DIRECTIONALITY_FORCE_RTL, A("ab"), base::i18n::RIGHT_TO_LEFT},
  };
  for (const auto& c : kCases) {
    // A fresh instance for each case keeps a cached direction from leaking into the next.
    FakeRenderText render_text;
    render_text.SetDirectionalityMode(c.mode);
    render_text.SetText(c.text);
    EXPECT_EQ(c.direction, render_text.GetTextDirection(c.text)) << c.mode;
  }

  // The cached direction lasts until the text changes.
  render_text_.SetText(hebrew);
  EXPECT_EQ(base::i18n::RIGHT_TO_LEFT,
            render_text_.GetTextDirection(render_text_.GetDisplayText()));
  // The logical end of right-to-left text is on its left, so the end and the beginning swap sides.
  EXPECT_EQ(CURSOR_LEFT, render_text_.GetVisualDirectionOfLogicalEnd());
  EXPECT_EQ(CURSOR_RIGHT, render_text_.GetVisualDirectionOfLogicalBeginning());
  // The argument does not matter while a direction is cached: Latin letters still report the
  // direction of the Hebrew text.
  EXPECT_EQ(base::i18n::RIGHT_TO_LEFT, render_text_.GetTextDirection(A("ab")));
  render_text_.SetText(A("ab"));
  EXPECT_EQ(base::i18n::LEFT_TO_RIGHT, render_text_.GetTextDirection(A("ab")));
}

TEST_F(RenderTextTest, CompositionAndSelectionStylesAreUndone) {
  render_text_.SetText(A("abcdef"));
  render_text_.SetCompositionRange(Range(1, 3));
  // The selection is reversed, from 5 back to 2, yet it is coloured as 2-5 further down.
  render_text_.SetSelectionModel(SelectionModel(Range(5, 2), CURSOR_FORWARD));
  render_text_.set_selection_color(SK_ColorRED);

  // Selected text is recoloured only while focused.
  render_text_.ApplyCompositionAndSelectionStyles();
  // The composition 1-3 shows as an underline whether or not the text has the focus.
  EXPECT_TRUE(render_text_.styles()[UNDERLINE].EqualsValuesForTesting(
      {{0, false}, {1, true}, {3, false}}));
  EXPECT_TRUE(render_text_.colors().EqualsValuesForTesting({{0, SK_ColorBLACK}}));
  // Each apply is paired with an undo before the next apply, because the undo restores the lists
  // saved by the apply before it.
  render_text_.UndoCompositionAndSelectionStyles();

  render_text_.set_focused(true);
  render_text_.ApplyCompositionAndSelectionStyles();
  // Only the units 2 to 5 take the selection colour; the black on both sides is the text's own.
  EXPECT_TRUE(render_text_.colors().EqualsValuesForTesting(
      {{0, SK_ColorBLACK}, {2, SK_ColorRED}, {5, SK_ColorBLACK}}));
  render_text_.UndoCompositionAndSelectionStyles();
  // Both lists are back to a single break, so the temporary styles leave no extra breaks behind.
  EXPECT_TRUE(render_text_.styles()[UNDERLINE].EqualsValuesForTesting({{0, false}}));
  EXPECT_TRUE(render_text_.colors().EqualsValuesForTesting({{0, SK_ColorBLACK}}));
}

TEST_F(RenderTextTest, LineBreaksMapPositionsToTheLastOpportunity) {
  render_text_.SetText(A("ab cd ef"));
  const BreakList<size_t>& breaks = render_text_.GetLineBreaks();
  EXPECT_EQ(8u, breaks.max());
  // Each position maps to the start of the word it is in: positions 3, 4 and 5 all give 3, the
  // place after the first space.
  EXPECT_TRUE(breaks.EqualsValuesForTesting({{0, 0}, {3, 3}, {6, 6}}));
  // A new text computes them again.
  render_text_.SetText(A("abc de"));
  EXPECT_TRUE(render_text_.GetLineBreaks().EqualsValuesForTesting(
      {{0, 0}, {4, 4}}));
}

// Every death statement runs in a child process, so the text is still "abc" for the next one. The
// patterns match the text of the failed condition, so renaming a variable in such a check breaks
// this test.
TEST_F(RenderTextTest, ContractViolationsAreFatal) {
  render_text_.SetText(A("abc"));
  EXPECT_DEATH(render_text_.SetSelectionModel(
                   SelectionModel(Range(1, 4), CURSOR_FORWARD)),
               "GetMax");
  EXPECT_DEATH(render_text_.UndoCompositionAndSelectionStyles(),
               "composition_and_selection_styles_applied_");
  EXPECT_DEATH(render_text_.TextIndexToGivenTextIndex(A("other"), 0),
               "layout_text");
  // Set here in the parent process, so it holds for the last check: the text may not change while
  // a composition is active.
  render_text_.SetCompositionRange(Range(0, 1));
  EXPECT_DEATH(render_text_.SetText(A("new")),
               "Check failed: !composition_range_.IsValid\\(\\)");
}

// Geometry.

TEST_F(RenderTextTest, AlignmentOffsetOfFittingText) {
  render_text_.SetText(A("abc"));  // 30 wide
  render_text_.SetDisplayRect(Rect(0, 0, 100, 20));
  // With the caret's pixel the content is 31 wide, otherwise 30. Right alignment leaves 100 - 31 =
  // 69 or 100 - 30 = 70. Centring halves the same spare widths and rounds up, so 69 / 2 and 70 / 2
  // both give 35.
  const struct {
    HorizontalAlignment alignment;
    bool cursor_enabled;
    int x;
  } kCases[] = {
      {ALIGN_LEFT, true, 0},    {ALIGN_RIGHT, true, 69},
      {ALIGN_RIGHT, false, 70}, {ALIGN_CENTER, true, 35},
      {ALIGN_CENTER, false, 35}, {ALIGN_TO_HEAD, true, 0},
  };
  for (const auto& c : kCases) {
    render_text_.SetHorizontalAlignment(c.alignment);
    render_text_.SetCursorEnabled(c.cursor_enabled);
    EXPECT_EQ(c.x, render_text_.GetAlignmentOffset(0).x())
        << c.alignment << " " << c.cursor_enabled;
  }

  // Right-to-left text aligns to its head on the right.
  render_text_.SetText(S(u"\u05d0\u05d1\u05d2"));
  render_text_.SetHorizontalAlignment(ALIGN_TO_HEAD);
  // ALIGN_TO_HEAD is resolved to a real side from the direction of the text.
  EXPECT_EQ(ALIGN_RIGHT, render_text_.GetCurrentHorizontalAlignment());

  // Nothing centred in the widest display: half of it, rounded up.
  render_text_.SetText(base::string16());
  render_text_.SetCursorEnabled(false);
  render_text_.SetHorizontalAlignment(ALIGN_CENTER);
  render_text_.SetDisplayRect(Rect(0, 0, INT_MAX, 20));
  // INT_MAX is odd, so the half is rounded up to 1073741824. Adding one before the division would
  // overflow an int.
  EXPECT_EQ(INT_MAX / 2 + 1, render_text_.GetAlignmentOffset(0).x());
}

TEST_F(RenderTextTest, DisplayOffsetClampsOverflowingText) {
  render_text_.SetText(A("abcdefghijklmno"));  // 150 wide, content 151
  render_text_.SetDisplayRect(Rect(0, 0, 100, 20));

  // The content is 51 wider than the display. Left-aligned text may shift from -51 to 0,
  // right-aligned text from 0 to 51, and centred text from -26 to 25, the odd pixel going to the
  // negative side. A request within the limits stands even if it moves the caret out of view, as
  // the left-aligned -20 does for the caret at 0.
  const struct {
    HorizontalAlignment alignment;
    int requested;
    int clamped;
  } kCases[] = {
      {ALIGN_LEFT, -80, -51}, {ALIGN_LEFT, 10, 0},    {ALIGN_LEFT, -20, -20},
      {ALIGN_RIGHT, 80, 51},  {ALIGN_RIGHT, -10, 0},  {ALIGN_CENTER, -40, -26},
      {ALIGN_CENTER, 40, 25},
  };
  for (const auto& c : kCases) {
    render_text_.SetHorizontalAlignment(c.alignment);
    render_text_.SetDisplayOffset(c.requested);
    EXPECT_EQ(c.clamped, render_text_.GetUpdatedDisplayOffset().x())
        << c.alignment << " " << c.requested;
  }

  // Centred text with 11 extra pixels and the caret: [-6, 5].
  render_text_.SetText(A("abcdefghij"));  // content 101
  render_text_.SetDisplayRect(Rect(0, 0, 90, 20));
  render_text_.SetDisplayOffset(-100);
  EXPECT_EQ(-6, render_text_.GetUpdatedDisplayOffset().x());
  render_text_.SetDisplayOffset(100);
  EXPECT_EQ(5, render_text_.GetUpdatedDisplayOffset().x());

  // Text that fits never scrolls.
  render_text_.SetText(A("ab"));
  render_text_.SetDisplayOffset(-10);
  EXPECT_EQ(0, render_text_.GetUpdatedDisplayOffset().x());
}

TEST_F(RenderTextTest, CaretIsKeptVisibleByScrolling) {
  render_text_.SetText(A("abcdefghijklmno"));
  render_text_.SetDisplayRect(Rect(0, 0, 100, 20));
  render_text_.SetSelectionModel(SelectionModel(15, CURSOR_FORWARD));
  // The caret at the end lies at x 150, so the text moves left by 51 to put it on the display's
  // last pixel, 99.
  EXPECT_EQ(-51, render_text_.GetUpdatedDisplayOffset().x());
  const Rect cursor = render_text_.GetUpdatedCursorBounds();
  EXPECT_EQ(99, cursor.x());
  EXPECT_EQ(1, cursor.width());

  // Back at the start the caret would be at -51, so the offset returns to 0.
  render_text_.SetSelectionModel(SelectionModel(0, CURSOR_BACKWARD));
  EXPECT_EQ(0, render_text_.GetUpdatedDisplayOffset().x());

  // Changing the alignment drops the offset.
  render_text_.SetSelectionModel(SelectionModel(15, CURSOR_FORWARD));
  // Called for its effect: it brings the offset to -51, so that the change of alignment below has
  // something to drop.
  render_text_.GetUpdatedDisplayOffset();
  render_text_.SetCursorEnabled(false);
  render_text_.SetHorizontalAlignment(ALIGN_RIGHT);
  EXPECT_EQ(0, render_text_.GetUpdatedDisplayOffset().x());
}

TEST_F(RenderTextTest, CursorBounds) {
  render_text_.SetText(A("abcd"));
  // A display as tall as the font list leaves no vertical offset, so the expected rectangles can
  // start at y 0.
  render_text_.SetDisplayRect(Rect(0, 0, 100, render_text_.font_list().GetHeight()));
  const int height = render_text_.GetStringSize().height();
  // Both affinities give 20 at position 2, where the end of one glyph meets the start of the next.
  // In overtype mode at the end of the text no glyph follows, so the caret falls back to one
  // pixel.
  const struct {
    size_t pos;
    LogicalCursorDirection affinity;
    bool insert_mode;
    Rect bounds;
  } kCases[] = {
      {0, CURSOR_BACKWARD, true, Rect(0, 0, 1, height)},
      {4, CURSOR_FORWARD, true, Rect(40, 0, 1, height)},
      {2, CURSOR_FORWARD, true, Rect(20, 0, 1, height)},
      {2, CURSOR_BACKWARD, true, Rect(20, 0, 1, height)},
      // Overtype covers the glyph after the caret.
      {2, CURSOR_BACKWARD, false, Rect(20, 0, 10, height)},
      {4, CURSOR_FORWARD, false, Rect(40, 0, 1, height)},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.bounds, render_text_.GetCursorBounds(
                            SelectionModel(c.pos, c.affinity), c.insert_mode))
        << c.pos << " " << c.affinity << " " << c.insert_mode;
  }

  // The start of right-to-left text is its right edge.
  render_text_.SetText(S(u"\u05d0\u05d1\u05d2"));
  // Three glyphs of 10 put the right edge, and so the logical start, at 30; the logical end is at
  // 0.
  EXPECT_EQ(30, render_text_
                    .GetCursorBounds(SelectionModel(0, CURSOR_BACKWARD), true)
                    .x());
  EXPECT_EQ(0, render_text_
                   .GetCursorBounds(SelectionModel(3, CURSOR_FORWARD), true)
                   .x());
}

TEST_F(RenderTextTest, BaselineCentresTheCapHeight) {
  const FontList& font_list = render_text_.font_list();
  const int font_height = font_list.GetHeight();
  render_text_.SetText(A("abc"));

  // A display as tall as the font keeps the font's own baseline.
  render_text_.SetDisplayRect(Rect(0, 0, 100, font_height));
  // The baseline is the font list's own only because the heights match; the tests below allow it
  // to shift when they do not.
  EXPECT_EQ(font_list.GetBaseline(), render_text_.GetBaseline());
  EXPECT_EQ(0, render_text_.GetAlignmentOffset(0).y());

  // Never moved by more than the difference of the heights, and never up
  // in a taller display.
  for (int delta : {-6, -1, 1, 7, 40}) {
    // Negative deltas make the display shorter than the font, where the shift may go either way.
    render_text_.SetDisplayRect(Rect(0, 0, 100, font_height + delta));
    const int shift = render_text_.GetBaseline() - font_list.GetBaseline();
    EXPECT_LE(std::abs(shift), std::abs(delta)) << delta;
    if (delta > 0) {
      EXPECT_GE(shift, 0) << delta;
    }
  }

  // The centring is symmetric about the cap height: a display taller by an
  // even amount moves the cap band to its middle.
  render_text_.SetDisplayRect(Rect(0, 0, 100, font_height + 40));
  const int baseline = render_text_.GetBaseline();
  const int cap_top = baseline - font_list.GetCapHeight();
  // The first term is the space above the capitals and the second the space below the baseline.
  // They may differ by one pixel, because the centring works in whole pixels.
  EXPECT_LE(std::abs(cap_top - (font_height + 40 - baseline)), 1);
}

TEST_F(RenderTextTest, MultilineGeometry) {
  render_text_.SetMultiline(true);
  render_text_.SetText(A("abcdefghij"));
  const int line_height = render_text_.font_list().GetHeight();
  // The display holds four glyphs of 10 across. Its height leaves 10 spare pixels beyond three
  // lines, of which 5 go above the block, so the expected positions below start at y 7 + 5.
  render_text_.SetDisplayRect(Rect(5, 7, 40, 3 * line_height + 10));
  // lines() does not appear after a call that lays the text out, so the layout is asked for
  // explicitly.
  render_text_.EnsureLayout();
  ASSERT_EQ(3u, render_text_.lines().size());  // 4 + 4 + 2 units

  // The block of lines is centred vertically.
  EXPECT_EQ(Vector2d(5, 7 + 5 + line_height), render_text_.GetLineOffset(1));

  // x walks along the lines; past the end it stays at the last line's end.
  EXPECT_EQ(Point(5 + 15, 7 + 5), render_text_.ToViewPoint(Point(15, 0)));
  // The first line takes 40 of the 45, so the point falls 5 into the second line.
  EXPECT_EQ(Point(5 + 5, 7 + 5 + line_height),
            render_text_.ToViewPoint(Point(45, 0)));
  // The lines hold 40 + 40 + 20, so 500 is past them all and x stops at 20, the end of the last
  // line. The point's own y of 3 is kept and added.
  EXPECT_EQ(Point(5 + 20, 3 + 7 + 5 + 2 * line_height),
            render_text_.ToViewPoint(Point(500, 3)));

  const float h = static_cast<float>(line_height);
  // Above the first line gives -1 and below the last gives the number of lines, so the result must
  // be checked before it is used as an index. A y exactly on a boundary belongs to the upper line.
  EXPECT_EQ(-1, render_text_.GetLineContainingYCoord(-0.5f));
  EXPECT_EQ(0, render_text_.GetLineContainingYCoord(0));
  EXPECT_EQ(0, render_text_.GetLineContainingYCoord(h));
  EXPECT_EQ(1, render_text_.GetLineContainingYCoord(h + 0.5f));
  EXPECT_EQ(3, render_text_.GetLineContainingYCoord(3 * h + 1));

  // The second line holds units 4 to 8. Its left edge is before unit 4 and its right edge after
  // unit 7.
  EXPECT_EQ(SelectionModel(4, CURSOR_BACKWARD),
            render_text_.LineSelectionModel(1, CURSOR_LEFT));
  EXPECT_EQ(SelectionModel(8, CURSOR_FORWARD),
            render_text_.LineSelectionModel(1, CURSOR_RIGHT));

  // Right alignment of a line leaves room for the caret.
  render_text_.SetHorizontalAlignment(ALIGN_RIGHT);
  // The last line has two glyphs, so it needs 20 pixels and one for the caret.
  EXPECT_EQ(40 - 21, render_text_.GetAlignmentOffset(2).x());
}

TEST_F(RenderTextTest, EdgeSelectionModels) {
  render_text_.SetText(A("abc"));
  EXPECT_EQ(SelectionModel(3, CURSOR_FORWARD),
            render_text_.EdgeSelectionModel(CURSOR_RIGHT));
  EXPECT_EQ(SelectionModel(0, CURSOR_BACKWARD),
            render_text_.EdgeSelectionModel(CURSOR_LEFT));
  render_text_.SetText(S(u"\u05d0\u05d1"));
  // The edges swap for right-to-left text: the logical end, index 2, is on the left.
  EXPECT_EQ(SelectionModel(2, CURSOR_FORWARD),
            render_text_.EdgeSelectionModel(CURSOR_LEFT));
}

// Elision.

TEST_F(RenderTextTest, DisplayTextIsElidedOnlyWhenNeeded) {
  render_text_.SetElideBehavior(ELIDE_TAIL);
  render_text_.SetDisplayRect(Rect(0, 0, 100, 20));
  EXPECT_TRUE(render_text_.GetDisplayText().empty());
  EXPECT_FALSE(render_text_.text_elided());

  render_text_.SetText(A("abc"));
  EXPECT_EQ(A("abc"), render_text_.GetDisplayText());
  EXPECT_FALSE(render_text_.text_elided());
  // The stored display text stays empty while nothing is elided, and GetDisplayText() returns the
  // layout text instead. Callers that want what is shown must use the getter with the fallback.
  EXPECT_TRUE(render_text_.display_text().empty());

  render_text_.SetDisplayRect(Rect(0, 0, 0, 20));
  EXPECT_TRUE(render_text_.GetDisplayText().empty());
  // The flag tells a text cut down to nothing from one that was empty to begin with.
  EXPECT_TRUE(render_text_.text_elided());

  // Fading happens while drawing, not by cutting.
  render_text_.SetElideBehavior(FADE_TAIL);
  EXPECT_EQ(A("abc"), render_text_.GetDisplayText());
  EXPECT_FALSE(render_text_.text_elided());
}

TEST_F(RenderTextTest, ElideKeepsTheLongestCutThatFits) {
  // Ten glyphs of 10 plus the caret's pixel: 101 wide.
  const base::string16 text = A("abcdefghij");
  // A result of n glyphs needs 10n + 1 pixels, the ellipsis counting as a glyph. In 50 pixels four
  // glyphs fit at 41, since five would need 51: three letters and the ellipsis, or four letters
  // when truncating. At 40.5 only three glyphs fit, at 31.
  const struct {
    ElideBehavior behavior;
    float width;
    const char16_t* result;
  } kCases[] = {
      {ELIDE_TAIL, 50, u"abc\u2026"},
      {ELIDE_TAIL, 41, u"abc\u2026"},  // exactly the width
      {ELIDE_TAIL, 40.5f, u"ab\u2026"},
      {TRUNCATE, 50, u"abcd"},
      {ELIDE_HEAD, 50, u"\u2026hij"},
      {ELIDE_MIDDLE, 51, u"ab\u2026ij"},
      {ELIDE_TAIL, 101, u"abcdefghij"},
      {ELIDE_TAIL, 11, u"\u2026"},
      // Not even the ellipsis fits.
      {ELIDE_TAIL, 10, u""},
      {ELIDE_HEAD, 10, u""},
      {ELIDE_MIDDLE, 10, u""},
      {TRUNCATE, 10, u""},
      {TRUNCATE, 11, u"a"},
      // Narrower than the caret's pixel: not even the empty cut fits.
      {TRUNCATE, 0.5f, u""},
      {ELIDE_TAIL, 0, u""},
  };
  for (const auto& c : kCases) {
    // A text width of 0 does not count as known: the text is measured, otherwise 0 would pass as
    // fitting and nothing would be cut.
    EXPECT_EQ(S(c.result), render_text_.Elide(text, 0, c.width, c.behavior))
        << c.behavior << " " << c.width;
  }
  // A known width that fits returns the text unmeasured.
  EXPECT_EQ(text, render_text_.Elide(text, 30, 50, ELIDE_TAIL));
}

// A width of 71 holds seven glyphs. In the first case the kept text ends in Hebrew inside a
// left-to-right paragraph, so a right-to-left mark follows the ellipsis: five units, the ellipsis
// and the mark. In the second case the directions agree and the mark's place goes to another
// letter. The third case mirrors the first, with a left-to-right mark.
TEST_F(RenderTextTest, TailEllipsisTakesTheDirectionOfTheTextBefore) {
  // Every unit, the marks included, is a 10-wide glyph here.
  const struct {
    const char16_t* text;
    float width;
    const char16_t* result;
  } kCases[] = {
      // A left-to-right paragraph whose kept part ends right to left.
      {u"abc \u05d0\u05d1\u05d2\u05d3\u05d4", 71, u"abc \u05d0\u2026\u200f"},
      {u"abc defghi", 71, u"abc de\u2026"},
      {u"\u05d0\u05d1 abcdefg", 71, u"\u05d0\u05d1 ab\u2026\u200e"},
  };
  for (const auto& c : kCases) {
    // A fresh instance each time: the direction of the first text elided
    // stays cached until the model's own text changes.
    FakeRenderText render_text;
    EXPECT_EQ(S(c.result), render_text.Elide(S(c.text), 0, c.width, ELIDE_TAIL));
  }
}

// A cut inside the grapheme is not allowed. With "ab" bold, the text up to its end needs 51, so at
// 50 the cut falls back to "ab", which takes 31. With all four units bold the same text needs 61.
TEST_F(RenderTextTest, CandidatesAreMeasuredWithTheTextsStyles) {
  // Bold units are 15 wide here. "e" and a combining acute accent form one
  // grapheme at 2-3.
  const base::string16 text = S(u"abe\u0301fgh");
  const struct {
    Range bold;
    float width;
    const char16_t* result;
  } kCases[] = {
      // abcd: 15 + 15 + 10 + 10 and the caret's pixel.
      {Range(0, 2), 51, u"abe\u0301"},
      {Range(0, 2), 50, u"ab"},
      // Bold to the middle of the grapheme makes the whole grapheme bold:
      // 4 x 15 + 1 does not fit in 57.
      {Range(0, 3), 57, u"ab"},
      {Range(0, 3), 61, u"abe\u0301"},
  };
  for (const auto& c : kCases) {
    FakeRenderText render_text;
    // The text and its styles have to be in the model first, because Elide() takes the styles for
    // its candidates from there.
    render_text.SetText(text);
    render_text.ApplyWeight(Font::Weight::BOLD, c.bold);
    EXPECT_EQ(S(c.result), render_text.Elide(text, 0, c.width, TRUNCATE))
        << c.bold.ToString() << " " << c.width;
  }
}

TEST_F(RenderTextTest, ElidedDisplayTextLeavesTheModelsStyles) {
  render_text_.SetText(S(u"abe\u0301fgh"));
  render_text_.ApplyStyle(ITALIC, true, Range(0, 3));
  render_text_.SetElideBehavior(TRUNCATE);
  // Five glyphs fit in 51: a, b, e, its accent and f. The italic ends at 3, inside the grapheme,
  // and that break must stay where it is in the model, however the candidates were styled while
  // they were measured.
  render_text_.SetDisplayRect(Rect(0, 0, 51, 20));
  EXPECT_EQ(S(u"abe\u0301f"), render_text_.GetDisplayText());
  EXPECT_TRUE(render_text_.text_elided());
  EXPECT_TRUE(render_text_.styles()[ITALIC].EqualsValuesForTesting(
      {{0, true}, {3, false}}));
}

TEST_F(RenderTextTest, ElideEmailKeepsBothSidesOfTheAtSign) {
  // Addresses are measured plainly in the font list, so the engine that
  // measures is the real one.
  std::unique_ptr<RenderText> render_text = RenderText::CreateInstance();
  // Without the cursor no pixel is reserved for the caret, so the display width is all for the
  // address.
  render_text->SetCursorEnabled(false);
  render_text->SetElideBehavior(ELIDE_EMAIL);
  const base::string16 username = A("someone.long");
  const base::string16 domain = A("ex.test");
  const base::string16 email = username + A("@") + domain;
  render_text->SetText(email);
  const FontList& font_list = render_text->font_list();
  const float full_width = GetStringWidthF(email, font_list);
  const base::string16 ellipsis = S(kEllipsis);

  // Room for all but a few characters shortens only the username.
  const int width = static_cast<int>(full_width * 0.8f);
  render_text->SetDisplayRect(Rect(0, 0, width, 20));
  const base::string16 elided = render_text->GetDisplayText();
  EXPECT_TRUE(render_text->text_elided());
  const size_t at = elided.find('@');
  ASSERT_NE(base::string16::npos, at);
  EXPECT_EQ(domain, elided.substr(at + 1));
  // At least one character of the username must stand before its ellipsis; this also keeps the at
  // - 1 below from wrapping round.
  ASSERT_GE(at, 2u);
  EXPECT_EQ(ellipsis, elided.substr(at - 1, 1));
  EXPECT_EQ(username.substr(0, at - 1), elided.substr(0, at - 1));
  // One pixel of tolerance, as the width is measured apart from the engine that did the eliding.
  EXPECT_LE(GetStringWidthF(elided, font_list), width + 1.0f);

  // With room for the whole address nothing is cut.
  render_text->SetDisplayRect(Rect(0, 0, static_cast<int>(full_width) + 2, 20));
  // The cast to int drops a fraction of the full width, and the 2 pixels added make up for it.
  EXPECT_EQ(email, render_text->GetDisplayText());
  EXPECT_FALSE(render_text->text_elided());

  // With hardly any room the middle-elided domain keeps nothing but the
  // ellipsis, and so does the address.
  render_text->SetDisplayRect(Rect(0, 0, 3, 20));
  EXPECT_EQ(ellipsis, render_text->GetDisplayText());

  // An address needs an at sign with text on both sides, and each missing part stops the program
  // at its own check. The calls go to the fake engine, since they end before anything is measured.
  EXPECT_DEATH(render_text_.ElideEmail(A("no-at-sign"), 50), "npos");
  EXPECT_DEATH(render_text_.ElideEmail(A("@domain"), 50), "username.empty");
  EXPECT_DEATH(render_text_.ElideEmail(A("user@"), 50), "domain.empty");
}

// In the first case bold 3-4 keeps its numbers, because the pair before it is revealed and still
// takes two units. In the third, two emojis precede the bold b at 5-6: the hidden one shrinks by a
// unit and the revealed one does not, so the b moves to 4-5.
TEST_F(RenderTextTest, EnginesStyleObscuredTextAsItsBullets) {
  // Obscured text with a revealed emoji must lay out exactly as its bullets
  // and the emoji would, each style moved onto the bullets it covers.
  const struct {
    const char16_t* text;
    int reveal;
    Range bold;
    Range selection;
    const char16_t* shown;
    Range shown_bold;
    Range shown_selection;
  } kCases[] = {
      {u"a\U0001F600bc", 1, Range(3, 4), Range(), u"\u2022\U0001F600\u2022\u2022",
       Range(3, 4), Range()},
      {u"\U0001F600a", 0, Range(2, 3), Range(), u"\U0001F600\u2022",
       Range(2, 3), Range()},
      {u"\U0001F600a\U0001F600bc", 3, Range(5, 6), Range(),
       u"\u2022\u2022\U0001F600\u2022\u2022", Range(4, 5), Range()},
      {u"\U0001F600ab", 1, Range(), Range(2, 3), u"\U0001F600\u2022\u2022",
       Range(), Range(2, 3)},
  };
  for (RenderTextEngine engine :
       {RenderTextEngine::kCoreText, RenderTextEngine::kHarfBuzz}) {
    // CreateInstance() is called while this object is alive, so both instances come from the
    // engine being tested.
    ScopedRenderTextEngine scoped_engine(engine);
    for (const auto& c : kCases) {
      SCOPED_TRACE(testing::Message()
                   << (engine == RenderTextEngine::kHarfBuzz ? "HarfBuzz "
                                                             : "Core Text ")
                   << c.reveal << " " << c.bold.ToString());
      std::unique_ptr<RenderText> obscured = RenderText::CreateInstance();
      std::unique_ptr<RenderText> shown = RenderText::CreateInstance();
      obscured->SetText(S(c.text));
      obscured->SetObscured(true);
      obscured->SetObscuredRevealIndex(c.reveal);
      shown->SetText(S(c.shown));
      // Fatal on a mismatch: if the two strings differ, comparing their sizes says nothing about
      // the styles.
      ASSERT_EQ(shown->text(), obscured->layout_text());
      obscured->ApplyWeight(Font::Weight::BOLD, c.bold);
      shown->ApplyWeight(Font::Weight::BOLD, c.shown_bold);
      for (RenderText* render_text : {obscured.get(), shown.get()}) {
        // The selection colour is applied only to focused text, so without this the selection in
        // the last case would have no effect.
        render_text->set_focused(true);
        render_text->set_selection_color(SK_ColorRED);
      }
      obscured->SetSelectionModel(SelectionModel(c.selection, CURSOR_FORWARD));
      shown->SetSelectionModel(
          SelectionModel(c.shown_selection, CURSOR_FORWARD));
      // Exact equality is intended, because both instances should be laid out in the same way. A
      // style shifted by one unit would make another glyph bold and could change the width.
      EXPECT_EQ(shown->GetStringSizeF().width(),
                obscured->GetStringSizeF().width());
      EXPECT_EQ(shown->GetStringSizeF().height(),
                obscured->GetStringSizeF().height());
    }
  }
}

TEST_F(RenderTextTest, MultilineTextIsTailElidedAtTheLineLimit) {
  render_text_.SetMultiline(true);
  render_text_.SetText(A("abcdefghijkl"));  // three lines of 4
  render_text_.SetElideBehavior(ELIDE_TAIL);
  // Four glyphs and the caret's pixel fill 41. Two such lines hold eight units, which leaves seven
  // letters and the ellipsis.
  render_text_.SetDisplayRect(Rect(0, 0, 41, 100));
  render_text_.SetMaxLines(2);
  EXPECT_EQ(S(u"abcdefg\u2026"), render_text_.GetDisplayText());
  EXPECT_TRUE(render_text_.text_elided());

  // Raising the limit to the three lines that the text needs brings back the whole text.
  render_text_.SetMaxLines(3);
  EXPECT_EQ(A("abcdefghijkl"), render_text_.GetDisplayText());
  EXPECT_FALSE(render_text_.text_elided());
}

TEST_F(RenderTextTest, MultilineElisionCountsTheLinesAsTheTextBreaks) {
  // A long word wraps into many lines here. The HarfBuzz engine cuts its
  // runs where the style lists break; the lists span the text, which is
  // longer than an obscured or truncated layout text.
  const struct {
    // The second text has ten units but five bullets. The third is cut to five letters and an
    // ellipsis, while its style lists still reach to 10. A truncate length of 0 sets no limit.
    bool obscured;
    size_t truncate_length;
    const char16_t* text;
  } kCases[] = {
      {false, 0, u"abcdefghij"},
      {true, 0, u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"},
      {false, 6, u"abcdefghij"},
  };
  for (const auto& c : kCases) {
    RenderTextHarfBuzz render_text;
    render_text.SetMultiline(true);
    render_text.SetWordWrapBehavior(WRAP_LONG_WORDS);
    render_text.SetObscured(c.obscured);
    render_text.set_truncate_length(c.truncate_length);
    render_text.SetText(S(c.text));
    render_text.SetElideBehavior(ELIDE_TAIL);
    render_text.SetMaxLines(1);
    // Room for about four average characters, so the single word has to wrap and go past the one
    // line allowed.
    render_text.SetDisplayRect(
        Rect(0, 0, render_text.font_list().GetExpectedTextWidth(4), 100));
    const base::string16 display_text = render_text.GetDisplayText();
    EXPECT_TRUE(render_text.text_elided()) << c.obscured;
    // Fatal when empty, because back() on an empty string is undefined.
    ASSERT_FALSE(display_text.empty()) << c.obscured;
    EXPECT_EQ(kEllipsis[0], display_text.back()) << c.obscured;
  }
}

TEST_F(RenderTextTest, LinesFollowTheDisplayTextBackFromElision) {
  // The HarfBuzz engine re-lays out only the lines the base class drops.
  for (bool multiline : {false, true}) {
    RenderTextHarfBuzz render_text;
    render_text.SetMultiline(multiline);
    render_text.SetText(A("abc def ghi jkl mno pqr"));
    // Half the width makes the single-line text overflow and the multi-line text wrap, so both can
    // be elided below.
    render_text.SetDisplayRect(
        Rect(0, 0, render_text.GetStringSize().width() / 2, 100));
    // Taken after the display rectangle is set, because the width of multi-line text depends on
    // where it wraps.
    const int width = render_text.GetStringSize().width();
    const size_t lines = render_text.lines().size();
    render_text.SetElideBehavior(ELIDE_TAIL);
    render_text.SetMaxLines(1);
    // Called to lay out the elided text, so the lines of the short version exist and have to be
    // replaced later.
    render_text.GetStringSize();
    ASSERT_TRUE(render_text.text_elided()) << multiline;

    // Each mode is brought back by its own setting: multi-line text by removing the line limit,
    // single-line text by turning eliding off. The elide behaviour stays on in the first case.
    if (multiline)
      render_text.SetMaxLines(0);
    else
      render_text.SetElideBehavior(NO_ELIDE);
    EXPECT_EQ(width, render_text.GetStringSize().width()) << multiline;
    EXPECT_FALSE(render_text.text_elided()) << multiline;
    EXPECT_EQ(lines, render_text.lines().size()) << multiline;
  }
}

// Drawing.

TEST_F(RenderTextTest, RenderParamsMapOntoThePaint) {
  // LCD text needs a subpixel rendering other than NONE and no suppression: the second row asks
  // for RGB but is suppressed, so lcd is false. RGB and VBGR both count.
  const struct {
    bool antialiasing;
    bool subpixel_positioning;
    bool autohinter;
    int hinting;
    FontRenderParams::SubpixelRendering subpixel_rendering;
    bool suppressed;
    bool lcd;
    SkPaint::Hinting paint_hinting;
  } kCases[] = {
      {true, true, false, 0, FontRenderParams::SUBPIXEL_RENDERING_RGB, false,
       true, SkPaint::kNo_Hinting},
      {false, false, true, 1, FontRenderParams::SUBPIXEL_RENDERING_RGB, true,
       false, SkPaint::kSlight_Hinting},
      {true, false, false, 2, FontRenderParams::SUBPIXEL_RENDERING_NONE, false,
       false, SkPaint::kNormal_Hinting},
      {true, true, true, 3, FontRenderParams::SUBPIXEL_RENDERING_VBGR, false,
       true, SkPaint::kFull_Hinting},
      // A level past full hinting is none.
      {true, true, true, 7, FontRenderParams::SUBPIXEL_RENDERING_NONE, false,
       false, SkPaint::kNo_Hinting},
  };
  for (const auto& c : kCases) {
    FontRenderParams params;
    params.antialiasing = c.antialiasing;
    params.subpixel_positioning = c.subpixel_positioning;
    params.autohinter = c.autohinter;
    // The cast lets the table hold a level such as 7, beyond the ones the mapping knows.
    params.hinting = static_cast<FontRenderParams::Hinting>(c.hinting);
    params.subpixel_rendering = c.subpixel_rendering;
    SkPaint paint;
    // Starting from full hinting shows that "no hinting" is really written to the paint and not
    // just left as it was.
    paint.setHinting(SkPaint::kFull_Hinting);
    internal::ApplyRenderParams(params, c.suppressed, &paint);
    EXPECT_EQ(c.antialiasing, paint.isAntiAlias()) << c.hinting;
    EXPECT_EQ(c.subpixel_positioning, paint.isSubpixelText()) << c.hinting;
    EXPECT_EQ(c.autohinter, paint.isAutohinted()) << c.hinting;
    EXPECT_EQ(c.lcd, paint.isLCDRenderText()) << c.hinting;
    EXPECT_EQ(c.paint_hinting, paint.getHinting()) << c.hinting;

    // The renderer applies the same mapping to its own paint.
    Canvas canvas(Size(1, 1), 1.0f, true);
    internal::SkiaTextRenderer renderer(&canvas);
    renderer.SetFontRenderParams(params, c.suppressed);
    EXPECT_EQ(c.lcd, renderer.paint().isLCDRenderText()) << c.hinting;
    EXPECT_EQ(c.paint_hinting, renderer.paint().getHinting()) << c.hinting;
  }
}

namespace {

// Whether |color| is mostly the primary that |channel| (0 red, 1 green,
// 2 blue) names.
bool IsMostly(SkColor color, int channel) {
  // As ints the channels can be compared with the threshold in one loop.
  const int values[3] = {static_cast<int>(SkColorGetR(color)),
                         static_cast<int>(SkColorGetG(color)),
                         static_cast<int>(SkColorGetB(color))};
  for (int i = 0; i < 3; ++i) {
    // The named channel must be above 160 and the other two must not be. White fails for every
    // channel, as the others are bright too, and a dark colour fails because the named one is too
    // low.
    if ((i == channel) != (values[i] > 160))
      return false;
  }
  return true;
}

bool IsDark(SkColor color) {
  // Black drawn over white counts as dark from about half coverage, so faint antialiased edges are
  // left out.
  return SkColorGetR(color) < 128 && SkColorGetG(color) < 128 &&
         SkColorGetB(color) < 128;
}

}  // namespace

// The three decorations must join into one straight line, not three short ones, with the colour
// changing where the runs meet.
TEST_F(RenderTextTest, DiagonalStrikeSpansRunsInTheirColours) {
  Canvas canvas(Size(80, 30), 1.0f, true);
  canvas.sk_canvas()->drawColor(SK_ColorWHITE);
  internal::SkiaTextRenderer renderer(&canvas);
  renderer.SetTextSize(20);  // the line rises 15 pixels, 3 thick

  // Three runs from (10, 25), 10, 20 and 30 wide: one line to (70, 10).
  const SkColor kColors[] = {SK_ColorRED, SK_ColorGREEN, SK_ColorBLUE};
  const int kWidths[] = {10, 20, 30};
  int x = 10;
  for (int i = 0; i < 3; ++i) {
    renderer.SetForegroundColor(kColors[i]);
    renderer.DrawDecorations(x, 25, kWidths[i], false, false, true);
    x += kWidths[i];
  }
  // The slope depends on the total width of the runs, here 60, which is known only after the last
  // one has been added. This call therefore comes after all of them and before the pixels are
  // read.
  renderer.EndDiagonalStrike();

  const SkBitmap bitmap = canvas.ExtractImageRep().sk_bitmap();
  // The line's y at the centre of column |column|.
  auto line_y = [](int column) {
    // Half a pixel is added to sample the middle of a column. Column 12 gives 25 - 15 * 2.5 / 60 =
    // 24.375, row 24; column 65 gives 11.125, row 11.
    return static_cast<int>(25 - 15 * (column + 0.5f - 10) / 60);
  };
  const struct {
    // Columns 19 and 20 lie on either side of the first join, and 40 is the first column of the
    // blue run.
    int column;
    int channel;
  } kSamples[] = {{12, 0}, {19, 0}, {20, 1}, {35, 1}, {40, 2}, {65, 2}};
  for (const auto& sample : kSamples) {
    const SkColor color =
        bitmap.getColor(sample.column, line_y(sample.column));
    EXPECT_TRUE(IsMostly(color, sample.channel))
        << sample.column << ": " << std::hex << color;
  }
  // Nothing beyond the line's ends.
  EXPECT_EQ(SK_ColorWHITE, bitmap.getColor(5, 25));
  EXPECT_EQ(SK_ColorWHITE, bitmap.getColor(75, 10));
}

TEST_F(RenderTextTest, UnderlineBelowAndStrikeAboveTheBaseline) {
  Canvas canvas(Size(60, 40), 1.0f, true);
  canvas.sk_canvas()->drawColor(SK_ColorWHITE);
  internal::SkiaTextRenderer renderer(&canvas);
  renderer.SetTextSize(18);
  renderer.SetForegroundColor(SK_ColorBLACK);
  renderer.DrawDecorations(10, 20, 40, true, true, false);
  // A strike alone ends no diagonal strike and draws none.
  renderer.EndDiagonalStrike();

  const SkBitmap bitmap = canvas.ExtractImageRep().sk_bitmap();
  // Counts dark pixels in one column over the rows from |from| up to but not including |to|.
  auto dark_rows = [&](int column, int from, int to) {
    int count = 0;
    for (int y = from; y < to; ++y)
      count += IsDark(bitmap.getColor(column, y)) ? 1 : 0;
    return count;
  };
  // The baseline is at 20. The exact rows depend on the text size, so the test asks for some dark
  // pixels in a band and none outside both bands. The run covers x from 10 to 50, which puts
  // columns 5 and 55 outside it.
  EXPECT_GT(dark_rows(30, 20, 26), 0);   // the underline
  EXPECT_GT(dark_rows(30, 10, 19), 0);   // the strike
  EXPECT_EQ(0, dark_rows(30, 0, 10));
  EXPECT_EQ(0, dark_rows(30, 27, 40));
  EXPECT_EQ(0, dark_rows(5, 0, 40));     // left of the run
  EXPECT_EQ(0, dark_rows(55, 0, 40));    // right of it
}

namespace {

// A colour stop reduced to what the fade tests compare: its position along the gradient, from 0 to
// 1, and its alpha.
struct Stop {
  double offset;
  int alpha;
  bool operator==(const Stop& other) const {
    // Offsets get a tolerance because a fraction such as 81 / 201 may lose precision on its way
    // through the shader. Alphas are whole numbers and must match.
    return std::abs(offset - other.offset) < 1e-4 && alpha == other.alpha;
  }
};

// Lets the test framework print stops readably when two lists differ.
std::ostream& operator<<(std::ostream& os, const Stop& stop) {
  return os << "(" << stop.offset << ", " << stop.alpha << ")";
}

// The stops of the renderer's gradient, with their alphas out of 255.
std::vector<Stop> GradientStops(const internal::SkiaTextRenderer& renderer) {
  std::vector<Stop> stops;
  SkShader* shader = renderer.paint().getShader();
  // No shader means no fade, reported as an empty list.
  if (!shader)
    return stops;
  cairo_pattern_t* pattern = shader->makeCairoPattern(1.0f);
  int count = 0;
  cairo_pattern_get_color_stop_count(pattern, &count);
  for (int i = 0; i < count; ++i) {
    double offset, r, g, b, a;
    cairo_pattern_get_color_stop_rgba(pattern, i, &offset, &r, &g, &b, &a);
    // Cairo gives alpha from 0 to 1. Adding 0.5 rounds to the nearest step, so 0.2 comes back as
    // 51.
    stops.push_back({offset, static_cast<int>(a * 255 + 0.5)});
  }
  // The stops have been copied by now, so the pattern's reference can be dropped.
  cairo_pattern_destroy(pattern);
  return stops;
}

}  // namespace

TEST_F(RenderTextTest, FadeTailFadesTheOverflowingEnd) {
  Canvas canvas(Size(1, 1), 1.0f, true);
  render_text_.SetElideBehavior(FADE_TAIL);
  render_text_.SetText(A("abcdefghijklmnopqrst"));  // 200 wide
  render_text_.SetDisplayRect(Rect(0, 0, 120, 20));
  render_text_.SetColor(SkColorSetARGB(0x80, 0x10, 0x20, 0x30));
  const FontList& font_list = render_text_.font_list();
  // The fade is as wide as three average characters but at most 40, a third of the display. It
  // depends on the installed font, so the expected offsets are computed from it.
  const int gradient = std::min(font_list.GetExpectedTextWidth(3), 40);

  // Solid stops are opaque whatever the text colour's alpha; with four
  // characters visible the faded end is transparent.
  ASSERT_LE(font_list.GetExpectedTextWidth(4), 120);

  // Left-aligned text fades at the display's right edge.
  {
    internal::SkiaTextRenderer renderer(&canvas);
    render_text_.ApplyFadeEffects(&renderer);
    // Opaque up to where the gradient starts, then falling to transparent at the edge. A gradient
    // 30 wide would start at 90 / 120 = 0.75.
    const std::vector<Stop> expected = {
        {0, 255}, {(120.0 - gradient) / 120.0, 255}, {1, 0}};
    EXPECT_EQ(expected, GradientStops(renderer));
  }

  // Right-aligned text fades at the left; the positions run over the laid
  // out text, which starts left of the display (201 wide with the caret).
  {
    render_text_.SetHorizontalAlignment(ALIGN_RIGHT);
    ASSERT_EQ(120 - 201, render_text_.GetAlignmentOffset(0).x());
    // A new renderer for each case, since the shader of the previous one would still be set on its
    // paint.
    internal::SkiaTextRenderer renderer(&canvas);
    render_text_.ApplyFadeEffects(&renderer);
    // The display's left edge is 81 into the text. Everything before it is transparent, and
    // opacity then rises over the gradient's width and stays full to the end.
    const std::vector<Stop> expected = {{0, 0},
                                        {81 / 201.0, 0},
                                        {(81.0 + gradient) / 201.0, 255},
                                        {1, 255}};
    EXPECT_EQ(expected, GradientStops(renderer));
  }

  // Multi-line text, or text that fits, is not faded.
  render_text_.SetHorizontalAlignment(ALIGN_LEFT);
  render_text_.SetMultiline(true);
  internal::SkiaTextRenderer multiline(&canvas);
  render_text_.ApplyFadeEffects(&multiline);
  EXPECT_EQ(nullptr, multiline.paint().getShader());
  // Back to single-line before the short text is set, so the missing shader below is due to the
  // text fitting and not to the multi-line mode.
  render_text_.SetMultiline(false);
  render_text_.SetText(A("abc"));
  internal::SkiaTextRenderer fitting(&canvas);
  render_text_.ApplyFadeEffects(&fitting);
  EXPECT_EQ(nullptr, fitting.paint().getShader());
}

TEST_F(RenderTextTest, FadeInANarrowDisplayKeepsSomeOpacity) {
  Canvas canvas(Size(1, 1), 1.0f, true);
  render_text_.SetElideBehavior(FADE_TAIL);
  render_text_.SetText(A("abcdefghij"));
  // The faded end keeps up to 51/255 of opacity, falling linearly to none
  // as the display widens to four average characters.
  const int average = render_text_.font_list().GetExpectedTextWidth(1);
  // Guards the loop below: an average width of 0 would make every display rectangle empty.
  ASSERT_GT(average, 0);
  // The alpha at the faded end is 51 * (1 - n / 4) for n characters: 38.25 gives 38, 25.5 gives
  // 26, and four characters give 0.
  const struct {
    int characters;
    int alpha;
  } kCases[] = {{1, 38}, {2, 26}, {4, 0}};
  for (const auto& c : kCases) {
    render_text_.SetDisplayRect(Rect(0, 0, c.characters * average, 20));
    internal::SkiaTextRenderer renderer(&canvas);
    render_text_.ApplyFadeEffects(&renderer);
    const std::vector<Stop> stops = GradientStops(renderer);
    // Fatal on another count, because the stops are indexed next: the start, the beginning of the
    // fade and its end.
    ASSERT_EQ(3u, stops.size()) << c.characters;
    EXPECT_EQ(255, stops[1].alpha) << c.characters;
    EXPECT_EQ(c.alpha, stops[2].alpha) << c.characters;
  }
}

TEST_F(RenderTextTest, TextShadowsBecomeTheDrawLooper) {
  Canvas canvas(Size(1, 1), 1.0f, true);
  internal::SkiaTextRenderer renderer(&canvas);
  // With no shadows set the paint must stay without a looper, which also makes the later check
  // meaningful, as the same renderer is used again.
  render_text_.ApplyTextShadows(&renderer);
  EXPECT_EQ(nullptr, renderer.paint().getLooper());
  render_text_.set_shadows({ShadowValue(Vector2d(1, 2), 3, SK_ColorRED)});
  render_text_.ApplyTextShadows(&renderer);
  EXPECT_NE(nullptr, renderer.paint().getLooper());
}

}  // namespace gfx
