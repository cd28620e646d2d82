#include "skia/include/core/SkTypeface.h"

sk_sp<SkTypeface> SkTypeface::MakeFromName(const char* family_name,
                                           SkFontStyle style) {
  return sk_sp<SkTypeface>(new SkTypeface(
      family_name && *family_name ? family_name : "sans", style));
}

sk_sp<SkTypeface> SkTypeface::MakeDefault() {
  return MakeFromName(nullptr, SkFontStyle::Normal());
}
