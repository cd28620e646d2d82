#include "media/filters/ffmpeg_glue.h"

#include <errno.h>
#include <stdio.h>

#include <vector>

#include "base/logging.h"
#include "base/metrics/sparse_histogram.h"
#include "media/base/container_names.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/mem.h>
}

namespace media {

namespace {

const int kBufferSize = 32 * 1024;
const int kSniffSize = 8192;

int AVIOReadOperation(void* opaque, uint8_t* buf, int buf_size) {
  FFmpegURLProtocol* protocol = static_cast<FFmpegURLProtocol*>(opaque);
  int result = protocol->Read(buf_size, buf);
  if (result < 0)
    result = AVERROR(EIO);
  // FFmpeg 5.1 wants the end of the data as AVERROR_EOF, never as 0.
  if (result == 0 && buf_size > 0)
    result = AVERROR_EOF;
  return result;
}

int64_t AVIOSeekOperation(void* opaque, int64_t offset, int whence) {
  FFmpegURLProtocol* protocol = static_cast<FFmpegURLProtocol*>(opaque);
  int64_t new_offset = AVERROR(EIO);
  switch (whence) {
    case SEEK_SET:
      if (protocol->SetPosition(offset))
        protocol->GetPosition(&new_offset);
      break;
    case SEEK_CUR: {
      int64_t pos = 0;
      if (!protocol->GetPosition(&pos))
        break;
      if (protocol->SetPosition(pos + offset))
        protocol->GetPosition(&new_offset);
      break;
    }
    case SEEK_END: {
      int64_t size = 0;
      if (!protocol->GetSize(&size))
        break;
      if (protocol->SetPosition(size + offset))
        protocol->GetPosition(&new_offset);
      break;
    }
    case AVSEEK_SIZE:
      protocol->GetSize(&new_offset);
      break;
    default:
      // FFmpeg strips AVSEEK_FORCE and passes nothing else.
      break;
  }
  if (new_offset < 0)
    new_offset = AVERROR(EIO);
  return new_offset;
}

}  // namespace

void FFmpegGlue::InitializeFFmpeg() {
  // FFmpeg 5.1 registers its formats and codecs itself and guards its own
  // globals. What is left is the cap on any one allocation FFmpeg makes, so
  // that sizes read from a file (a tag, a box) cannot make it allocate
  // gigabytes; set once, safe from any thread.
  static const bool initialized = [] {
    av_max_alloc(kMaxFFmpegAllocation);
    return true;
  }();
  CHECK(initialized);
}

FFmpegGlue::FFmpegGlue(FFmpegURLProtocol* protocol)
    : open_called_(false), format_context_(nullptr), avio_context_(nullptr) {
  InitializeFFmpeg();

  format_context_ = avformat_alloc_context();
  CHECK(format_context_);
  uint8_t* buffer = static_cast<uint8_t*>(av_malloc(kBufferSize));
  CHECK(buffer);
  avio_context_ = avio_alloc_context(buffer, kBufferSize, 0, protocol, &AVIOReadOperation,
                                     nullptr, &AVIOSeekOperation);
  CHECK(avio_context_);
  avio_context_->seekable = protocol->IsStreaming() ? 0 : AVIO_SEEKABLE_NORMAL;
  avio_context_->write_flag = 0;

  format_context_->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_FAST_SEEK;
  format_context_->pb = avio_context_;
}

bool FFmpegGlue::OpenContext() {
  // A second open would reuse a context FFmpeg may have freed.
  if (open_called_) {
    LOG(ERROR) << "OpenContext() shouldn't be called twice.";
    return false;
  }
  open_called_ = true;

  // Sniff the container for the histogram; the position is put back.
  std::vector<uint8_t> buffer(kSniffSize);
  void* opaque = avio_context_->opaque;
  int64_t pos = AVIOSeekOperation(opaque, 0, SEEK_CUR);
  AVIOSeekOperation(opaque, 0, SEEK_SET);
  int num_read = static_cast<FFmpegURLProtocol*>(opaque)->Read(kSniffSize, buffer.data());
  AVIOSeekOperation(opaque, pos, SEEK_SET);
  if (num_read > 0) {
    base::SparseHistogram::FactoryGet("Media.DetectedContainer",
                                      base::HistogramBase::kFlagUma)
        ->Add(container_names::DetermineContainer(buffer.data(), num_read));
  }

  return avformat_open_input(&format_context_, nullptr, nullptr, nullptr) == 0;
}

FFmpegGlue::~FFmpegGlue() {
  if (format_context_) {
    if (open_called_)
      avformat_close_input(&format_context_);
    else
      avformat_free_context(format_context_);
    format_context_ = nullptr;
  }
  // FFmpeg may have replaced the buffer; free the one it holds now.
  av_freep(&avio_context_->buffer);
  avio_context_free(&avio_context_);
}

}  // namespace media
