/*
 * Maps a Core Text font to a Skia typeface: it asks the font for its file path and PostScript
 * name, then opens faces of that file by index until the names match.
 */
#include "skia/include/ports/SkTypeface_mac.h"

#include <string>
#include <vector>

#include "platform/core_foundation/cf_url.h"

namespace {

std::string ToUTF8(CFStringRef s) {
  if (!s)
    return std::string();
  CFIndex length = CFStringGetLength(s);
  // The maximum size leaves out the terminating null, hence the extra byte.
  std::vector<char> buffer(CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8) + 1);
  if (!CFStringGetCString(s, buffer.data(), buffer.size(), kCFStringEncodingUTF8))
    return std::string();
  return buffer.data();
}

}  // namespace

sk_sp<SkTypeface> SkCreateTypefaceFromCTFont(CTFontRef font, CFTypeRef /*resource*/) {
  if (!font)
    return nullptr;
  auto url = static_cast<CFURLRef>(CTFontCopyAttribute(font, kCTFontURLAttribute));
  if (!url)
    return nullptr;
  CFStringRef path_string = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
  CFRelease(url);
  std::string path = ToUTF8(path_string);
  if (path_string)
    CFRelease(path_string);
  CFStringRef name_string = CTFontCopyPostScriptName(font);
  std::string name = ToUTF8(name_string);
  CFRelease(name_string);

  // A collection holds several faces; the font's is the one of its name.
  sk_sp<SkTypeface> first = SkTypeface::MakeFromFile(path.c_str(), 0);
  if (!first || first->postScriptName() == name)
    return first;
  // For a font stored as face 2, indexes 1 and 2 are loaded here. Past the last face MakeFromFile
  // gives null, and face 0 is the fallback.
  for (int index = 1;; ++index) {
    sk_sp<SkTypeface> face = SkTypeface::MakeFromFile(path.c_str(), index);
    if (!face)
      return first;
    if (face->postScriptName() == name)
      return face;
  }
}
