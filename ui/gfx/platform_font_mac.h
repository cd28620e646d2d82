#ifndef UI_GFX_PLATFORM_FONT_MAC_H_
#define UI_GFX_PLATFORM_FONT_MAC_H_

#include <string>

#include "base/mac/scoped_cftyperef.h"
#include "platform/app_kit/ns_font.h"
#include "ui/gfx/font_render_params.h"
#include "ui/gfx/platform_font.h"

namespace gfx {

// A font backed by an NSFont, with its metrics computed once when it is
// made. Immutable.
class PlatformFontMac : public PlatformFont {
 public:
  // The family, size and traits are read from |native_font|.
  explicit PlatformFontMac(NSFont* native_font);
  // |native_font| may be null (no font matched |name|).
  PlatformFontMac(NSFont* native_font, const std::string& name, int size, int style,
                  Font::Weight weight);

  Font DeriveFont(int size_delta, int style, Font::Weight weight) const override;
  int GetHeight() override;
  Font::Weight GetWeight() const override;
  int GetBaseline() override;
  int GetCapHeight() override;
  int GetExpectedTextWidth(int length) override;
  int GetStyle() const override;
  const std::string& GetFontName() const override;
  std::string GetActualFontNameForTesting() const override;
  int GetFontSize() const override;
  const FontRenderParams& GetFontRenderParams() override;
  NSFont* GetNativeFont() const override;

 private:
  ~PlatformFontMac() override;

  void CalculateMetricsAndInitRenderParams();

  base::ScopedCFTypeRef<CTFontRef> native_font_;
  std::string font_name_;
  int font_size_;
  int font_style_;
  Font::Weight font_weight_;

  int height_ = 0;
  int ascent_ = 0;
  int cap_height_ = 0;
  int average_width_ = 0;

  FontRenderParams render_params_;

  DISALLOW_COPY_AND_ASSIGN(PlatformFontMac);
};

}  // namespace gfx

#endif  // UI_GFX_PLATFORM_FONT_MAC_H_
