// Frames (or audio packets) per second through our software decoders over
// kit files; bench/peers/ffmpeg_decoder_benchmark.cc drives the same
// libraries directly over the same packets with the same thread count, so
// the ratio is what our wrapping costs.

#include <stdint.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/compiler_specific.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/threading/thread_task_runner_handle.h"
#include "bench/decoder_inputs.h"
#include "benchmark/benchmark.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_log.h"
#include "media/base/media_switches.h"
#include "media/base/media_util.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_frame.h"
#include "media/ffmpeg/ffmpeg_common.h"
#include "media/filters/audio_discard_helper.h"
#include "media/filters/ffmpeg_audio_decoder.h"
#include "media/filters/ffmpeg_video_decoder.h"
#include "media/filters/vpx_video_decoder.h"

namespace media {
namespace {

std::vector<uint8_t> ExtraData(const AVCodecParameters* p) {
  return std::vector<uint8_t>(p->extradata, p->extradata + p->extradata_size);
}

scoped_refptr<DecoderBuffer> MakeBuffer(const bench::DecoderInput& input, size_t i) {
  const std::vector<uint8_t>& data = input.packets[i];
  scoped_refptr<DecoderBuffer> buffer =
      DecoderBuffer::CopyFrom(data.data(), data.size() - AV_INPUT_BUFFER_PADDING_SIZE);
  buffer->set_timestamp(base::TimeDelta::FromMicroseconds(input.timestamps_us[i]));
  if (input.durations_us[i] >= 0)
    buffer->set_duration(base::TimeDelta::FromMicroseconds(input.durations_us[i]));
  return buffer;
}

// Runs every packet of |input| through |decoder|, then end of stream;
// buffers are made before the measurement, as a demuxer would hand them on.
template <typename Decoder>
void DecodeAll(benchmark::State& state, Decoder* decoder, const bench::DecoderInput& input,
               int64_t* outputs) {
  std::vector<scoped_refptr<DecoderBuffer>> buffers;
  for (size_t i = 0; i < input.packets.size(); ++i)
    buffers.push_back(MakeBuffer(input, i));
  buffers.push_back(DecoderBuffer::CreateEOSBuffer());
  for (auto _ : state) {
    for (const auto& buffer : buffers) {
      base::RunLoop run_loop;
      decoder->Decode(buffer, base::Bind([](const base::Closure& quit, DecodeStatus) { quit.Run(); },
                                         run_loop.QuitClosure()));
      run_loop.Run();
    }
    state.PauseTiming();
    decoder->Reset(base::Bind([] {}));
    base::RunLoop().RunUntilIdle();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(*outputs);
  state.SetItemsProcessed(state.iterations() * input.packets.size());
}

// Audio decoders are driven as a client on a running loop drives them (the
// decoder stream): each decode callback sends the next buffer, one loop run
// per pass over the file, so the loop's own start and stop are not counted
// per packet.
class ChainedDecodes {
 public:
  // One decode callback serves every call, as a client may keep one: what
  // the client binds is not the decoder's work.
  ChainedDecodes(AudioDecoder* decoder, const std::vector<scoped_refptr<DecoderBuffer>>& buffers)
      : decoder_(decoder),
        buffers_(buffers),
        decode_cb_(base::Bind(&ChainedDecodes::OnDecoded, base::Unretained(this))) {}

  // Out of line, so that a profile can pick out the measured part.
  NOINLINE void Run() {
    base::RunLoop run_loop;
    quit_ = run_loop.QuitClosure();
    next_ = 0;
    DecodeNext();
    run_loop.Run();
  }

 private:
  void DecodeNext() {
    if (next_ == buffers_.size()) {
      quit_.Run();
      return;
    }
    decoder_->Decode(buffers_[next_++], decode_cb_);
  }

  void OnDecoded(DecodeStatus) { DecodeNext(); }

  AudioDecoder* const decoder_;
  const std::vector<scoped_refptr<DecoderBuffer>>& buffers_;
  size_t next_ = 0;
  base::Closure quit_;
  const AudioDecoder::DecodeCB decode_cb_;
};

void BM_VideoDecoder(benchmark::State& state, const char* file, bool vpx) {
  base::MessageLoop message_loop;
  bench::DecoderInput input;
  if (!bench::ReadDecoderInput(file, AVMEDIA_TYPE_VIDEO, &input)) {
    state.SkipWithError("test file not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  // The peers run with the same count.
  if (!base::CommandLine::InitializedForCurrentProcess())
    base::CommandLine::Init(0, nullptr);
  base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(switches::kVideoThreads,
                                                            base::Int64ToString(state.range(0)));
  const gfx::Size size(input.parameters->width, input.parameters->height);
  VideoDecoderConfig config(CodecIDToVideoCodec(input.parameters->codec_id),
                            VIDEO_CODEC_PROFILE_UNKNOWN, PIXEL_FORMAT_YV12,
                            COLOR_SPACE_UNSPECIFIED, size, gfx::Rect(size), size,
                            ExtraData(input.parameters), Unencrypted());
  std::unique_ptr<VideoDecoder> decoder;
  if (vpx)
    decoder.reset(new VpxVideoDecoder());
  else
    decoder.reset(new FFmpegVideoDecoder());
  int64_t frames = 0;
  bool ok = false;
  decoder->Initialize(config, false, nullptr, base::Bind([](bool* o, bool s) { *o = s; }, &ok),
                      base::Bind([](int64_t* n, const scoped_refptr<VideoFrame>&) { ++*n; },
                                 &frames));
  base::RunLoop().RunUntilIdle();
  if (!ok) {
    state.SkipWithError("the decoder refuses the stream");
    return;
  }
  DecodeAll(state, decoder.get(), input, &frames);
}

// Decodes every packet of |input| and then its end of stream through
// |decoder|, each decode asked for from the last one's callback; the reset
// between passes stays outside the timing.
void TimeAudioDecodes(benchmark::State& state, AudioDecoder* decoder,
                      const bench::DecoderInput& input) {
  std::vector<scoped_refptr<DecoderBuffer>> packets;
  for (size_t i = 0; i < input.packets.size(); ++i)
    packets.push_back(MakeBuffer(input, i));
  packets.push_back(DecoderBuffer::CreateEOSBuffer());
  ChainedDecodes decodes(decoder, packets);
  for (auto _ : state) {
    decodes.Run();
    state.PauseTiming();
    decoder->Reset(base::Bind([] {}));
    base::RunLoop().RunUntilIdle();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * input.packets.size());
}

void BM_FFmpegAudioDecoder(benchmark::State& state, const char* file) {
  base::MessageLoop message_loop;
  bench::DecoderInput input;
  if (!bench::ReadDecoderInput(file, AVMEDIA_TYPE_AUDIO, &input)) {
    state.SkipWithError("test file not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  const AVCodecParameters* p = input.parameters;
  AudioDecoderConfig config(
      CodecIDToAudioCodec(p->codec_id),
      AVSampleFormatToSampleFormat(static_cast<AVSampleFormat>(p->format), p->codec_id),
      ChannelLayoutToVantrelChannelLayout(AVChannelLayoutToMask(p->ch_layout),
                                          p->ch_layout.nb_channels),
      p->sample_rate, ExtraData(p), Unencrypted());
  FFmpegAudioDecoder decoder(message_loop.task_runner(), new MediaLog());
  int64_t buffers = 0;
  bool ok = false;
  decoder.Initialize(config, nullptr, base::Bind([](bool* o, bool s) { *o = s; }, &ok),
                     base::Bind([](int64_t* n, const scoped_refptr<AudioBuffer>&) { ++*n; },
                                &buffers));
  base::RunLoop().RunUntilIdle();
  if (!ok) {
    state.SkipWithError("the decoder refuses the stream");
    return;
  }
  TimeAudioDecodes(state, &decoder, input);
  state.counters["outputs_per_pass"] =
      static_cast<double>(buffers) / static_cast<double>(state.iterations());
}

// The posted reply alone: a decoder that decodes nothing and answers each
// Decode() as FFmpegAudioDecoder does, one posted task, bound once, running
// one output and then the decode callback. The least a packet can cost through the
// audio decoder interface, driven as above.
class ReplyOnlyDecoder : public AudioDecoder {
 public:
  std::string GetDisplayName() const override { return "ReplyOnlyDecoder"; }
  void Initialize(const AudioDecoderConfig&, CdmContext*, const InitCB& init_cb,
                  const OutputCB& output_cb) override {
    output_cb_ = output_cb;
    init_cb.Run(true);
  }
  void Decode(const scoped_refptr<DecoderBuffer>&, const DecodeCB& decode_cb) override {
    decode_cbs_.push_back(decode_cb);
    base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, reply_);
  }
  void Reset(const base::Closure& closure) override { closure.Run(); }

 private:
  void Reply() {
    const DecodeCB decode_cb = std::move(decode_cbs_[next_++]);
    if (next_ == decode_cbs_.size()) {
      decode_cbs_.clear();
      next_ = 0;
    }
    output_cb_.Run(output_);
    decode_cb.Run(DecodeStatus::OK);
  }

  OutputCB output_cb_;
  std::vector<DecodeCB> decode_cbs_;
  size_t next_ = 0;
  const base::Closure reply_ = base::Bind(&ReplyOnlyDecoder::Reply, base::Unretained(this));
  const scoped_refptr<AudioBuffer> output_ =
      AudioBuffer::CreateBuffer(kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 2, 48000, 1024);
};

void BM_AudioDecodeReplyFloor(benchmark::State& state) {
  base::MessageLoop message_loop;
  ReplyOnlyDecoder decoder;
  int64_t buffers = 0;
  decoder.Initialize(AudioDecoderConfig(), nullptr, base::Bind([](bool) {}),
                     base::Bind([](int64_t* n, const scoped_refptr<AudioBuffer>&) { ++*n; },
                                &buffers));
  std::vector<scoped_refptr<DecoderBuffer>> packets(14, new DecoderBuffer(0));
  ChainedDecodes decodes(&decoder, packets);
  for (auto _ : state)
    decodes.Run();
  benchmark::DoNotOptimize(buffers);
  state.SetItemsProcessed(state.iterations() * packets.size());
}

// What the floor decoders below share: FFmpeg's context for the stream's
// parameters, opened afresh on Reset as FFmpegAudioDecoder's is, with one
// frame and one packet kept throughout.
class FloorDecoder : public AudioDecoder {
 public:
  explicit FloorDecoder(const AVCodecParameters* parameters) : parameters_(parameters) {}
  ~FloorDecoder() override {
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&context_);
  }

  void Initialize(const AudioDecoderConfig&, CdmContext*, const InitCB& init_cb,
                  const OutputCB& output_cb) override {
    output_cb_ = output_cb;
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    init_cb.Run(Open());
  }

 protected:
  // Before the context opens: what a floor asks of it.
  virtual void Configure() {}
  // Once it has opened: false if the floor cannot decode what it announces.
  virtual bool Opened() { return true; }

  void Reopen() {
    avcodec_free_context(&context_);
    Open();
  }

  const AVCodecParameters* const parameters_;
  AVCodecContext* context_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  OutputCB output_cb_;

 private:
  bool Open() {
    const AVCodec* codec = avcodec_find_decoder(parameters_->codec_id);
    context_ = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context_, parameters_);
    Configure();
    return codec && avcodec_open2(context_, codec, nullptr) >= 0 && Opened();
  }
};

// The least a decoder keeping the posted-reply contract does per packet:
// the peer's send/receive loop over the packet, into FFmpeg's own frames,
// then one posted task, bound once, answering the Decode with one output
// per frame (always the same buffer) and then its status. Driven and reset
// as FFmpegAudioDecoder is; what ours costs beyond this is its own.
class PostedLoopDecoder : public FloorDecoder {
 public:
  explicit PostedLoopDecoder(const AVCodecParameters* parameters) : FloorDecoder(parameters) {}

  std::string GetDisplayName() const override { return "PostedLoopDecoder"; }
  void Decode(const scoped_refptr<DecoderBuffer>& buffer, const DecodeCB& decode_cb) override {
    if (buffer->end_of_stream()) {
      avcodec_send_packet(context_, nullptr);
    } else {
      packet_->data = const_cast<uint8_t*>(buffer->data());
      packet_->size = static_cast<int>(buffer->data_size());
      avcodec_send_packet(context_, packet_);
    }
    int frames = 0;
    while (avcodec_receive_frame(context_, frame_) == 0) {
      ++frames;
      av_frame_unref(frame_);
    }
    replies_.push_back({decode_cb, frames});
    base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, reply_);
  }
  void Reset(const base::Closure& closure) override {
    Reopen();
    closure.Run();
  }

 private:
  void Reply() {
    const std::pair<DecodeCB, int> reply = std::move(replies_[next_++]);
    if (next_ == replies_.size()) {
      replies_.clear();
      next_ = 0;
    }
    for (int i = 0; i < reply.second; ++i)
      output_cb_.Run(output_);
    reply.first.Run(DecodeStatus::OK);
  }

  std::vector<std::pair<DecodeCB, int>> replies_;
  size_t next_ = 0;
  const base::Closure reply_ = base::Bind(&PostedLoopDecoder::Reply, base::Unretained(this));
  const scoped_refptr<AudioBuffer> output_ =
      AudioBuffer::CreateBuffer(kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 2, 48000, 1024);
};

// Drives a floor decoder as BM_FFmpegAudioDecoder drives ours.
template <typename FloorDecoder>
void RunAudioDecodeFloor(benchmark::State& state, const char* file) {
  base::MessageLoop message_loop;
  bench::DecoderInput input;
  if (!bench::ReadDecoderInput(file, AVMEDIA_TYPE_AUDIO, &input)) {
    state.SkipWithError("test file not found; set ORBELLE_SOURCE_ROOT");
    return;
  }
  FloorDecoder decoder(input.parameters);
  int64_t buffers = 0;
  bool ok = false;
  decoder.Initialize(AudioDecoderConfig(), nullptr, base::Bind([](bool* o, bool s) { *o = s; }, &ok),
                     base::Bind([](int64_t* n, const scoped_refptr<AudioBuffer>&) { ++*n; },
                                &buffers));
  if (!ok) {
    state.SkipWithError("FFmpeg refuses the stream");
    return;
  }
  TimeAudioDecodes(state, &decoder, input);
  state.counters["outputs_per_pass"] =
      static_cast<double>(buffers) / static_cast<double>(state.iterations());
}

void BM_AudioDecodePostedFloor(benchmark::State& state, const char* file) {
  RunAudioDecodeFloor<PostedLoopDecoder>(state, file);
}

// The least a decoder keeping every contract of FFmpegAudioDecoder does per
// packet, built from the same blocks: the peer's send/receive loop; each
// frame decoded into its own AudioBuffer from a pool, made by get_buffer2
// and handed to FFmpeg, with its only reference, through av_buffer_create,
// that reference taken back with the frame when FFmpeg keeps none; every
// input, with its output if any, through AudioDiscardHelper::ProcessBuffers;
// one task posted to the calling thread per Decode delivering its outputs
// and then its status. Nothing is checked that the stream cannot change here (format,
// layout, rate are read at open). Driven and reset as FFmpegAudioDecoder is.
class ContractFloorDecoder : public FloorDecoder {
 public:
  explicit ContractFloorDecoder(const AVCodecParameters* parameters)
      : FloorDecoder(parameters), drain_source_(new DecoderBuffer(0)) {}

  std::string GetDisplayName() const override { return "ContractFloorDecoder"; }
  void Decode(const scoped_refptr<DecoderBuffer>& buffer, const DecodeCB& decode_cb) override {
    if (end_ == replies_.size())
      replies_.emplace_back();
    Reply& reply = replies_[end_++];
    reply.decode_cb = decode_cb;
    const bool end_of_stream = buffer->end_of_stream();
    if (end_of_stream) {
      avcodec_send_packet(context_, nullptr);
      drain_source_->set_timestamp(last_timestamp_);
    } else {
      packet_->data = const_cast<uint8_t*>(buffer->data());
      packet_->size = static_cast<int>(buffer->data_size());
      last_timestamp_ = buffer->timestamp();
      avcodec_send_packet(context_, packet_);
    }
    const scoped_refptr<DecoderBuffer>& source = end_of_stream ? drain_source_ : buffer;
    bool produced = false;
    while (avcodec_receive_frame(context_, frame_) == 0) {
      produced = true;
      const int decoded_frames = frame_->nb_samples;
      scoped_refptr<AudioBuffer> output = TakeBuffer(frame_);
      const int unread = output->frame_count() - decoded_frames;
      if (unread > 0)
        output->TrimEnd(unread);
      if (discard_helper_.ProcessBuffers(source, output))
        reply.outputs.push_back(std::move(output));
    }
    if (!produced && !end_of_stream)
      discard_helper_.ProcessBuffers(buffer, nullptr);
    base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, reply_);
  }
  void Reset(const base::Closure& closure) override {
    Reopen();
    discard_helper_.Reset(0);
    closure.Run();
  }

 private:
  struct Reply {
    DecodeCB decode_cb;
    std::vector<scoped_refptr<AudioBuffer>> outputs;
  };

  static int GetBuffer(AVCodecContext* s, AVFrame* frame, int) {
    return static_cast<ContractFloorDecoder*>(s->opaque)->MakeBuffer(frame);
  }
  static void ReleaseBuffer(void* opaque, uint8_t*) {
    if (opaque == taken_) {
      taken_ = nullptr;
      return;
    }
    static_cast<AudioBuffer*>(opaque)->Release();
  }

  // The frame's buffer, with FFmpeg's reference when it is the only one.
  static scoped_refptr<AudioBuffer> TakeBuffer(AVFrame* frame) {
    AudioBuffer* const buffer = static_cast<AudioBuffer*>(av_buffer_get_opaque(frame->buf[0]));
    if (!av_buffer_is_writable(frame->buf[0])) {
      scoped_refptr<AudioBuffer> output(buffer);
      av_frame_unref(frame);
      return output;
    }
    taken_ = buffer;
    av_frame_unref(frame);
    return AudioBuffer::AdoptBufferReference(buffer);
  }

  int MakeBuffer(AVFrame* frame) {
    const int channels = frame->ch_layout.nb_channels;
    const int size =
        av_samples_get_buffer_size(&frame->linesize[0], channels, frame->nb_samples,
                                   static_cast<AVSampleFormat>(frame->format), 0);
    if (size < 0)
      return size;
    // The buffer's one reference goes to FFmpeg.
    AudioBuffer* const buffer = AudioBuffer::CreatePooledBufferReference(
        sample_format_, channel_layout_, channels, context_->sample_rate,
        size / bytes_per_channel_ / channels, pool_);
    const AudioBufferChannelData& planes = buffer->channel_data();
    for (size_t i = 0; i < planes.size(); ++i)
      frame->data[i] = frame->extended_data[i] = planes[i];
    frame->buf[0] = av_buffer_create(frame->data[0], size, ReleaseBuffer, buffer, 0);
    if (!frame->buf[0]) {
      buffer->Release();
      return AVERROR(ENOMEM);
    }
    return 0;
  }

  void Configure() override {
    context_->opaque = this;
    context_->get_buffer2 = GetBuffer;
    if (parameters_->codec_id == AV_CODEC_ID_OPUS)
      context_->request_sample_fmt = AV_SAMPLE_FMT_FLT;
  }

  bool Opened() override {
    sample_format_ = AVSampleFormatToSampleFormat(context_->sample_fmt, context_->codec_id);
    bytes_per_channel_ = SampleFormatToBytesPerChannel(sample_format_);
    channel_layout_ = ChannelLayoutToVantrelChannelLayout(AVChannelLayoutToMask(context_->ch_layout),
                                                          context_->ch_layout.nb_channels);
    return bytes_per_channel_ > 0 && context_->ch_layout.nb_channels <= AV_NUM_DATA_POINTERS;
  }

  void DeliverReply() {
    Reply& reply = replies_[next_++];
    for (const auto& output : reply.outputs)
      output_cb_.Run(output);
    reply.outputs.clear();
    const DecodeCB decode_cb = std::move(reply.decode_cb);
    if (next_ == end_)
      next_ = end_ = 0;
    decode_cb.Run(DecodeStatus::OK);
  }

  // The buffer whose frame TakeBuffer() releases.
  static thread_local AudioBuffer* taken_;

  SampleFormat sample_format_ = kUnknownSampleFormat;
  int bytes_per_channel_ = 0;
  ChannelLayout channel_layout_ = CHANNEL_LAYOUT_NONE;
  const scoped_refptr<AudioBufferMemoryPool> pool_ = new AudioBufferMemoryPool();
  AudioDiscardHelper discard_helper_{parameters_->sample_rate, 0, false};
  const scoped_refptr<DecoderBuffer> drain_source_;
  base::TimeDelta last_timestamp_;
  std::vector<Reply> replies_;
  size_t next_ = 0;
  size_t end_ = 0;
  const base::Closure reply_ =
      base::Bind(&ContractFloorDecoder::DeliverReply, base::Unretained(this));
};

thread_local AudioBuffer* ContractFloorDecoder::taken_ = nullptr;

void BM_AudioDecodeContractFloor(benchmark::State& state, const char* file) {
  RunAudioDecodeFloor<ContractFloorDecoder>(state, file);
}

BENCHMARK_CAPTURE(BM_VideoDecoder, FFmpeg_H264_720p, "bear-1280x720.mp4", false)->Arg(2)->UseRealTime();
BENCHMARK_CAPTURE(BM_VideoDecoder, FFmpeg_VP8_320x240, "test-25fps.vp8", false)->Arg(2)->UseRealTime();
BENCHMARK_CAPTURE(BM_VideoDecoder, Vpx_VP9_720p, "test-1280x720.vp9", true)->Arg(2)->UseRealTime();
BENCHMARK_CAPTURE(BM_FFmpegAudioDecoder, AAC, "sfx.m4a")->UseRealTime();
BENCHMARK_CAPTURE(BM_FFmpegAudioDecoder, Opus, "bear-opus.ogg")->UseRealTime();
BENCHMARK_CAPTURE(BM_FFmpegAudioDecoder, Vorbis, "sfx.ogg")->UseRealTime();
BENCHMARK(BM_AudioDecodeReplyFloor)->UseRealTime();
BENCHMARK_CAPTURE(BM_AudioDecodePostedFloor, AAC, "sfx.m4a")->UseRealTime();
BENCHMARK_CAPTURE(BM_AudioDecodePostedFloor, Opus, "bear-opus.ogg")->UseRealTime();
BENCHMARK_CAPTURE(BM_AudioDecodePostedFloor, Vorbis, "sfx.ogg")->UseRealTime();
BENCHMARK_CAPTURE(BM_AudioDecodeContractFloor, AAC, "sfx.m4a")->UseRealTime();
BENCHMARK_CAPTURE(BM_AudioDecodeContractFloor, Opus, "bear-opus.ogg")->UseRealTime();
BENCHMARK_CAPTURE(BM_AudioDecodeContractFloor, Vorbis, "sfx.ogg")->UseRealTime();

}  // namespace
}  // namespace media
