#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/strings/utf_string_conversions.h"
#include "benchmark/benchmark.h"
#include "ui/gfx/canvas.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/text_elider.h"

namespace gfx {
namespace {

const char kParagraph[] =
    "The media player shows the title of the track, the name of the artist "
    "and the album, each of which may be longer than the space the window "
    "gives them, so the labels are measured, wrapped and elided often.";

FontList LabelFontList() {
  // The engine is picked from the command line, as in the program.
  if (!base::CommandLine::InitializedForCurrentProcess())
    base::CommandLine::Init(0, nullptr);
  FontList::SetDefaultFontDescription(std::string());
  return FontList(Font("DejaVu Sans", 13));
}

// The width of one label, as every layout pass asks for it.
void BM_GetStringWidth(benchmark::State& state) {
  const FontList font_list = LabelFontList();
  const base::string16 text = base::ASCIIToUTF16("Now playing: Track 12");
  for (auto _ : state)
    benchmark::DoNotOptimize(Canvas::GetStringWidthF(text, font_list));
}
BENCHMARK(BM_GetStringWidth);

// A title cut to a third of its width at its end.
void BM_ElideText(benchmark::State& state) {
  const FontList font_list = LabelFontList();
  const base::string16 text = base::ASCIIToUTF16(kParagraph).substr(0, 80);
  const float width = Canvas::GetStringWidthF(text, font_list) / 3;
  for (auto _ : state)
    benchmark::DoNotOptimize(ElideText(text, font_list, width, ELIDE_TAIL));
}
BENCHMARK(BM_ElideText);

// A paragraph measured in a 200-pixel column.
void BM_SizeStringMultiLine(benchmark::State& state) {
  const FontList font_list = LabelFontList();
  const base::string16 text = base::ASCIIToUTF16(kParagraph);
  for (auto _ : state) {
    float width = 200;
    float height = 0;
    Canvas::SizeStringFloat(text, font_list, &width, &height, 0,
                            Canvas::MULTI_LINE);
    benchmark::DoNotOptimize(height);
  }
}
BENCHMARK(BM_SizeStringMultiLine);

}  // namespace
}  // namespace gfx
