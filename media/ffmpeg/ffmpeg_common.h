#ifndef MEDIA_FFMPEG_FFMPEG_COMMON_H_
#define MEDIA_FFMPEG_FFMPEG_COMMON_H_

#include <stdint.h>

#include <memory>

#include "base/time/time.h"
#include "media/base/audio_codecs.h"
#include "media/base/channel_layout.h"
#include "media/base/sample_format.h"
#include "media/base/video_codecs.h"
#include "media/base/video_types.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

// Translation between FFmpeg's vocabulary and the media library's. None of
// these functions fail on an unknown value: they give the target's unknown
// value and write one verbose log line.

namespace media {

class AudioDecoderConfig;
class EncryptionScheme;
class VideoDecoderConfig;

// Deleters for FFmpeg objects held by std::unique_ptr.
struct ScopedPtrAVFreeContext {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct ScopedPtrAVFreePacket {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScopedPtrAVFreeFrame {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

using ScopedAVCodecContext = std::unique_ptr<AVCodecContext, ScopedPtrAVFreeContext>;
using ScopedAVPacket = std::unique_ptr<AVPacket, ScopedPtrAVFreePacket>;
using ScopedAVFrame = std::unique_ptr<AVFrame, ScopedPtrAVFreeFrame>;

base::TimeDelta ConvertFromTimeBase(const AVRational& time_base, int64_t timestamp);
int64_t ConvertToTimeBase(const AVRational& time_base, const base::TimeDelta& timestamp);

AudioCodec CodecIDToAudioCodec(AVCodecID codec_id);
AVCodecID AudioCodecToCodecID(AudioCodec audio_codec, SampleFormat sample_format);
VideoCodec CodecIDToVideoCodec(AVCodecID codec_id);
AVCodecID VideoCodecToCodecID(VideoCodec video_codec);

SampleFormat AVSampleFormatToSampleFormat(AVSampleFormat sample_format, AVCodecID codec_id);
AVSampleFormat SampleFormatToAVSampleFormat(SampleFormat sample_format);

// FFmpeg's sample formats that have no SampleFormat of ours; FFmpegAudioDecoder
// converts frames in them to kSampleFormatPlanarF32.
bool IsAVSampleFormatReadAsPlanarFloat(AVSampleFormat sample_format);

// |layout| is an FFmpeg channel mask (0 when unknown).
ChannelLayout ChannelLayoutToVantrelChannelLayout(int64_t layout, int channels);

// The mask of a native-order layout, else 0.
inline int64_t AVChannelLayoutToMask(const AVChannelLayout& layout) {
  return layout.order == AV_CHANNEL_ORDER_NATIVE ? static_cast<int64_t>(layout.u.mask) : 0;
}

VideoPixelFormat AVPixelFormatToVideoPixelFormat(AVPixelFormat pixel_format);
AVPixelFormat VideoPixelFormatToAVPixelFormat(VideoPixelFormat video_format);
ColorSpace AVColorSpaceToColorSpace(AVColorSpace color_space, AVColorRange color_range);

// A new context with the stream's codec parameters, or null.
ScopedAVCodecContext AVStreamToAVCodecContext(const AVStream* stream);

// True when the conversion ran; |config| may still be invalid (unknown
// codec or layout). False, |config| untouched, for inconsistent extra data.
bool AVCodecContextToAudioDecoderConfig(const AVCodecContext* codec_context,
                                        const EncryptionScheme& encryption_scheme,
                                        AudioDecoderConfig* config);
bool AVStreamToAudioDecoderConfig(const AVStream* stream, AudioDecoderConfig* config);
bool AVStreamToVideoDecoderConfig(const AVStream* stream, VideoDecoderConfig* config);

void AudioDecoderConfigToAVCodecContext(const AudioDecoderConfig& config,
                                        AVCodecContext* codec_context);
void VideoDecoderConfigToAVCodecContext(const VideoDecoderConfig& config,
                                        AVCodecContext* codec_context);

// A stable 32-bit key of a codec name, for sparse histograms.
int32_t HashCodecName(const char* codec_name);

}  // namespace media

#endif  // MEDIA_FFMPEG_FFMPEG_COMMON_H_
