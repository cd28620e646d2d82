/*
 * Draws small scenes through SkCanvas and compares the resulting 32-bit pixels with values worked
 * out by hand. Most tests follow one path: MakeBitmap allocates a filled bitmap, an SkCanvas built
 * on it draws straight into those pixels, and PixelAt reads them back with no flush or copy
 * between. Others exercise surfaces, generated images and a GPU context on a null GL interface.
 * Where the exact pixels depend on a font, InkBounds reduces the picture to a box that is compared
 * with measured or shifted bounds. Each test builds its own objects, so they can run in any order.
 */
#include "skia/include/core/SkCanvas.h"

#include <memory>

#include "skia/include/core/SkColorPriv.h"
#include "skia/include/core/SkSurface.h"
#include "skia/include/core/SkUnPreMultiply.h"
#include "skia/include/effects/SkBlurImageFilter.h"
#include "skia/include/effects/SkBlurMaskFilter.h"
#include "skia/include/effects/SkGradientShader.h"
#include "skia/include/effects/SkLayerDrawLooper.h"
#include "skia/include/gpu/GrContext.h"
#include "skia/include/gpu/gl/GrGLInterface.h"
#include "gtest/gtest.h"

namespace {

// The fill is an unpremultiplied SkColor that eraseColor premultiplies, so a fill of 0 gives fully
// transparent pixels. Returning the bitmap by value keeps its pixel storage, which a canvas built
// on it then shares.
SkBitmap MakeBitmap(int width, int height, SkColor fill) {
  SkBitmap bitmap;
  bitmap.allocN32Pixels(width, height);
  bitmap.eraseColor(fill);
  return bitmap;
}

// The premultiplied word at (x, y).
uint32_t PixelAt(const SkBitmap& bitmap, int x, int y) {
  // getAddr32 needs a 32-bit format and coordinates inside the bitmap, so callers must keep x and
  // y below the width and height.
  return *bitmap.getAddr32(x, y);
}

// Counts the pixels of |row| whose premultiplied value is |value|.
int CountInRow(const SkBitmap& bitmap, int row, uint32_t value) {
  int count = 0;
  // The comparison yields 0 or 1, so adding it counts the matches.
  for (int x = 0; x < bitmap.width(); ++x)
    count += PixelAt(bitmap, x, row) == value;
  return count;
}

TEST(SkColorTest, PremultiplyRoundsAndRoundTrips) {
  // Each colour channel becomes channel * alpha / 255, rounded: 255 * 128 / 255 is 0x80, and 127 *
  // 127 / 255 is 63.25, which gives 0x3F. Zero alpha wipes the colour, and full alpha leaves it
  // unchanged.
  EXPECT_EQ(0x80800000u, SkPreMultiplyColor(0x80FF0000));
  EXPECT_EQ(0x7F3F0000u, SkPreMultiplyColor(0x7F7F0000));
  EXPECT_EQ(0u, SkPreMultiplyColor(0x00FFFFFF));
  EXPECT_EQ(0xFF123456u, SkPreMultiplyColor(0xFF123456));
  for (unsigned a = 1; a < 256; a += 3) {
    // A premultiplied channel can't exceed its alpha, so c stops at a. Alpha starts at 1 because
    // zero alpha keeps no colour to recover.
    for (unsigned c = 0; c <= a; c += 5) {
      SkPMColor pm = SkPackARGB32(a, c, c / 2, 0);
      // Unpremultiplying and premultiplying again must give back the same word, so the rounding in
      // the two directions has to agree.
      EXPECT_EQ(pm, SkPreMultiplyColor(SkUnPreMultiply::PMColorToColor(pm)))
          << a << " " << c;
    }
  }
}

TEST(SkCanvasTest, BlendModes) {
  // Expected values are premultiplied results over opaque red. For half-transparent blue in
  // source-over, the source is 0x80000080 and red keeps 255 * (255 - 128) / 255 = 0x7F, so alpha
  // is 0x80 + 0x7F = 0xFF and the word is 0xFF7F0080. Source mode ignores the red, so a
  // transparent source leaves 0 there but changes nothing in source-over.
  const struct {
    SkBlendMode mode;
    SkColor src;
    uint32_t expected;
  } kCases[] = {
      {SkBlendMode::kSrcOver, 0x800000FF, 0xFF7F0080},
      {SkBlendMode::kSrcOver, 0x00000000, 0xFFFF0000},
      {SkBlendMode::kSrc, 0x800000FF, 0x80000080},
      {SkBlendMode::kSrc, 0x00000000, 0x00000000},
      {SkBlendMode::kClear, 0xFF00FF00, 0x00000000},
  };
  for (const auto& c : kCases) {
    SkBitmap bitmap = MakeBitmap(4, 4, SK_ColorRED);
    SkCanvas canvas(bitmap);
    canvas.drawColor(c.src, c.mode);
    EXPECT_EQ(c.expected, PixelAt(bitmap, 2, 2)) << static_cast<int>(c.mode);
  }
}

TEST(SkCanvasTest, TransformsPlaceRectsOnExactPixels) {
  SkBitmap bitmap = MakeBitmap(20, 20, 0);
  SkCanvas canvas(bitmap);
  SkPaint paint;
  paint.setColor(SK_ColorBLUE);
  canvas.save();
  canvas.translate(2, 3);
  // The latest call applies to the shape first, so the rectangle is scaled and then moved: its
  // corner (3, 1) becomes (6, 2) and then (8, 5). Swapping the two calls would double the offset
  // as well.
  canvas.scale(2, 2);
  canvas.drawRect(SkRect::MakeWH(3, 1), paint);  // device (2,3)-(8,5)
  canvas.restore();
  EXPECT_EQ(SkMatrix::I(), canvas.getTotalMatrix());
  // A quarter turn about (10, 10) sends +x to +y.
  canvas.translate(10, 10);
  // A local point (x, y) now lands on (10 - y, 10 + x), so the corner (4, 2) goes to (8, 14).
  canvas.rotate(90);
  paint.setColor(SK_ColorGREEN);
  canvas.drawRect(SkRect::MakeXYWH(0, 0, 4, 2), paint);  // device (8,10)-(10,14)

  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      // Opaque colours premultiply to themselves, which lets an SkColor constant be compared
      // directly with a stored pixel. A translucent colour would need SkPreMultiplyColor first.
      uint32_t expected = 0;
      if (x >= 2 && x < 8 && y >= 3 && y < 5)
        expected = SK_ColorBLUE;
      if (x >= 8 && x < 10 && y >= 10 && y < 14)
        expected = SK_ColorGREEN;
      // ASSERT stops at the first wrong pixel, so one misplaced edge doesn't print hundreds of
      // failures.
      ASSERT_EQ(expected, PixelAt(bitmap, x, y)) << x << "," << y;
    }
  }
}

TEST(SkCanvasTest, ClipLimitsDrawing) {
  SkBitmap bitmap = MakeBitmap(10, 10, 0);
  SkCanvas canvas(bitmap);
  canvas.save();
  canvas.clipRect(SkRect::MakeLTRB(2, 2, 6, 6));
  // Clips intersect: the left edge is max(2, 4) and the right edge min(6, 10), giving (4, 2)-(6,
  // 6). Right and bottom edges are exclusive, which is why pixel (6, 4) stays empty below.
  canvas.clipRect(SkRect::MakeLTRB(4, 0, 10, 10));
  SkIRect bounds;
  EXPECT_TRUE(canvas.getDeviceClipBounds(&bounds));
  EXPECT_EQ(SkIRect::MakeLTRB(4, 2, 6, 6), bounds);
  canvas.drawColor(SK_ColorRED);
  canvas.restore();
  // The restore has dropped both earlier clips, so this one cuts rows 0 to 4 out of the whole
  // canvas. Blue then fills rows 5 to 9 and overwrites the red at (5, 5), while the red at (5, 4)
  // survives.
  canvas.clipRect(SkRect::MakeLTRB(0, 0, 10, 5), SkClipOp::kDifference, false);
  canvas.drawColor(SK_ColorBLUE, SkBlendMode::kSrc);

  EXPECT_EQ(0u, PixelAt(bitmap, 3, 3));
  EXPECT_EQ(SK_ColorRED, PixelAt(bitmap, 4, 2));
  EXPECT_EQ(SK_ColorRED, PixelAt(bitmap, 5, 4));
  EXPECT_EQ(0u, PixelAt(bitmap, 6, 4));
  EXPECT_EQ(SK_ColorBLUE, PixelAt(bitmap, 5, 5));
  EXPECT_EQ(SK_ColorBLUE, PixelAt(bitmap, 0, 9));
}

TEST(SkCanvasTest, FillRules) {
  // Two nested squares wound the same way: winding fills the inner one,
  // even-odd leaves it empty.
  for (SkPath::FillType type : {SkPath::kWinding_FillType, SkPath::kEvenOdd_FillType}) {
    SkPath path;
    path.setFillType(type);
    path.addRect(SkRect::MakeLTRB(0, 0, 10, 10));
    path.addRect(SkRect::MakeLTRB(3, 3, 7, 7));
    SkBitmap bitmap = MakeBitmap(10, 10, 0);
    SkCanvas canvas(bitmap);
    SkPaint paint;
    canvas.drawPath(path, paint);
    EXPECT_EQ(SK_ColorBLACK, PixelAt(bitmap, 1, 1));
    // The point (5, 5) lies inside both squares, so its winding number is 2: nonzero, yet even.
    EXPECT_EQ(type == SkPath::kWinding_FillType ? SK_ColorBLACK : 0u,
              PixelAt(bitmap, 5, 5));
  }
}

TEST(SkCanvasTest, StrokeCaps) {
  // First and last inked columns for a line from x = 4 to 12. A butt cap ends at the endpoints,
  // covering 4 to 11, and a square cap adds half the stroke width, 2, at each end, covering 2 to
  // 13.
  const struct {
    SkPaint::Cap cap;
    int first;
    int last;
  } kCases[] = {
      {SkPaint::kButt_Cap, 4, 11},
      {SkPaint::kSquare_Cap, 2, 13},
  };
  for (const auto& c : kCases) {
    SkBitmap bitmap = MakeBitmap(16, 16, 0);
    SkCanvas canvas(bitmap);
    SkPaint paint;
    paint.setStrokeWidth(4);
    paint.setStrokeCap(c.cap);
    canvas.drawLine(4, 8, 12, 8, paint);
    EXPECT_EQ(0u, PixelAt(bitmap, c.first - 1, 8)) << c.cap;
    EXPECT_EQ(SK_ColorBLACK, PixelAt(bitmap, c.first, 8)) << c.cap;
    EXPECT_EQ(SK_ColorBLACK, PixelAt(bitmap, c.last, 8)) << c.cap;
    EXPECT_EQ(0u, PixelAt(bitmap, c.last + 1, 8)) << c.cap;
    // A width of 4 centred on y = 8 covers rows 6 to 9, so row 6 is inked and row 10 is not.
    EXPECT_EQ(SK_ColorBLACK, PixelAt(bitmap, 8, 6)) << c.cap;
    EXPECT_EQ(0u, PixelAt(bitmap, 8, 10)) << c.cap;
  }
}

TEST(SkCanvasTest, HairlineCoversOneDevicePixelPerStep) {
  SkBitmap bitmap = MakeBitmap(20, 3, 0);
  SkCanvas canvas(bitmap);
  canvas.scale(1.5f, 1.5f);
  // The default stroke width is 0, a hairline, which stays one device pixel thick whatever the
  // scale. Only the length scales: 10 * 1.5 gives 15 pixels, at x = 0 to 14, and row 1 stays
  // empty.
  SkPaint paint;
  canvas.drawLine(0, 0, 10, 0, paint);
  EXPECT_EQ(15, CountInRow(bitmap, 0, SK_ColorBLACK));
  EXPECT_EQ(SK_ColorBLACK, PixelAt(bitmap, 14, 0));
  EXPECT_EQ(0, CountInRow(bitmap, 1, SK_ColorBLACK));
}

TEST(SkCanvasTest, ArcToFollowsSweepDirection) {
  // From (0, 10) to (20, 10) around (10, 10): clockwise passes above the
  // centre, counter-clockwise below.
  for (SkPath::Direction sweep : {SkPath::kCW_Direction, SkPath::kCCW_Direction}) {
    SkPath path;
    path.moveTo(0, 10);
    // The end points are a full diameter apart, so both candidate arcs are half circles and the
    // sweep direction alone chooses between them.
    path.arcTo(10, 10, 0, SkPath::kSmall_ArcSize, sweep, 20, 10);
    path.close();
    SkPoint last;
    ASSERT_TRUE(path.getLastPt(&last));
    EXPECT_EQ(SkPoint::Make(20, 10), last);
    SkBitmap bitmap = MakeBitmap(20, 20, 0);
    SkCanvas canvas(bitmap);
    canvas.drawPath(path, SkPaint());
    const bool cw = sweep == SkPath::kCW_Direction;
    EXPECT_EQ(cw ? SK_ColorBLACK : 0u, PixelAt(bitmap, 10, 2));
    EXPECT_EQ(cw ? 0u : SK_ColorBLACK, PixelAt(bitmap, 10, 17));
    // This pixel is near a corner of the arc's bounding box, about 11.3 from the centre and so
    // outside the radius of 10. It would be inked if the arc were drawn as a box.
    EXPECT_EQ(0u, PixelAt(bitmap, 1, cw ? 2 : 17));
  }
}

TEST(SkCanvasTest, ImageSampling) {
  SkBitmap source = MakeBitmap(2, 1, SK_ColorBLACK);
  *source.getAddr32(1, 0) = SK_ColorWHITE;
  sk_sp<SkImage> image = SkImage::MakeFromBitmap(source);

  // Eight destination pixels span two source pixels, so pixel k samples at (k + 0.5) / 4. Source
  // centres are at 0.5 and 1.5: pixel 2 samples at 0.625, giving white a weight of 0.125 and a
  // value of 32, or 0x20. Nearest sampling just switches source pixel halfway.
  const struct {
    SkFilterQuality quality;
    uint32_t expected[8];
  } kCases[] = {
      {kNone_SkFilterQuality,
       {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF,
        0xFFFFFFFF, 0xFFFFFFFF}},
      // Samples at 0.125, 0.375, ... source pixels: the ends clamp to the
      // edge pixels instead of fading out.
      {kLow_SkFilterQuality,
       {0xFF000000, 0xFF000000, 0xFF202020, 0xFF606060, 0xFF9F9F9F, 0xFFDFDFDF,
        0xFFFFFFFF, 0xFFFFFFFF}},
  };
  for (const auto& c : kCases) {
    SkBitmap bitmap = MakeBitmap(10, 1, SK_ColorRED);
    SkCanvas canvas(bitmap);
    SkPaint paint;
    paint.setFilterQuality(c.quality);
    canvas.drawImageRect(image.get(), SkRect::MakeXYWH(1, 0, 8, 1), &paint);
    // The columns on either side of the destination keep the red fill, so filtering must not spill
    // past the rectangle.
    EXPECT_EQ(SK_ColorRED, PixelAt(bitmap, 0, 0));
    EXPECT_EQ(SK_ColorRED, PixelAt(bitmap, 9, 0));
    for (int x = 0; x < 8; ++x) {
      // The image is grey, so the lowest byte stands for all three colour channels. Alpha is
      // checked separately and exactly.
      uint32_t got = PixelAt(bitmap, x + 1, 0);
      // Bilinear mid values may differ by one step of rounding.
      EXPECT_NEAR(c.expected[x] & 0xFF, got & 0xFF, 1) << x;
      EXPECT_EQ(0xFFu, got >> 24);
    }
  }
}

TEST(SkCanvasTest, ImageAtIdentityIsCopiedExactly) {
  SkBitmap source;
  source.allocN32Pixels(3, 2);
  // Alphas of 60, 100 and 140 make every source pixel translucent, so any extra premultiply or
  // blend step could show up as a changed word.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      *source.getAddr32(x, y) = SkPreMultiplyColor(SkColorSetARGB(60 + 40 * x, 200, 10 * y, 99));
  for (SkFilterQuality quality : {kNone_SkFilterQuality, kLow_SkFilterQuality}) {
    SkBitmap bitmap = MakeBitmap(5, 4, 0);
    SkCanvas canvas(bitmap);
    SkPaint paint;
    paint.setFilterQuality(quality);
    paint.setBlendMode(SkBlendMode::kSrc);
    canvas.drawBitmap(source, 1, 1, &paint);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(PixelAt(source, x, y), PixelAt(bitmap, x + 1, y + 1));
    EXPECT_EQ(0u, PixelAt(bitmap, 0, 0));
    EXPECT_EQ(0u, PixelAt(bitmap, 4, 3));
  }
}

TEST(SkCanvasTest, QuarterTurnMovesImagePixelsExactly) {
  // The video painter's transform: about the destination centre, turn,
  // scale the turned size onto the image, centre the image.
  SkBitmap source;
  source.allocN32Pixels(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      *source.getAddr32(x, y) = SkPackARGB32(255, 40 * x, 100 * y, 7);
  sk_sp<SkImage> image = SkImage::MakeFromBitmap(source);
  for (SkFilterQuality quality : {kNone_SkFilterQuality, kLow_SkFilterQuality}) {
    SkBitmap bitmap = MakeBitmap(2, 4, 0);
    SkCanvas canvas(bitmap);
    canvas.save();
    canvas.translate(1, 2);
    canvas.rotate(90);
    canvas.scale(1, 1);
    // Calls apply to the image in reverse. The centre of pixel (3, 1), at (3.5, 1.5), moves to
    // (1.5, 0.5), turns to (-0.5, 1.5) and moves to (0.5, 3.5), the centre of bitmap pixel (0, 3).
    // Centres meet centres, so even bilinear filtering has nothing to mix.
    canvas.translate(-2, -1);
    SkPaint paint;
    paint.setFilterQuality(quality);
    canvas.drawImage(image, 0, 0, &paint);
    canvas.restore();
    // Image pixel (x, y) lands on (1 - y, x).
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(PixelAt(source, x, y), PixelAt(bitmap, 1 - y, x)) << x << "," << y;
  }
}

TEST(SkSurfaceTest, RasterSurfacesStartCleared) {
  sk_sp<SkSurface> opaque =
      SkSurface::MakeRaster(SkImageInfo::MakeN32(3, 3, kOpaque_SkAlphaType));
  sk_sp<SkSurface> premul = SkSurface::MakeRasterN32Premul(3, 3);
  ASSERT_TRUE(opaque && premul);
  SkBitmap out;
  out.allocN32Pixels(3, 3);
  ASSERT_TRUE(opaque->readPixels(out.info(), out.getPixels(), out.rowBytes(), 0, 0));
  // An opaque surface has no transparent state, so its cleared pixels read as opaque black, while
  // the premultiplied one reads as 0. The buffer still holds black before the second read, so a 0
  // there shows that the read wrote it.
  EXPECT_EQ(SK_ColorBLACK, out.getColor(2, 2));
  ASSERT_TRUE(premul->readPixels(out.info(), out.getPixels(), out.rowBytes(), 0, 0));
  EXPECT_EQ(0u, out.getColor(2, 2));
  // A snapshot keeps the pixels it was taken with.
  premul->getCanvas()->drawColor(SK_ColorRED);
  sk_sp<SkImage> snapshot = premul->makeImageSnapshot();
  // Drawing after the snapshot must change the surface without touching the image, so the read
  // below still expects red.
  premul->getCanvas()->drawColor(SK_ColorBLUE);
  ASSERT_TRUE(snapshot->readPixels(out.info(), out.getPixels(), out.rowBytes(), 0, 0));
  EXPECT_EQ(SK_ColorRED, out.getColor(0, 0));
  EXPECT_FALSE(SkSurface::MakeRaster(
      SkImageInfo::Make(3, 3, kRGBA_8888_SkColorType, kPremul_SkAlphaType)));
  EXPECT_FALSE(SkSurface::MakeRasterN32Premul(0, 3));
}

TEST(SkCanvasTest, PaintAlphaScalesTheImage) {
  SkBitmap source = MakeBitmap(1, 1, SK_ColorWHITE);
  // Alpha 0x80 turns the white pixel into 0x80808080. Source-over then adds the red that shows
  // through, 0x7F, to the red channel: 0x80 + 0x7F = 0xFF, while green and blue stay at 0x80.
  const struct {
    SkBlendMode mode;
    uint32_t expected;
  } kCases[] = {
      // Source mode writes the faded image; source-over blends it.
      {SkBlendMode::kSrc, 0x80808080},
      {SkBlendMode::kSrcOver, 0xFFFF8080},
  };
  for (const auto& c : kCases) {
    SkBitmap bitmap = MakeBitmap(1, 1, SK_ColorRED);
    SkCanvas canvas(bitmap);
    SkPaint paint;
    paint.setAlpha(0x80);
    paint.setBlendMode(c.mode);
    canvas.drawBitmap(source, 0, 0, &paint);
    EXPECT_EQ(c.expected, PixelAt(bitmap, 0, 0));
  }
}

TEST(SkCanvasTest, ReadAndWritePixelsConvert) {
  SkBitmap bitmap = MakeBitmap(4, 4, 0);
  SkCanvas canvas(bitmap);
  // One unpremultiplied RGBA pixel, written partly off the canvas.
  const uint8_t rgba[2 * 4] = {255, 0, 0, 128, 0, 255, 0, 255};
  SkImageInfo info =
      SkImageInfo::Make(2, 1, kRGBA_8888_SkColorType, kUnpremul_SkAlphaType);
  // Only the first of the two pixels fits at x = 3; the green one falls off the edge and is
  // dropped. A partial overlap still succeeds, whereas the write at x = 4 touches nothing and
  // returns false.
  EXPECT_TRUE(canvas.writePixels(info, rgba, sizeof(rgba), 3, 3));
  EXPECT_FALSE(canvas.writePixels(info, rgba, sizeof(rgba), 4, 0));
  EXPECT_EQ(0x80800000u, PixelAt(bitmap, 3, 3));

  SkBitmap out;
  out.allocPixels(SkImageInfo::MakeN32(2, 2, kUnpremul_SkAlphaType));
  // The blue prefill shows that transparent canvas pixels are really copied out as 0 and not
  // skipped.
  out.eraseColor(SK_ColorBLUE);
  EXPECT_TRUE(canvas.readPixels(out, 2, 2));
  // Canvas pixel (3, 3) lands on (1, 1) because the read starts at (2, 2). Unpremultiplying turns
  // red 0x80 at alpha 0x80 back into 0xFF.
  EXPECT_EQ(0x80FF0000u, *out.getAddr32(1, 1));
  EXPECT_EQ(0u, *out.getAddr32(0, 0));
  EXPECT_FALSE(canvas.readPixels(out, 4, 4));
  EXPECT_FALSE(canvas.readPixels(out, -2, -2));
}

TEST(SkCanvasTest, LayerComposesWithItsAlpha) {
  SkBitmap bitmap = MakeBitmap(2, 2, SK_ColorWHITE);
  SkCanvas canvas(bitmap);
  canvas.saveLayerAlpha(nullptr, 0x80);
  canvas.drawColor(SK_ColorBLACK, SkBlendMode::kSrc);
  // Nothing reaches the base layer until the layer is restored.
  EXPECT_EQ(SK_ColorWHITE, PixelAt(bitmap, 0, 0));
  canvas.restore();
  // The black layer is applied at alpha 0x80, so white keeps 255 - 128 = 127, or 0x7F, in each
  // colour channel.
  EXPECT_EQ(0xFF7F7F7Fu, PixelAt(bitmap, 0, 0));
}

TEST(SkCanvasTest, BlurLayerSpreadsSymmetrically) {
  SkBitmap bitmap = MakeBitmap(41, 41, 0);
  SkCanvas canvas(bitmap);
  canvas.drawRect(SkRect::MakeXYWH(20, 20, 1, 1), SkPaint());
  SkPaint blur;
  blur.setImageFilter(SkBlurImageFilter::Make(3, 3, nullptr));
  canvas.saveLayer(nullptr, &blur);
  canvas.restore();
  // The layer starts as the pixels beneath it, so the blurred dot lands
  // over the sharp one.
  EXPECT_EQ(0xFF000000u, PixelAt(bitmap, 20, 20));
  // The compared pixels lie three away from the dot on opposite sides, so a kernel shifted by even
  // one pixel would make them differ.
  EXPECT_EQ(PixelAt(bitmap, 17, 20), PixelAt(bitmap, 23, 20));
  EXPECT_EQ(PixelAt(bitmap, 20, 17), PixelAt(bitmap, 20, 23));
  EXPECT_GT(SkGetPackedA32(PixelAt(bitmap, 17, 20)), 0u);
  EXPECT_EQ(0u, PixelAt(bitmap, 0, 0));
}

TEST(SkCanvasTest, TextDrawsAtTheBaseline) {
  SkBitmap bitmap = MakeBitmap(60, 30, 0);
  SkCanvas canvas(bitmap);
  SkPaint paint;
  paint.setTypeface(SkTypeface::MakeFromName("sans", SkFontStyle()));
  paint.setTextSize(20);
  SkRect bounds;
  const char kText[] = "Hi";
  SkScalar width = paint.measureText(kText, 2, &bounds);
  EXPECT_GT(width, 10);
  // Bounds are relative to the baseline with y growing downwards, so ink above it has a negative
  // top.
  EXPECT_LT(bounds.fTop, 0);
  canvas.drawText(kText, 2, 0, 25, paint);
  int inked_above = 0, inked_below = 0;
  // Neither letter of "Hi" has a descender, so with the baseline at y = 25 all ink must fall in
  // rows 0 to 24.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x)
      (y < 25 ? inked_above : inked_below) += PixelAt(bitmap, x, y) != 0;
  EXPECT_GT(inked_above, 20);
  EXPECT_EQ(0, inked_below);
}

// Fills whatever size it is asked for with opaque green and counts the requests. The counter
// belongs to the caller and must outlive the generator, and so also an image that has taken the
// generator over.
class CountingGenerator : public SkImageGenerator {
 public:
  explicit CountingGenerator(int* calls)
      : SkImageGenerator(SkImageInfo::MakeN32Premul(2, 2)), calls_(calls) {}

 protected:
  bool onGetPixels(const SkImageInfo& info, void* pixels, size_t row_bytes,
                   SkPMColor[], int*) override {
    ++*calls_;
    // Rows are stepped by row_bytes, since the destination may have padding after each row.
    for (int y = 0; y < info.height(); ++y)
      for (int x = 0; x < info.width(); ++x)
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * row_bytes)[x] =
            SK_ColorGREEN;
    return true;
  }

 private:
  int* calls_;
};

TEST(SkImageTest, GeneratorRunsOnceOnFirstDraw) {
  int calls = 0;
  auto generator = std::make_unique<CountingGenerator>(&calls);
  // The id has to be read before the move below, which leaves the pointer null.
  const uint32_t id = generator->uniqueID();
  sk_sp<SkImage> image = SkImage::MakeFromGenerator(std::move(generator));
  ASSERT_TRUE(image);
  EXPECT_EQ(id, image->uniqueID());
  EXPECT_EQ(0, calls);
  SkBitmap bitmap = MakeBitmap(2, 2, 0);
  SkCanvas canvas(bitmap);
  canvas.drawImage(image, 0, 0);
  canvas.drawImage(image, 0, 0);
  // Creating the image decodes nothing, and the second draw reuses the pixels made by the first.
  EXPECT_EQ(1, calls);
  EXPECT_EQ(SK_ColorGREEN, PixelAt(bitmap, 1, 1));
  sk_sp<SkImage> subset = image->makeSubset(SkIRect::MakeXYWH(1, 0, 1, 2));
  ASSERT_TRUE(subset);
  EXPECT_EQ(SkISize::Make(1, 2), subset->dimensions());
  // This rectangle reaches (3, 3) in a 2 by 2 image, and a subset that isn't wholly inside is
  // refused with null.
  EXPECT_FALSE(image->makeSubset(SkIRect::MakeXYWH(1, 1, 2, 2)));
}

TEST(GrContextTest, AbandonedContextMakesNothing) {
  sk_sp<const GrGLInterface> gl(GrGLCreateNullInterface());
  sk_sp<GrContext> context(
      GrContext::Create(kOpenGL_GrBackend, reinterpret_cast<GrBackendContext>(gl.get())));
  ASSERT_TRUE(context);
  const SkImageInfo info = SkImageInfo::MakeN32(16, 16, kOpaque_SkAlphaType);
  GrBackendTextureDesc desc;
  desc.fWidth = 16;
  desc.fHeight = 8;
  desc.fTextureHandle = 1;

  // Sizes differ on purpose from the texture's 16 by 8, so the dimensions check below can only
  // pass on the descriptor's values.
  sk_sp<SkSurface> surface = SkSurface::MakeRenderTarget(
      context.get(), SkBudgeted::kYes, info, 0, kBottomLeft_GrSurfaceOrigin, nullptr);
  ASSERT_TRUE(surface);
  EXPECT_EQ(context.get(), surface->getCanvas()->getGrContext());
  sk_sp<SkImage> texture = SkImage::MakeFromAdoptedTexture(context.get(), desc);
  ASSERT_TRUE(texture);
  EXPECT_TRUE(texture->isTextureBacked());
  EXPECT_EQ(SkISize::Make(16, 8), texture->dimensions());
  sk_sp<SkImage> raster = texture->makeNonTextureImage();
  EXPECT_FALSE(raster->isTextureBacked());

  // From here the context object still exists but makes nothing: both factories that succeeded
  // above must now return null.
  context->abandonContext();
  EXPECT_FALSE(SkSurface::MakeRenderTarget(context.get(), SkBudgeted::kYes, info,
                                           0, kBottomLeft_GrSurfaceOrigin, nullptr));
  EXPECT_FALSE(SkImage::MakeFromAdoptedTexture(context.get(), desc));
}

TEST(SkCanvasTest, CanvasWithoutPixelsDrawsNothing) {
  SkCanvas canvas(8, 8);
  EXPECT_EQ(kUnknown_SkColorType, canvas.imageInfo().colorType());
  canvas.save();
  canvas.translate(1, 2);
  canvas.drawColor(SK_ColorRED);
  // Matrix and save state are tracked even with no pixels behind the canvas.
  EXPECT_EQ(SkMatrix::MakeTrans(1, 2), canvas.getTotalMatrix());
  canvas.restore();
  EXPECT_TRUE(canvas.getTotalMatrix().isIdentity());
}

}  // namespace

namespace {

// The box of pixels whose alpha passes |threshold|; empty when none does.
SkIRect InkBounds(const SkBitmap& bitmap, uint32_t threshold) {
  SkIRect ink = SkIRect::MakeEmpty();
  bool any = false;
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      if (SkGetPackedA32(PixelAt(bitmap, x, y)) <= threshold)
        continue;
      if (!any) {
        // The first inked pixel seeds the box. Growing from the empty rectangle instead would pin
        // left and top to 0. Right and bottom are exclusive, so a lone pixel at (5, 7) gives (5,
        // 7)-(6, 8).
        ink = SkIRect::MakeLTRB(x, y, x + 1, y + 1);
        any = true;
      }
      ink = SkIRect::MakeLTRB(std::min(ink.fLeft, x), std::min(ink.fTop, y),
                              std::max(ink.fRight, x + 1), std::max(ink.fBottom, y + 1));
    }
  }
  return ink;
}

TEST(SkCanvasTest, PositionedGlyphsLandOnTheirMeasuredBounds) {
  SkPaint paint;
  paint.setTypeface(SkTypeface::MakeFromName("DejaVu Sans", SkFontStyle()));
  paint.setTextSize(30);
  paint.setAntiAlias(true);
  paint.setHinting(SkPaint::kNo_Hinting);
  SkGlyphID glyphs[2];
  // The characters must be converted before the encoding changes. After that, the paint reads its
  // text as 16-bit glyph ids and lengths count bytes, so one glyph is 2 and both are
  // sizeof(glyphs).
  ASSERT_EQ(2, paint.textToGlyphs("HI", 2, glyphs));
  paint.setTextEncoding(SkPaint::kGlyphID_TextEncoding);
  SkRect bounds[2];
  paint.getTextWidths(glyphs, sizeof(glyphs), nullptr, bounds);

  // The second glyph goes far to the right and lower than the first.
  const SkPoint pos[] = {SkPoint::Make(5, 40), SkPoint::Make(60.5f, 50)};
  for (int i = 0; i < 2; ++i) {
    SkBitmap bitmap = MakeBitmap(100, 60, 0);
    SkCanvas canvas(bitmap);
    canvas.drawPosText(&glyphs[i], 2, &pos[i], paint);
    // The threshold ignores faint antialiased edge pixels with alpha of 0x40 or less.
    SkIRect ink = InkBounds(bitmap, 0x40);
    // Within a pixel of the outline's box at the glyph's point.
    EXPECT_NEAR(pos[i].fX + bounds[i].fLeft, ink.fLeft, 1.0) << i;
    EXPECT_NEAR(pos[i].fX + bounds[i].fRight, ink.fRight, 1.0) << i;
    EXPECT_NEAR(pos[i].fY + bounds[i].fTop, ink.fTop, 1.0) << i;
    EXPECT_NEAR(pos[i].fY + bounds[i].fBottom, ink.fBottom, 1.0) << i;
  }

  // Both at once draw what each did alone, in the paint's colour.
  SkBitmap both = MakeBitmap(100, 60, 0);
  SkCanvas canvas(both);
  paint.setColor(SK_ColorRED);
  canvas.drawPosText(glyphs, sizeof(glyphs), pos, paint);
  EXPECT_NEAR(pos[0].fX + bounds[0].fLeft, InkBounds(both, 0x40).fLeft, 1.0);
  EXPECT_NEAR(pos[1].fX + bounds[1].fRight, InkBounds(both, 0x40).fRight, 1.0);
  // Every inked pixel is red at some coverage, and the stems are solid.
  bool any_solid = false;
  for (int y = 0; y < both.height(); ++y) {
    for (int x = 0; x < both.width(); ++x) {
      uint32_t p = PixelAt(both, x, y);
      // Premultiplied red at coverage a has alpha a and red a, so the two must match at every
      // pixel, edges and empty ones included.
      EXPECT_EQ(SkGetPackedA32(p), SkGetPackedR32(p));
      EXPECT_EQ(0u, SkGetPackedG32(p) | SkGetPackedB32(p));
      any_solid = any_solid || p == SkPreMultiplyColor(SK_ColorRED);
    }
  }
  EXPECT_TRUE(any_solid);
}

TEST(SkCanvasTest, LinearGradientShadesFromEndToEnd) {
  SkBitmap bitmap = MakeBitmap(100, 4, 0);
  SkCanvas canvas(bitmap);
  const SkPoint points[] = {SkPoint::Make(10, 0), SkPoint::Make(90, 0)};
  const SkColor colors[] = {SK_ColorRED, SK_ColorBLUE, SK_ColorBLUE};
  const SkScalar positions[] = {0, 0.5f, 1};
  SkPaint paint;
  paint.setShader(SkGradientShader::MakeLinear(points, colors, positions, 3,
                                               SkShader::kClamp_TileMode));
  ASSERT_TRUE(paint.getShader());
  canvas.drawRect(SkRect::MakeWH(100, 4), paint);
  // Clamped before the start, blended in the first half, solid after it.
  EXPECT_EQ(SkPreMultiplyColor(SK_ColorRED), PixelAt(bitmap, 2, 1));
  EXPECT_EQ(SkPreMultiplyColor(SK_ColorBLUE), PixelAt(bitmap, 70, 1));
  EXPECT_EQ(SkPreMultiplyColor(SK_ColorBLUE), PixelAt(bitmap, 98, 1));
  // The ramp from red to blue runs from x = 10 to 50, half of the 80 pixel span. The centre of
  // pixel 30 is at 30.5, about 51 percent along, giving red near 124 and blue near 131, within the
  // tolerance of 4.
  uint32_t middle = PixelAt(bitmap, 30, 1);
  EXPECT_NEAR(0x80, static_cast<int>(SkGetPackedR32(middle)), 4);
  EXPECT_NEAR(0x80, static_cast<int>(SkGetPackedB32(middle)), 4);

  EXPECT_FALSE(SkGradientShader::MakeLinear(points, colors, nullptr, 1,
                                            SkShader::kClamp_TileMode));
}

TEST(SkCanvasTest, ShadowPassesOffsetAndBlurGlyphs) {
  SkPaint paint;
  paint.setTypeface(SkTypeface::MakeFromName("DejaVu Sans", SkFontStyle()));
  paint.setTextSize(30);
  paint.setAntiAlias(true);
  SkGlyphID glyph;
  ASSERT_EQ(1, paint.textToGlyphs("I", 1, &glyph));
  paint.setTextEncoding(SkPaint::kGlyphID_TextEncoding);
  const SkPoint pos = SkPoint::Make(40, 40);

  SkBitmap sharp_bitmap = MakeBitmap(100, 60, 0);
  SkCanvas(sharp_bitmap).drawPosText(&glyph, 2, &pos, paint);
  const SkIRect sharp = InkBounds(sharp_bitmap, 0);

  // A blurred glyph spreads about three sigmas each way and is nowhere solid.
  SkPaint blurred = paint;
  // With a sigma of 3, three sigmas make the 9 pixels used in the checks below. The copied paint
  // keeps the mask filter out of the later looper pass.
  blurred.setMaskFilter(SkBlurMaskFilter::Make(kNormal_SkBlurStyle, 3, SkRect::MakeEmpty()));
  SkBitmap blur_bitmap = MakeBitmap(100, 60, 0);
  SkCanvas(blur_bitmap).drawPosText(&glyph, 2, &pos, blurred);
  const SkIRect spread = InkBounds(blur_bitmap, 0);
  EXPECT_NEAR(sharp.fLeft - 9, spread.fLeft, 3);
  EXPECT_NEAR(sharp.fRight + 9, spread.fRight, 3);
  EXPECT_NEAR(sharp.fTop - 9, spread.fTop, 3);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 100; ++x)
      EXPECT_LT(SkGetPackedA32(PixelAt(blur_bitmap, x, y)), 0xFFu);
  }

  // A looper draws its bottom (offset) pass first, then the glyph itself.
  SkLayerDrawLooper::Builder builder;
  builder.addLayer(20, 5);
  builder.addLayer(0, 0);
  paint.setLooper(builder.detach());
  SkBitmap looped = MakeBitmap(100, 60, 0);
  SkCanvas(looped).drawPosText(&glyph, 2, &pos, paint);
  // The box is the union of both passes: left and top come from the glyph in place, right and
  // bottom from the copy moved by (20, 5). Whole-pixel offsets keep the rasterised shape the same,
  // so the edges can be compared exactly.
  const SkIRect both = InkBounds(looped, 0);
  EXPECT_EQ(sharp.fLeft, both.fLeft);
  EXPECT_EQ(sharp.fTop, both.fTop);
  EXPECT_EQ(sharp.fRight + 20, both.fRight);
  EXPECT_EQ(sharp.fBottom + 5, both.fBottom);
}

}  // namespace
