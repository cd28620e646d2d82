// Append throughput of the WebM stream parser; the peer is FFmpeg's matroska
// demuxer over the same bytes (bench/peers/ffmpeg_matroska_benchmark.cc).

#include <stdint.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "bench/inputs.h"
#include "benchmark/benchmark.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/stream_parser_buffer.h"
#include "media/formats/webm/webm_stream_parser.h"

namespace {

const char* const kFiles[] = {"bear-320x240.webm", "bear-1280x720.webm"};

void OnInit(const media::StreamParser::InitParameters&) {}
// Must return true, since the parser treats false as a rejected configuration and fails the
// append.
bool OnConfig(std::unique_ptr<media::MediaTracks>, const media::StreamParser::TextTrackConfigMap&) {
  return true;
}
// Adds up the buffers of all tracks in the map; the total gives the benchmark a result that
// depends on the parsing.
bool OnBuffers(int64_t* frames, const media::StreamParser::BufferQueueMap& buffers) {
  for (const auto& it : buffers)
    *frames += it.second.size();
  return true;
}
void OnEncrypted(media::EmeInitDataType, const std::vector<uint8_t>&) {}
void OnSegment() {}

// Arguments: the file's index in kFiles, the append size (0: whole file).
void BM_WebMStreamParserAppend(benchmark::State& state) {
  const std::string file = bench::ReadTestFile(kFiles[state.range(0)]);
  if (file.empty()) {
    state.SkipWithError("test file not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  // A piece of 0 would keep the append loop from advancing, so the argument 0 is replaced by the
  // file size.
  const size_t piece = state.range(1) > 0 ? static_cast<size_t>(state.range(1)) : file.size();
  const uint8_t* data = reinterpret_cast<const uint8_t*>(file.data());
  scoped_refptr<media::MediaLog> media_log(new media::MediaLog());
  int64_t frames = 0;
  for (auto _ : state) {
    // A new parser for each iteration makes every pass read the headers from the start, so
    // construction and Init are part of the measured time.
    media::WebMStreamParser parser;
    parser.Init(base::Bind(&OnInit), base::Bind(&OnConfig), base::Bind(&OnBuffers, &frames),
                false, base::Bind(&OnEncrypted), base::Bind(&OnSegment), base::Bind(&OnSegment),
                media_log);
    // The last piece may be shorter: 1300 bytes in pieces of 512 go in as 512, 512 and 276.
    for (size_t i = 0; i < file.size(); i += piece) {
      if (!parser.Parse(data + i, static_cast<int>(std::min(piece, file.size() - i)))) {
        state.SkipWithError("parse failed");
        return;
      }
    }
  }
  benchmark::DoNotOptimize(frames);
  // Each iteration parses the whole file, so the byte total is the iteration count times the file
  // size.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
  state.SetLabel(kFiles[state.range(0)]);
}
// Gives four runs: each of the two files in 512-byte appends, where elements are often split, and
// in a single append.
BENCHMARK(BM_WebMStreamParserAppend)->ArgsProduct({{0, 1}, {512, 0}});

}  // namespace
