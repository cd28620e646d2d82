#ifndef UI_GFX_SKIA_TYPEFACE_H_
#define UI_GFX_SKIA_TYPEFACE_H_

#include "skia/include/core/SkRefCnt.h"
#include "ui/gfx/font.h"

class SkTypeface;

namespace gfx {
namespace internal {

// The Skia typeface of |font| in the given slant and weight; null when the
// font has no native font.
sk_sp<SkTypeface> CreateSkiaTypeface(const Font& font, bool italic, Font::Weight weight);

}  // namespace internal
}  // namespace gfx

#endif  // UI_GFX_SKIA_TYPEFACE_H_
