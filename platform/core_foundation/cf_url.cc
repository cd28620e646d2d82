/*
 * Implements file URLs as immutable CF objects around a UTF-8 path. Both constructors end in Make,
 * which validates the text and trims trailing slashes, so equality and hashing work on the trimmed
 * form. The accessors pass through ToURL first, which aborts on a null or foreign object, whereas
 * the constructors answer bad input with null.
 */
#include "platform/core_foundation/cf_url.h"

#include <stdlib.h>
#include <string.h>

#include <functional>
#include <string>

#include "platform/core_foundation/core_foundation_internal.h"

struct __CFURL : __CFObject {
  explicit __CFURL(std::string p) : path(std::move(p)) {}
  CFTypeID type_id() const override { return CFURLGetTypeID(); }
  // The downcast relies on CFEqual comparing type ids before it calls this.
  bool Equals(const __CFObject& other) const override {
    return path == static_cast<const __CFURL&>(other).path;
  }
  CFHashCode Hash() const override { return std::hash<std::string>()(path); }

  // Make keeps this non-empty, valid UTF-8 and without a trailing slash, except for "/" itself.
  const std::string path;
};

namespace {

const __CFURL* ToURL(CFURLRef url) {
  if (!url || CFGetTypeID(url) != CFURLGetTypeID())
    abort();  // The framework crashes on a foreign object as well.
  return url;
}

// The UTF-16 result is discarded; the conversion runs just to reject malformed UTF-8.
CFURLRef Make(std::string path) {
  std::u16string check;
  if (path.empty() || !__CFUTF8ToUTF16(path.data(), path.size(), &check))
    return nullptr;
  // "/a//" becomes "/a", while the size test stops "///" at "/".
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return new __CFURL(std::move(path));
}

}  // namespace

CFTypeID CFURLGetTypeID() {
  static const CFTypeID id = __CFRuntimeRegisterTypeID();
  return id;
}

// |path| needs no NUL, as |length| bounds it. The directory flag is ignored, so file and directory
// URLs with the same path are equal.
CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, const uint8_t* path,
                                                 CFIndex length, Boolean) {
  if (!path || length <= 0)
    return nullptr;
  return Make(std::string(reinterpret_cast<const char*>(path), length));
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef path,
                                       CFURLPathStyle style, Boolean) {
  if (!path || CFGetTypeID(path) != CFStringGetTypeID() || style != kCFURLPOSIXPathStyle)
    return nullptr;
  std::string utf8;
  // Fails on unpaired surrogates, which have no UTF-8 form.
  if (!__CFUTF16ToUTF8(path->units.data(), path->units.size(), &utf8))
    return nullptr;
  return Make(std::move(utf8));
}

// The caller owns the returned string and must release it.
CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle style) {
  const __CFURL* u = ToURL(url);
  if (style != kCFURLPOSIXPathStyle)
    return nullptr;
  return CFStringCreateWithCString(nullptr, u->path.c_str(), kCFStringEncodingUTF8);
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean, uint8_t* buffer,
                                         CFIndex max_length) {
  const __CFURL* u = ToURL(url);
  // Equality is refused too, because the NUL needs a byte: a 24-byte path requires |max_length| of
  // at least 25.
  if (!buffer || max_length <= static_cast<CFIndex>(u->path.size()))
    return false;
  memcpy(buffer, u->path.c_str(), u->path.size() + 1);
  return true;
}
