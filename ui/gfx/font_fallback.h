#ifndef UI_GFX_FONT_FALLBACK_H_
#define UI_GFX_FONT_FALLBACK_H_

#include <vector>

#include "ui/gfx/font.h"

namespace gfx {

// The fonts to try, in order, for characters |font| lacks, preferring the
// user's languages. Never empty: without other candidates it holds |font|.
std::vector<Font> GetFallbackFonts(const Font& font);

}  // namespace gfx

#endif  // UI_GFX_FONT_FALLBACK_H_
