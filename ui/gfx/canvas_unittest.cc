/*
 * Tests canvas drawing, images drawn on request through a canvas, conversions between gfx and Skia
 * or HarfBuzz values, and text measuring. The drawing tests read pixels back through
 * ExtractImageRep, so they check device pixels and not DIP. The text tests run once for each
 * engine and mostly compare measurements with one another, because glyph widths depend on the font
 * and the engine.
 */
#include "ui/gfx/canvas.h"

#include <limits>

#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"
#include "ui/gfx/test/scoped_render_text_engine.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/geometry/size_f.h"
#include "ui/gfx/image/canvas_image_source.h"
#include "ui/gfx/image/image_skia.h"
#include "ui/gfx/skia_util.h"

namespace gfx {
namespace {

TEST(CanvasTest, EmptySizeGivesOneTransparentPixel) {
  Canvas canvas(Size(0, 0), 1.0f, false);
  ImageSkiaRep rep = canvas.ExtractImageRep();
  EXPECT_EQ(SkISize::Make(1, 1), rep.sk_bitmap().dimensions());
  EXPECT_EQ(1.0f, rep.scale());
  EXPECT_EQ(0u, *rep.sk_bitmap().getAddr32(0, 0));
}

TEST(CanvasTest, DrawsInDipAtTheImageScale) {
  Canvas canvas(Size(10, 10), 1.5f, true);
  SkPaint paint;
  paint.setColor(SK_ColorWHITE);
  // The line is 10 DIP long and so covers 10 * 1.5 = 15 pixels, x from 0 to 14.
  canvas.DrawLine(Point(0, 0), Point(10, 0), paint);
  ImageSkiaRep rep = canvas.ExtractImageRep();
  const SkBitmap& bitmap = rep.sk_bitmap();
  ASSERT_EQ(SkISize::Make(15, 15), bitmap.dimensions());
  EXPECT_EQ(1.5f, rep.scale());
  for (int x = 0; x < 15; ++x)
    EXPECT_EQ(SK_ColorWHITE, bitmap.getColor(x, 0)) << x;
  // The hairline stays one pixel thick although a DIP is 1.5 pixels here, so row 1 keeps the
  // background.
  EXPECT_EQ(SK_ColorBLACK, bitmap.getColor(7, 1));
}

// The clip is set before the transforms and stays at pixels 2 to 5. The 4x4 path is mapped to the
// span from 1 to 9, so (1, 1) and (6, 6) lie inside the path and are blank only because of the
// clip.
TEST(CanvasTest, ClipTranslateAndScale) {
  Canvas canvas(Size(8, 8), 1.0f, false);
  canvas.Save();
  canvas.ClipRect(Rect(2, 2, 4, 4));
  canvas.Translate(Vector2d(1, 1));
  canvas.Scale(2, 2);
  SkPath path;
  path.addRect(SkRect::MakeWH(4, 4));
  canvas.DrawPath(path, SkPaint());
  canvas.Restore();
  SkBitmap bitmap = canvas.ExtractImageRep().sk_bitmap();
  EXPECT_EQ(0u, *bitmap.getAddr32(1, 1));
  // The raw pixel can be compared with an SkColor here because opaque black has the same value in
  // RGBA and BGRA order, premultiplied or not.
  EXPECT_EQ(SK_ColorBLACK, *bitmap.getAddr32(2, 2));
  EXPECT_EQ(SK_ColorBLACK, *bitmap.getAddr32(5, 5));
  EXPECT_EQ(0u, *bitmap.getAddr32(6, 6));
  // Restore has undone both transforms. The matrix left is the constructor's, which is the
  // identity only because the image scale is 1.
  EXPECT_TRUE(canvas.sk_canvas()->getTotalMatrix().isIdentity());
}

// Records how often it is asked to draw and at what scale. It paints one DIP square in a corner,
// which shows whether the scale reached the pixels.
class CountingCanvasSource : public CanvasImageSource {
 public:
  CountingCanvasSource() : CanvasImageSource(Size(4, 2), false) {}
  void Draw(Canvas* canvas) override {
    ++draws;
    last_scale = canvas->image_scale();
    SkPaint paint;
    paint.setColor(SK_ColorBLUE);
    canvas->sk_canvas()->drawRect(SkRect::MakeWH(1, 1), paint);
  }
  int draws = 0;
  float last_scale = 0;
};

// Two requests for the same scale must draw twice, so no result is reused. At scale 2 the 4x2
// source becomes 8x4 pixels and the blue square covers pixels 0 and 1 each way, leaving (2, 0)
// transparent.
TEST(CanvasImageSourceTest, DrawsEveryRequestAnew) {
  CountingCanvasSource source;
  ImageSkiaRep rep = source.GetImageForScale(2.0f);
  source.GetImageForScale(2.0f);
  EXPECT_EQ(2, source.draws);
  EXPECT_EQ(2.0f, source.last_scale);
  EXPECT_EQ(2.0f, rep.scale());
  ASSERT_EQ(SkISize::Make(8, 4), rep.sk_bitmap().dimensions());
  EXPECT_EQ(SK_ColorBLUE, rep.sk_bitmap().getColor(1, 1));
  EXPECT_EQ(0u, rep.sk_bitmap().getColor(2, 0));
}

TEST(SkiaUtilTest, GeometryConversions) {
  // Skia rectangles hold edges, not sizes: the right edge is 10 + 30 = 40 and the bottom 20 + 40 =
  // 60.
  EXPECT_EQ(SkIRect::MakeLTRB(10, 20, 40, 60), RectToSkIRect(Rect(10, 20, 30, 40)));
  EXPECT_EQ(SkRect::MakeLTRB(10, 20, 40, 60), RectToSkRect(Rect(10, 20, 30, 40)));
  EXPECT_EQ(SkPoint::Make(-3, 4), PointToSkPoint(Point(-3, 4)));
  // A negative dimension becomes 0.
  EXPECT_EQ(Size(0, 7), SkISizeToSize(SkISize::Make(-5, 7)));
}

// The units are 16.16 fixed point: 1.5 * 65536 = 98304, and -16384 / 65536 = -0.25. Values beyond
// the int range saturate, and NaN becomes 0.
TEST(SkiaUtilTest, HarfBuzzUnits) {
  const struct {
    float value;
    int units;
  } kCases[] = {
      {1.5f, 98304},
      {-2.0f, -131072},
      {1e10f, std::numeric_limits<int>::max()},
      {-1e10f, std::numeric_limits<int>::min()},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.units, SkiaScalarToHarfBuzzUnits(c.value)) << c.value;
  EXPECT_EQ(1.5f, HarfBuzzUnitsToSkiaScalar(98304));
  EXPECT_EQ(-0.25f, HarfBuzzUnitsToFloat(-16384));
}

// Each test runs with both engines.
class CanvasTextTest : public testing::TestWithParam<RenderTextEngine> {
 protected:
  CanvasTextTest()
      : font_list_(Font("DejaVu Sans", 16)), engine_(GetParam()) {}

  static void SetUpTestCase() {
    // Render text starts from the default font list.
    FontList::SetDefaultFontDescription(std::string());
  }

  // The width parameter is a local copy that goes in as the space available and comes back as the
  // space used. The height starts at 0, which means unbounded.
  SizeF Measure(const std::string& text, float width, int line_height,
             int flags) {
    float height = 0;
    Canvas::SizeStringFloat(base::ASCIIToUTF16(text), font_list_, &width,
                            &height, line_height, flags);
    return SizeF(width, height);
  }
  float Width(const std::string& text) {
    return Canvas::GetStringWidthF(base::ASCIIToUTF16(text), font_list_);
  }

  const FontList font_list_;
  ScopedRenderTextEngine engine_;
};

TEST_P(CanvasTextTest, SingleLine) {
  EXPECT_EQ(0.0f, Width(""));
  const SizeF size = Measure("Hello", 0, 0, 0);
  EXPECT_GT(size.width(), 0.0f);
  EXPECT_EQ(size.width(), Width("Hello"));
  EXPECT_EQ(static_cast<float>(font_list_.GetHeight()), size.height());
  // A zero width takes the single-line path even with MULTI_LINE.
  EXPECT_EQ(size, Measure("Hello", 0, 0, Canvas::MULTI_LINE));

  // Accelerator markers are removed only when asked.
  EXPECT_EQ(Width("File"), Measure("&File", 0, 0, Canvas::HIDE_PREFIX).width());
  EXPECT_EQ(Width("File"), Measure("&File", 0, 0, Canvas::SHOW_PREFIX).width());
  EXPECT_GT(Measure("&File", 0, 0, 0).width(), Width("File"));
}

TEST_P(CanvasTextTest, MultiLine) {
  const float hello = Width("hello");
  const float world = Width("world");
  // Either word fits on a line, but not both with the space between them. The extra 1 leaves slack
  // above the wider word.
  const float width = std::max(hello, world) + 1;  // one word per line
  const float line = Measure("hello", 0, 0, 0).height();

  const struct {
    int line_height;
    float height;
  } kCases[] = {
      {0, 2 * line}, {-5, 2 * line}, {30, line + std::max(30.0f, line)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line_height);
    // A line_height of 0 or less has no effect. With 30, only the second line can grow, and only
    // if it is less than 30 high.
    const SizeF size =
        Measure("hello world", width, c.line_height, Canvas::MULTI_LINE);
    // The result is the widest line, not the width offered.
    EXPECT_EQ(std::max(hello, world), size.width());
    EXPECT_EQ(c.height, size.height());
  }
  EXPECT_EQ(SizeF(), Measure("", 100, 0, Canvas::MULTI_LINE));
  // Long words are elided, truncated or broken as the flags say; wrapping
  // at any character takes the most lines.
  const float narrow = Width("abc");
  const SizeF elided = Measure("abcdefghijkl", narrow, 0, Canvas::MULTI_LINE);
  const SizeF broken = Measure("abcdefghijkl", narrow, 0,
                            Canvas::MULTI_LINE | Canvas::CHARACTER_BREAKABLE);
  // An elided word is shortened to fit and stays on one line.
  EXPECT_EQ(line, elided.height());
  EXPECT_LE(elided.width(), narrow);
  // Twelve characters in the width of three need about four lines; wider letters may need more.
  EXPECT_GE(broken.height(), 4 * line);
}

TEST_P(CanvasTextTest, NegativeSpaceIsAProgrammingError) {
  float width = -1;
  float height = 0;
  // The message is matched as a regular expression, so the '*' is escaped.
  EXPECT_DEATH(Canvas::SizeStringFloat(base::ASCIIToUTF16("a"), font_list_,
                                       &width, &height, 0, 0),
               "\\*width >= 0");
}

INSTANTIATE_TEST_SUITE_P(Engines,
                         CanvasTextTest,
                         testing::Values(RenderTextEngine::kCoreText,
                                         RenderTextEngine::kHarfBuzz));

}  // namespace
}  // namespace gfx
