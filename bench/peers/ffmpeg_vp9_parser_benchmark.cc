// FFmpeg over the IVF payloads media::Vp9Parser reads. Its VP9 parser reads
// only the start of each packet's first uncompressed header and splits no
// superframe; the vp9_metadata bitstream filter with no option set splits
// superframes and reads every frame's whole uncompressed header through the
// coded-bitstream reader, as our parser does without compressed headers.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavutil/log.h>
}

#include <stdint.h>

#include <string>
#include <vector>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"
#include "media/filters/ivf_parser.h"

namespace {

// The test file's frame payloads, each with the padding FFmpeg may read past
// its end; |bytes| counts the payloads alone.
bool ReadPaddedPayloads(benchmark::State& state, std::vector<std::vector<uint8_t>>* payloads,
                        int64_t* bytes) {
  const std::string file = bench::ReadTestFile("test-1280x720.vp9");
  if (file.empty()) {
    state.SkipWithError("test-1280x720.vp9 not found; set ORBELLE_SOURCE_ROOT");
    return false;
  }
  media::IvfParser ivf;
  media::IvfFileHeader file_header;
  if (!ivf.Initialize(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &file_header)) {
    state.SkipWithError("test-1280x720.vp9 is no IVF file");
    return false;
  }
  media::IvfFrameHeader frame_header;
  const uint8_t* payload;
  while (ivf.ParseNextFrame(&frame_header, &payload)) {
    payloads->emplace_back(payload, payload + frame_header.frame_size);
    payloads->back().resize(frame_header.frame_size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    *bytes += frame_header.frame_size;
  }
  return true;
}

void BM_Peer_FFmpegVp9Parse(benchmark::State& state) {
  std::vector<std::vector<uint8_t>> payloads;
  int64_t bytes = 0;
  if (!ReadPaddedPayloads(state, &payloads, &bytes))
    return;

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

void NoFree(void*, uint8_t*) {}

void BM_Peer_FFmpegVp9Metadata(benchmark::State& state) {
  std::vector<std::vector<uint8_t>> payloads;
  int64_t bytes = 0;
  if (!ReadPaddedPayloads(state, &payloads, &bytes))
    return;

  av_log_set_level(AV_LOG_QUIET);
  const AVBitStreamFilter* metadata = av_bsf_get_by_name("vp9_metadata");
  AVPacket* packet = av_packet_alloc();
  int64_t packets = 0;
  for (auto _ : state) {
    AVBSFContext* bsf = nullptr;
    if (!metadata || av_bsf_alloc(metadata, &bsf) < 0) {
      state.SkipWithError("no vp9_metadata bitstream filter");
      break;
    }
    bsf->par_in->codec_type = AVMEDIA_TYPE_VIDEO;
    bsf->par_in->codec_id = AV_CODEC_ID_VP9;
    if (av_bsf_init(bsf) < 0) {
      state.SkipWithError("vp9_metadata refuses the stream");
      av_bsf_free(&bsf);
      break;
    }
    for (auto& p : payloads) {
      // The payload lent to the filter, not copied.
      packet->buf = av_buffer_create(p.data(), static_cast<int>(p.size()), &NoFree, nullptr,
                                     AV_BUFFER_FLAG_READONLY);
      packet->data = p.data();
      packet->size = static_cast<int>(p.size() - AV_INPUT_BUFFER_PADDING_SIZE);
      if (av_bsf_send_packet(bsf, packet) < 0) {
        state.SkipWithError("vp9_metadata rejects test-1280x720.vp9");
        av_packet_unref(packet);
        break;
      }
      while (av_bsf_receive_packet(bsf, packet) == 0) {
        ++packets;
        av_packet_unref(packet);
      }
    }
    av_bsf_free(&bsf);
  }
  av_packet_free(&packet);
  state.counters["packets"] =
      benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_Peer_FFmpegVp9Metadata);

}  // namespace
