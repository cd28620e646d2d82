// HarfBuzz fonts whose glyphs, advances, kerning and extents come from Skia.

#ifndef UI_GFX_HARFBUZZ_FONT_SKIA_H_
#define UI_GFX_HARFBUZZ_FONT_SKIA_H_

#include <hb.h>

#include "skia/include/core/SkRefCnt.h"

class SkTypeface;

namespace gfx {

struct FontRenderParams;

// A new font of |typeface| at |text_size| pixels; the caller destroys it with
// hb_font_destroy. The HarfBuzz face and the code point to glyph map of a
// typeface are cached for the life of the process and shared by all sizes.
// Use from one thread only.
hb_font_t* CreateHarfBuzzFont(sk_sp<SkTypeface> typeface,
                              float text_size,
                              const FontRenderParams& params,
                              bool subpixel_rendering_suppressed);

}  // namespace gfx

#endif  // UI_GFX_HARFBUZZ_FONT_SKIA_H_
