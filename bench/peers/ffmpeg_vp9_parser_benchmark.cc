// FFmpeg's VP9 parser over the IVF payloads media::Vp9Parser reads: it
// reads the start of each frame's uncompressed header for its type (FFmpeg
// splits superframes in a bitstream filter, not in its parser).

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

#include <stdint.h>

#include <string>
#include <vector>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"
#include "media/filters/ivf_parser.h"

namespace {

void BM_Peer_FFmpegVp9Parse(benchmark::State& state) {
  const std::string file = bench::ReadTestFile("test-1280x720.vp9");
  if (file.empty()) {
    state.SkipWithError("test-1280x720.vp9 not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  media::IvfParser ivf;
  media::IvfFileHeader file_header;
  if (!ivf.Initialize(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &file_header)) {
    state.SkipWithError("test-1280x720.vp9 is no IVF file");
    return;
  }
  // Each payload with the padding the parser may read past its end.
  std::vector<std::vector<uint8_t>> payloads;
  int64_t bytes = 0;
  media::IvfFrameHeader frame_header;
  const uint8_t* payload;
  while (ivf.ParseNextFrame(&frame_header, &payload)) {
    payloads.emplace_back(payload, payload + frame_header.frame_size);
    payloads.back().resize(frame_header.frame_size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    bytes += frame_header.frame_size;
  }

  av_log_set_level(AV_LOG_QUIET);
  AVCodecContext* context = avcodec_alloc_context3(nullptr);
  int64_t frames = 0;
  for (auto _ : state) {
    AVCodecParserContext* parser = av_parser_init(AV_CODEC_ID_VP9);
    for (const auto& p : payloads) {
      const uint8_t* data = p.data();
      int remaining = static_cast<int>(p.size() - AV_INPUT_BUFFER_PADDING_SIZE);
      while (remaining > 0) {
        uint8_t* frame = nullptr;
        int frame_size = 0;
        const int used = av_parser_parse2(parser, context, &frame, &frame_size, data, remaining,
                                          AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        data += used;
        remaining -= used;
        frames += frame_size > 0;
      }
    }
    av_parser_close(parser);
  }
  avcodec_free_context(&context);
  benchmark::DoNotOptimize(frames);
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_Peer_FFmpegVp9Parse);

}  // namespace
