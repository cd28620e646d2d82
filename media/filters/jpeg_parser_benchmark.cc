// Reading a JPEG picture's headers up to its first scan, as the decoder
// does before it starts on the entropy-coded data.

#include <stdint.h>

#include <string>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"
#include "media/filters/jpeg_parser.h"

namespace media {
namespace {

void BM_ParseJpegPicture(benchmark::State& state) {
  const std::string picture = bench::ReadTestFile(bench::kJpegFiles[state.range(0)]);
  const uint8_t* data = reinterpret_cast<const uint8_t*>(picture.data());
  JpegParseResult result;
  if (picture.empty() || !ParseJpegPicture(data, picture.size(), &result)) {
    state.SkipWithError("test picture missing or unparsable; set ORBELLE_SOURCE_ROOT");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseJpegPicture(data, picture.size(), &result));
    benchmark::DoNotOptimize(result.frame_header.coded_width);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseJpegPicture)->Arg(0)->Arg(1);

}  // namespace
}  // namespace media
