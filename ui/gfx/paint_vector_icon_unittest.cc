/*
 * Paints small command arrays and checks the pixels, first through PaintVectorIcon directly and
 * then through the cached images of the Create functions. Shapes whose pixels are counted switch
 * antialiasing off, so that their edges fall on whole pixels. The icon cache outlives a single
 * test, so the test icons have namespace scope and tests that count bitmaps need a combination of
 * icon, size, colour and badge no other test has drawn.
 */
#include "ui/gfx/paint_vector_icon.h"

#include <vector>

#include "gtest/gtest.h"
#include "ui/gfx/canvas.h"
#include "ui/vector_icons/vector_icons.h"

namespace gfx {
namespace {

// Paints |path| at |dip_size| and scale |scale| on a transparent canvas.
SkBitmap Paint(const PathElement* path, int dip_size, float scale = 1.0f,
               SkColor color = SK_ColorRED) {
  Canvas canvas(Size(dip_size, dip_size), scale, false);
  PaintVectorIcon(&canvas, path, dip_size, color);
  // A fresh SkCanvas has a save count of 1; a higher one would mean that a scale or clip was left
  // behind for the next painter.
  EXPECT_EQ(1, canvas.sk_canvas()->getSaveCount());
  return canvas.ExtractImageRep().sk_bitmap();
}

// Counts exact matches, so a pixel blended at an antialiased edge is left out.
int CountPixels(const SkBitmap& bitmap, SkColor color) {
  int count = 0;
  for (int y = 0; y < bitmap.height(); ++y)
    for (int x = 0; x < bitmap.width(); ++x)
      count += bitmap.getColor(x, y) == color;
  return count;
}

TEST(VectorIconTest, EndOnlyDrawsNothing) {
  const PathElement kPath[] = {END};
  SkBitmap bitmap = Paint(kPath, 8);
  // The canvas has 8 x 8 = 64 pixels, and all must still be transparent.
  EXPECT_EQ(64, CountPixels(bitmap, 0));
}

TEST(VectorIconTest, DefaultDesignSizeIsScaled) {
  // A 24x24 square in the default 48 design size covers a quarter of a
  // 24 DIP icon.
  const PathElement kPath[] = {DISABLE_AA, MOVE_TO, 0, 0, H_LINE_TO, 24,
                               V_LINE_TO, 24, H_LINE_TO, 0, CLOSE, END};
  SkBitmap bitmap = Paint(kPath, 24);
  // 24 design units at a scale of 24/48 make 12 pixels, and 12 x 12 = 144. Pixel 11 is thus the
  // last one inside and 12 the first outside.
  EXPECT_EQ(144, CountPixels(bitmap, SK_ColorRED));
  EXPECT_EQ(SK_ColorRED, bitmap.getColor(11, 11));
  EXPECT_EQ(0u, bitmap.getColor(12, 12));
}

TEST(VectorIconTest, CommandsDrawWhereExpected) {
  const struct {
    const char* name;
    std::vector<PathElement> path;
    // These pixels must have the full colour, so they lie well inside the shape. In the stroke
    // case the square caps add half the width of 2 at both ends: the line from 3 to 7 covers 2 to
    // 8, which inks pixels 2 and 7.
    std::vector<std::pair<int, int>> inked;
    // These must stay fully transparent. In the arc case a sweep flag of 1 runs clockwise from (0,
    // 5) to (10, 5), over the top since y grows downwards, so (5, 8) stays clear.
    std::vector<std::pair<int, int>> clear;
  } kCases[] = {
      {"relative lines and colour",
       {CANVAS_DIMENSIONS, 10, PATH_COLOR_ARGB, 255, 255.9f, 0, 0, DISABLE_AA,
        MOVE_TO, 2, 2, R_H_LINE_TO, 3, R_V_LINE_TO, 3, R_LINE_TO, -3, 0, CLOSE, END},
       {{2, 2}, {4, 4}},
       {{5, 5}, {1, 1}}},
      {"circle",
       {CANVAS_DIMENSIONS, 10, CIRCLE, 5, 5, 3, END},
       {{5, 5}, {3, 5}},
       {{1, 1}, {5, 9}}},
      {"round rect corners stay clear",
       {CANVAS_DIMENSIONS, 10, ROUND_RECT, 0, 0, 10, 10, 4, END},
       {{5, 0}, {0, 5}, {5, 5}},
       {{0, 0}, {9, 9}}},
      {"even-odd cut-out",
       {CANVAS_DIMENSIONS, 10, DISABLE_AA, MOVE_TO, 0, 0, H_LINE_TO, 10, V_LINE_TO,
        10, H_LINE_TO, 0, CLOSE, MOVE_TO, 3, 3, H_LINE_TO, 7, V_LINE_TO, 7, H_LINE_TO,
        3, CLOSE, END},
       {{1, 1}, {8, 8}},
       {{5, 5}}},
      {"clip",
       {CANVAS_DIMENSIONS, 10, CLIP, 0, 0, 5, 10, CIRCLE, 5, 5, 4, END},
       {{3, 5}},
       {{7, 5}}},
      {"square-capped stroke",
       {CANVAS_DIMENSIONS, 10, STROKE, 2, CAP_SQUARE, DISABLE_AA, MOVE_TO, 3, 5,
        H_LINE_TO, 7, END},
       {{2, 5}, {7, 5}},
       {{5, 7}, {0, 5}}},
      {"clear mode erases earlier paths",
       {CANVAS_DIMENSIONS, 10, DISABLE_AA, CIRCLE, 5, 5, 5, NEW_PATH, PATH_MODE_CLEAR,
        DISABLE_AA, MOVE_TO, 0, 0, H_LINE_TO, 10, V_LINE_TO, 5, H_LINE_TO, 0, CLOSE, END},
       {{5, 7}},
       {{5, 2}}},
      {"arc",
       {CANVAS_DIMENSIONS, 10, DISABLE_AA, MOVE_TO, 0, 5, ARC_TO, 5, 5, 0, 0, 1, 10,
        5, CLOSE, END},
       {{5, 2}},
       {{5, 8}}},
  };
  for (const auto& c : kCases) {
    // The size equals the design size of 10, so one design unit is one pixel and the listed points
    // can be read straight off the commands.
    SkBitmap bitmap = Paint(c.path.data(), 10);
    for (const auto& p : c.inked)
      EXPECT_EQ(SK_ColorRED, bitmap.getColor(p.first, p.second))
          << c.name << " at " << p.first << "," << p.second;
    for (const auto& p : c.clear)
      EXPECT_EQ(0u, bitmap.getColor(p.first, p.second))
          << c.name << " at " << p.first << "," << p.second;
  }
}

TEST(VectorIconTest, CubicShorthandMirrorsThePreviousControlPoint) {
  // Same outline written in full and in shorthand: identical pixels. After
  // a cubic ending at (10, 10) with second control (8, 10) the implied
  // control is (12, 10); after a line it is the current point.
  const PathElement kShorthand[] = {
      CANVAS_DIMENSIONS, 20, MOVE_TO, 2, 10, CUBIC_TO, 4, 2, 8, 10, 10, 10,
      CUBIC_TO_SHORTHAND, 16, 2, 18, 10, LINE_TO, 18, 18,
      CUBIC_TO_SHORTHAND, 10, 19, 2, 18, CLOSE, END};
  const PathElement kExplicit[] = {
      CANVAS_DIMENSIONS, 20, MOVE_TO, 2, 10, CUBIC_TO, 4, 2, 8, 10, 10, 10,
      CUBIC_TO, 12, 10, 16, 2, 18, 10, LINE_TO, 18, 18,
      CUBIC_TO, 18, 18, 10, 19, 2, 18, CLOSE, END};
  SkBitmap a = Paint(kShorthand, 20);
  SkBitmap b = Paint(kExplicit, 20);
  // Compares the raw pixel words, so blended edge pixels must agree as well and a slightly
  // different curve would show.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(*b.getAddr32(x, y), *a.getAddr32(x, y)) << x << "," << y;
}

const PathElement kFullSquare[] = {CANVAS_DIMENSIONS, 4, DISABLE_AA, MOVE_TO, 0, 0,
                                   H_LINE_TO, 4, V_LINE_TO, 4, H_LINE_TO, 0, CLOSE,
                                   END};
// Half the area of kFullSquare, so a pixel count tells which of the two was painted.
const PathElement kLeftHalf[] = {CANVAS_DIMENSIONS, 4, DISABLE_AA, MOVE_TO, 0, 0,
                                 H_LINE_TO, 2, V_LINE_TO, 4, H_LINE_TO, 0, CLOSE,
                                 END};
// Sets its own blue, which replaces the colour passed to the painter.
const PathElement kTopHalf[] = {CANVAS_DIMENSIONS, 4, DISABLE_AA, PATH_COLOR_ARGB,
                                255, 0, 0, 255, MOVE_TO, 0, 0, H_LINE_TO, 4,
                                V_LINE_TO, 2, H_LINE_TO, 0, CLOSE, END};
// The general path comes first and the one for scale 1 second.
const VectorIcon kTwoPathIcon = {kFullSquare, kLeftHalf};
const VectorIcon kSquareIcon = {kFullSquare, nullptr};
const VectorIcon kBadgeIcon = {kTopHalf, nullptr};

TEST(VectorIconTest, NoneIconGivesANullImage) {
  EXPECT_TRUE(CreateVectorIcon(kNoneIcon, 16, SK_ColorRED).isNull());
}

TEST(VectorIconTest, OneXPathOnlyAtScaleOne) {
  ImageSkia image = CreateVectorIcon(kTwoPathIcon, 4, SK_ColorRED);
  EXPECT_EQ(Size(4, 4), image.size());
  // The left half covers 2 x 4 = 8 pixels.
  EXPECT_EQ(8, CountPixels(image.GetRepresentation(1.0f).sk_bitmap(), SK_ColorRED));
  // The full square at scale 2 covers 8 x 8 = 64 pixels; the left half would give 32.
  EXPECT_EQ(64, CountPixels(image.GetRepresentation(2.0f).sk_bitmap(), SK_ColorRED));
}

TEST(VectorIconTest, ImagesAreCachedPerIconSizeAndColour) {
  ImageSkia first = CreateVectorIcon(kSquareIcon, 4, SK_ColorGREEN);
  ImageSkia again = CreateVectorIcon(kSquareIcon, 4, SK_ColorGREEN);
  EXPECT_TRUE(first.BackedBySameObjectAs(again));
  // Changing the colour alone, or the size alone in the next check, must lead to another cache
  // entry.
  EXPECT_FALSE(first.BackedBySameObjectAs(CreateVectorIcon(kSquareIcon, 4, SK_ColorBLUE)));
  EXPECT_FALSE(first.BackedBySameObjectAs(CreateVectorIcon(kSquareIcon, 5, SK_ColorGREEN)));
  // A bitmap drawn through one copy is seen by the other.
  const SkBitmap* bitmap = first.GetBitmap();
  // image_reps draws nothing itself, so the one entry must come from the GetBitmap call on
  // |first|.
  EXPECT_EQ(1u, again.image_reps().size());
  EXPECT_EQ(bitmap, again.GetBitmap());
}

TEST(VectorIconTest, BadgeIsPaintedOverTheIcon) {
  // The icon and size match an earlier test, but the badge is part of the cache key, so this is a
  // separate image.
  ImageSkia image = CreateVectorIconWithBadge(kSquareIcon, 4, SK_ColorGREEN, kBadgeIcon);
  const SkBitmap* bitmap = image.GetBitmap();
  // The badge fills rows 0 and 1 of the 4, so row 1 shows its blue and row 3 the icon's green.
  EXPECT_EQ(SK_ColorBLUE, bitmap->getColor(1, 1));   // badge colour wins
  EXPECT_EQ(SK_ColorGREEN, bitmap->getColor(1, 3));  // icon below the badge
}

TEST(VectorIconTest, MediaRouterIconsPaint) {
  for (const VectorIcon* icon : {&ui::kMediaRouterWarningIcon, &ui::kMediaRouterActiveIcon}) {
    ImageSkia image = CreateVectorIcon(*icon, 32, SK_ColorWHITE);
    const SkBitmap* bitmap = image.GetBitmap();
    ASSERT_EQ(SkISize::Make(32, 32), bitmap->dimensions());
    // The corners stay clear; the display is drawn.
    EXPECT_EQ(0u, bitmap->getColor(31, 31));
    int inked = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        inked += SkColorGetA(bitmap->getColor(x, y)) == 255;
    // Loose bounds on the 32 x 32 = 1024 pixels: enough ink to show that something was drawn, but
    // not a filled square.
    EXPECT_GT(inked, 100);
    EXPECT_LT(inked, 700);
  }
}

}  // namespace
}  // namespace gfx
