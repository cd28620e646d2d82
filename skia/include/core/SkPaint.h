// How to draw: colour, style, stroke, blend mode, sampling and text settings.

#ifndef SKIA_INCLUDE_CORE_SKPAINT_H_
#define SKIA_INCLUDE_CORE_SKPAINT_H_

#include "skia/include/core/SkBlendMode.h"
#include "skia/include/core/SkColor.h"
#include "skia/include/core/SkColorFilter.h"
#include "skia/include/core/SkDrawLooper.h"
#include "skia/include/core/SkImageFilter.h"
#include "skia/include/core/SkMaskFilter.h"
#include "skia/include/core/SkPoint.h"
#include "skia/include/core/SkRect.h"
#include "skia/include/core/SkShader.h"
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
  // How the bytes of text are read: characters in one of three encodings,
  // or 16-bit glyph ids of the typeface.
  enum TextEncoding {
    kUTF8_TextEncoding,
    kUTF16_TextEncoding,
    kUTF32_TextEncoding,
    kGlyphID_TextEncoding,
  };
  enum Hinting {
    kNo_Hinting,
    kSlight_Hinting,
    kNormal_Hinting,
    kFull_Hinting,
  };

  // Font-wide metrics at the text size, y pointing down: the ascent and
  // top are negative, the descent and bottom positive.
  struct FontMetrics {
    enum FontMetricsFlags {
      kUnderlineThicknessIsValid_Flag = 1 << 0,
      kUnderlinePositionIsValid_Flag = 1 << 1,
    };
    uint32_t fFlags;
    SkScalar fTop;
    SkScalar fAscent;
    SkScalar fDescent;
    SkScalar fBottom;
    SkScalar fLeading;
    SkScalar fAvgCharWidth;
    SkScalar fMaxCharWidth;
    SkScalar fXMin;
    SkScalar fXMax;
    SkScalar fXHeight;
    SkScalar fCapHeight;
    SkScalar fUnderlineThickness;
    // Below the baseline, positive.
    SkScalar fUnderlinePosition;
  };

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

  SkShader* getShader() const { return shader_.get(); }
  void setShader(sk_sp<SkShader> shader) { shader_ = std::move(shader); }

  // Null draws and measures with the default typeface.
  SkTypeface* getTypeface() const { return typeface_.get(); }
  void setTypeface(sk_sp<SkTypeface> typeface) { typeface_ = std::move(typeface); }
  SkScalar getTextSize() const { return text_size_; }
  void setTextSize(SkScalar size) {
    if (size >= 0)
      text_size_ = size;
  }
  TextEncoding getTextEncoding() const { return text_encoding_; }
  void setTextEncoding(TextEncoding encoding) { text_encoding_ = encoding; }

  // Glyph rendering settings. Measuring is unhinted and at fractional
  // positions whatever they say; drawing honours anti-aliasing, LCD text
  // and hinting, and positions glyphs exactly where asked. Autohinting and
  // vertical text are recorded for callers that ask.
  Hinting getHinting() const { return hinting_; }
  void setHinting(Hinting hinting) { hinting_ = hinting; }
  bool isLCDRenderText() const { return lcd_text_; }
  void setLCDRenderText(bool lcd) { lcd_text_ = lcd; }
  bool isSubpixelText() const { return subpixel_text_; }
  void setSubpixelText(bool subpixel) { subpixel_text_ = subpixel; }
  bool isAutohinted() const { return autohinted_; }
  void setAutohinted(bool autohinted) { autohinted_ = autohinted; }
  bool isVerticalText() const { return vertical_text_; }
  void setVerticalText(bool vertical) { vertical_text_ = vertical; }

  // Text is |byte_length| bytes in the paint's text encoding; a malformed
  // UTF-8 or UTF-16 unit counts as one character without a glyph, and a
  // trailing partial unit is ignored.
  int countText(const void* text, size_t byte_length) const;
  // The glyph ids of the text into |glyphs| (which may be null); returns
  // their number.
  int textToGlyphs(const void* text, size_t byte_length, SkGlyphID glyphs[]) const;
  // The advance width of the text; |bounds|, when given, receives the ink
  // bounds relative to the origin on the baseline.
  SkScalar measureText(const void* text, size_t length, SkRect* bounds = nullptr) const;
  // Per glyph: its advance into |widths| and its ink bounds relative to its
  // own origin into |bounds| (either may be null). Returns the count.
  int getTextWidths(const void* text, size_t byte_length, SkScalar widths[],
                    SkRect bounds[] = nullptr) const;
  // Fills |metrics| (which may be null) at the text size, or at |scale|
  // times it when |scale| is not 0; returns the line spacing (descent -
  // ascent + leading).
  SkScalar getFontMetrics(FontMetrics* metrics, SkScalar scale = 0) const;
  SkScalar getFontSpacing() const { return getFontMetrics(nullptr); }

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
  sk_sp<SkShader> shader_;
  sk_sp<SkTypeface> typeface_;
  SkScalar text_size_ = 12;
  TextEncoding text_encoding_ = kUTF8_TextEncoding;
  Hinting hinting_ = kNormal_Hinting;
  bool lcd_text_ = false;
  bool subpixel_text_ = false;
  bool autohinted_ = false;
  bool vertical_text_ = false;
};

#endif  // SKIA_INCLUDE_CORE_SKPAINT_H_
