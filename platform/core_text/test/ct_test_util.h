// Fonts and attributed strings for the line layout's tests and benchmarks.

#ifndef PLATFORM_CORE_TEXT_TEST_CT_TEST_UTIL_H_
#define PLATFORM_CORE_TEXT_TEST_CT_TEST_UTIL_H_

#include <string>

#include "platform/core_text/ct_line.h"

namespace platform_test {

// A new font of |family| at |size| points.
inline CTFontRef FamilyFont(const char* family, CGFloat size) {
  // The caller owns the returned font and must release it; the name, dictionary and descriptor are
  // only steps towards it.
  CFStringRef name =
      CFStringCreateWithCString(nullptr, family, kCFStringEncodingUTF8);
  const void* keys[] = {kCTFontFamilyNameAttribute};
  const void* values[] = {name};
  // With these callbacks the dictionary retains what it holds, so releasing the name later drops
  // only this function's reference.
  CFDictionaryRef attributes = CFDictionaryCreate(
      nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
      &kCFTypeDictionaryValueCallBacks);
  CTFontDescriptorRef descriptor =
      CTFontDescriptorCreateWithAttributes(attributes);
  CTFontRef font = CTFontCreateWithFontDescriptor(descriptor, size, nullptr);
  CFRelease(descriptor);
  CFRelease(attributes);
  CFRelease(name);
  return font;
}

// A mutable attributed string of |text| (UTF-16) in |font|.
inline CFMutableAttributedStringRef Attributed(const std::u16string& text,
                                               CTFontRef font) {
  // The length counts UTF-16 units, so a surrogate pair adds 2 and an empty text gives 0.
  CFStringRef string = CFStringCreateWithCharacters(
      nullptr, reinterpret_cast<const UniChar*>(text.data()),
      static_cast<CFIndex>(text.size()));
  const void* keys[] = {kCTFontAttributeName};
  const void* values[] = {font};
  CFDictionaryRef attributes = CFDictionaryCreate(
      nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
      &kCFTypeDictionaryValueCallBacks);
  CFAttributedStringRef fixed =
      CFAttributedStringCreate(nullptr, string, attributes);
  // The attributes cover the whole string; the mutable copy lets tests set others on parts of it.
  // The 0 means no length limit. The caller releases the result.
  CFMutableAttributedStringRef result =
      CFAttributedStringCreateMutableCopy(nullptr, 0, fixed);
  CFRelease(fixed);
  CFRelease(attributes);
  CFRelease(string);
  return result;
}

}  // namespace platform_test

#endif  // PLATFORM_CORE_TEXT_TEST_CT_TEST_UTIL_H_
