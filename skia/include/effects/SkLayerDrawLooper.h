// A draw looper made of layers, each drawing with a paint derived from the
// caller's and at its own offset.

#ifndef SKIA_INCLUDE_EFFECTS_SKLAYERDRAWLOOPER_H_
#define SKIA_INCLUDE_EFFECTS_SKLAYERDRAWLOOPER_H_

#include <vector>

#include "skia/include/core/SkBlendMode.h"
#include "skia/include/core/SkDrawLooper.h"
#include "skia/include/core/SkPaint.h"

class SkLayerDrawLooper : public SkDrawLooper {
 public:
  // Which parts of a layer's own paint replace the caller's.
  enum Bits {
    kStyle_Bit = 1 << 0,
    kTextSkewX_Bit = 1 << 1,
    kPathEffect_Bit = 1 << 2,
    kMaskFilter_Bit = 1 << 3,
    kShader_Bit = 1 << 4,
    kColorFilter_Bit = 1 << 5,
    kXfermode_Bit = 1 << 6,
    kEntirePaint_Bits = -1,
  };
  typedef int32_t BitFlags;

  struct LayerInfo {
    BitFlags fPaintBits = 0;
    // How the layer paint's colour (source) combines with the caller's
    // (destination); kDst keeps the caller's colour.
    SkBlendMode fColorMode = SkBlendMode::kDst;
    SkVector fOffset = {0, 0};
    // Whether the offset applies after the canvas transform.
    bool fPostTranslate = false;
  };

  struct Layer {
    LayerInfo info;
    SkPaint paint;
  };

  class Builder {
   public:
    Builder();
    ~Builder();

    // Adds a layer under those added so far; its paint, returned for
    // setting up, belongs to the builder.
    SkPaint* addLayer(const LayerInfo& info);
    // A layer with the caller's paint as it is, at an offset.
    void addLayer(SkScalar dx, SkScalar dy);
    void addLayer() { addLayer(0, 0); }
    // Adds a layer over those added so far.
    SkPaint* addLayerOnTop(const LayerInfo& info);

    // The looper of the layers added; the builder is left empty.
    sk_sp<SkDrawLooper> detach();

   private:
    std::vector<Layer> layers_;  // top first
  };

  void apply(const SkPaint& paint, const DrawPass& draw) const override;

  // Top layer first.
  const std::vector<Layer>& layers() const { return layers_; }

 private:
  explicit SkLayerDrawLooper(std::vector<Layer> layers);

  std::vector<Layer> layers_;
};

#endif  // SKIA_INCLUDE_EFFECTS_SKLAYERDRAWLOOPER_H_
