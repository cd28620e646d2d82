#include <stdint.h>

#include "base/strings/utf_string_conversions.h"
#include "benchmark/benchmark.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/render_text_harfbuzz.h"

namespace gfx {
namespace {

const char kParagraph[] =
    "The quick brown fox jumps over the lazy dog; pack my box with five "
    "dozen liquor jugs (1234567890). Sphinx of black quartz, judge my vow! ";

const char kFontDescription[] = "DejaVu Sans, 13px";

// Render text starts from the default font list, which needs a description.
FontList BenchmarkFontList() {
  FontList::SetDefaultFontDescription(kFontDescription);
  return FontList(kFontDescription);
}

base::string16 Paragraph(int repeats) {
  std::string text;
  for (int i = 0; i < repeats; ++i)
    text += kParagraph;
  return base::ASCIIToUTF16(text);
}

// A canvas width query: a fresh engine itemizes, shapes and lays out a label.
void BM_HarfBuzzStringWidth(benchmark::State& state) {
  const FontList font_list = BenchmarkFontList();
  const base::string16 text = Paragraph(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    RenderTextHarfBuzz render_text;
    render_text.SetFontList(font_list);
    render_text.SetText(text);
    benchmark::DoNotOptimize(render_text.GetStringSizeF());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          text.size());
}
BENCHMARK(BM_HarfBuzzStringWidth)->Arg(1)->Arg(10);

// Rewrapping shaped text at a new width reruns only the line breaker.
void BM_HarfBuzzRewrap(benchmark::State& state) {
  const FontList font_list = BenchmarkFontList();
  RenderTextHarfBuzz render_text;
  render_text.SetFontList(font_list);
  render_text.SetMultiline(true);
  render_text.SetText(Paragraph(10));
  int width = 200;
  for (auto _ : state) {
    render_text.SetDisplayRect(Rect(0, 0, width, 1000));
    benchmark::DoNotOptimize(render_text.GetStringSizeF());
    width = width == 200 ? 201 : 200;
  }
}
BENCHMARK(BM_HarfBuzzRewrap);

}  // namespace
}  // namespace gfx
