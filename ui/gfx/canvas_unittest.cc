#include "ui/gfx/canvas.h"

#include <limits>

#include "gtest/gtest.h"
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
  canvas.DrawLine(Point(0, 0), Point(10, 0), paint);
  ImageSkiaRep rep = canvas.ExtractImageRep();
  const SkBitmap& bitmap = rep.sk_bitmap();
  ASSERT_EQ(SkISize::Make(15, 15), bitmap.dimensions());
  EXPECT_EQ(1.5f, rep.scale());
  for (int x = 0; x < 15; ++x)
    EXPECT_EQ(SK_ColorWHITE, bitmap.getColor(x, 0)) << x;
  EXPECT_EQ(SK_ColorBLACK, bitmap.getColor(7, 1));
}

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
  EXPECT_EQ(SK_ColorBLACK, *bitmap.getAddr32(2, 2));
  EXPECT_EQ(SK_ColorBLACK, *bitmap.getAddr32(5, 5));
  EXPECT_EQ(0u, *bitmap.getAddr32(6, 6));
  EXPECT_TRUE(canvas.sk_canvas()->getTotalMatrix().isIdentity());
}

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
  EXPECT_EQ(SkIRect::MakeLTRB(10, 20, 40, 60), RectToSkIRect(Rect(10, 20, 30, 40)));
  EXPECT_EQ(SkRect::MakeLTRB(10, 20, 40, 60), RectToSkRect(Rect(10, 20, 30, 40)));
  EXPECT_EQ(SkPoint::Make(-3, 4), PointToSkPoint(Point(-3, 4)));
  EXPECT_EQ(Size(0, 7), SkISizeToSize(SkISize::Make(-5, 7)));
}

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

}  // namespace
}  // namespace gfx
