#include <vector>

#include "benchmark/benchmark.h"
#include "skia/include/core/SkPaint.h"
#include "ui/gfx/font.h"
#include "ui/gfx/font_fallback.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/skia_typeface.h"

namespace gfx {
namespace {

// Render text makes fonts by name whenever a font list is first measured.
void BM_FontFromName(benchmark::State& state) {
  for (auto _ : state) {
    Font font("DejaVu Sans", 13);
    benchmark::DoNotOptimize(font.GetHeight());
  }
}
BENCHMARK(BM_FontFromName);

// Views that do not name a font take the system font.
void BM_DefaultFont(benchmark::State& state) {
  for (auto _ : state) {
    Font font;
    benchmark::DoNotOptimize(font.GetHeight());
  }
}
BENCHMARK(BM_DefaultFont);

// Styled runs derive bold and italic faces from the primary font.
void BM_FontDerive(benchmark::State& state) {
  const Font font("DejaVu Sans", 13);
  int i = 0;
  for (auto _ : state) {
    Font derived = font.Derive(i++ % 3, Font::ITALIC, Font::Weight::BOLD);
    benchmark::DoNotOptimize(derived.GetBaseline());
  }
}
BENCHMARK(BM_FontDerive);

// A fresh textual list measured: parse, two fonts, common height.
void BM_FontListHeight(benchmark::State& state) {
  for (auto _ : state) {
    FontList list("DejaVu Sans, DejaVu Serif, Bold 13px");
    benchmark::DoNotOptimize(list.GetHeight());
  }
}
BENCHMARK(BM_FontListHeight);

// What the shaper asks per glyph: width and bounds of glyph runs.
void BM_GlyphWidths(benchmark::State& state) {
  SkPaint paint;
  paint.setTypeface(internal::CreateSkiaTypeface(Font("DejaVu Sans", 13), false,
                                                 Font::Weight::NORMAL));
  paint.setTextSize(13);
  paint.setTextEncoding(SkPaint::kGlyphID_TextEncoding);
  std::vector<SkGlyphID> glyphs(static_cast<size_t>(state.range(0)));
  for (size_t i = 0; i < glyphs.size(); ++i)
    glyphs[i] = static_cast<SkGlyphID>(36 + i % 60);
  std::vector<SkScalar> widths(glyphs.size());
  std::vector<SkRect> bounds(glyphs.size());
  for (auto _ : state) {
    paint.getTextWidths(glyphs.data(), glyphs.size() * sizeof(SkGlyphID), widths.data(),
                        bounds.data());
    benchmark::DoNotOptimize(widths.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_GlyphWidths)->Arg(1)->Arg(64);

}  // namespace
}  // namespace gfx

namespace gfx {
namespace {

// The shaper asks for fallback fonts whenever a run has missing glyphs.
void BM_FallbackFonts(benchmark::State& state) {
  const Font font("DejaVu Sans", 13);
  for (auto _ : state) {
    std::vector<Font> fonts = GetFallbackFonts(font);
    benchmark::DoNotOptimize(fonts.data());
  }
}
BENCHMARK(BM_FallbackFonts);

}  // namespace
}  // namespace gfx
