// The MP4 parser scans every H.264 sample for its NAL units: the figure of
// merit is stream bytes per second for the scan alone and with the
// parameter sets and slice headers parsed.

#include <stdint.h>

#include <string>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"
#include "media/filters/h264_parser.h"

namespace media {
namespace {

void BM_ScanAndParse(benchmark::State& state) {
  const bool parse = state.range(0) != 0;
  const std::string stream = bench::ReadTestFile("test-25fps.h264");
  if (stream.empty()) {
    state.SkipWithError("test-25fps.h264 not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  const uint8_t* data = reinterpret_cast<const uint8_t*>(stream.data());
  for (auto _ : state) {
    H264Parser parser;
    parser.SetStream(data, stream.size());
    H264NALU nalu;
    while (parser.AdvanceToNextNALU(&nalu) != H264Parser::kEOStream) {
      if (!parse)
        continue;
      int id;
      H264SliceHeader shdr;
      switch (nalu.nal_unit_type) {
        case H264NALU::kSPS:
          parser.ParseSPS(&id);
          break;
        case H264NALU::kPPS:
          parser.ParsePPS(&id);
          break;
        case H264NALU::kIDRSlice:
        case H264NALU::kNonIDRSlice:
          parser.ParseSliceHeader(nalu, &shdr);
          break;
      }
    }
  }
  state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_ScanAndParse)->Arg(0)->Arg(1);

}  // namespace
}  // namespace media
