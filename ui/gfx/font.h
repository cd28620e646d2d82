#ifndef UI_GFX_FONT_H_
#define UI_GFX_FONT_H_

#include <string>

#include "base/memory/ref_counted.h"

class NSFont;

namespace gfx {

struct FontRenderParams;
class PlatformFont;

// One concrete font: a family at a pixel size with a style and a weight. A
// cheap handle: copies share one platform font, which lives as long as its
// last handle.
class Font {
 public:
  // Style bits. Only ITALIC changes the native font; UNDERLINE is carried
  // for render text.
  enum FontStyle {
    NORMAL = 0,
    ITALIC = 1,
    UNDERLINE = 2,
  };

  // CSS-style weights. INVALID stands for a weight not known yet.
  enum class Weight {
    INVALID = -1,
    THIN = 100,
    ULTRA_LIGHT = 200,
    LIGHT = 300,
    NORMAL = 400,
    MEDIUM = 500,
    SEMI_BOLD = 600,
    BOLD = 700,
    ULTRA_BOLD = 800,
    HEAVY = 900,
  };

  // The system font at the system font size.
  Font();
  // The font of that family (or, failing that, of that font name) at
  // |font_size| pixels; a name nothing matches gives a font without a
  // native font and with zero metrics.
  Font(const std::string& font_name, int font_size);
  explicit Font(NSFont* native_font);
  // Takes a reference to |platform_font|.
  explicit Font(PlatformFont* platform_font);
  Font(const Font& other);
  Font& operator=(const Font& other);
  ~Font();

  // A font |size_delta| pixels larger with the given style and weight.
  Font Derive(int size_delta, int style, Weight weight) const;

  // Line height, baseline (ascent) and cap height in pixels.
  int GetHeight() const;
  int GetBaseline() const;
  int GetCapHeight() const;
  // The width of |length| average characters.
  int GetExpectedTextWidth(int length) const;
  int GetStyle() const;
  // The family asked for, in UTF-8.
  const std::string& GetFontName() const;
  // The family of the native font actually in use.
  std::string GetActualFontNameForTesting() const;
  int GetFontSize() const;
  Weight GetWeight() const;
  const FontRenderParams& GetFontRenderParams() const;
  // May be null (see the name constructor).
  NSFont* GetNativeFont() const;

  PlatformFont* platform_font() const { return platform_font_.get(); }

 private:
  scoped_refptr<PlatformFont> platform_font_;
};

}  // namespace gfx

#endif  // UI_GFX_FONT_H_
