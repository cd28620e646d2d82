#include "media/filters/ffmpeg_video_decoder.h"

#include <stdint.h>

#include <algorithm>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/command_line.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/sys_info.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_switches.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_frame.h"
#include "media/base/video_util.h"
#include "media/filters/ffmpeg_glue.h"
#include "ui/gfx/color_space.h"

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/imgutils.h>
}

namespace media {

namespace {

// libavcodec's threads beyond this add nothing for our codecs.
const int kMaxDecodeThreads = 16;

// A 1080p picture per three threads.
const int kPixelsPerThread = 1920 * 1080 / 3;

// FFmpeg's vector code loads and stores whole registers, so every line size
// and plane start of a picture it is given must be a multiple of its CPU
// alignment: 64 covers AVX-512, the widest code it picks on any CPU, whatever
// this one has; a larger run-time value is honoured too.
const size_t kMinPictureAlignment = 64;

// The spare bytes FFmpeg's own allocator leaves after each plane, which its
// vector loops may read or write past a plane's last row.
size_t PictureTail(size_t alignment) {
  return 16 + alignment - 1;
}

int GetVideoBufferImpl(struct AVCodecContext* s, AVFrame* frame, int flags) {
  FFmpegVideoDecoder* decoder = static_cast<FFmpegVideoDecoder*>(s->opaque);
  return decoder->GetVideoBuffer(s, frame, flags);
}

// Drops the frame reference the picture buffer held.
void ReleaseVideoBufferImpl(void* opaque, uint8_t* /* data */) {
  if (opaque)
    static_cast<VideoFrame*>(opaque)->Release();
}

}  // namespace

// static
int FFmpegVideoDecoder::GetThreadCount(const VideoDecoderConfig& config) {
  int decode_threads = 2;

  const base::CommandLine* cmd_line = base::CommandLine::ForCurrentProcess();
  const std::string threads(cmd_line->GetSwitchValueASCII(switches::kVideoThreads));
  if (threads.empty() || !base::StringToInt(threads, &decode_threads)) {
    // Codecs that thread well get more threads for bigger pictures.
    switch (config.codec()) {
      case kCodecH264:
      case kCodecMPEG4:
      case kCodecVP8: {
        const int64_t area = static_cast<int64_t>(config.coded_size().width()) *
                             config.coded_size().height();
        decode_threads = static_cast<int>(std::min<int64_t>(area / kPixelsPerThread, 1 << 20));
        decode_threads = std::min(decode_threads, base::SysInfo::NumberOfProcessors() - 2);
        decode_threads = std::max(decode_threads, 2);
        break;
      }
      default:
        break;
    }
  }

  return std::min(std::max(decode_threads, 0), kMaxDecodeThreads);
}

FFmpegVideoDecoder::FFmpegVideoDecoder() : state_(kUninitialized) {
  thread_checker_.DetachFromThread();
}

FFmpegVideoDecoder::~FFmpegVideoDecoder() {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (state_ != kUninitialized)
    ReleaseFFmpegResources();
}

std::string FFmpegVideoDecoder::GetDisplayName() const {
  return "FFmpegVideoDecoder";
}

int FFmpegVideoDecoder::GetVideoBuffer(struct AVCodecContext* codec_context,
                                       AVFrame* frame,
                                       int /* flags */) {
  // Everything here comes from |codec_context|, which may be a frame
  // thread's copy, and from the pool, which is thread-safe.
  // The format comes from the stream: one we cannot hold (alpha included,
  // whose fourth plane FFmpeg would not be given) is refused, not asserted.
  const VideoPixelFormat format = AVPixelFormatToVideoPixelFormat(codec_context->pix_fmt);
  if (!(format == PIXEL_FORMAT_YV12 || format == PIXEL_FORMAT_YV16 ||
        format == PIXEL_FORMAT_YV24 || format == PIXEL_FORMAT_YUV420P9 ||
        format == PIXEL_FORMAT_YUV420P10 || format == PIXEL_FORMAT_YUV422P9 ||
        format == PIXEL_FORMAT_YUV422P10 || format == PIXEL_FORMAT_YUV444P9 ||
        format == PIXEL_FORMAT_YUV444P10 || format == PIXEL_FORMAT_YUV420P12 ||
        format == PIXEL_FORMAT_YUV422P12 || format == PIXEL_FORMAT_YUV444P12)) {
    DLOG(ERROR) << "Unsupported pixel format: " << codec_context->pix_fmt;
    return AVERROR(EINVAL);
  }

  gfx::Size size(std::max(codec_context->width, 0), std::max(codec_context->height, 0));
  const int ret = av_image_check_size(size.width(), size.height(), 0, nullptr);
  if (ret < 0)
    return ret;

  gfx::Size natural_size;
  if (codec_context->sample_aspect_ratio.num > 0) {
    natural_size = GetNaturalSize(size, codec_context->sample_aspect_ratio.num,
                                  codec_context->sample_aspect_ratio.den);
  } else {
    natural_size = config_.natural_size();
  }

  DCHECK_EQ(codec_context->lowres, 0);
  const gfx::Size coded_size(std::max(size.width(), std::max(codec_context->coded_width, 0)),
                             std::max(size.height(), std::max(codec_context->coded_height, 0)));

  // The whole coded area is visible here: where the picture's cropping
  // starts is known only once it is decoded (OnNewFrame()).
  if (!VideoFrame::IsValidConfig(format, VideoFrame::STORAGE_UNKNOWN, coded_size,
                                 gfx::Rect(coded_size), natural_size)) {
    return AVERROR(EINVAL);
  }

  // The codec may write past the coded size up to its block alignment
  // (avcodec_align_dimensions2); that needs an opened codec, which FFmpeg's
  // own calls always have.
  int padded_width = std::max(coded_size.width(), frame->width);
  int padded_height = std::max(coded_size.height(), frame->height);
  int linesize_align[AV_NUM_DATA_POINTERS] = {};
  if (avcodec_is_open(codec_context)) {
    avcodec_align_dimensions2(codec_context, &padded_width, &padded_height, linesize_align);
  } else {
    padded_width = FFALIGN(padded_width, 16);
    padded_height = FFALIGN(padded_height, 16);
  }
  size_t alignment = std::max(kMinPictureAlignment, av_cpu_max_align());
  for (const int align : linesize_align) {
    if (align < 0 || (align & (align - 1)) != 0)
      return AVERROR(EINVAL);
    alignment = std::max(alignment, static_cast<size_t>(align));
  }
  VideoFrame::Padding padding;
  padding.size = VideoFrame::DetermineAlignedSize(format, gfx::Size(padded_width, padded_height));
  padding.alignment = alignment;
  padding.tail = PictureTail(alignment);

  scoped_refptr<VideoFrame> video_frame = frame_pool_.CreateFrame(
      format, coded_size, gfx::Rect(coded_size), natural_size, kNoTimestamp, padding);
  if (!video_frame)
    return AVERROR(EINVAL);

  ColorSpace color_space =
      AVColorSpaceToColorSpace(codec_context->colorspace, codec_context->color_range);
  if (color_space == COLOR_SPACE_UNSPECIFIED)
    color_space = config_.color_space();
  video_frame->metadata()->SetInteger(VideoFrameMetadata::COLOR_SPACE, color_space);

  if (codec_context->color_primaries != AVCOL_PRI_UNSPECIFIED ||
      codec_context->color_trc != AVCOL_TRC_UNSPECIFIED ||
      codec_context->colorspace != AVCOL_SPC_UNSPECIFIED) {
    video_frame->set_color_space(gfx::ColorSpace::CreateVideo(
        codec_context->color_primaries, codec_context->color_trc, codec_context->colorspace,
        codec_context->color_range == AVCOL_RANGE_MPEG ? gfx::ColorSpace::RangeID::LIMITED
                                                       : gfx::ColorSpace::RangeID::FULL));
  }

  for (size_t i = 0; i < VideoFrame::NumPlanes(video_frame->format()); i++) {
    frame->data[i] = video_frame->data(i);
    frame->linesize[i] = video_frame->stride(i);
  }

  frame->width = coded_size.width();
  frame->height = coded_size.height();
  frame->format = codec_context->pix_fmt;
  frame->reordered_opaque = codec_context->reordered_opaque;

  // The pool's reference moves into FFmpeg's buffer, which spans every
  // plane with its padding.
  size_t buffer_size = 0;
  for (size_t i = 0; i < VideoFrame::NumPlanes(format); i++) {
    const size_t plane_end =
        static_cast<size_t>(video_frame->data(i) - video_frame->data(0)) +
        video_frame->stride(i) * VideoFrame::Rows(i, format, padding.size.height()) +
        padding.tail;
    buffer_size = std::max(buffer_size, plane_end);
  }
  VideoFrame* opaque = video_frame.get();
  frame->buf[0] = av_buffer_create(frame->data[0], buffer_size, ReleaseVideoBufferImpl, opaque, 0);
  if (!frame->buf[0])
    return AVERROR(ENOMEM);
  opaque->AddRef();
  return 0;
}

void FFmpegVideoDecoder::Initialize(const VideoDecoderConfig& config,
                                    bool low_delay,
                                    CdmContext* /* cdm_context */,
                                    const InitCB& init_cb,
                                    const OutputCB& output_cb) {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(!output_cb.is_null());

  InitCB bound_init_cb = BindToCurrentLoop(init_cb);

  // A config from a file or a client: refused, never asserted.
  if (config.is_encrypted() || !config.IsValidConfig()) {
    bound_init_cb.Run(false);
    return;
  }

  FFmpegGlue::InitializeFFmpeg();
  config_ = config;

  if (!ConfigureDecoder(low_delay)) {
    // The old codec is gone: later decodes answer errors, not crashes.
    state_ = kUninitialized;
    bound_init_cb.Run(false);
    return;
  }

  output_cb_ = output_cb;
  state_ = kNormal;
  bound_init_cb.Run(true);
}

void FFmpegVideoDecoder::Decode(const scoped_refptr<DecoderBuffer>& buffer,
                                const DecodeCB& decode_cb) {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(!decode_cb.is_null());

  DecodeCB decode_cb_bound = BindToCurrentLoop(decode_cb);

  // Decoding before a successful Initialize is the caller's mistake; it
  // must not end the process.
  if (state_ == kUninitialized || state_ == kError || !buffer) {
    decode_cb_bound.Run(DecodeStatus::DECODE_ERROR);
    return;
  }

  if (state_ == kDecodeFinished) {
    decode_cb_bound.Run(DecodeStatus::OK);
    return;
  }

  DCHECK_EQ(state_, kNormal);
  if (!FFmpegDecode(buffer)) {
    state_ = kError;
    decode_cb_bound.Run(DecodeStatus::DECODE_ERROR);
    return;
  }

  if (buffer->end_of_stream())
    state_ = kDecodeFinished;

  decode_cb_bound.Run(DecodeStatus::OK);
}

void FFmpegVideoDecoder::Reset(const base::Closure& closure) {
  DCHECK(thread_checker_.CalledOnValidThread());

  if (codec_context_) {
    avcodec_flush_buffers(codec_context_.get());
    state_ = kNormal;
  }
  base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, closure);
}

bool FFmpegVideoDecoder::FFmpegDecode(const scoped_refptr<DecoderBuffer>& buffer) {
  const bool end_of_stream = buffer->end_of_stream();

  // libavcodec takes an empty packet only as the drain request: an empty
  // buffer inside the stream adds nothing.
  if (!end_of_stream && buffer->data_size() == 0)
    return true;

  AVPacket* packet = nullptr;
  if (!end_of_stream) {
    packet = packet_.get();
    av_packet_unref(packet);
    packet->data = const_cast<uint8_t*>(buffer->data());
    packet->size = static_cast<int>(buffer->data_size());
    // A buffer marked for whole discard (before an MP4 edit) is decoded for
    // its references; libavcodec drops its picture.
    if (buffer->discard_padding().first == kInfiniteDuration)
      packet->flags |= AV_PKT_FLAG_DISCARD;
    // libavcodec carries this through its reordering to the picture.
    codec_context_->reordered_opaque = buffer->timestamp().InMicroseconds();
  }

  int result = avcodec_send_packet(codec_context_.get(), packet);
  if (packet) {
    packet->data = nullptr;
    packet->size = 0;
  }
  if (result < 0 && result != AVERROR_EOF) {
    DLOG(ERROR) << "Error decoding video: " << buffer->AsHumanReadableString();
    return false;
  }

  while (true) {
    result = avcodec_receive_frame(codec_context_.get(), av_frame_.get());
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
      return true;
    if (result < 0) {
      DLOG(ERROR) << "Error decoding video: " << buffer->AsHumanReadableString();
      return false;
    }
    if (!OnNewFrame())
      return false;
  }
}

bool FFmpegVideoDecoder::OnNewFrame() {
  if (!av_frame_->data[VideoFrame::kYPlane] || !av_frame_->data[VideoFrame::kUPlane] ||
      !av_frame_->data[VideoFrame::kVPlane] || !av_frame_->buf[0]) {
    DLOG(ERROR) << "Video frame was produced yet has invalid frame data.";
    av_frame_unref(av_frame_.get());
    return false;
  }

  VideoFrame* opaque = static_cast<VideoFrame*>(av_buffer_get_opaque(av_frame_->buf[0]));
  if (!opaque) {
    av_frame_unref(av_frame_.get());
    return false;
  }
  scoped_refptr<VideoFrame> frame(opaque);

  // The codec leaves the cropping to us (apply_cropping is off): left and
  // top cropping move the visible rectangle, which FFmpeg's cropping of its
  // own plane pointers would not tell our frame.
  const uint64_t crop_left = av_frame_->crop_left;
  const uint64_t crop_top = av_frame_->crop_top;
  const uint64_t crop_width = crop_left + av_frame_->crop_right;
  const uint64_t crop_height = crop_top + av_frame_->crop_bottom;
  const gfx::Size coded_size = frame->coded_size();
  if (av_frame_->width <= 0 || av_frame_->height <= 0 ||
      av_frame_->width > coded_size.width() || av_frame_->height > coded_size.height() ||
      crop_left > static_cast<uint64_t>(av_frame_->width) ||
      crop_top > static_cast<uint64_t>(av_frame_->height) ||
      crop_width >= static_cast<uint64_t>(av_frame_->width) ||
      crop_height >= static_cast<uint64_t>(av_frame_->height)) {
    DLOG(ERROR) << "Video frame was produced with a cropping outside the picture.";
    av_frame_unref(av_frame_.get());
    return false;
  }
  const gfx::Rect visible_rect(static_cast<int>(crop_left), static_cast<int>(crop_top),
                               av_frame_->width - static_cast<int>(crop_width),
                               av_frame_->height - static_cast<int>(crop_height));
  const gfx::Size natural_size =
      codec_context_->sample_aspect_ratio.num > 0
          ? GetNaturalSize(visible_rect.size(), codec_context_->sample_aspect_ratio.num,
                           codec_context_->sample_aspect_ratio.den)
          : config_.natural_size();
  const int64_t timestamp = av_frame_->reordered_opaque;
  av_frame_unref(av_frame_.get());

  if (visible_rect != frame->visible_rect() || natural_size != frame->natural_size()) {
    scoped_refptr<VideoFrame> cropped =
        VideoFrame::WrapVideoFrame(frame, frame->format(), visible_rect, natural_size);
    if (!cropped)
      return false;
    cropped->set_color_space(frame->ColorSpace());
    // The planes stay the pool frame's: it lives as long as the crop does.
    cropped->AddDestructionObserver(
        base::Bind([](const scoped_refptr<VideoFrame>&) {}, frame));
    frame = cropped;
  }
  frame->set_timestamp(base::TimeDelta::FromMicroseconds(timestamp));

  output_cb_.Run(frame);
  return true;
}

void FFmpegVideoDecoder::ReleaseFFmpegResources() {
  codec_context_.reset();
  av_frame_.reset();
  packet_.reset();
}

bool FFmpegVideoDecoder::ConfigureDecoder(bool low_delay) {
  ReleaseFFmpegResources();

  codec_context_.reset(avcodec_alloc_context3(nullptr));
  VideoDecoderConfigToAVCodecContext(config_, codec_context_.get());

  codec_context_->thread_count = GetThreadCount(config_);
  codec_context_->thread_type = FF_THREAD_SLICE | (low_delay ? 0 : FF_THREAD_FRAME);
  codec_context_->opaque = this;
  codec_context_->get_buffer2 = GetVideoBufferImpl;
  codec_context_->apply_cropping = 0;

  const AVCodec* codec = avcodec_find_decoder(codec_context_->codec_id);
  // The allocator needs a codec that decodes into caller buffers.
  if (!codec || !(codec->capabilities & AV_CODEC_CAP_DR1) ||
      avcodec_open2(codec_context_.get(), codec, nullptr) < 0) {
    ReleaseFFmpegResources();
    return false;
  }

  av_frame_.reset(av_frame_alloc());
  packet_.reset(av_packet_alloc());
  return true;
}

}  // namespace media
