// The MP4 parser scans every H.264 sample for its NAL units: the figure of
// merit is stream bytes per second for the scan alone, with the parameter
// sets and every slice header parsed, and with the parameter sets and the
// first slice header of each picture parsed, which is what a frame splitter
// such as FFmpeg's H.264 parser reads.

#include <stdint.h>

#include <string>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"
#include "media/filters/h264_parser.h"

namespace media {
namespace {

enum Parse { kScanOnly, kEverySlice, kFirstSliceOfPicture };

// first_mb_in_slice opens the slice header; it is 0, the one-bit code "1",
// only in a picture's first slice. No emulation-prevention byte can come
// right after the NAL header.
bool IsFirstSliceOfPicture(const H264NALU& nalu) {
  return nalu.size > 1 && (nalu.data[1] & 0x80) != 0;
}

void BM_ScanAndParse(benchmark::State& state) {
  const Parse parse = static_cast<Parse>(state.range(0));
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
      if (parse == kScanOnly)
        continue;
      int id;
      switch (nalu.nal_unit_type) {
        case H264NALU::kSPS:
          parser.ParseSPS(&id);
          break;
        case H264NALU::kPPS:
          parser.ParsePPS(&id);
          break;
        case H264NALU::kIDRSlice:
        case H264NALU::kNonIDRSlice:
          if (parse == kEverySlice || IsFirstSliceOfPicture(nalu)) {
            H264SliceHeader shdr;
            parser.ParseSliceHeader(nalu, &shdr);
          }
          break;
      }
    }
  }
  state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_ScanAndParse)->Arg(kScanOnly)->Arg(kEverySlice)->Arg(kFirstSliceOfPicture);

}  // namespace
}  // namespace media
