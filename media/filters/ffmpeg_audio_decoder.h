#ifndef MEDIA_FILTERS_FFMPEG_AUDIO_DECODER_H_
#define MEDIA_FILTERS_FFMPEG_AUDIO_DECODER_H_

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/code_placement.h"
#include "base/compiler_specific.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_decoder.h"
#include "media/base/media_log.h"
#include "media/ffmpeg/ffmpeg_common.h"

namespace base {
class SingleThreadTaskRunner;
}

namespace media {

class AudioDiscardHelper;
class DecoderBuffer;

// Converts |frames| samples of each of |channels| channels in FFmpeg's
// |format|, one that IsAVSampleFormatReadAsPlanarFloat() names, from |data|
// (one interleaved plane, or one plane per channel) into the planes of
// |dest|. False for any other format.
bool ConvertSamplesToPlanarFloat(AVSampleFormat format, const uint8_t* const* data,
                                 int channels, int frames, float* const* dest);

// The AudioBuffer that FFmpegAudioDecoder's allocator gave |frame|, taken
// out of the frame, which is unreferenced; null for a frame without one. A
// buffer FFmpeg keeps a reference to lives on until FFmpeg drops it.
scoped_refptr<AudioBuffer> TakeDecodedAudioBuffer(AVFrame* frame);

// Decodes clear audio with libavcodec straight into AudioBuffers: the codec's
// frame allocator hands FFmpeg the planes of the buffer that is delivered, so
// no sample is copied. Output timing comes from an AudioDiscardHelper, not
// from FFmpeg. An AAC stream may change its rate or layout mid-stream; any
// other mid-stream change is a decode error until Reset(). Aligned to a
// cache line, so that the fields a packet's decode reads take as few as
// their order allows.
class alignas(64) FFmpegAudioDecoder : public AudioDecoder {
 public:
  FFmpegAudioDecoder(const scoped_refptr<base::SingleThreadTaskRunner>& task_runner,
                     const scoped_refptr<MediaLog>& media_log);
  ~FFmpegAudioDecoder() override;

  // AudioDecoder implementation.
  std::string GetDisplayName() const override;
  void Initialize(const AudioDecoderConfig& config,
                  CdmContext* cdm_context,
                  const InitCB& init_cb,
                  const OutputCB& output_cb) override;
  void Decode(const scoped_refptr<DecoderBuffer>& buffer, const DecodeCB& decode_cb) override;
  void Reset(const base::Closure& closure) override;

  // FFmpeg's frame allocator; public for tests.
  int GetAudioBuffer(struct AVCodecContext* s, AVFrame* frame, int flags);

 private:
  // What a frame asked the allocator for, and what the checks made of it.
  struct Allocation {
    int format = std::numeric_limits<int>::min();
    int nb_samples = 0;
    int channels = 0;
    int sample_rate = 0;
    int64_t layout_mask = 0;
    AVCodecID codec_id = AV_CODEC_ID_NONE;
    int linesize = 0;
    int buffer_size = 0;
    int frames_required = 0;
    SampleFormat sample_format = kUnknownSampleFormat;
    ChannelLayout channel_layout = CHANNEL_LAYOUT_NONE;
  };

  // The allocator FFmpeg calls: GetAudioBuffer() with the body inline.
  static int GetAudioBufferImpl(struct AVCodecContext* s, AVFrame* frame, int flags);
  int AllocateFrameBuffer(struct AVCodecContext* s, AVFrame* frame, int flags);

  // GetAudioBuffer() for a frame unlike the last one: every check.
  COLD_FUNCTION int GetCheckedAudioBuffer(struct AVCodecContext* s, AVFrame* frame, int flags);
  // Decodes |frame| into a new AudioBuffer of |allocation|'s size.
  int AttachAudioBuffer(AVFrame* frame, const Allocation& allocation);

  class ReplyQueue;

  // The outputs of one Decode(), in order; most packets give one.
  struct DecodeOutputs {
    scoped_refptr<AudioBuffer> first;
    std::vector<scoped_refptr<AudioBuffer>> more;
  };

  enum DecoderState {
    kUninitialized,
    kReady,
    kDecodeFinished,
    kError,
  };

  // Decodes |input|, the packet |buffer| holds, in kReady: its outputs go
  // to pending_outputs_. A corrupt packet is only dropped; an unsupported
  // configuration change ends the stream in kError.
  DecodeStatus DecodePacket(const scoped_refptr<DecoderBuffer>& buffer,
                            const DecoderBuffer& input);

  // The frames after the first that a packet gives, in av_frame_ on entry.
  COLD_FUNCTION DecodeStatus DecodeMoreFrames(const scoped_refptr<DecoderBuffer>& buffer);

  // A packet sent that gave no frame: |result| is what the codec answered
  // when asked for one.
  COLD_FUNCTION void OnPacketWithoutFrame(const scoped_refptr<DecoderBuffer>& buffer,
                                          int result);

  // Decode() of anything but a packet in kReady: the end of stream, a
  // decode after it or after an error, a missing buffer.
  COLD_FUNCTION DecodeStatus DecodeOther(const scoped_refptr<DecoderBuffer>& buffer);

  // Drains the codec at |end_of_stream| and delivers what comes out. False
  // for an unsupported configuration change.
  COLD_FUNCTION bool FFmpegDrain(const DecoderBuffer& end_of_stream);

  // Handles the frame in av_frame_ that |buffer| produced. False for an
  // unsupported configuration change.
  bool OnNewFrame(const scoped_refptr<DecoderBuffer>& buffer);

  // The checks of a frame in av_frame_ against the configuration, which
  // they may change (|config_changed|); a frame in a format we convert
  // comes back in |converted|. A dropped frame is unreferenced and logged.
  enum class FrameCheck { kAccepted, kDropped, kFailed };
  COLD_FUNCTION FrameCheck CheckFrame(const DecoderBuffer& buffer,
                                      bool* config_changed,
                                      scoped_refptr<AudioBuffer>* converted);

  // A corrupt packet is dropped, not an error of the stream. Out of line
  // but not marked cold: the compiler would take the per-packet path that
  // joins after its calls for cold too.
  NOINLINE void LogDroppedPacket(const DecoderBuffer& buffer);
  COLD_FUNCTION void LogNegativePadding(const DecoderBuffer& buffer);
  COLD_FUNCTION void LogMissingTimestamp();

  // A frame in av_frame_ whose rate, channels, format or layout differ from
  // the configuration: AAC follows it, other codecs end in kError.
  enum class ConfigChange { kNone, kFollowed, kUnsupported };
  COLD_FUNCTION ConfigChange OnConfigChange(const DecoderBuffer& buffer,
                                            int channels,
                                            ChannelLayout channel_layout,
                                            int config_channels,
                                            bool is_sample_rate_change,
                                            bool is_config_stale);

  // The frame in av_frame_, in a format we have no name for, converted into
  // a new planar float buffer; null if none could be made.
  COLD_FUNCTION scoped_refptr<AudioBuffer> ConvertFrame(ChannelLayout channel_layout, int channels);

  // ChannelLayoutToVantrelChannelLayout() of |layout|, worked out again only
  // when it differs from the last one asked about.
  ChannelLayout ChannelLayoutOf(const AVChannelLayout& layout);

  // Answers of later Decode() calls go to |output_cb|.
  void SetOutputCB(const OutputCB& output_cb);

  bool ConfigureDecoder();
  void ReleaseFFmpegResources();
  void ResetTimestampState();

  // Fields a packet's decode reads sit together, so that they share cache
  // lines; the others follow.
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;

  OutputCB output_cb_;

  DecoderState state_;
  // The channel count of |config_|'s layout, which every output must have.
  int config_channel_count_ = 0;

  ScopedAVCodecContext codec_context_;
  ScopedAVFrame av_frame_;
  ScopedAVPacket packet_;

  AudioDecoderConfig config_;

  // The sample format the opened codec announced.
  int av_sample_format_;

  std::unique_ptr<AudioDiscardHelper> discard_helper_;

  // The last frame CheckFrame() let through unchanged and unconverted, as
  // the frame and the context describe it; none before the first.
  struct FrameShape {
    int format = std::numeric_limits<int>::min();
    int channels = 0;
    int sample_rate = 0;
    int layout_channels = 0;
    int64_t layout_mask = 0;
  };
  FrameShape accepted_shape_;

  // The timestamp of the last input, which frames drained at end of stream
  // are processed with; kNoTimestamp before the first.
  base::TimeDelta last_input_timestamp_;

  // Outputs of the Decode() in progress, posted with its status.
  DecodeOutputs pending_outputs_;

  // Answers of Decode() calls not yet delivered, and the task that delivers
  // the oldest, bound once.
  scoped_refptr<ReplyQueue> replies_;
  base::Closure deliver_reply_;

  // What the last frame given a buffer asked for.
  Allocation last_allocation_;

  // Storage of released outputs, reused for the next ones.
  scoped_refptr<AudioBufferMemoryPool> pool_;

  scoped_refptr<MediaLog> media_log_;

  // The layout the last mask and channel count seen map to.
  int64_t cached_layout_mask_ = 0;
  int cached_layout_channels_ = -1;
  ChannelLayout cached_channel_layout_ = CHANNEL_LAYOUT_NONE;

  DISALLOW_IMPLICIT_CONSTRUCTORS(FFmpegAudioDecoder);
};

}  // namespace media

#endif  // MEDIA_FILTERS_FFMPEG_AUDIO_DECODER_H_
