// FFmpeg's matroska demuxer reading every packet of the files that
// BM_WebMStreamParserAppend appends, from memory, in reads of the same size.

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

// Indexed by the benchmark's first argument, so the indices given to ArgsProduct must stay within
// this list.
const char* const kFiles[] = {"bear-320x240.webm", "bear-1280x720.webm"};

// The read position of one pass over a borrowed file. offset never exceeds the size of bytes, so
// the subtraction in ReadPacket cannot wrap.
struct MemoryInput {
  const std::string* bytes;
  size_t offset;
};

int ReadPacket(void* opaque, uint8_t* buf, int buf_size) {
  MemoryInput* input = static_cast<MemoryInput*>(opaque);
  // The last read may be short: a 1300-byte file read 512 bytes at a time gives 512, 512 and 276,
  // then AVERROR_EOF, since a return of 0 does not mean the end to FFmpeg.
  const size_t n = std::min(static_cast<size_t>(buf_size), input->bytes->size() - input->offset);
  if (n == 0)
    return AVERROR_EOF;
  memcpy(buf, input->bytes->data() + input->offset, n);
  input->offset += n;
  return static_cast<int>(n);
}

// Arguments: the file's index in kFiles, the read size (0: whole file).
void BM_Peer_FFmpegMatroskaDemux(benchmark::State& state) {
  const std::string file = bench::ReadTestFile(kFiles[state.range(0)]);
  if (file.empty()) {
    state.SkipWithError("test file not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  const int read_size = state.range(1) > 0 ? static_cast<int>(state.range(1))
                                           : static_cast<int>(file.size());
  av_log_set_level(AV_LOG_QUIET);
  const AVInputFormat* matroska = av_find_input_format("matroska");
  int64_t frames = 0;
  for (auto _ : state) {
    MemoryInput input = {&file, 0};
    // Must come from av_malloc, because the AVIOContext may free or replace its buffer while
    // demuxing.
    uint8_t* buffer = static_cast<uint8_t*>(av_malloc(read_size));
    AVIOContext* io =
        avio_alloc_context(buffer, read_size, 0, &input, &ReadPacket, nullptr, nullptr);
    // No seeking back: the bytes arrive once, as appends do.
    io->seekable = 0;
    AVFormatContext* format = avformat_alloc_context();
    format->pb = io;
    if (avformat_open_input(&format, nullptr, matroska, nullptr) < 0) {
      state.SkipWithError("avformat_open_input failed");
      return;
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
      ++frames;
      av_packet_unref(packet);
    }
    av_packet_free(&packet);
    // Closing the input leaves a caller's own AVIOContext alone, so that is freed afterwards,
    // starting with io->buffer, which may no longer be the block allocated above.
    avformat_close_input(&format);
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
  benchmark::DoNotOptimize(frames);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
  state.SetLabel(kFiles[state.range(0)]);
}
// Four runs: each file in 512-byte reads and with a buffer as large as the file.
BENCHMARK(BM_Peer_FFmpegMatroskaDemux)->ArgsProduct({{0, 1}, {512, 0}});

}  // namespace
