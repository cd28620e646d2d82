// Text reaches the string and glyph layers from anywhere: web pages, file
// names, media metadata. Its bytes are decoded as UTF-8, UTF-16 and UTF-32
// there, and font descriptions are parsed from resource strings.

#include <stddef.h>
#include <stdint.h>

#include <string.h>

#include <string>
#include <vector>

#include "base/logging.h"
#include "platform/core_foundation/cf_string.h"
#include "skia/include/core/SkPaint.h"
#include "ui/gfx/font_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Valid UTF-8 survives the trip through UTF-16 unchanged.
  CFStringRef s = CFStringCreateWithBytes(nullptr, data, static_cast<CFIndex>(size),
                                          kCFStringEncodingUTF8, false);
  if (s) {
    const CFIndex length = CFStringGetLength(s);
    std::vector<char> buffer(
        CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8) + 1);
    CHECK(CFStringGetCString(s, buffer.data(), static_cast<CFIndex>(buffer.size()),
                             kCFStringEncodingUTF8));
    if (size == 0 || !memchr(data, 0, size))
      CHECK_EQ(std::string(reinterpret_cast<const char*>(data), size), buffer.data());
    CFRelease(s);
  }

  // Any UTF-16 converts, malformed units replaced.
  s = CFStringCreateWithBytes(nullptr, data, static_cast<CFIndex>(size & ~size_t{1}),
                              kCFStringEncodingUTF16, true);
  if (s) {
    CFIndex used = 0;
    const CFIndex length = CFStringGetLength(s);
    CHECK_EQ(length, CFStringGetBytes(s, CFRangeMake(0, length), kCFStringEncodingUTF8, '?',
                                      false, nullptr, 0, &used));
    CFRelease(s);
  }

  static SkPaint* paint = [] {
    auto* p = new SkPaint;
    p->setTypeface(SkTypeface::MakeDefault());
    return p;
  }();
  for (auto encoding : {SkPaint::kUTF8_TextEncoding, SkPaint::kUTF16_TextEncoding,
                        SkPaint::kUTF32_TextEncoding, SkPaint::kGlyphID_TextEncoding}) {
    paint->setTextEncoding(encoding);
    const int count = paint->countText(data, size);
    std::vector<SkGlyphID> glyphs(static_cast<size_t>(count));
    CHECK_EQ(count, paint->textToGlyphs(data, size, glyphs.data()));
    std::vector<SkScalar> widths(static_cast<size_t>(count));
    CHECK_EQ(count, paint->getTextWidths(data, size, widths.data()));
    paint->measureText(data, size);
  }

  std::vector<std::string> families;
  int style;
  int pixels;
  gfx::Font::Weight weight;
  gfx::FontList::ParseDescription(std::string(reinterpret_cast<const char*>(data), size),
                                  &families, &style, &pixels, &weight);
  return 0;
}
