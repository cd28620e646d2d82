// FFmpeg's H.264 parser splitting the stream media::H264Parser reads into
// frames, which parses each parameter set and slice header on the way.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

#include <stdint.h>

#include <string>
#include <vector>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

void BM_Peer_FFmpegH264Parse(benchmark::State& state) {
  const std::string stream = bench::ReadTestFile("test-25fps.h264");
  if (stream.empty()) {
    state.SkipWithError("test-25fps.h264 not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  // The parser may read past the end of its input by up to the padding.
  std::vector<uint8_t> input(stream.begin(), stream.end());
  input.resize(stream.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  av_log_set_level(AV_LOG_QUIET);
  AVCodecContext* context = avcodec_alloc_context3(nullptr);
  int64_t frames = 0;
  for (auto _ : state) {
    AVCodecParserContext* parser = av_parser_init(AV_CODEC_ID_H264);
    const uint8_t* data = input.data();
    int remaining = static_cast<int>(stream.size());
    uint8_t* frame = nullptr;
    int frame_size = 0;
    while (remaining > 0) {
      const int used = av_parser_parse2(parser, context, &frame, &frame_size, data, remaining,
                                        AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
      data += used;
      remaining -= used;
      frames += frame_size > 0;
    }
    // An empty input flushes the last frame.
    av_parser_parse2(parser, context, &frame, &frame_size, nullptr, 0, AV_NOPTS_VALUE,
                     AV_NOPTS_VALUE, 0);
    frames += frame_size > 0;
    av_parser_close(parser);
  }
  avcodec_free_context(&context);
  benchmark::DoNotOptimize(frames);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_Peer_FFmpegH264Parse);

}  // namespace
