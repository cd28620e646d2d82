/*
 * Checks the draw looper built from a list of shadows. Passes() replays a looper without drawing
 * and records each pass, and the tests compare colour, offset and blur in drawing order.
 */
#include "ui/gfx/shadow_value.h"

#include <vector>

#include "gtest/gtest.h"
#include "skia/include/core/SkPaint.h"
#include "ui/gfx/skia_util.h"

namespace gfx {

namespace {

struct Pass {
  SkColor color;
  SkVector offset;
  bool blurred;
  SkScalar sigma;
};

std::vector<Pass> Passes(const SkDrawLooper& looper, const SkPaint& paint) {
  std::vector<Pass> passes;
  looper.apply(paint, [&](const SkPaint& pass, const SkVector& offset) {
    // A pass that still carried the looper would start the looping again when drawn.
    EXPECT_EQ(nullptr, pass.getLooper());
    // These starting values stand when the pass has no mask filter, so it reports sigma 0 and the
    // style check below still holds.
    SkMaskFilter::BlurRec blur = {0, kNormal_SkBlurStyle};
    bool blurred = pass.getMaskFilter() && pass.getMaskFilter()->asABlur(&blur);
    EXPECT_EQ(kNormal_SkBlurStyle, blur.fStyle);
    SkColor color = pass.getColor();
    // The colour that reaches the screen is the paint's colour after the filter, so that is what
    // gets recorded.
    if (pass.getColorFilter())
      color = pass.getColorFilter()->filterColor(color);
    passes.push_back({color, offset, blurred, blur.fSigma});
  });
  return passes;
}

}  // namespace

TEST(ShadowValueTest, NoShadowsNoLooper) {
  EXPECT_EQ(nullptr, CreateShadowDrawLooperCorrectBlur(ShadowValues()).get());
}

TEST(ShadowValueTest, LooperDrawsShadowsUnderTheText) {
  const ShadowValues shadows = {
      ShadowValue(Vector2d(1, 2), 4, SkColorSetARGB(0x80, 0, 0, 0xFF)),
      ShadowValue(Vector2d(-3, 0), 0, SK_ColorRED),
  };
  sk_sp<SkDrawLooper> looper = CreateShadowDrawLooperCorrectBlur(shadows);
  ASSERT_TRUE(looper);

  SkPaint paint;
  paint.setColor(SkColorSetARGB(0xFF, 0x10, 0x20, 0x30));
  paint.setLooper(looper);
  std::vector<Pass> passes = Passes(*looper, paint);
  // Two shadows and the text itself. ASSERT stops the test here, since the lines below index the
  // vector.
  ASSERT_EQ(3u, passes.size());

  // The shadows, in reverse order of the list, then the text on top in the
  // paint's own colour.
  EXPECT_EQ(SK_ColorRED, passes[0].color);
  EXPECT_EQ(SkVector::Make(-3, 0), passes[0].offset);
  EXPECT_FALSE(passes[0].blurred);  // blur 0: sigma 0, nothing to blur

  EXPECT_EQ(SkColorSetARGB(0x80, 0, 0, 0xFF), passes[1].color);
  EXPECT_EQ(SkVector::Make(1, 2), passes[1].offset);
  EXPECT_TRUE(passes[1].blurred);
  // A blur of 4 gives radius 2, hence sigma 2 * 0.288675 + 0.5 = 1.07735.
  EXPECT_NEAR(2 * 0.288675 + 0.5, passes[1].sigma, 1e-5);

  EXPECT_EQ(paint.getColor(), passes[2].color);
  EXPECT_EQ(SkVector::Make(0, 0), passes[2].offset);
  EXPECT_FALSE(passes[2].blurred);
}

TEST(ShadowValueTest, ShadowTakesThePaintsAlpha) {
  sk_sp<SkDrawLooper> looper = CreateShadowDrawLooperCorrectBlur(
      {ShadowValue(Vector2d(1, 1), 2, SkColorSetARGB(0x80, 0xFF, 0, 0))});
  SkPaint paint;
  // The paint is half transparent too: were its alpha multiplied in, the shadow's 0x80 would drop
  // to about 0x40.
  paint.setColor(SkColorSetARGB(0x80, 0, 0xFF, 0));
  std::vector<Pass> passes = Passes(*looper, paint);
  ASSERT_EQ(2u, passes.size());
  // The layer draws opaque black (source colour mode), which the shadow
  // colour then replaces keeping the shadow's own alpha.
  EXPECT_EQ(SkColorSetARGB(0x80, 0xFF, 0, 0), passes[0].color);
  EXPECT_EQ(paint.getColor(), passes[1].color);
}

}  // namespace gfx
