/*
 * Asks Core Text for the font's cascade list in the user's language order and turns each
 * descriptor into a Font, keeping the order. If that yields nothing, the font itself is the only
 * entry.
 */
#include "ui/gfx/font_fallback.h"

#include "base/mac/foundation_util.h"
#include "base/mac/scoped_cftyperef.h"
#include "platform/foundation/ns_user_defaults.h"

namespace gfx {

std::vector<Font> GetFallbackFonts(const Font& font) {
  std::vector<Font> fallback_fonts;
  CTFontRef ct_font = base::mac::NSToCFCast(font.GetNativeFont());
  // A font that matched nothing has no cascade of its own.
  if (ct_font) {
    CFArrayRef languages =
        NSUserDefaults::standardUserDefaults()->stringArrayForKey(CFSTR("AppleLanguages"));
    // A Copy function hands over ownership, so the scoper releases the list on leaving the block.
    base::ScopedCFTypeRef<CFArrayRef> cascade(
        CTFontCopyDefaultCascadeListForLanguages(ct_font, languages));
    // A null cascade counts as empty and ends in the fallback below.
    const CFIndex count = cascade ? CFArrayGetCount(cascade) : 0;
    for (CFIndex i = 0; i < count; ++i) {
      auto descriptor = static_cast<CTFontDescriptorRef>(CFArrayGetValueAtIndex(cascade, i));
      // Size 0.0 makes Core Text use the size held in the descriptor.
      base::ScopedCFTypeRef<CTFontRef> fallback(
          CTFontCreateWithFontDescriptor(descriptor, 0.0, nullptr));
      if (fallback)
        fallback_fonts.push_back(Font(base::mac::CFToNSCast(fallback.get())));
    }
  }
  if (fallback_fonts.empty())
    return std::vector<Font>(1, font);
  return fallback_fonts;
}

}  // namespace gfx
