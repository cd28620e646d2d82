// FFmpeg's mov demuxer over the fragmented MP4 files that
// BM_Mp4StreamParserAppend appends, read from memory through an AVIOContext
// in 512-byte reads (argument 512) or in reads as large as the file
// (argument 0), every packet read to the end.

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <string.h>

#include <algorithm>
#include <string>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

const char* const kFiles[] = {"bear-1280x720-av_frag.mp4", "bear-640x360-v_frag-cenc-senc.mp4"};

struct MemoryReader {
  const std::string* file;
  size_t pos;
};

int ReadPacket(void* opaque, uint8_t* buf, int buf_size) {
  MemoryReader* reader = static_cast<MemoryReader*>(opaque);
  const size_t left = reader->file->size() - reader->pos;
  if (left == 0)
    return AVERROR_EOF;
  const size_t n = std::min(left, static_cast<size_t>(buf_size));
  memcpy(buf, reader->file->data() + reader->pos, n);
  reader->pos += n;
  return static_cast<int>(n);
}

int64_t Seek(void* opaque, int64_t offset, int whence) {
  MemoryReader* reader = static_cast<MemoryReader*>(opaque);
  const int64_t size = static_cast<int64_t>(reader->file->size());
  if (whence & AVSEEK_SIZE)
    return size;
  int64_t target = offset;
  if ((whence & ~AVSEEK_FORCE) == SEEK_CUR)
    target += static_cast<int64_t>(reader->pos);
  else if ((whence & ~AVSEEK_FORCE) == SEEK_END)
    target += size;
  if (target < 0 || target > size)
    return -1;
  reader->pos = static_cast<size_t>(target);
  return target;
}

void BM_Peer_FFmpegMovDemux(benchmark::State& state) {
  const std::string file = bench::ReadTestFile(kFiles[state.range(1)]);
  if (file.empty()) {
    state.SkipWithError("MP4 test file not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  state.SetLabel(kFiles[state.range(1)]);
  const int read_size = state.range(0) ? static_cast<int>(state.range(0))
                                       : static_cast<int>(file.size());
  av_log_set_level(AV_LOG_QUIET);
  const AVInputFormat* mov = av_find_input_format("mov");

  int64_t packets = 0;
  for (auto _ : state) {
    MemoryReader reader = {&file, 0};
    uint8_t* buffer = static_cast<uint8_t*>(av_malloc(read_size));
    AVIOContext* io =
        avio_alloc_context(buffer, read_size, 0, &reader, &ReadPacket, nullptr, &Seek);
    AVFormatContext* format = avformat_alloc_context();
    format->pb = io;
    if (avformat_open_input(&format, nullptr, mov, nullptr) < 0) {
      state.SkipWithError("FFmpeg refuses the file");
      av_freep(&io->buffer);
      avio_context_free(&io);
      return;
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
      ++packets;
      av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
  benchmark::DoNotOptimize(packets);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_Peer_FFmpegMovDemux)->ArgsProduct({{512, 0}, {0, 1}});

}  // namespace
