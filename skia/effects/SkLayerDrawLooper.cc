/*
 * Draws one thing several times, once per layer, each pass with its own offset and a paint derived
 * from the caller's. A Builder collects the layers and detach() moves them into the looper, whose
 * apply() then calls |draw| for each.
 */
#include "skia/include/effects/SkLayerDrawLooper.h"

#include <utility>

SkLayerDrawLooper::Builder::Builder() = default;
SkLayerDrawLooper::Builder::~Builder() = default;

// The returned paint lives inside the vector, so it must be filled in before the next layer is
// added or detach() is called.
SkPaint* SkLayerDrawLooper::Builder::addLayer(const LayerInfo& info) {
  layers_.push_back(Layer{info, SkPaint()});
  return &layers_.back().paint;
}

void SkLayerDrawLooper::Builder::addLayer(SkScalar dx, SkScalar dy) {
  LayerInfo info;
  info.fOffset = SkVector::Make(dx, dy);
  addLayer(info);
}

SkPaint* SkLayerDrawLooper::Builder::addLayerOnTop(const LayerInfo& info) {
  layers_.insert(layers_.begin(), Layer{info, SkPaint()});
  return &layers_.front().paint;
}

// The swap leaves the builder empty and ready for a new set of layers.
sk_sp<SkDrawLooper> SkLayerDrawLooper::Builder::detach() {
  std::vector<Layer> layers;
  layers.swap(layers_);
  return sk_sp<SkDrawLooper>(new SkLayerDrawLooper(std::move(layers)));
}

SkLayerDrawLooper::SkLayerDrawLooper(std::vector<Layer> layers)
    : layers_(std::move(layers)) {}

void SkLayerDrawLooper::apply(const SkPaint& paint,
                              const DrawPass& draw) const {
  // Walks backwards, so the first layer in the list is drawn last, on top.
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
    const LayerInfo& info = it->info;
    const SkPaint& own = it->paint;
    SkPaint pass = paint;
    // Each pass is a plain draw; keeping the looper would let it loop again.
    pass.setLooper(nullptr);
    pass.setColor(SkBlendColors(info.fColorMode, own.getColor(),
                                paint.getColor()));
    if (info.fPaintBits & kStyle_Bit) {
      pass.setStyle(own.getStyle());
      pass.setStrokeWidth(own.getStrokeWidth());
      pass.setStrokeMiter(own.getStrokeMiter());
      pass.setStrokeCap(own.getStrokeCap());
      pass.setStrokeJoin(own.getStrokeJoin());
    }
    if (info.fPaintBits & kMaskFilter_Bit)
      pass.setMaskFilter(sk_sp<SkMaskFilter>(SkSafeRef(own.getMaskFilter())));
    if (info.fPaintBits & kColorFilter_Bit) {
      pass.setColorFilter(
          sk_sp<SkColorFilter>(SkSafeRef(own.getColorFilter())));
    }
    if (info.fPaintBits & kXfermode_Bit)
      pass.setBlendMode(own.getBlendMode());
    draw(pass, info.fOffset);
  }
}
