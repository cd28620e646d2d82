// How to draw: colour, style, stroke, blend mode, sampling and text settings.

#ifndef SKIA_INCLUDE_CORE_SKPAINT_H_
#define SKIA_INCLUDE_CORE_SKPAINT_H_

#include "skia/include/core/SkBlendMode.h"
#include "skia/include/core/SkColor.h"
#include "skia/include/core/SkColorFilter.h"
#include "skia/include/core/SkDrawLooper.h"
#include "skia/include/core/SkImageFilter.h"
#include "skia/include/core/SkMaskFilter.h"
#include "skia/include/core/SkRect.h"
#include "skia/include/core/SkTypeface.h"

enum SkFilterQuality {
  kNone_SkFilterQuality,    // nearest neighbour
  kLow_SkFilterQuality,     // bilinear
  kMedium_SkFilterQuality,  // bilinear here
  kHigh_SkFilterQuality,    // bilinear here
  kLast_SkFilterQuality = kHigh_SkFilterQuality,
};

class SkPaint {
 public:
  enum Style { kFill_Style, kStroke_Style, kStrokeAndFill_Style };
  enum Cap { kButt_Cap, kRound_Cap, kSquare_Cap, kDefault_Cap = kButt_Cap };
  enum Join { kMiter_Join, kRound_Join, kBevel_Join, kDefault_Join = kMiter_Join };
  enum TextEncoding { kUTF8_TextEncoding };

  SkPaint() = default;

  SkColor getColor() const { return color_; }
  void setColor(SkColor color) { color_ = color; }
  uint8_t getAlpha() const { return SkColorGetA(color_); }
  void setAlpha(unsigned a) { color_ = SkColorSetA(color_, a & 0xFF); }
  void setARGB(unsigned a, unsigned r, unsigned g, unsigned b) {
    color_ = SkColorSetARGB(a, r, g, b);
  }

  Style getStyle() const { return style_; }
  void setStyle(Style style) { style_ = style; }
  SkScalar getStrokeWidth() const { return stroke_width_; }
  // 0 draws a hairline: one device pixel wide whatever the transform.
  void setStrokeWidth(SkScalar width) {
    if (width >= 0)
      stroke_width_ = width;
  }
  SkScalar getStrokeMiter() const { return miter_limit_; }
  void setStrokeMiter(SkScalar limit) { miter_limit_ = limit; }
  Cap getStrokeCap() const { return cap_; }
  void setStrokeCap(Cap cap) { cap_ = cap; }
  Join getStrokeJoin() const { return join_; }
  void setStrokeJoin(Join join) { join_ = join; }

  SkBlendMode getBlendMode() const { return blend_mode_; }
  void setBlendMode(SkBlendMode mode) { blend_mode_ = mode; }
  bool isSrcOver() const { return blend_mode_ == SkBlendMode::kSrcOver; }

  bool isAntiAlias() const { return anti_alias_; }
  void setAntiAlias(bool aa) { anti_alias_ = aa; }
  SkFilterQuality getFilterQuality() const { return filter_quality_; }
  void setFilterQuality(SkFilterQuality quality) { filter_quality_ = quality; }

  SkImageFilter* getImageFilter() const { return image_filter_.get(); }
  void setImageFilter(sk_sp<SkImageFilter> filter) {
    image_filter_ = std::move(filter);
  }

  SkMaskFilter* getMaskFilter() const { return mask_filter_.get(); }
  void setMaskFilter(sk_sp<SkMaskFilter> filter) {
    mask_filter_ = std::move(filter);
  }
  SkColorFilter* getColorFilter() const { return color_filter_.get(); }
  void setColorFilter(sk_sp<SkColorFilter> filter) {
    color_filter_ = std::move(filter);
  }
  // Drawing with a looper draws once per pass of the looper.
  SkDrawLooper* getLooper() const { return looper_.get(); }
  void setLooper(sk_sp<SkDrawLooper> looper) { looper_ = std::move(looper); }

  SkTypeface* getTypeface() const { return typeface_.get(); }
  void setTypeface(sk_sp<SkTypeface> typeface) { typeface_ = std::move(typeface); }
  SkScalar getTextSize() const { return text_size_; }
  void setTextSize(SkScalar size) {
    if (size >= 0)
      text_size_ = size;
  }
  TextEncoding getTextEncoding() const { return kUTF8_TextEncoding; }
  void setTextEncoding(TextEncoding) {}
  // The advance width of |length| bytes of UTF-8 text; |bounds|, when
  // given, receives the ink bounds relative to the origin on the baseline.
  SkScalar measureText(const void* text, size_t length,
                       SkRect* bounds = nullptr) const;

 private:
  SkColor color_ = SK_ColorBLACK;
  Style style_ = kFill_Style;
  SkScalar stroke_width_ = 0;
  SkScalar miter_limit_ = 4;
  Cap cap_ = kButt_Cap;
  Join join_ = kMiter_Join;
  SkBlendMode blend_mode_ = SkBlendMode::kSrcOver;
  bool anti_alias_ = false;
  SkFilterQuality filter_quality_ = kNone_SkFilterQuality;
  sk_sp<SkImageFilter> image_filter_;
  sk_sp<SkMaskFilter> mask_filter_;
  sk_sp<SkColorFilter> color_filter_;
  sk_sp<SkDrawLooper> looper_;
  sk_sp<SkTypeface> typeface_;
  SkScalar text_size_ = 12;
};

#endif  // SKIA_INCLUDE_CORE_SKPAINT_H_
