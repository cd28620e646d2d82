// A bare av_read_frame loop over a file in memory, opened and probed as
// FFmpegDemuxer does (both outside the timing): the floor
// BM_FFmpegDemuxerReadAll is measured against.

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

// Serves a whole test file to libavformat from a string through custom read and seek callbacks,
// then counts the packets it demuxes. Each iteration builds a new input, I/O context and format
// context with the clock paused, so each pass starts at offset 0. The two callbacks share the
// offset in MemoryInput, which must outlive the I/O context.
const char* const kFiles[] = {"bear-320x240.webm", "bear.mp4"};

struct MemoryInput {
  const std::string* bytes;
  int64_t offset;
};

int ReadPacket(void* opaque, uint8_t* buf, int buf_size) {
  MemoryInput* input = static_cast<MemoryInput*>(opaque);
  // Clamped to what is left: with 100 bytes and offset 90, a 32768-byte request copies 10, and the
  // next call gets n = 0 and reports end of file.
  const int64_t n =
      std::min<int64_t>(buf_size, static_cast<int64_t>(input->bytes->size()) - input->offset);
  if (n <= 0)
    return AVERROR_EOF;
  memcpy(buf, input->bytes->data() + input->offset, n);
  input->offset += n;
  return static_cast<int>(n);
}

int64_t Seek(void* opaque, int64_t offset, int whence) {
  MemoryInput* input = static_cast<MemoryInput*>(opaque);
  const int64_t size = static_cast<int64_t>(input->bytes->size());
  // A size query must leave the read position alone.
  if (whence == AVSEEK_SIZE)
    return size;
  int64_t target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? input->offset + offset
                                                                    : size + offset;
  // A target equal to size is allowed; the next read then reports end of file.
  if (target < 0 || target > size)
    return AVERROR(EIO);
  input->offset = target;
  return target;
}

void BM_Peer_FFmpegReadFrame(benchmark::State& state) {
  const std::string file = bench::ReadTestFile(kFiles[state.range(0)]);
  if (file.empty()) {
    state.SkipWithError("test file not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  av_log_set_level(AV_LOG_QUIET);
  const int kBufferSize = 32 * 1024;
  int64_t packets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MemoryInput input = {&file, 0};
    uint8_t* buffer = static_cast<uint8_t*>(av_malloc(kBufferSize));
    AVIOContext* io = avio_alloc_context(buffer, kBufferSize, 0, &input, &ReadPacket, nullptr, &Seek);
    AVFormatContext* format = avformat_alloc_context();
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&format, nullptr, nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format, nullptr) < 0) {
      state.SkipWithError("open failed");
      return;
    }
    AVPacket* packet = av_packet_alloc();
    state.ResumeTiming();
    while (av_read_frame(format, packet) >= 0) {
      ++packets;
      av_packet_unref(packet);
    }
    state.PauseTiming();
    av_packet_free(&packet);
    avformat_close_input(&format);
    // Closing the format leaves a custom I/O context to the caller, and avio_context_free does not
    // free its buffer. The buffer is taken from io because libavformat may have replaced the one
    // allocated above.
    av_freep(&io->buffer);
    avio_context_free(&io);
    state.ResumeTiming();
  }
  // Already a total over all iterations, so it is not multiplied by their number.
  state.SetItemsProcessed(packets);
  state.SetLabel(kFiles[state.range(0)]);
}
BENCHMARK(BM_Peer_FFmpegReadFrame)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace
