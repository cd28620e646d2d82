#include "media/filters/ffmpeg_audio_decoder.h"

#include <stdint.h>
#include <string.h>

#include <limits>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/code_placement.h"
#include "base/compiler_specific.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/single_thread_task_runner.h"
#include "base/threading/thread_task_runner_handle.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_sample_types.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/decoder_buffer.h"
#include "media/base/limits.h"
#include "media/base/timestamp_constants.h"
#include "media/ffmpeg/ffmpeg_common.h"
#include "media/filters/audio_discard_helper.h"
#include "media/filters/ffmpeg_glue.h"

namespace media {

namespace {

// More channels than any layout we know, and more than FFmpeg's decoders
// give for the formats we play.
const int kMaxChannels = 32;

// The buffer whose frame TakeFrameBuffer() is releasing, having taken over
// FFmpeg's reference to it; each thread releases its own frames.
thread_local AudioBuffer* t_taken_buffer = nullptr;

// FFmpeg's free callback: drops the reference GetAudioBuffer() handed over,
// unless it was taken over.
HOT_FUNCTION void ReleaseAudioBufferImpl(void* opaque, uint8_t* /* data */) {
  if (opaque == t_taken_buffer) {
    t_taken_buffer = nullptr;
    return;
  }
  if (opaque)
    static_cast<AudioBuffer*>(opaque)->Release();
}

ALWAYS_INLINE scoped_refptr<AudioBuffer> TakeFrameBuffer(AVFrame* frame) {
  AVBufferRef* const reference = frame->buf[0];
  AudioBuffer* const buffer =
      reference ? static_cast<AudioBuffer*>(av_buffer_get_opaque(reference)) : nullptr;
  if (UNLIKELY(!buffer)) {
    av_frame_unref(frame);
    return nullptr;
  }
  if (UNLIKELY(!av_buffer_is_writable(reference))) {
    // FFmpeg keeps a reference of its own, which it may drop on another
    // thread: ours is taken before the frame lets go of its one.
    scoped_refptr<AudioBuffer> output(buffer);
    av_frame_unref(frame);
    return output;
  }
  // The frame holds the only reference, so releasing it runs the free
  // callback here and now, which leaves the buffer's reference to us.
  t_taken_buffer = buffer;
  av_frame_unref(frame);
  if (UNLIKELY(t_taken_buffer)) {
    t_taken_buffer = nullptr;
    buffer->AddRef();
  }
  return AudioBuffer::AdoptBufferReference(buffer);
}

bool HasNegativePadding(const DecoderBuffer& buffer) {
  return buffer.discard_padding().first < base::TimeDelta() ||
         buffer.discard_padding().second < base::TimeDelta();
}

template <typename T>
T LoadSample(const uint8_t* p) {
  T value;
  memcpy(&value, p, sizeof(value));
  return value;
}

float DoubleToFloat(double value) {
  // Out of float's range the cast is undefined; such a sample is as loud as
  // it can be.
  if (value > std::numeric_limits<float>::max())
    return std::numeric_limits<float>::infinity();
  if (value < -std::numeric_limits<float>::max())
    return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

float S64ToFloat(int64_t value) {
  // One rounding to float, then an exact power-of-two scale.
  return static_cast<float>(value) * 0x1p-63f;
}

template <typename T, float (*Convert)(T)>
void ConvertPlanes(const uint8_t* const* data, bool planar, int channels, int frames,
                   float* const* dest) {
  for (int ch = 0; ch < channels; ++ch) {
    const uint8_t* source = planar ? data[ch] : data[0] + ch * sizeof(T);
    const size_t step = planar ? sizeof(T) : channels * sizeof(T);
    for (int i = 0; i < frames; ++i, source += step)
      dest[ch][i] = Convert(LoadSample<T>(source));
  }
}

}  // namespace

// The answers of Decode() calls in call order, with the output callback of
// the Initialize() they follow. Each Decode() posts the same pre-bound task,
// which delivers the oldest answer: its outputs, then its status; so nothing
// is bound or allocated per call. The posted tasks hold the queue, so
// answers still arrive after the decoder is gone, as callbacks bound to the
// caller's loop would.
class FFmpegAudioDecoder::ReplyQueue : public base::RefCountedThreadSafe<ReplyQueue> {
 public:
  explicit ReplyQueue(const OutputCB& output_cb) : output_cb_(output_cb) {}

  // Takes |outputs|, leaving them empty. Inline: Decode() is its only
  // caller.
  ALWAYS_INLINE void Push(DecodeOutputs* outputs, const DecodeCB& decode_cb, DecodeStatus status) {
    // Slots of delivered answers are filled again rather than destroyed.
    if (end_ < replies_.size()) {
      Reply& reply = replies_[end_];
      reply.outputs.first = std::move(outputs->first);
      if (UNLIKELY(!outputs->more.empty()))
        reply.outputs.more.swap(outputs->more);
      reply.decode_cb = decode_cb;
      reply.status = status;
    } else {
      replies_.push_back(Reply{std::move(*outputs), decode_cb, status});
    }
    ++end_;
  }

  HOT_FUNCTION void DeliverNext() {
    DCHECK_LT(next_, end_);
    Reply& reply = replies_[next_++];
    // Taken out first: the callbacks may decode again, adding answers.
    scoped_refptr<AudioBuffer> first = std::move(reply.outputs.first);
    // Run once, as what it is moved into: a run of the copyable callback
    // would take and drop a reference of its own around the call.
    base::OnceCallback<void(DecodeStatus)> decode_cb(std::move(reply.decode_cb));
    const DecodeStatus status = reply.status;
    if (UNLIKELY(!reply.outputs.more.empty())) {
      DeliverWithMore(std::move(first), &reply.outputs.more, std::move(decode_cb), status);
      return;
    }
    if (next_ == end_)
      next_ = end_ = 0;
    if (first) {
      output_cb_.Run(first);
      // An output the client did not keep gives its storage back before the
      // client decodes again, and that Decode's frame takes it while warm.
      first = nullptr;
    }
    std::move(decode_cb).Run(status);
  }

 private:
  friend class base::RefCountedThreadSafe<ReplyQueue>;

  struct Reply {
    DecodeOutputs outputs;
    DecodeCB decode_cb;
    DecodeStatus status;
  };

  ~ReplyQueue() = default;

  COLD_FUNCTION void DeliverWithMore(scoped_refptr<AudioBuffer> first,
                                     std::vector<scoped_refptr<AudioBuffer>>* reply_more,
                                     base::OnceCallback<void(DecodeStatus)> decode_cb,
                                     DecodeStatus status) {
    std::vector<scoped_refptr<AudioBuffer>> more;
    more.swap(*reply_more);
    if (next_ == end_)
      next_ = end_ = 0;
    output_cb_.Run(first);
    first = nullptr;
    for (auto& output : more) {
      output_cb_.Run(output);
      output = nullptr;
    }
    std::move(decode_cb).Run(status);
  }

  const OutputCB output_cb_;
  // Answers [next_, end_) wait; the slots before and after are empty.
  std::vector<Reply> replies_;
  size_t next_ = 0;
  size_t end_ = 0;

  DISALLOW_COPY_AND_ASSIGN(ReplyQueue);
};

scoped_refptr<AudioBuffer> TakeDecodedAudioBuffer(AVFrame* frame) {
  return TakeFrameBuffer(frame);
}

bool ConvertSamplesToPlanarFloat(AVSampleFormat format, const uint8_t* const* data,
                                 int channels, int frames, float* const* dest) {
  switch (format) {
    case AV_SAMPLE_FMT_DBL:
    case AV_SAMPLE_FMT_DBLP:
      ConvertPlanes<double, DoubleToFloat>(data, format == AV_SAMPLE_FMT_DBLP, channels, frames,
                                           dest);
      return true;
    case AV_SAMPLE_FMT_S64:
    case AV_SAMPLE_FMT_S64P:
      ConvertPlanes<int64_t, S64ToFloat>(data, format == AV_SAMPLE_FMT_S64P, channels, frames,
                                         dest);
      return true;
    case AV_SAMPLE_FMT_U8P:
      ConvertPlanes<uint8_t, UnsignedInt8SampleTypeTraits::ToFloat>(data, true, channels, frames,
                                                                    dest);
      return true;
    default:
      return false;
  }
}

FFmpegAudioDecoder::FFmpegAudioDecoder(
    const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
    const scoped_refptr<MediaLog>& media_log)
    : task_runner_(task_runner),
      state_(kUninitialized),
      av_sample_format_(0),
      last_input_timestamp_(kNoTimestamp),
      pool_(new AudioBufferMemoryPool()),
      media_log_(media_log) {
  SetOutputCB(OutputCB());
}

FFmpegAudioDecoder::~FFmpegAudioDecoder() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  if (state_ != kUninitialized)
    ReleaseFFmpegResources();
}

std::string FFmpegAudioDecoder::GetDisplayName() const {
  return "FFmpegAudioDecoder";
}

void FFmpegAudioDecoder::Initialize(const AudioDecoderConfig& config,
                                    CdmContext* /* cdm_context */,
                                    const InitCB& init_cb,
                                    const OutputCB& output_cb) {
  DCHECK(task_runner_->BelongsToCurrentThread());

  InitCB bound_init_cb = BindToCurrentLoop(init_cb);

  if (config.is_encrypted()) {
    bound_init_cb.Run(false);
    return;
  }

  // The config comes from a file or a client: an invalid one is refused,
  // not asserted.
  if (!config.IsValidConfig()) {
    MEDIA_LOG(ERROR, media_log_) << GetDisplayName() << ": invalid audio configuration: "
                                 << config.AsHumanReadableString();
    bound_init_cb.Run(false);
    return;
  }

  FFmpegGlue::InitializeFFmpeg();
  config_ = config;
  config_channel_count_ = ChannelLayoutToChannelCount(config_.channel_layout());

  if (!ConfigureDecoder()) {
    bound_init_cb.Run(false);
    return;
  }

  // Outputs reach the client in the task that also answers their Decode().
  output_cb_ = output_cb;
  SetOutputCB(output_cb);
  state_ = kReady;
  bound_init_cb.Run(true);
}

HOT_FUNCTION void FFmpegAudioDecoder::Decode(const scoped_refptr<DecoderBuffer>& buffer,
                                             const DecodeCB& decode_cb) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(!decode_cb.is_null());
  DCHECK(!pending_outputs_.first);

  // One look at the pointer: each arrow on it is a call.
  const DecoderBuffer* const input = buffer.get();
  // A packet of a stream under way is the common case; everything else
  // (errors, the end of stream, a decode after it) is out of its way.
  DecodeStatus status;
  if (LIKELY(state_ == kReady && input && !input->end_of_stream()))
    status = DecodePacket(buffer, *input);
  else
    status = DecodeOther(buffer);

  // One task per call delivers its outputs and then its status: the client
  // sees the outputs first and never inside this call.
  replies_.get()->Push(&pending_outputs_, decode_cb, status);
  // Built once, here, so that the reply is told from this post: a location
  // costs a call for its program counter.
  static const tracked_objects::Location kReplyLocation = FROM_HERE;
  base::ThreadTaskRunnerHandle::Get().get()->PostTask(kReplyLocation, deliver_reply_);
}

DecodeStatus FFmpegAudioDecoder::DecodeOther(const scoped_refptr<DecoderBuffer>& buffer) {
  // A decode before a successful Initialize (or after a refused one) is the
  // caller's mistake, but it must not end the process.
  if (state_ == kUninitialized || state_ == kError || !buffer)
    return DecodeStatus::DECODE_ERROR;
  if (state_ == kDecodeFinished)
    return DecodeStatus::OK;
  DCHECK(buffer->end_of_stream());
  if (!FFmpegDrain(*buffer)) {
    state_ = kError;
    return DecodeStatus::DECODE_ERROR;
  }
  state_ = kDecodeFinished;
  return DecodeStatus::OK;
}

void FFmpegAudioDecoder::SetOutputCB(const OutputCB& output_cb) {
  // Answers still queued keep the callback of their own Initialize().
  replies_ = new ReplyQueue(output_cb);
  deliver_reply_ = base::Bind(&ReplyQueue::DeliverNext, replies_);
}

void FFmpegAudioDecoder::Reset(const base::Closure& closure) {
  DCHECK(task_runner_->BelongsToCurrentThread());

  // The codec is opened afresh rather than flushed: FFmpeg's flush keeps
  // state that makes the samples after a seek differ from the first decode
  // (the AAC noise generator) and does not trim the Opus pre-skip again.
  // Without a configured codec there is nothing to reset.
  if (codec_context_) {
    if (ConfigureDecoder())
      state_ = kReady;
    else
      state_ = kError;
  }
  task_runner_->PostTask(FROM_HERE, closure);
}

ALWAYS_INLINE DecodeStatus FFmpegAudioDecoder::DecodePacket(
    const scoped_refptr<DecoderBuffer>& buffer, const DecoderBuffer& input) {
  DCHECK_EQ(state_, kReady);
  DCHECK(!input.end_of_stream());

  if (UNLIKELY(input.timestamp() == kNoTimestamp)) {
    LogMissingTimestamp();
    return DecodeStatus::DECODE_ERROR;
  }
  // Discard padding comes from the container; a negative one cannot be
  // applied and is an error of this buffer only.
  if (UNLIKELY(HasNegativePadding(input))) {
    LogNegativePadding(input);
    return DecodeStatus::DECODE_ERROR;
  }
  // libavcodec takes an empty packet only as the drain request; an empty
  // buffer within the stream adds nothing.
  if (UNLIKELY(input.data_size() == 0))
    return DecodeStatus::OK;

  // The packet only ever points at the buffer's bytes: nothing to unref.
  AVPacket& packet = *packet_.get();
  packet.data = const_cast<uint8_t*>(input.data());
  packet.size = static_cast<int>(input.data_size());
  last_input_timestamp_ = input.timestamp();
  int result = avcodec_send_packet(codec_context_.get(), &packet);
  packet.data = nullptr;
  packet.size = 0;
  if (UNLIKELY(result < 0 && result != AVERROR_EOF)) {
    // A corrupt packet is dropped, not an error of the stream.
    LogDroppedPacket(input);
    return DecodeStatus::OK;
  }

  // Most packets give one frame: the loop is laid out for a single pass.
  result = avcodec_receive_frame(codec_context_.get(), av_frame_.get());
  if (UNLIKELY(result < 0)) {
    OnPacketWithoutFrame(buffer, result);
    return DecodeStatus::OK;
  }
  if (UNLIKELY(!OnNewFrame(buffer))) {
    state_ = kError;
    return DecodeStatus::DECODE_ERROR;
  }
  result = avcodec_receive_frame(codec_context_.get(), av_frame_.get());
  if (UNLIKELY(result >= 0))
    return DecodeMoreFrames(buffer);
  if (UNLIKELY(result != AVERROR(EAGAIN) && result != AVERROR_EOF)) {
    // A corrupt packet is dropped, not an error of the stream.
    LogDroppedPacket(input);
  }
  return DecodeStatus::OK;
}

DecodeStatus FFmpegAudioDecoder::DecodeMoreFrames(const scoped_refptr<DecoderBuffer>& buffer) {
  int result;
  do {
    if (!OnNewFrame(buffer)) {
      state_ = kError;
      return DecodeStatus::DECODE_ERROR;
    }
    result = avcodec_receive_frame(codec_context_.get(), av_frame_.get());
  } while (result >= 0);
  if (result != AVERROR(EAGAIN) && result != AVERROR_EOF)
    LogDroppedPacket(*buffer);
  return DecodeStatus::OK;
}

void FFmpegAudioDecoder::OnPacketWithoutFrame(const scoped_refptr<DecoderBuffer>& buffer,
                                              int result) {
  if (result != AVERROR(EAGAIN) && result != AVERROR_EOF)
    LogDroppedPacket(*buffer);
  // The helper learns every input's timestamp, also of packets that give no
  // audio (Vorbis's first).
  discard_helper_->ProcessBuffers(buffer, nullptr);
}

bool FFmpegAudioDecoder::FFmpegDrain(const DecoderBuffer& end_of_stream) {
  const int result = avcodec_send_packet(codec_context_.get(), nullptr);
  if (result < 0 && result != AVERROR_EOF) {
    DCHECK(false) << "End of stream buffer produced an error! "
                  << "This is quite possibly a bug in the audio decoder not handling "
                  << "end of stream AVPackets correctly.";
    LogDroppedPacket(end_of_stream);
    return true;
  }

  // Frames drained at end of stream belong to the last input packet; its
  // padding was applied already. Before any input there is nothing to
  // deliver them with.
  scoped_refptr<DecoderBuffer> drain_source;
  if (last_input_timestamp_ != kNoTimestamp) {
    drain_source = new DecoderBuffer(0);
    drain_source->set_timestamp(last_input_timestamp_);
  }
  while (avcodec_receive_frame(codec_context_.get(), av_frame_.get()) >= 0) {
    if (!drain_source) {
      av_frame_unref(av_frame_.get());
      continue;
    }
    if (!OnNewFrame(drain_source))
      return false;
  }
  return true;
}

void FFmpegAudioDecoder::LogMissingTimestamp() {
  DVLOG(1) << "Received a buffer without timestamps!";
}

void FFmpegAudioDecoder::LogNegativePadding(const DecoderBuffer& buffer) {
  MEDIA_LOG(ERROR, media_log_) << GetDisplayName() << ": negative discard padding in buffer "
                               << buffer.AsHumanReadableString();
}

void FFmpegAudioDecoder::LogDroppedPacket(const DecoderBuffer& buffer) {
  MEDIA_LOG(DEBUG, media_log_) << "Dropping audio frame which failed decode with timestamp: "
                               << buffer.timestamp().InMicroseconds()
                               << " us, duration: " << buffer.duration().InMicroseconds()
                               << " us, packet size: " << buffer.data_size() << " bytes";
}

ChannelLayout FFmpegAudioDecoder::ChannelLayoutOf(const AVChannelLayout& layout) {
  const int64_t mask = AVChannelLayoutToMask(layout);
  const int channels = layout.nb_channels;
  if (mask != cached_layout_mask_ || channels != cached_layout_channels_) {
    cached_layout_mask_ = mask;
    cached_layout_channels_ = channels;
    cached_channel_layout_ = ChannelLayoutToVantrelChannelLayout(mask, channels);
  }
  return cached_channel_layout_;
}

FFmpegAudioDecoder::ConfigChange FFmpegAudioDecoder::OnConfigChange(
    const DecoderBuffer& buffer, int channels, ChannelLayout channel_layout, int config_channels,
    bool is_sample_rate_change, bool is_config_stale) {
  if (config_.codec() == kCodecAAC && av_frame_->format == av_sample_format_) {
    MEDIA_LOG(DEBUG, media_log_) << " Detected AAC midstream configuration change"
                                 << " PTS:" << buffer.timestamp().InMicroseconds()
                                 << " Sample Rate: " << av_frame_->sample_rate << " vs "
                                 << config_.samples_per_second()
                                 << ", ChannelLayout: " << channel_layout << " vs "
                                 << config_.channel_layout() << ", Channels: " << channels
                                 << " vs " << config_channels;
    config_.Initialize(config_.codec(), config_.sample_format(), channel_layout,
                       av_frame_->sample_rate, config_.extra_data(), config_.encryption_scheme(),
                       config_.seek_preroll(), config_.codec_delay());
    config_channel_count_ = ChannelLayoutToChannelCount(channel_layout);
    accepted_shape_ = FrameShape();
    if (is_sample_rate_change)
      ResetTimestampState();
    return ConfigChange::kFollowed;
  }
  // A layout difference alone changes only AAC.
  if (!is_config_stale)
    return ConfigChange::kNone;
  MEDIA_LOG(ERROR, media_log_) << "Unsupported midstream configuration change!"
                               << " Sample Rate: " << av_frame_->sample_rate << " vs "
                               << config_.samples_per_second() << ", Channels: " << channels
                               << " vs " << config_channels
                               << ", Sample Format: " << av_frame_->format << " vs "
                               << av_sample_format_;
  av_frame_unref(av_frame_.get());
  return ConfigChange::kUnsupported;
}

scoped_refptr<AudioBuffer> FFmpegAudioDecoder::ConvertFrame(ChannelLayout channel_layout,
                                                            int channels) {
  scoped_refptr<AudioBuffer> output =
      AudioBuffer::CreateBuffer(kSampleFormatPlanarF32, channel_layout, channels,
                                av_frame_->sample_rate, av_frame_->nb_samples, pool_);
  if (!output)
    return nullptr;
  std::vector<float*> planes;
  for (uint8_t* plane : output->channel_data())
    planes.push_back(reinterpret_cast<float*>(plane));
  ConvertSamplesToPlanarFloat(static_cast<AVSampleFormat>(av_frame_->format),
                              av_frame_->extended_data, channels, av_frame_->nb_samples,
                              planes.data());
  return output;
}

FFmpegAudioDecoder::FrameCheck FFmpegAudioDecoder::CheckFrame(
    const DecoderBuffer& buffer, bool* config_changed, scoped_refptr<AudioBuffer>* converted) {
  const int channels = av_frame_->ch_layout.nb_channels;
  const ChannelLayout channel_layout = ChannelLayoutOf(codec_context_->ch_layout);
  const int config_channels = ChannelLayoutToChannelCount(config_.channel_layout());

  const bool is_sample_rate_change = av_frame_->sample_rate != config_.samples_per_second();
  const bool is_config_stale = is_sample_rate_change || channels != config_channels ||
                               av_frame_->format != av_sample_format_;

  // A frame no layout describes cannot become the configuration; it is
  // dropped like a corrupt packet.
  if (ChannelLayoutToChannelCount(channel_layout) != channels) {
    LogDroppedPacket(buffer);
    av_frame_unref(av_frame_.get());
    return FrameCheck::kDropped;
  }

  if (is_config_stale || channel_layout != config_.channel_layout()) {
    const ConfigChange change =
        OnConfigChange(buffer, channels, channel_layout, config_channels, is_sample_rate_change,
                       is_config_stale);
    if (change == ConfigChange::kUnsupported)
      return FrameCheck::kFailed;
    *config_changed = change == ConfigChange::kFollowed;
  }

  if (IsAVSampleFormatReadAsPlanarFloat(static_cast<AVSampleFormat>(av_frame_->format))) {
    // FFmpeg allocated this frame; its samples are copied out as float.
    *converted = ConvertFrame(channel_layout, channels);
    if (!*converted) {
      av_frame_unref(av_frame_.get());
      return FrameCheck::kFailed;
    }
    return FrameCheck::kAccepted;
  }

  // The configuration is the frame's own now: frames shaped alike pass.
  if (!*config_changed) {
    const AVChannelLayout& layout = codec_context_->ch_layout;
    accepted_shape_ = FrameShape{av_frame_->format, channels, av_frame_->sample_rate,
                                 layout.nb_channels, AVChannelLayoutToMask(layout)};
  }
  return FrameCheck::kAccepted;
}

ALWAYS_INLINE bool FFmpegAudioDecoder::OnNewFrame(const scoped_refptr<DecoderBuffer>& buffer) {
  // A frame shaped as the last one that matched the configuration matches
  // it still: the configuration changes only through CheckFrame().
  const AVFrame& frame = *av_frame_;
  const AVChannelLayout& layout = codec_context_->ch_layout;
  const FrameShape& shape = accepted_shape_;
  bool config_changed = false;
  scoped_refptr<AudioBuffer> output;
  if (UNLIKELY(frame.format != shape.format || frame.ch_layout.nb_channels != shape.channels ||
               frame.sample_rate != shape.sample_rate ||
               layout.nb_channels != shape.layout_channels ||
               AVChannelLayoutToMask(layout) != shape.layout_mask)) {
    switch (CheckFrame(*buffer.get(), &config_changed, &output)) {
      case FrameCheck::kDropped:
        return true;
      case FrameCheck::kFailed:
        return false;
      case FrameCheck::kAccepted:
        break;
    }
  }

  const int decoded_frames = frame.nb_samples;
  if (output) {
    av_frame_unref(av_frame_.get());
  } else {
    // The buffer the allocator made is the opaque of the frame's reference.
    output = TakeFrameBuffer(av_frame_.get());
    if (UNLIKELY(!output)) {
      // Not decoded through our allocator: nothing safe to deliver.
      return false;
    }
  }
  // The buffer was sized when the codec asked for it; a frame that came out
  // otherwise is not delivered.
  AudioBuffer& decoded = *output.get();
  const int unread_frames = decoded.frame_count() - decoded_frames;
  if (UNLIKELY(decoded.channel_count() != config_channel_count_ ||
               unread_frames < 0)) {
    LogDroppedPacket(*buffer.get());
    return true;
  }
  if (unread_frames > 0)
    decoded.TrimEnd(unread_frames);

  if (!discard_helper_->ProcessBuffers(buffer, output))
    return true;

  if (UNLIKELY(config_changed) && decoded.sample_rate() != config_.samples_per_second())
    decoded.AdjustSampleRate(config_.samples_per_second());
  if (LIKELY(!pending_outputs_.first))
    pending_outputs_.first = std::move(output);
  else
    pending_outputs_.more.push_back(std::move(output));
  return true;
}

void FFmpegAudioDecoder::ReleaseFFmpegResources() {
  codec_context_.reset();
  av_frame_.reset();
  packet_.reset();
}

bool FFmpegAudioDecoder::ConfigureDecoder() {
  DCHECK(config_.IsValidConfig());
  DCHECK(!config_.is_encrypted());

  ReleaseFFmpegResources();
  last_input_timestamp_ = kNoTimestamp;
  accepted_shape_ = FrameShape();

  codec_context_.reset(avcodec_alloc_context3(nullptr));
  AudioDecoderConfigToAVCodecContext(config_, codec_context_.get());

  codec_context_->opaque = this;
  codec_context_->get_buffer2 = GetAudioBufferImpl;

  if (config_.codec() == kCodecOpus)
    codec_context_->request_sample_fmt = AV_SAMPLE_FMT_FLT;

  const AVCodec* codec = avcodec_find_decoder(codec_context_->codec_id);
  // Our allocator needs a codec that decodes into caller buffers.
  if (!codec || !(codec->capabilities & AV_CODEC_CAP_DR1) ||
      avcodec_open2(codec_context_.get(), codec, nullptr) < 0) {
    DLOG(ERROR) << "Could not initialize audio decoder: " << codec_context_->codec_id;
    ReleaseFFmpegResources();
    state_ = kUninitialized;
    return false;
  }

  av_frame_.reset(av_frame_alloc());
  packet_.reset(av_packet_alloc());
  av_sample_format_ = codec_context_->sample_fmt;

  if (codec_context_->ch_layout.nb_channels != ChannelLayoutToChannelCount(config_.channel_layout())) {
    DLOG(ERROR) << "Audio configuration specified "
                << ChannelLayoutToChannelCount(config_.channel_layout())
                << " channels, but FFmpeg thinks the file contains "
                << codec_context_->ch_layout.nb_channels << " channels";
    ReleaseFFmpegResources();
    state_ = kUninitialized;
    return false;
  }

  ResetTimestampState();
  return true;
}

void FFmpegAudioDecoder::ResetTimestampState() {
  // The native Opus decoder trims its pre-skip itself.
  const int codec_delay = config_.codec() == kCodecOpus ? 0 : config_.codec_delay();
  const size_t delay = codec_delay > 0 ? static_cast<size_t>(codec_delay) : 0;
  // No delayed discard: each packet's padding (Ogg Vorbis's end trim) is
  // applied to the audio decoded from that packet.
  discard_helper_.reset(new AudioDiscardHelper(config_.samples_per_second(), delay, false));
  discard_helper_->Reset(delay);
}

int FFmpegAudioDecoder::GetAudioBuffer(struct AVCodecContext* s, AVFrame* frame, int flags) {
  return AllocateFrameBuffer(s, frame, flags);
}

// static
HOT_FUNCTION int FFmpegAudioDecoder::GetAudioBufferImpl(struct AVCodecContext* s,
                                                        AVFrame* frame,
                                                        int flags) {
  return static_cast<FFmpegAudioDecoder*>(s->opaque)->AllocateFrameBuffer(s, frame, flags);
}

ALWAYS_INLINE int FFmpegAudioDecoder::AllocateFrameBuffer(struct AVCodecContext* s,
                                                          AVFrame* frame,
                                                          int flags) {
  DCHECK_EQ(s->codec_type, AVMEDIA_TYPE_AUDIO);
  // A frame that asks for what the last one asked for passes the same
  // checks and needs a buffer of the same size.
  const Allocation& last = last_allocation_;
  if (UNLIKELY(frame->format != last.format || frame->nb_samples != last.nb_samples ||
               frame->ch_layout.nb_channels != last.channels ||
               s->ch_layout.nb_channels != last.channels ||
               frame->sample_rate != last.sample_rate || s->sample_rate != last.sample_rate ||
               AVChannelLayoutToMask(s->ch_layout) != last.layout_mask ||
               s->codec_id != last.codec_id)) {
    return GetCheckedAudioBuffer(s, frame, flags);
  }
  frame->linesize[0] = last.linesize;
  return AttachAudioBuffer(frame, last);
}

int FFmpegAudioDecoder::GetCheckedAudioBuffer(struct AVCodecContext* s, AVFrame* frame,
                                              int flags) {
  const SampleFormat sample_format =
      AVSampleFormatToSampleFormat(static_cast<AVSampleFormat>(frame->format), s->codec_id);

  const int channels = frame->ch_layout.nb_channels;
  if (channels <= 0 || channels >= kMaxChannels) {
    DLOG(ERROR) << "Requested number of channels (" << channels << ") exceeds limit.";
    return AVERROR(EINVAL);
  }

  // A format we have no name for has no sample size to divide by; those we
  // convert are decoded into FFmpeg's own frames.
  const int bytes_per_channel = SampleFormatToBytesPerChannel(sample_format);
  if (bytes_per_channel <= 0 &&
      IsAVSampleFormatReadAsPlanarFloat(static_cast<AVSampleFormat>(frame->format))) {
    return avcodec_default_get_buffer2(s, frame, flags);
  }
  if (bytes_per_channel <= 0) {
    DLOG(ERROR) << "Unsupported sample format: " << frame->format;
    return AVERROR(EINVAL);
  }

  if (frame->nb_samples <= 0)
    return AVERROR(EINVAL);

  if (s->ch_layout.nb_channels != channels) {
    DLOG(ERROR) << "AVCodecContext and AVFrame disagree on channel count.";
    return AVERROR(EINVAL);
  }

  if (s->sample_rate != frame->sample_rate) {
    DLOG(ERROR) << "AVCodecContext and AVFrame disagree on sample rate." << s->sample_rate
                << " vs " << frame->sample_rate;
    return AVERROR(EINVAL);
  }
  if (s->sample_rate < limits::kMinSampleRate || s->sample_rate > limits::kMaxSampleRate)
    return AVERROR(EINVAL);

  const int buffer_size = av_samples_get_buffer_size(
      &frame->linesize[0], channels, frame->nb_samples,
      static_cast<AVSampleFormat>(frame->format), 0 /* align */);
  if (buffer_size < 0)
    return buffer_size;

  const int frames_required = buffer_size / bytes_per_channel / channels;
  DCHECK_GE(frames_required, frame->nb_samples);

  // A corrupt frame (or one decoded with a wrong key) may announce a channel
  // count that no layout of ours describes; such a frame is not decodable.
  const ChannelLayout channel_layout = ChannelLayoutOf(s->ch_layout);
  if (ChannelLayoutToChannelCount(channel_layout) != channels) {
    DLOG(ERROR) << "No channel layout for " << channels << " channels.";
    return AVERROR(EINVAL);
  }

  last_allocation_ = Allocation{frame->format, frame->nb_samples, channels, s->sample_rate,
                                AVChannelLayoutToMask(s->ch_layout), s->codec_id,
                                frame->linesize[0], buffer_size, frames_required,
                                sample_format, channel_layout};
  return AttachAudioBuffer(frame, last_allocation_);
}

ALWAYS_INLINE int FFmpegAudioDecoder::AttachAudioBuffer(AVFrame* frame,
                                                        const Allocation& allocation) {
  // The buffer's one reference is FFmpeg's from here: ReleaseAudioBufferImpl
  // drops it, and so does a failure to hand the buffer over.
  AudioBuffer* const buffer = AudioBuffer::CreatePooledBufferReference(
      allocation.sample_format, allocation.channel_layout, allocation.channels,
      allocation.sample_rate, allocation.frames_required, pool_);

  const AudioBufferChannelData& planes = buffer->channel_data();
  const size_t number_of_planes = planes.size();
  if (UNLIKELY(number_of_planes > AV_NUM_DATA_POINTERS)) {
    DCHECK_EQ(frame->extended_data, frame->data);
    frame->extended_data = static_cast<uint8_t**>(av_malloc(number_of_planes * sizeof(uint8_t*)));
    if (!frame->extended_data) {
      frame->extended_data = frame->data;
      buffer->Release();
      return AVERROR(ENOMEM);
    }
    for (size_t i = 0; i < number_of_planes; ++i) {
      frame->extended_data[i] = planes[i];
      if (i < AV_NUM_DATA_POINTERS)
        frame->data[i] = planes[i];
    }
  } else {
    DCHECK_EQ(frame->extended_data, frame->data);
    for (size_t i = 0; i < number_of_planes; ++i)
      frame->data[i] = frame->extended_data[i] = planes[i];
  }

  frame->buf[0] =
      av_buffer_create(frame->data[0], allocation.buffer_size, ReleaseAudioBufferImpl, buffer, 0);
  if (!frame->buf[0]) {
    buffer->Release();
    return AVERROR(ENOMEM);
  }
  return 0;
}

}  // namespace media
