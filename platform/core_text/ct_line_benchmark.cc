#include <string>

#include "benchmark/benchmark.h"
#include "platform/core_text/ct_line.h"

namespace {

CTFontRef FamilyFont(const char* family, CGFloat size) {
  CFStringRef name =
      CFStringCreateWithCString(nullptr, family, kCFStringEncodingUTF8);
  const void* keys[] = {kCTFontFamilyNameAttribute};
  const void* values[] = {name};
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

CFAttributedStringRef Attributed(const std::u16string& text, CTFontRef font) {
  CFStringRef string = CFStringCreateWithCharacters(
      nullptr, reinterpret_cast<const UniChar*>(text.data()),
      static_cast<CFIndex>(text.size()));
  const void* keys[] = {kCTFontAttributeName};
  const void* values[] = {font};
  CFDictionaryRef attributes = CFDictionaryCreate(
      nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
      &kCFTypeDictionaryValueCallBacks);
  CFAttributedStringRef result =
      CFAttributedStringCreate(nullptr, string, attributes);
  CFRelease(attributes);
  CFRelease(string);
  return result;
}

// What measuring one label costs: a menu item's title, and one mixing in a
// right-to-left word the font lacks (bidi runs and a fallback font).
void BM_CTLineLayout(benchmark::State& state) {
  CTFontRef font = FamilyFont(state.range(0) ? "DejaVu Serif" : "DejaVu Sans",
                              13);
  const std::u16string text =
      state.range(0) ? u"Open the file \u05E9\u05DC\u05D5\u05DD in a new tab"
                     : u"Open the downloaded file in a new tab";
  CFAttributedStringRef string = Attributed(text, font);
  for (auto _ : state) {
    CTLineRef line = CTLineCreateWithAttributedString(string);
    benchmark::DoNotOptimize(
        CTLineGetTypographicBounds(line, nullptr, nullptr, nullptr));
    CFRelease(line);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  CFRelease(string);
  CFRelease(font);
}
BENCHMARK(BM_CTLineLayout)->Arg(0)->Arg(1);

}  // namespace
