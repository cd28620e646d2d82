// FFmpeg's mov demuxer over the fragmented MP4 files that
// BM_Mp4StreamParserAppend appends, read from memory through an AVIOContext
// in 512-byte reads (argument 512) or in reads as large as the file
// (argument 0), every packet read to the end. As our parser hands samples
// out, H.264 goes through h264_mp4toannexb and AAC gets an ADTS header; the
// reader seeks back only over bytes already read, and never to the end.

extern "C" {
#include <libavcodec/bsf.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace {

const char* const kFiles[] = {"bear-1280x720-av_frag.mp4", "bear-640x360-v_frag-cenc-senc.mp4"};

struct MemoryReader {
  const std::string* file;
  size_t pos;
  size_t most;
  size_t delivered;
};

int ReadPacket(void* opaque, uint8_t* buf, int buf_size) {
  MemoryReader* reader = static_cast<MemoryReader*>(opaque);
  const size_t left = reader->file->size() - reader->pos;
  if (left == 0)
    return AVERROR_EOF;
  const size_t n = std::min({left, reader->most, static_cast<size_t>(buf_size)});
  memcpy(buf, reader->file->data() + reader->pos, n);
  reader->pos += n;
  reader->delivered = std::max(reader->delivered, reader->pos);
  return static_cast<int>(n);
}

// As an appending parser can look back over the bytes it has been given but
// neither ahead nor at the total size: without any seek FFmpeg's mov demuxer
// misreads a sample description split across two short reads.
int64_t Seek(void* opaque, int64_t offset, int whence) {
  MemoryReader* reader = static_cast<MemoryReader*>(opaque);
  if (whence & AVSEEK_SIZE)
    return -1;
  int64_t target = offset;
  if ((whence & ~AVSEEK_FORCE) == SEEK_CUR)
    target += static_cast<int64_t>(reader->pos);
  else if ((whence & ~AVSEEK_FORCE) != SEEK_SET)
    return -1;
  if (target < 0 || target > static_cast<int64_t>(reader->delivered))
    return -1;
  reader->pos = static_cast<size_t>(target);
  return target;
}

// The 7-byte ADTS header of an AAC frame of |payload| bytes, from the
// stream's AudioSpecificConfig.
struct AdtsFraming {
  bool Init(const AVCodecParameters& par) {
    if (par.extradata_size < 2)
      return false;
    const uint8_t* config = par.extradata;
    object_type = config[0] >> 3;
    frequency_index = ((config[0] & 7) << 1) | (config[1] >> 7);
    channels = (config[1] >> 3) & 15;
    return object_type >= 1 && object_type <= 4 && frequency_index < 13;
  }
  void Write(int payload, uint8_t header[7]) const {
    const int length = payload + 7;
    header[0] = 0xff;
    header[1] = 0xf1;
    header[2] = static_cast<uint8_t>(((object_type - 1) << 6) | (frequency_index << 2) |
                                     (channels >> 2));
    header[3] = static_cast<uint8_t>(((channels & 3) << 6) | (length >> 11));
    header[4] = static_cast<uint8_t>((length >> 3) & 0xff);
    header[5] = static_cast<uint8_t>(((length & 7) << 5) | 0x1f);
    header[6] = 0xfc;
  }
  int object_type = 0;
  int frequency_index = 0;
  int channels = 0;
};

void BM_Peer_FFmpegMovDemux(benchmark::State& state) {
  const std::string file = bench::ReadTestFile(kFiles[state.range(1)]);
  if (file.empty()) {
    state.SkipWithError("MP4 test file not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  state.SetLabel(kFiles[state.range(1)]);
  const int read_size = state.range(0) ? static_cast<int>(state.range(0))
                                       : static_cast<int>(file.size());
  // Without a seek callback the demuxer steps back only within its buffer,
  // so that holds FFmpeg's default 32 KiB while each read brings read_size.
  const int buffer_size = std::max(read_size, 32768);
  av_log_set_level(AV_LOG_QUIET);
  const AVInputFormat* mov = av_find_input_format("mov");

  const AVBitStreamFilter* annexb = av_bsf_get_by_name("h264_mp4toannexb");
  int64_t packets = 0;
  for (auto _ : state) {
    MemoryReader reader = {&file, 0, static_cast<size_t>(read_size), 0};
    uint8_t* buffer = static_cast<uint8_t*>(av_malloc(buffer_size));
    AVIOContext* io =
        avio_alloc_context(buffer, buffer_size, 0, &reader, &ReadPacket, nullptr, &Seek);
    AVFormatContext* format = avformat_alloc_context();
    format->pb = io;
    if (avformat_open_input(&format, nullptr, mov, nullptr) < 0) {
      state.SkipWithError("FFmpeg refuses the file");
      av_freep(&io->buffer);
      avio_context_free(&io);
      return;
    }
    // Per stream: the Annex B filter of an H.264 stream, or the ADTS framing
    // of an AAC one.
    std::vector<AVBSFContext*> filters(format->nb_streams, nullptr);
    std::vector<AdtsFraming> adts(format->nb_streams);
    std::vector<bool> is_aac(format->nb_streams, false);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
      const AVStream* stream = format->streams[i];
      if (stream->codecpar->codec_id == AV_CODEC_ID_H264) {
        if (av_bsf_alloc(annexb, &filters[i]) < 0 ||
            avcodec_parameters_copy(filters[i]->par_in, stream->codecpar) < 0) {
          state.SkipWithError("h264_mp4toannexb refuses the stream");
          break;
        }
        filters[i]->time_base_in = stream->time_base;
        if (av_bsf_init(filters[i]) < 0) {
          state.SkipWithError("h264_mp4toannexb refuses the stream");
          break;
        }
      } else if (stream->codecpar->codec_id == AV_CODEC_ID_AAC) {
        is_aac[i] = adts[i].Init(*stream->codecpar);
      }
    }
    AVPacket* packet = av_packet_alloc();
    AVPacket* framed = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
      const int index = packet->stream_index;
      if (filters[index]) {
        if (av_bsf_send_packet(filters[index], packet) == 0) {
          while (av_bsf_receive_packet(filters[index], packet) == 0) {
            benchmark::DoNotOptimize(packet->data);
            ++packets;
            av_packet_unref(packet);
          }
        }
      } else if (is_aac[index]) {
        if (av_new_packet(framed, packet->size + 7) == 0) {
          adts[index].Write(packet->size, framed->data);
          memcpy(framed->data + 7, packet->data, packet->size);
          benchmark::DoNotOptimize(framed->data);
          ++packets;
          av_packet_unref(framed);
        }
      } else {
        ++packets;
      }
      av_packet_unref(packet);
    }
    av_packet_free(&framed);
    av_packet_free(&packet);
    for (AVBSFContext*& filter : filters)
      av_bsf_free(&filter);
    avformat_close_input(&format);
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
  state.counters["packets"] =
      benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_Peer_FFmpegMovDemux)->ArgsProduct({{512, 0}, {0, 1}});

}  // namespace
