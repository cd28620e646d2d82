/*
 * Exercises the Core Text render text engine through a fixture that owns one engine and the font
 * list given to it. The tests set text, styles and a display rectangle, then read back sizes, font
 * spans or the engine's runs. The fixture's helpers for runs and drawing lay the text out first,
 * so what they give matches the current text. Drawing is checked without pixels: a renderer
 * subclass records glyphs, colours and decorations, which are compared with the runs. Styles are
 * applied in units of the text, while spans come back in units of the displayed text.
 */
#include "ui/gfx/render_text_mac.h"

#include <limits.h>
#include <math.h>

#include <algorithm>

#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"
#include "platform/core_text/core_text.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/text_elider.h"

namespace gfx {

// The helpers reach the engine's private members from this class because friendship is not
// inherited: the classes that TEST_F derives from the fixture could not touch them directly.
class RenderTextMacTest : public testing::Test {
 protected:
  RenderTextMacTest() : font_list_(Font("DejaVu Sans", 16)) {
    render_text_ = std::make_unique<RenderTextMac>();
    render_text_->SetFontList(font_list_);
  }

  // Runs once before the first test's fixture is constructed, so the description is in place when
  // the constructor makes an engine.
  static void SetUpTestCase() {
    // A render text starts with the default font list.
    FontList::SetDefaultFontDescription(std::string());
  }

  // The engine's private state, for the checks that need it.
  const std::vector<RenderTextMac::TextRun>& Runs() {
    // A layout may still leave the runs uncomputed, hence the second step behind the flag. The
    // result refers to the engine's own vector, so call this again after changing text or styles
    // rather than keep the reference.
    render_text_->EnsureLayout();
    if (!render_text_->runs_valid_)
      render_text_->ComputeRuns();
    return render_text_->runs_;
  }
  void DrawVisualText(internal::SkiaTextRenderer* renderer) {
    render_text_->EnsureLayout();
    render_text_->DrawVisualText(renderer);
  }
  // Does not lay out, unlike the helpers above, so a test can see that a change has dropped the
  // line.
  bool HasLine() const { return render_text_->line_.get() != nullptr; }
  int DisplayTextBaseline() { return render_text_->GetDisplayTextBaseline(); }

  const FontList font_list_;
  std::unique_ptr<RenderTextMac> render_text_;
};

TEST_F(RenderTextMacTest, EmptyTextHasTheFontListsHeightAndBaseline) {
  const SizeF size = render_text_->GetStringSizeF();
  EXPECT_EQ(0.0f, size.width());
  EXPECT_EQ(static_cast<float>(font_list_.GetHeight()), size.height());
  EXPECT_EQ(font_list_.GetBaseline(), DisplayTextBaseline());
}

TEST_F(RenderTextMacTest, SizeOfTheLine) {
  render_text_->SetText(base::ASCIIToUTF16("Hello world"));
  const SizeF size = render_text_->GetStringSizeF();
  EXPECT_GT(size.width(), 0.0f);
  // Never lower than the font list, nor its baseline higher.
  EXPECT_GE(size.height(), font_list_.GetHeight());
  EXPECT_GE(DisplayTextBaseline(), font_list_.GetBaseline());
  // Rounded up in width, truncated in height.
  const Size int_size = render_text_->GetStringSize();
  // For example, a size of 74.2 by 18.6 becomes 75 by 18.
  EXPECT_EQ(static_cast<int>(ceilf(size.width())), int_size.width());
  EXPECT_EQ(static_cast<int>(size.height()), int_size.height());

  // A longer text is wider; the same text again measures the same.
  render_text_->SetText(base::ASCIIToUTF16("Hello world, again"));
  EXPECT_GT(render_text_->GetStringSizeF().width(), size.width());
  render_text_->SetText(base::ASCIIToUTF16("Hello world"));
  // Exact equality is meant: the same text in the same fonts goes through the same arithmetic, and
  // a width left over from the longer text would show here.
  EXPECT_EQ(size.width(), render_text_->GetStringSizeF().width());

  // A minimum line height above the text's own wins.
  render_text_->SetMinLineHeight(100);
  EXPECT_EQ(100.0f, render_text_->GetStringSizeF().height());
  // Too high for an int in float: the largest int.
  render_text_->SetMinLineHeight(INT_MAX);
  // INT_MAX becomes 2147483648 as a float, one more than an int can hold, so the conversion back
  // has to saturate.
  EXPECT_EQ(INT_MAX, render_text_->GetStringSize().height());
}

TEST_F(RenderTextMacTest, StylesMakeRunsWithStyledFonts) {
  render_text_->SetText(base::ASCIIToUTF16("abcdefgh"));
  render_text_->ApplyWeight(Font::Weight::BOLD, Range(2, 4));
  render_text_->ApplyStyle(ITALIC, true, Range(4, 6));
  // Semi-bold is not bold.
  render_text_->ApplyWeight(Font::Weight::SEMI_BOLD, Range(6, 8));
  // The underline crosses the start of the bold range at 2, so the text splits at 1, 2, 3, 4 and
  // 6: six runs, not one per styled range.
  render_text_->ApplyStyle(UNDERLINE, true, Range(1, 3));

  std::vector<RenderText::FontSpan> spans =
      render_text_->GetFontSpansForTesting();
  const struct {
    Range range;
    uint32_t traits;
  } kSpans[] = {
      {Range(0, 1), 0},
      {Range(1, 2), 0},
      {Range(2, 3), kCTFontBoldTrait},
      {Range(3, 4), kCTFontBoldTrait},
      {Range(4, 6), kCTFontItalicTrait},
      {Range(6, 8), 0},
  };
  // Fatal on a mismatch, because the loop below indexes kSpans by the number of spans returned.
  ASSERT_EQ(arraysize(kSpans), spans.size());
  const auto& runs = Runs();
  for (size_t i = 0; i < spans.size(); ++i) {
    EXPECT_EQ(kSpans[i].range, spans[i].second) << i;
    // The mask drops other symbolic traits, such as the font's class, which depend on the
    // installed font and not on the styles.
    EXPECT_EQ(kSpans[i].traits, CTFontGetSymbolicTraits(runs[i].ct_font) &
                                    (kCTFontBoldTrait | kCTFontItalicTrait))
        << i;
    EXPECT_EQ(i == 1 || i == 2, runs[i].underline) << i;
    EXPECT_EQ(SK_ColorBLACK, runs[i].foreground);
    EXPECT_FALSE(runs[i].strike);
    EXPECT_TRUE(runs[i].typeface);
    EXPECT_EQ(runs[i].glyphs.size(), runs[i].glyph_positions.size());
  }
  // Runs follow one another on the baseline.
  for (size_t i = 1; i < runs.size(); ++i) {
    // Compared with a tolerance, since the origins are sums of float widths.
    EXPECT_FLOAT_EQ(runs[i - 1].origin.x() + runs[i - 1].width,
                    runs[i].origin.x());
    EXPECT_EQ(runs[0].origin.y(), runs[i].origin.y());
  }
}

TEST_F(RenderTextMacTest, ColoursReachTheRunsAndRebuildTheLine) {
  render_text_->SetText(base::ASCIIToUTF16("abcd"));
  render_text_->ApplyColor(SK_ColorRED, Range(0, 2));
  ASSERT_EQ(2u, Runs().size());
  EXPECT_EQ(SK_ColorRED, Runs()[0].foreground);
  EXPECT_EQ(SK_ColorBLACK, Runs()[1].foreground);

  // A colour change keeps the text but lays the line out again.
  render_text_->SetColor(SK_ColorBLUE);
  // Must come before the next Runs() call, which would lay the line out again. The new colour
  // covers the whole text, so the red range disappears and one run is left.
  EXPECT_FALSE(HasLine());
  ASSERT_EQ(1u, Runs().size());
  EXPECT_EQ(SK_ColorBLUE, Runs()[0].foreground);
  EXPECT_EQ(base::ASCIIToUTF16("abcd"), render_text_->GetDisplayText());
}

// The red range 3-5 covers b and c in units of the text. In the bullets these are 2-4, because the
// surrogate pair before them shrinks to a single bullet.
TEST_F(RenderTextMacTest, ObscuredTextKeepsItsStyles) {
  // a, a surrogate pair, b, c: four bullets for five units.
  render_text_->SetText(base::string16({'a', 0xD83D, 0xDE00, 'b', 'c'}));
  render_text_->SetObscured(true);
  render_text_->ApplyColor(SK_ColorRED, Range(3, 5));
  std::vector<RenderText::FontSpan> spans =
      render_text_->GetFontSpansForTesting();
  ASSERT_EQ(2u, spans.size());
  EXPECT_EQ(Range(0, 2), spans[0].second);
  EXPECT_EQ(Range(2, 4), spans[1].second);
  EXPECT_EQ(SK_ColorBLACK, Runs()[0].foreground);
  EXPECT_EQ(SK_ColorRED, Runs()[1].foreground);

  // Revealing the pair shows both its units in one bullet's place.
  render_text_->SetObscuredRevealIndex(1);
  // One bullet, the pair's two units and two more bullets make five.
  EXPECT_EQ(5u, render_text_->GetDisplayText().length());
  EXPECT_GT(render_text_->GetStringSizeF().width(), 0.0f);
  EXPECT_EQ(SK_ColorBLACK, Runs()[0].foreground);
}

TEST_F(RenderTextMacTest, ElidesTextWiderThanTheDisplay) {
  const base::string16 text = base::ASCIIToUTF16("a fairly long line of text");
  render_text_->SetText(text);
  // Measured before the narrow display rectangle is set, so this is the width of the whole text
  // and half of it cannot hold the text.
  const int width = render_text_->GetStringSize().width();
  render_text_->SetDisplayRect(Rect(width / 2, 20));

  const struct {
    ElideBehavior behavior;
    bool elided;
  } kCases[] = {
      {ELIDE_TAIL, true}, {TRUNCATE, true}, {FADE_TAIL, false},
      {NO_ELIDE, false},
  };
  for (const auto& c : kCases) {
    render_text_->SetElideBehavior(c.behavior);
    EXPECT_EQ(c.elided, render_text_->text_elided()) << c.behavior;
    const base::string16 shown = render_text_->GetDisplayText();
    if (c.elided) {
      EXPECT_LT(shown.length(), text.length());
      EXPECT_LE(render_text_->GetStringSizeF().width(), width / 2);
    } else {
      EXPECT_EQ(text, shown);
    }
    // TRUNCATE also cuts but adds no ellipsis, so the last unit tells the two cutting behaviours
    // apart.
    EXPECT_EQ(c.behavior == ELIDE_TAIL, shown.back() == kEllipsisUTF16[0]);
  }
}

namespace {

// Keeps what the engine draws instead of drawing it.
class RecordingRenderer : public internal::SkiaTextRenderer {
 public:
  struct Decoration {
    int x;
    int y;
    int width;
    bool underline;
  };

  explicit RecordingRenderer(Canvas* canvas) : SkiaTextRenderer(canvas) {}

  // Copies the values out of the caller's arrays. The colour is stored once per call, so colors
  // has one entry per drawn piece of text while glyphs has one per glyph.
  void DrawPosText(const SkPoint* pos,
                   const uint16_t* glyphs,
                   size_t glyph_count) override {
    for (size_t i = 0; i < glyph_count; ++i) {
      positions.push_back(pos[i]);
      // The parameter hides the member of the same name, so this-> is needed to reach the vector.
      this->glyphs.push_back(glyphs[i]);
    }
    colors.push_back(paint().getColor());
  }
  void DrawDecorations(int x,
                       int y,
                       int width,
                       bool underline,
                       bool /*strike*/,
                       bool /*diagonal_strike*/) override {
    decorations.push_back({x, y, width, underline});
  }

  std::vector<SkPoint> positions;
  std::vector<uint16_t> glyphs;
  std::vector<SkColor> colors;
  std::vector<Decoration> decorations;
};

}  // namespace

TEST_F(RenderTextMacTest, DrawsEachRunAtItsPlace) {
  render_text_->SetText(base::ASCIIToUTF16("abcd"));
  render_text_->SetDisplayRect(Rect(10, 20, 200, 40));
  render_text_->ApplyColor(SK_ColorRED, Range(2, 4));
  render_text_->ApplyStyle(UNDERLINE, true, Range(2, 4));

  Canvas canvas(gfx::Size(300, 100), 1.0f, false);
  RecordingRenderer renderer(&canvas);
  DrawVisualText(&renderer);

  ASSERT_EQ(4u, renderer.glyphs.size());
  // Decorations arrive for the plain run too, with the underline flag off, so two runs give two
  // entries.
  ASSERT_EQ(2u, renderer.decorations.size());
  const auto& runs = Runs();
  // The glyphs stand on one baseline inside the display rectangle, left to
  // right, each run starting where its decorations do.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(runs[0].origin.y(), renderer.positions[i].y());
    EXPECT_GE(renderer.positions[i].x(), 10.0f);
    if (i > 0) {
      EXPECT_GT(renderer.positions[i].x(), renderer.positions[i - 1].x());
    }
  }
  // The display rectangle spans y from 20 to 60, its top plus its height of 40.
  EXPECT_GT(runs[0].origin.y(), 20.0f);
  EXPECT_LT(runs[0].origin.y(), 60.0f);
  // Position 2 is the first glyph of the second run, "cd". Decorations take whole pixels, so the
  // glyph's x is truncated before comparing.
  EXPECT_EQ(static_cast<int>(renderer.positions[2].x()),
            renderer.decorations[1].x);
  EXPECT_FALSE(renderer.decorations[0].underline);
  EXPECT_TRUE(renderer.decorations[1].underline);
  EXPECT_EQ(std::vector<SkColor>({SK_ColorBLACK, SK_ColorRED}),
            renderer.colors);
}

TEST_F(RenderTextMacTest, StackedMarksGoUp) {
  // The font stacks a third acute above the other two.
  render_text_->SetText(base::string16({'a', 0x0301, 0x0301, 0x0301}));
  Canvas canvas(gfx::Size(100, 100), 1.0f, false);
  RecordingRenderer renderer(&canvas);
  DrawVisualText(&renderer);

  // y grows downwards, so a raised mark has a smaller y than the baseline. The loop accepts glyphs
  // on the baseline, and the last check asks for at least one above it.
  const float baseline = Runs()[0].origin.y();
  float highest = baseline;
  for (const SkPoint& position : renderer.positions) {
    EXPECT_LE(position.y(), baseline);
    highest = std::min(highest, position.y());
  }
  EXPECT_LT(highest, baseline);
}

TEST_F(RenderTextMacTest, NoCursorOrSelectionGeometry) {
  render_text_->SetText(base::ASCIIToUTF16("abc"));
  EXPECT_EQ(SelectionModel(), render_text_->FindCursorPosition(Point(10, 5)));
  EXPECT_EQ(Range(), render_text_->GetGlyphBounds(1));
  EXPECT_FALSE(render_text_->IsSelectionSupported());
  EXPECT_FALSE(render_text_->MultilineSupported());
  EXPECT_TRUE(render_text_->IsValidCursorIndex(3));
  EXPECT_FALSE(render_text_->IsValidCursorIndex(4));
}

TEST_F(RenderTextMacTest, MultiLineIsAProgrammingError) {
  render_text_->SetText(base::ASCIIToUTF16("abc"));
  // The statement runs in a child process, so the fixture's engine stays single-line in this one.
  EXPECT_DEATH(render_text_->SetMultiline(true),
               "RenderTextMac does not support multi line");
}

}  // namespace gfx
