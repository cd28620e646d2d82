/*
 * Opens the file with FFmpeg and decodes packets until the deadline, the end of the file or an
 * error. Bytes pass from FileDataSource through BlockingUrlProtocol to FFmpegGlue's demuxer, and
 * each packet goes by its stream index to the decoder opened for that stream. Decoded frames are
 * dropped; the verdict rests on result codes.
 */
#include "media/base/media_file_checker.h"

#include <errno.h>

#include <map>
#include <utility>

#include "base/bind.h"
#include "base/time/tick_clock.h"
#include "base/time/time.h"
#include "media/ffmpeg/ffmpeg_common.h"
#include "media/filters/blocking_url_protocol.h"
#include "media/filters/ffmpeg_glue.h"
#include "media/filters/file_data_source.h"

namespace media {

namespace {

const int64_t kMaxCheckTimeInSeconds = 5;

void OnError(bool* called) {
  *called = false;
}

// Sends one packet (an empty one flushes) and takes every frame it gives;
// the result of the first failing call, or 0.
int Decode(AVCodecContext* context, const AVPacket* packet, AVFrame* frame) {
  int result = avcodec_send_packet(context, packet);
  if (result < 0)
    return result;
  while ((result = avcodec_receive_frame(context, frame)) >= 0)
    av_frame_unref(frame);
  // EAGAIN means the decoder wants another packet and EOF that it is drained; both end the loop
  // normally.
  return result == AVERROR(EAGAIN) || result == AVERROR_EOF ? 0 : result;
}

}  // namespace

MediaFileChecker::MediaFileChecker(base::File file)
    : file_(std::move(file)), tick_clock_(nullptr) {}

MediaFileChecker::~MediaFileChecker() {}

base::TimeTicks MediaFileChecker::NowTicks() const {
  return tick_clock_ ? tick_clock_->NowTicks() : base::TimeTicks::Now();
}

bool MediaFileChecker::Start(base::TimeDelta check_time) {
  if (!file_.IsValid())
    return false;
  // Moving the file out leaves file_ invalid, so a second Start() fails at the check above. Each
  // of source, protocol and glue uses the one before it, so they must be declared in this order to
  // be destroyed in reverse.
  FileDataSource source(std::move(file_));
  bool read_ok = true;
  BlockingUrlProtocol protocol(&source, base::Bind(&OnError, &read_ok));
  FFmpegGlue glue(&protocol);
  if (!glue.OpenContext())
    return false;
  AVFormatContext* format_context = glue.format_context();
  if (avformat_find_stream_info(format_context, nullptr) < 0)
    return false;

  // Open a decoder for every audio and video stream that has one.
  std::map<int, ScopedAVCodecContext> stream_contexts;
  for (unsigned int i = 0; i < format_context->nb_streams; ++i) {
    AVCodecParameters* par = format_context->streams[i]->codecpar;
    if (par->codec_type != AVMEDIA_TYPE_AUDIO && par->codec_type != AVMEDIA_TYPE_VIDEO)
      continue;
    ScopedAVCodecContext context = AVStreamToAVCodecContext(format_context->streams[i]);
    if (!context)
      continue;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (codec && avcodec_open2(context.get(), codec, nullptr) >= 0)
      stream_contexts[i] = std::move(context);
  }
  if (stream_contexts.empty())
    return false;

  ScopedAVFrame frame(av_frame_alloc());
  ScopedAVPacket packet(av_packet_alloc());
  if (!frame || !packet)
    return false;
  // The cap applies before the addition, so a check time of Max() adds just 5 seconds.
  const base::TimeTicks deadline =
      NowTicks() +
      std::min(check_time, base::TimeDelta::FromSeconds(kMaxCheckTimeInSeconds));
  int result = 0;
  do {
    result = av_read_frame(format_context, packet.get());
    if (result < 0)
      break;
    auto it = stream_contexts.find(packet->stream_index);
    // FFmpeg 5.1 takes an empty packet for a flush: skip it.
    if (it != stream_contexts.end() && packet->size > 0)
      result = Decode(it->second.get(), packet.get(), frame.get());
    // The same packet object serves every read, so its data is released before the next one.
    av_packet_unref(packet.get());
  } while (NowTicks() < deadline && read_ok && result >= 0);

  // Reaching the end of the file is success, unless the protocol's error callback has cleared
  // read_ok.
  return read_ok && (result == AVERROR_EOF || result >= 0);
}

}  // namespace media
