#include <string>

#include "benchmark/benchmark.h"
#include "platform/core_text/ct_line.h"
#include "platform/core_text/test/ct_test_util.h"

namespace {

using platform_test::Attributed;
using platform_test::FamilyFont;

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
