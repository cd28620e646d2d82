// A VP9 decoder hands the parser one IVF payload at a time: the figure of
// merit is stream bytes per second for splitting superframes and reading
// every frame's uncompressed header, and with argument 1 its compressed
// header too, as a decoder needs them, over a 10 s 720p stream.

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"
#include "media/filters/ivf_parser.h"
#include "media/filters/vp9_parser.h"

namespace media {
namespace {

void BM_Vp9ParseFrames(benchmark::State& state) {
  const bool parsing_compressed_header = state.range(0) != 0;
  const std::string file = bench::ReadTestFile("test-1280x720.vp9");
  if (file.empty()) {
    state.SkipWithError("test-1280x720.vp9 not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  // The container is split once, outside the measurement.
  IvfParser ivf;
  IvfFileHeader file_header;
  if (!ivf.Initialize(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &file_header)) {
    state.SkipWithError("test-1280x720.vp9 is no IVF file");
    return;
  }
  std::vector<std::pair<const uint8_t*, uint32_t>> payloads;
  int64_t bytes = 0;
  IvfFrameHeader frame_header;
  const uint8_t* payload;
  while (ivf.ParseNextFrame(&frame_header, &payload)) {
    payloads.emplace_back(payload, frame_header.frame_size);
    bytes += frame_header.frame_size;
  }

  int64_t frames = 0;
  for (auto _ : state) {
    Vp9Parser parser(parsing_compressed_header);
    for (const auto& p : payloads) {
      parser.SetStream(p.first, p.second);
      Vp9FrameHeader fhdr;
      Vp9Parser::Result result;
      while ((result = parser.ParseNextFrame(&fhdr)) == Vp9Parser::kOk) {
        ++frames;
        // The stream is frame-parallel; a refresh would be the client's.
        auto refresh = parser.GetContextRefreshCb(fhdr.frame_context_idx);
        if (!refresh.is_null())
          refresh.Run(fhdr.frame_context);
      }
      if (result != Vp9Parser::kEOStream) {
        state.SkipWithError("the parser rejects test-1280x720.vp9");
        return;
      }
    }
  }
  benchmark::DoNotOptimize(frames);
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_Vp9ParseFrames)->Arg(0)->Arg(1);

}  // namespace
}  // namespace media
