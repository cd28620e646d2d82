#ifndef UI_GFX_PLATFORM_FONT_H_
#define UI_GFX_PLATFORM_FONT_H_

#include <string>

#include "base/memory/ref_counted.h"
#include "ui/gfx/font.h"

class NSFont;

namespace gfx {

struct FontRenderParams;

// The platform's side of a Font. The reference count is not atomic: fonts
// belong to the thread that uses them.
class PlatformFont : public base::RefCounted<PlatformFont> {
 public:
  static PlatformFont* CreateDefault();
  static PlatformFont* CreateFromNativeFont(NSFont* native_font);
  // Style NORMAL, weight NORMAL.
  static PlatformFont* CreateFromNameAndSize(const std::string& font_name, int font_size);

  virtual Font DeriveFont(int size_delta, int style, Font::Weight weight) const = 0;
  virtual int GetHeight() = 0;
  virtual Font::Weight GetWeight() const = 0;
  virtual int GetBaseline() = 0;
  virtual int GetCapHeight() = 0;
  virtual int GetExpectedTextWidth(int length) = 0;
  virtual int GetStyle() const = 0;
  virtual const std::string& GetFontName() const = 0;
  virtual std::string GetActualFontNameForTesting() const = 0;
  virtual int GetFontSize() const = 0;
  virtual const FontRenderParams& GetFontRenderParams() = 0;
  virtual NSFont* GetNativeFont() const = 0;

 protected:
  virtual ~PlatformFont() = default;

 private:
  friend class base::RefCounted<PlatformFont>;
};

}  // namespace gfx

#endif  // UI_GFX_PLATFORM_FONT_H_
