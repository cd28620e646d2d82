// Typefaces for Core Text fonts.

#ifndef SKIA_INCLUDE_PORTS_SKTYPEFACE_MAC_H_
#define SKIA_INCLUDE_PORTS_SKTYPEFACE_MAC_H_

#include "platform/core_text/core_text.h"
#include "skia/include/core/SkTypeface.h"

// The typeface of the face |font| is drawn with (the face of its font file
// with its PostScript name); null for a null font or one whose file cannot
// be read. |resource| is not used.
sk_sp<SkTypeface> SkCreateTypefaceFromCTFont(CTFontRef font, CFTypeRef resource = nullptr);

#endif  // SKIA_INCLUDE_PORTS_SKTYPEFACE_MAC_H_
