// The Media Source engine appends fragmented MP4 in whatever pieces the page
// hands it: the figure of merit is appended bytes per second through
// MP4StreamParser, emitting every frame (H.264 rewritten as Annex B with
// parameter sets, AAC given ADTS headers), in 512-byte appends (argument
// 512) and in one whole-file append (argument 0). The peer is FFmpeg's mov
// demuxer reading the same bytes from memory
// (bench/peers/ffmpeg_mov_demuxer_benchmark.cc).

#include <stdint.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/bind.h"
#include "bench/inputs.h"
#include "benchmark/benchmark.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/stream_parser_buffer.h"
#include "media/base/text_track_config.h"
#include "media/formats/mp4/es_descriptor.h"
#include "media/formats/mp4/mp4_stream_parser.h"

namespace media {
namespace {

const char* const kFiles[] = {"bear-1280x720-av_frag.mp4", "bear-640x360-v_frag-cenc-senc.mp4"};

void OnInit(const StreamParser::InitParameters&) {}
bool OnConfig(std::unique_ptr<MediaTracks>, const StreamParser::TextTrackConfigMap&) {
  return true;
}
bool OnBuffers(int64_t* frames, const StreamParser::BufferQueueMap& buffers) {
  for (const auto& track : buffers)
    *frames += track.second.size();
  return true;
}
void OnInitData(EmeInitDataType, const std::vector<uint8_t>&) {}
void OnSegment() {}

void BM_Mp4StreamParserAppend(benchmark::State& state) {
  const std::string file = bench::ReadTestFile(kFiles[state.range(1)]);
  if (file.empty()) {
    state.SkipWithError("MP4 test file not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  state.SetLabel(kFiles[state.range(1)]);
  const size_t piece = state.range(0) ? static_cast<size_t>(state.range(0)) : file.size();
  const uint8_t* data = reinterpret_cast<const uint8_t*>(file.data());
  scoped_refptr<MediaLog> media_log(new MediaLog());

  int64_t frames = 0;
  for (auto _ : state) {
    mp4::MP4StreamParser parser(std::set<int>{mp4::kISO_14496_3}, false);
    parser.Init(base::Bind(&OnInit), base::Bind(&OnConfig), base::Bind(&OnBuffers, &frames), true,
                base::Bind(&OnInitData), base::Bind(&OnSegment), base::Bind(&OnSegment),
                media_log);
    for (size_t pos = 0; pos < file.size(); pos += piece) {
      if (!parser.Parse(data + pos, static_cast<int>(std::min(piece, file.size() - pos)))) {
        state.SkipWithError("the parser refuses the file");
        return;
      }
    }
  }
  benchmark::DoNotOptimize(frames);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_Mp4StreamParserAppend)->ArgsProduct({{512, 0}, {0, 1}});

}  // namespace
}  // namespace media
