/*
 * Derives a face of unchanged size in the wanted slant and weight, then wraps its native font in a
 * Skia typeface.
 */
#include "ui/gfx/skia_typeface.h"

#include "base/mac/foundation_util.h"
#include "skia/include/ports/SkTypeface_mac.h"

namespace gfx {
namespace internal {

sk_sp<SkTypeface> CreateSkiaTypeface(const Font& font, bool italic, Font::Weight weight) {
  const Font derived = font.Derive(0, italic ? Font::ITALIC : Font::NORMAL, weight);
  NSFont* native_font = derived.GetNativeFont();
  if (!native_font)
    return nullptr;
  // NSFont and CTFont are toll-free bridged, so the cast converts no data.
  return SkCreateTypefaceFromCTFont(base::mac::NSToCFCast(native_font), nullptr);
}

}  // namespace internal
}  // namespace gfx
