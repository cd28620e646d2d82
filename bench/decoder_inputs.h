// Compressed packets of a test file, demuxed once outside the measurement,
// for the decoder benchmarks and the bare-library loops beside them.

#ifndef BENCH_DECODER_INPUTS_H_
#define BENCH_DECODER_INPUTS_H_

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <stdint.h>

#include <string>
#include <vector>

#include "base/base_paths.h"
#include "base/files/file_path.h"
#include "base/path_service.h"

namespace bench {

// The three vectors run in parallel: index i in each describes the same packet.
struct DecoderInput {
  // Each payload is followed by FFmpeg's padding.
  std::vector<std::vector<uint8_t>> packets;
  std::vector<int64_t> timestamps_us;
  std::vector<int64_t> durations_us;
  // Owned here and freed by the destructor, hence no copying. It can be set even if the read
  // returns false, when the stream yields no packets.
  AVCodecParameters* parameters = nullptr;
  // The stream's own unit; the vectors above are already converted to microseconds.
  AVRational time_base = {0, 1};

  DecoderInput() = default;
  DecoderInput(const DecoderInput&) = delete;
  DecoderInput& operator=(const DecoderInput&) = delete;
  ~DecoderInput() { avcodec_parameters_free(&parameters); }
};

// The first stream of |type| in media/test/data/|name|; false when the file
// cannot be read.
inline bool ReadDecoderInput(const char* name, AVMediaType type, DecoderInput* input) {
  // Packets are appended and the parameters pointer is overwritten, so |input| should be newly
  // constructed.
  base::FilePath path;
  if (!base::PathService::Get(base::DIR_SOURCE_ROOT, &path))
    return false;
  const std::string file = path.AppendASCII("media/test/data").AppendASCII(name).value();
  // This setting is global to FFmpeg in the process and is not restored.
  av_log_set_level(AV_LOG_QUIET);
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0)
    return false;
  bool ok = avformat_find_stream_info(format, nullptr) >= 0;
  // A negative index, from failed probing or no matching stream, skips the demuxing but still
  // reaches the close below.
  const int index = ok ? av_find_best_stream(format, type, -1, -1, nullptr, 0) : -1;
  if (index >= 0) {
    const AVStream* stream = format->streams[index];
    input->parameters = avcodec_parameters_alloc();
    avcodec_parameters_copy(input->parameters, stream->codecpar);
    input->time_base = stream->time_base;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == index && packet->size > 0) {
        std::vector<uint8_t> data(packet->data, packet->data + packet->size);
        // The vector's size now includes the padding, so the payload length is size() minus
        // AV_INPUT_BUFFER_PADDING_SIZE.
        data.resize(packet->size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        input->packets.push_back(std::move(data));
        // A packet without a timestamp counts as 0. With a time base of 1/1000, a pts of 33
        // becomes 33000.
        input->timestamps_us.push_back(
            av_rescale_q(packet->pts == AV_NOPTS_VALUE ? 0 : packet->pts, stream->time_base,
                         AVRational{1, 1000000}));
        input->durations_us.push_back(
            av_rescale_q(packet->duration, stream->time_base, AVRational{1, 1000000}));
      }
      // Each successful read hands over a reference, so packets of other streams must be released
      // too.
      av_packet_unref(packet);
    }
    av_packet_free(&packet);
  }
  // Frees the streams as well, which is why the parameters were copied rather than pointed to.
  avformat_close_input(&format);
  return index >= 0 && !input->packets.empty();
}

}  // namespace bench

#endif  // BENCH_DECODER_INPUTS_H_
