/*
 * Converts geometry and text units between gfx, Skia and HarfBuzz, and builds the draw looper that
 * paints shadows beneath a shape. The conversions are stateless; the looper is put together layer
 * by layer, top first.
 */
#include "ui/gfx/skia_util.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "skia/include/core/SkColorFilter.h"
#include "skia/include/effects/SkBlurMaskFilter.h"
#include "skia/include/effects/SkLayerDrawLooper.h"

namespace gfx {

SkPoint PointToSkPoint(const Point& point) {
  return SkPoint::Make(static_cast<SkScalar>(point.x()),
                       static_cast<SkScalar>(point.y()));
}

SkRect RectToSkRect(const Rect& rect) {
  const SkScalar x = static_cast<SkScalar>(rect.x());
  const SkScalar y = static_cast<SkScalar>(rect.y());
  // The edges are summed as floats, so a large x plus width cannot overflow int.
  return SkRect::MakeLTRB(x, y, static_cast<SkScalar>(rect.width()) + x,
                          static_cast<SkScalar>(rect.height()) + y);
}

SkIRect RectToSkIRect(const Rect& rect) {
  return SkIRect::MakeXYWH(rect.x(), rect.y(), rect.width(), rect.height());
}

Size SkISizeToSize(const SkISize& size) {
  return Size(std::max(0, size.width()), std::max(0, size.height()));
}

int SkiaScalarToHarfBuzzUnits(SkScalar value) {
  // 1.5 becomes 98304, and fractions of a unit are cut towards zero. The range checks matter
  // because casting an out-of-range double to int is undefined: 40000 would give 2621440000. NaN
  // is tested first since it fails both comparisons and would reach the cast.
  const double units = static_cast<double>(value) * 65536;
  if (std::isnan(units))
    return 0;
  if (units >= std::numeric_limits<int>::max())
    return std::numeric_limits<int>::max();
  if (units <= std::numeric_limits<int>::min())
    return std::numeric_limits<int>::min();
  return static_cast<int>(units);
}

SkScalar HarfBuzzUnitsToSkiaScalar(int value) {
  return static_cast<SkScalar>(value / 65536.0);
}

float HarfBuzzUnitsToFloat(int value) {
  return static_cast<float>(value / 65536.0);
}

namespace {

// The Gaussian sigma of a blur radius.
SkScalar RadiusToSigma(double radius) {
  // A blur of 10 arrives as radius 5 and gives about 1.94. Radius 0 skips the added 0.5, so an
  // unblurred shadow stays sharp.
  return radius > 0 ? static_cast<SkScalar>(radius * 0.288675 + 0.5) : 0;
}

}  // namespace

sk_sp<SkDrawLooper> CreateShadowDrawLooperCorrectBlur(
    const ShadowValues& shadows) {
  if (shadows.empty())
    return nullptr;

  SkLayerDrawLooper::Builder looper_builder;
  // Layers are added from top to bottom, so this one is painted last, over the shadows.
  looper_builder.addLayer();  // the shape itself

  SkLayerDrawLooper::LayerInfo layer_info;
  // These bits make the looper take both filters from the layer's paint; without them the filters
  // set below would be ignored.
  layer_info.fPaintBits |= SkLayerDrawLooper::kMaskFilter_Bit;
  layer_info.fPaintBits |= SkLayerDrawLooper::kColorFilter_Bit;
  // Uses the layer paint's own colour, opaque black by default, in place of the shape's, so the
  // tint does not depend on the shape's colour.
  layer_info.fColorMode = SkBlendMode::kSrc;

  for (const ShadowValue& shadow : shadows) {
    layer_info.fOffset.set(static_cast<SkScalar>(shadow.x()),
                           static_cast<SkScalar>(shadow.y()));
    // The returned paint belongs to the builder and may be used only until the next addLayer.
    SkPaint* paint = looper_builder.addLayer(layer_info);
    paint->setMaskFilter(SkBlurMaskFilter::Make(
        kNormal_SkBlurStyle, RadiusToSigma(shadow.blur() / 2),
        SkRect::MakeEmpty(), SkBlurMaskFilter::kHighQuality_BlurFlag));
    paint->setColorFilter(
        SkColorFilter::MakeModeFilter(shadow.color(), SkBlendMode::kSrcIn));
  }
  return looper_builder.detach();
}

}  // namespace gfx
