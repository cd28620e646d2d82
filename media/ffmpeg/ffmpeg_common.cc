/*
 * Translates between FFmpeg's enums, time bases and codec contexts and the media library's own
 * decoder configs. On the way in, a stream's parameters are copied into a temporary codec context,
 * its fields pass through the mapping functions and the results go to the config's Initialize().
 * On the way out, the reverse mappings fill a context that the caller owns. Enum values without a
 * counterpart mostly become an unknown or none value and a log line, not a failure. Several
 * mappings fold more than one input into one output, so going there and back need not return the
 * starting value.
 */
#include "media/ffmpeg/ffmpeg_common.h"

#include <string.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "base/logging.h"
#include "base/sha1.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/encryption_scheme.h"
#include "media/base/media_util.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_util.h"
#include "media/filters/h264_parser.h"
#include "ui/gfx/color_space.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
}

namespace media {

namespace {

const AVRational kMicrosBase = {1, base::Time::kMicrosecondsPerSecond};

// Extra data handed to FFmpeg: a copy with FFmpeg's zeroed input padding.
void CopyExtraDataToContext(const std::vector<uint8_t>& extra_data,
                            AVCodecContext* codec_context) {
  // av_freep() also clears the pointer, so the early return below leaves a context with neither
  // data nor size.
  av_freep(&codec_context->extradata);
  codec_context->extradata_size = 0;
  if (extra_data.empty())
    return;
  codec_context->extradata = static_cast<uint8_t*>(
      av_malloc(extra_data.size() + AV_INPUT_BUFFER_PADDING_SIZE));
  CHECK(codec_context->extradata);
  memcpy(codec_context->extradata, extra_data.data(), extra_data.size());
  // FFmpeg's bit readers may read past the end of the data; the zeroed bytes keep that inside the
  // allocation, and |extradata_size| does not count them.
  memset(codec_context->extradata + extra_data.size(), 0, AV_INPUT_BUFFER_PADDING_SIZE);
  codec_context->extradata_size = static_cast<int>(extra_data.size());
}

// Only the presence of the tag counts, not its value. The stream functions turn a true result into
// AesCtrEncryptionScheme().
bool IsEncrypted(const AVStream* stream) {
  return av_dict_get(stream->metadata, "enc_key_id", nullptr, 0) != nullptr;
}

// Constrained Baseline, 66 with the flag 512, arrives as 578 and after the mask matches Baseline,
// 66. FF_PROFILE_UNKNOWN is negative, stays so under the mask and ends in the default case.
VideoCodecProfile ProfileIDToVideoCodecProfile(int profile) {
  // Constraint flags do not change the profile.
  profile &= ~(FF_PROFILE_H264_CONSTRAINED | FF_PROFILE_H264_INTRA);
  switch (profile) {
    case FF_PROFILE_H264_BASELINE:
      return H264PROFILE_BASELINE;
    case FF_PROFILE_H264_MAIN:
      return H264PROFILE_MAIN;
    case FF_PROFILE_H264_EXTENDED:
      return H264PROFILE_EXTENDED;
    case FF_PROFILE_H264_HIGH:
      return H264PROFILE_HIGH;
    case FF_PROFILE_H264_HIGH_10:
      return H264PROFILE_HIGH10PROFILE;
    case FF_PROFILE_H264_HIGH_422:
      return H264PROFILE_HIGH422PROFILE;
    case FF_PROFILE_H264_HIGH_444_PREDICTIVE:
      return H264PROFILE_HIGH444PREDICTIVEPROFILE;
    default:
      VLOG(1) << "Unknown profile id: " << profile;
      return VIDEO_CODEC_PROFILE_UNKNOWN;
  }
}

// The constraint flags removed on the way in are not restored, so Constrained Baseline goes back
// as plain Baseline. Only H.264 profiles are listed: a VP8 or VP9 profile gives
// FF_PROFILE_UNKNOWN.
int VideoCodecProfileToProfileID(VideoCodecProfile profile) {
  switch (profile) {
    case H264PROFILE_BASELINE:
      return FF_PROFILE_H264_BASELINE;
    case H264PROFILE_MAIN:
      return FF_PROFILE_H264_MAIN;
    case H264PROFILE_EXTENDED:
      return FF_PROFILE_H264_EXTENDED;
    case H264PROFILE_HIGH:
      return FF_PROFILE_H264_HIGH;
    case H264PROFILE_HIGH10PROFILE:
      return FF_PROFILE_H264_HIGH_10;
    case H264PROFILE_HIGH422PROFILE:
      return FF_PROFILE_H264_HIGH_422;
    case H264PROFILE_HIGH444PREDICTIVEPROFILE:
      return FF_PROFILE_H264_HIGH_444_PREDICTIVE;
    default:
      VLOG(1) << "Unknown VideoCodecProfile: " << profile;
      return FF_PROFILE_UNKNOWN;
  }
}

// Whether a picture's three planes are G, B and R rather than Y, U and V.
bool IsPlanarRGB(AVPixelFormat pixel_format, AVColorSpace color_space) {
  switch (pixel_format) {
    case AV_PIX_FMT_GBRP:
    case AV_PIX_FMT_GBRP9LE:
    case AV_PIX_FMT_GBRP10LE:
    case AV_PIX_FMT_GBRP12LE:
      return true;
    // Before a frame is probed only the container's colour says it.
    case AV_PIX_FMT_NONE:
    // Three full-size planes can hold either kind, so the colour space decides.
    case AV_PIX_FMT_YUV444P:
    case AV_PIX_FMT_YUV444P9LE:
    case AV_PIX_FMT_YUV444P10LE:
    case AV_PIX_FMT_YUV444P12LE:
      return color_space == AVCOL_SPC_RGB;
    default:
      return false;
  }
}

}  // namespace

// With a 1/90000 time base, timestamp 90 becomes 90 * 1000000 / 90000 = 1000 microseconds.
// av_rescale_q() guards the product against 64-bit overflow and rounds to the nearest unit.
base::TimeDelta ConvertFromTimeBase(const AVRational& time_base, int64_t timestamp) {
  return base::TimeDelta::FromMicroseconds(av_rescale_q(timestamp, time_base, kMicrosBase));
}

// Inverse of ConvertFromTimeBase() up to rounding: in 1/90000 units, 1 microsecond is 0.09 and
// comes out as 0.
int64_t ConvertToTimeBase(const AVRational& time_base, const base::TimeDelta& timestamp) {
  return av_rescale_q(timestamp.InMicroseconds(), kMicrosBase, time_base);
}

// The unsigned 8-bit and the little-endian PCM ids fold into kCodecPCM, so the sample width has to
// travel separately as the SampleFormat. Big-endian, mu-law and A-law PCM have codecs of their
// own.
AudioCodec CodecIDToAudioCodec(AVCodecID codec_id) {
  switch (codec_id) {
    case AV_CODEC_ID_AAC:
      return kCodecAAC;
    case AV_CODEC_ID_MP3:
      return kCodecMP3;
    case AV_CODEC_ID_PCM_U8:
    case AV_CODEC_ID_PCM_S16LE:
    case AV_CODEC_ID_PCM_S24LE:
    case AV_CODEC_ID_PCM_S32LE:
    case AV_CODEC_ID_PCM_F32LE:
    case AV_CODEC_ID_PCM_F64LE:
      return kCodecPCM;
    case AV_CODEC_ID_VORBIS:
      return kCodecVorbis;
    case AV_CODEC_ID_FLAC:
      return kCodecFLAC;
    case AV_CODEC_ID_AMR_NB:
      return kCodecAMR_NB;
    case AV_CODEC_ID_AMR_WB:
      return kCodecAMR_WB;
    case AV_CODEC_ID_PCM_MULAW:
      return kCodecPCM_MULAW;
    case AV_CODEC_ID_GSM_MS:
      return kCodecGSM_MS;
    case AV_CODEC_ID_PCM_S16BE:
      return kCodecPCM_S16BE;
    case AV_CODEC_ID_PCM_S24BE:
      return kCodecPCM_S24BE;
    case AV_CODEC_ID_OPUS:
      return kCodecOpus;
    case AV_CODEC_ID_PCM_ALAW:
      return kCodecPCM_ALAW;
    case AV_CODEC_ID_ALAC:
      return kCodecALAC;
    default:
      VLOG(1) << "Unknown audio CodecID: " << codec_id;
      return kUnknownAudioCodec;
  }
}

// |sample_format| matters only for kCodecPCM, where it picks the id that CodecIDToAudioCodec()
// folded away.
AVCodecID AudioCodecToCodecID(AudioCodec audio_codec, SampleFormat sample_format) {
  switch (audio_codec) {
    case kCodecAAC:
      return AV_CODEC_ID_AAC;
    case kCodecMP3:
      return AV_CODEC_ID_MP3;
    case kCodecPCM:
      switch (sample_format) {
        case kSampleFormatU8:
          return AV_CODEC_ID_PCM_U8;
        case kSampleFormatS16:
          return AV_CODEC_ID_PCM_S16LE;
        case kSampleFormatS32:
          return AV_CODEC_ID_PCM_S32LE;
        case kSampleFormatF32:
          return AV_CODEC_ID_PCM_F32LE;
        case kSampleFormatS24:
          return AV_CODEC_ID_PCM_S24LE;
        // 64-bit float PCM is read out as planar float, which no PCM has.
        case kSampleFormatPlanarF32:
          return AV_CODEC_ID_PCM_F64LE;
        default:
          VLOG(1) << "Unsupported sample format: " << sample_format;
          return AV_CODEC_ID_NONE;
      }
    case kCodecVorbis:
      return AV_CODEC_ID_VORBIS;
    case kCodecFLAC:
      return AV_CODEC_ID_FLAC;
    case kCodecAMR_NB:
      return AV_CODEC_ID_AMR_NB;
    case kCodecAMR_WB:
      return AV_CODEC_ID_AMR_WB;
    case kCodecPCM_MULAW:
      return AV_CODEC_ID_PCM_MULAW;
    case kCodecGSM_MS:
      return AV_CODEC_ID_GSM_MS;
    case kCodecPCM_S16BE:
      return AV_CODEC_ID_PCM_S16BE;
    case kCodecPCM_S24BE:
      return AV_CODEC_ID_PCM_S24BE;
    case kCodecOpus:
      return AV_CODEC_ID_OPUS;
    case kCodecPCM_ALAW:
      return AV_CODEC_ID_PCM_ALAW;
    case kCodecALAC:
      return AV_CODEC_ID_ALAC;
    default:
      VLOG(1) << "Unknown AudioCodec: " << audio_codec;
      return AV_CODEC_ID_NONE;
  }
}

// An id without a counterpart does not stop the caller: AVStreamToVideoDecoderConfig() passes
// kUnknownVideoCodec on into the config.
VideoCodec CodecIDToVideoCodec(AVCodecID codec_id) {
  switch (codec_id) {
    case AV_CODEC_ID_H264:
      return kCodecH264;
    case AV_CODEC_ID_MPEG4:
      return kCodecMPEG4;
    case AV_CODEC_ID_THEORA:
      return kCodecTheora;
    case AV_CODEC_ID_VP8:
      return kCodecVP8;
    case AV_CODEC_ID_VP9:
      return kCodecVP9;
    default:
      VLOG(1) << "Unknown video CodecID: " << codec_id;
      return kUnknownVideoCodec;
  }
}

// Inverse of CodecIDToVideoCodec() for the codecs listed; a codec added to one switch needs its
// case in the other.
AVCodecID VideoCodecToCodecID(VideoCodec video_codec) {
  switch (video_codec) {
    case kCodecH264:
      return AV_CODEC_ID_H264;
    case kCodecMPEG4:
      return AV_CODEC_ID_MPEG4;
    case kCodecTheora:
      return AV_CODEC_ID_THEORA;
    case kCodecVP8:
      return AV_CODEC_ID_VP8;
    case kCodecVP9:
      return AV_CODEC_ID_VP9;
    default:
      VLOG(1) << "Unknown VideoCodec: " << video_codec;
      return AV_CODEC_ID_NONE;
  }
}

// |codec_id| is needed only for AV_SAMPLE_FMT_S32, which 24-bit and 32-bit PCM share. Double,
// 64-bit integer and planar 8-bit formats give kUnknownSampleFormat here;
// AVCodecContextToAudioDecoderConfig() then replaces that result.
SampleFormat AVSampleFormatToSampleFormat(AVSampleFormat sample_format, AVCodecID codec_id) {
  switch (sample_format) {
    case AV_SAMPLE_FMT_U8:
      return kSampleFormatU8;
    case AV_SAMPLE_FMT_S16:
      return kSampleFormatS16;
    case AV_SAMPLE_FMT_S32:
      // FFmpeg decodes 24-bit PCM into the high bits of 32-bit words.
      return codec_id == AV_CODEC_ID_PCM_S24LE ? kSampleFormatS24 : kSampleFormatS32;
    case AV_SAMPLE_FMT_FLT:
      return kSampleFormatF32;
    case AV_SAMPLE_FMT_S16P:
      return kSampleFormatPlanarS16;
    case AV_SAMPLE_FMT_S32P:
      return kSampleFormatPlanarS32;
    case AV_SAMPLE_FMT_FLTP:
      return kSampleFormatPlanarF32;
    default:
      VLOG(1) << "Unknown AVSampleFormat: " << sample_format;
      return kUnknownSampleFormat;
  }
}

// Lists formats that AVSampleFormatToSampleFormat() has no case for; an entry in both would have
// its direct mapping overruled by the audio config function.
bool IsAVSampleFormatReadAsPlanarFloat(AVSampleFormat sample_format) {
  switch (sample_format) {
    case AV_SAMPLE_FMT_DBL:
    case AV_SAMPLE_FMT_DBLP:
    case AV_SAMPLE_FMT_S64:
    case AV_SAMPLE_FMT_S64P:
    case AV_SAMPLE_FMT_U8P:
      return true;
    default:
      return false;
  }
}

AVSampleFormat SampleFormatToAVSampleFormat(SampleFormat sample_format) {
  switch (sample_format) {
    case kSampleFormatU8:
      return AV_SAMPLE_FMT_U8;
    case kSampleFormatS16:
      return AV_SAMPLE_FMT_S16;
    // Both are 32-bit words to FFmpeg. For PCM, the fact that only 24 bits count is carried by the
    // codec id that AudioCodecToCodecID() picks.
    case kSampleFormatS32:
    case kSampleFormatS24:
      return AV_SAMPLE_FMT_S32;
    case kSampleFormatF32:
      return AV_SAMPLE_FMT_FLT;
    case kSampleFormatPlanarS16:
      return AV_SAMPLE_FMT_S16P;
    case kSampleFormatPlanarF32:
      return AV_SAMPLE_FMT_FLTP;
    default:
      VLOG(1) << "Unknown SampleFormat: " << sample_format;
      return AV_SAMPLE_FMT_NONE;
  }
}

// |layout| is a speaker mask, matched as a whole; |channels| is used only when no case fits, for
// instance for a mask of 0. The _BACK cases differ from their plain namesakes in which speakers
// carry the surround channels, not in the channel count.
ChannelLayout ChannelLayoutToVantrelChannelLayout(int64_t layout, int channels) {
  switch (layout) {
    case AV_CH_LAYOUT_MONO:
      return CHANNEL_LAYOUT_MONO;
    case AV_CH_LAYOUT_STEREO:
      return CHANNEL_LAYOUT_STEREO;
    case AV_CH_LAYOUT_2_1:
      return CHANNEL_LAYOUT_2_1;
    case AV_CH_LAYOUT_SURROUND:
      return CHANNEL_LAYOUT_SURROUND;
    case AV_CH_LAYOUT_4POINT0:
      return CHANNEL_LAYOUT_4_0;
    case AV_CH_LAYOUT_2_2:
      return CHANNEL_LAYOUT_2_2;
    case AV_CH_LAYOUT_QUAD:
      return CHANNEL_LAYOUT_QUAD;
    case AV_CH_LAYOUT_5POINT0:
      return CHANNEL_LAYOUT_5_0;
    case AV_CH_LAYOUT_5POINT1:
      return CHANNEL_LAYOUT_5_1;
    case AV_CH_LAYOUT_5POINT0_BACK:
      return CHANNEL_LAYOUT_5_0_BACK;
    case AV_CH_LAYOUT_5POINT1_BACK:
      return CHANNEL_LAYOUT_5_1_BACK;
    case AV_CH_LAYOUT_7POINT0:
      return CHANNEL_LAYOUT_7_0;
    case AV_CH_LAYOUT_7POINT1:
      return CHANNEL_LAYOUT_7_1;
    case AV_CH_LAYOUT_7POINT1_WIDE:
      return CHANNEL_LAYOUT_7_1_WIDE;
    case AV_CH_LAYOUT_STEREO_DOWNMIX:
      return CHANNEL_LAYOUT_STEREO_DOWNMIX;
    case AV_CH_LAYOUT_2POINT1:
      return CHANNEL_LAYOUT_2POINT1;
    case AV_CH_LAYOUT_3POINT1:
      return CHANNEL_LAYOUT_3_1;
    case AV_CH_LAYOUT_4POINT1:
      return CHANNEL_LAYOUT_4_1;
    case AV_CH_LAYOUT_6POINT0:
      return CHANNEL_LAYOUT_6_0;
    case AV_CH_LAYOUT_6POINT0_FRONT:
      return CHANNEL_LAYOUT_6_0_FRONT;
    case AV_CH_LAYOUT_HEXAGONAL:
      return CHANNEL_LAYOUT_HEXAGONAL;
    case AV_CH_LAYOUT_6POINT1:
      return CHANNEL_LAYOUT_6_1;
    case AV_CH_LAYOUT_6POINT1_BACK:
      return CHANNEL_LAYOUT_6_1_BACK;
    case AV_CH_LAYOUT_6POINT1_FRONT:
      return CHANNEL_LAYOUT_6_1_FRONT;
    case AV_CH_LAYOUT_7POINT0_FRONT:
      return CHANNEL_LAYOUT_7_0_FRONT;
    case AV_CH_LAYOUT_7POINT1_WIDE_BACK:
      return CHANNEL_LAYOUT_7_1_WIDE_BACK;
    case AV_CH_LAYOUT_OCTAGONAL:
      return CHANNEL_LAYOUT_OCTAGONAL;
    default:
      return GuessChannelLayout(channels);
  }
}

// The YUVJ formats are FFmpeg's full-range twins of the YUV ones and share their memory layout, so
// they map alike; the range is handled by AVColorSpaceToColorSpace().
VideoPixelFormat AVPixelFormatToVideoPixelFormat(AVPixelFormat pixel_format) {
  switch (pixel_format) {
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P:
      return PIXEL_FORMAT_YV12;
    case AV_PIX_FMT_YUV422P:
    case AV_PIX_FMT_YUVJ422P:
      return PIXEL_FORMAT_YV16;
    case AV_PIX_FMT_YUV444P:
    case AV_PIX_FMT_YUVJ444P:
      return PIXEL_FORMAT_YV24;
    case AV_PIX_FMT_YUVA420P:
      return PIXEL_FORMAT_YV12A;
    // Planar RGB lies in the 4:4:4 planes as G, B, R; the colour space, with
    // its RGB matrix, says so (see AVStreamToVideoDecoderConfig()).
    case AV_PIX_FMT_GBRP:
      return PIXEL_FORMAT_YV24;
    case AV_PIX_FMT_GBRP9LE:
      return PIXEL_FORMAT_YUV444P9;
    case AV_PIX_FMT_GBRP10LE:
      return PIXEL_FORMAT_YUV444P10;
    case AV_PIX_FMT_GBRP12LE:
      return PIXEL_FORMAT_YUV444P12;
    case AV_PIX_FMT_YUV420P9LE:
      return PIXEL_FORMAT_YUV420P9;
    case AV_PIX_FMT_YUV420P10LE:
      return PIXEL_FORMAT_YUV420P10;
    case AV_PIX_FMT_YUV420P12LE:
      return PIXEL_FORMAT_YUV420P12;
    case AV_PIX_FMT_YUV422P9LE:
      return PIXEL_FORMAT_YUV422P9;
    case AV_PIX_FMT_YUV422P10LE:
      return PIXEL_FORMAT_YUV422P10;
    case AV_PIX_FMT_YUV422P12LE:
      return PIXEL_FORMAT_YUV422P12;
    case AV_PIX_FMT_YUV444P9LE:
      return PIXEL_FORMAT_YUV444P9;
    case AV_PIX_FMT_YUV444P10LE:
      return PIXEL_FORMAT_YUV444P10;
    case AV_PIX_FMT_YUV444P12LE:
      return PIXEL_FORMAT_YUV444P12;
    default:
      VLOG(1) << "Unsupported AVPixelFormat: " << pixel_format;
      return PIXEL_FORMAT_UNKNOWN;
  }
}

// Not a full inverse: YV24 gives YUV444P even if it came from GBRP or YUVJ444P, since the video
// format records neither the RGB planes nor the range.
AVPixelFormat VideoPixelFormatToAVPixelFormat(VideoPixelFormat video_format) {
  switch (video_format) {
    case PIXEL_FORMAT_YV12:
      return AV_PIX_FMT_YUV420P;
    case PIXEL_FORMAT_YV16:
      return AV_PIX_FMT_YUV422P;
    case PIXEL_FORMAT_YV12A:
      return AV_PIX_FMT_YUVA420P;
    case PIXEL_FORMAT_YV24:
      return AV_PIX_FMT_YUV444P;
    case PIXEL_FORMAT_YUV420P9:
      return AV_PIX_FMT_YUV420P9LE;
    case PIXEL_FORMAT_YUV420P10:
      return AV_PIX_FMT_YUV420P10LE;
    case PIXEL_FORMAT_YUV420P12:
      return AV_PIX_FMT_YUV420P12LE;
    case PIXEL_FORMAT_YUV422P9:
      return AV_PIX_FMT_YUV422P9LE;
    case PIXEL_FORMAT_YUV422P10:
      return AV_PIX_FMT_YUV422P10LE;
    case PIXEL_FORMAT_YUV422P12:
      return AV_PIX_FMT_YUV422P12LE;
    case PIXEL_FORMAT_YUV444P9:
      return AV_PIX_FMT_YUV444P9LE;
    case PIXEL_FORMAT_YUV444P10:
      return AV_PIX_FMT_YUV444P10LE;
    case PIXEL_FORMAT_YUV444P12:
      return AV_PIX_FMT_YUV444P12LE;
    default:
      VLOG(1) << "Unsupported Format: " << video_format;
      return AV_PIX_FMT_NONE;
  }
}

// Full range is tested first and hides the matrix: a BT.709 stream marked as JPEG range gives
// COLOR_SPACE_JPEG, not COLOR_SPACE_HD_REC709. Unlisted matrices give the same result as an
// unspecified one, which leaves the choice to the caller.
ColorSpace AVColorSpaceToColorSpace(AVColorSpace color_space, AVColorRange color_range) {
  if (color_range == AVCOL_RANGE_JPEG)
    return COLOR_SPACE_JPEG;
  switch (color_space) {
    case AVCOL_SPC_BT709:
      return COLOR_SPACE_HD_REC709;
    case AVCOL_SPC_UNSPECIFIED:
      return COLOR_SPACE_UNSPECIFIED;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
      return COLOR_SPACE_SD_REC601;
    default:
      VLOG(1) << "Unknown AVColorSpace: " << color_space;
      return COLOR_SPACE_UNSPECIFIED;
  }
}

// The parameters, extra data included, are copied, so the context does not depend on |stream|
// afterwards. Null when allocating or copying fails; a context that could not be filled is freed
// by its scoped pointer.
ScopedAVCodecContext AVStreamToAVCodecContext(const AVStream* stream) {
  ScopedAVCodecContext codec_context(avcodec_alloc_context3(nullptr));
  if (!codec_context || avcodec_parameters_to_context(codec_context.get(), stream->codecpar) < 0)
    return nullptr;
  return codec_context;
}

// Needs the context of an audio stream. |config| is written only at the end, once the extra data
// check has passed, so a false result leaves it as it was.
bool AVCodecContextToAudioDecoderConfig(const AVCodecContext* codec_context,
                                        const EncryptionScheme& encryption_scheme,
                                        AudioDecoderConfig* config) {
  DCHECK_EQ(codec_context->codec_type, AVMEDIA_TYPE_AUDIO);

  AudioCodec codec = CodecIDToAudioCodec(codec_context->codec_id);
  SampleFormat sample_format = AVSampleFormatToSampleFormat(
      static_cast<AVSampleFormat>(codec_context->sample_fmt), codec_context->codec_id);
  // The decoder reads formats we have no name for out as planar float.
  if (IsAVSampleFormatReadAsPlanarFloat(codec_context->sample_fmt))
    sample_format = kSampleFormatPlanarF32;
  ChannelLayout channel_layout = ChannelLayoutToVantrelChannelLayout(
      AVChannelLayoutToMask(codec_context->ch_layout), codec_context->ch_layout.nb_channels);
  int sample_rate = codec_context->sample_rate;

  base::TimeDelta seek_preroll;
  // Samples to microseconds: 3840 samples at 48000 Hz are 80000. The rate test avoids dividing by
  // zero; without a positive rate the pre-roll stays zero.
  if (codec_context->seek_preroll > 0 && sample_rate > 0) {
    seek_preroll = base::TimeDelta::FromMicroseconds(
        static_cast<int64_t>(codec_context->seek_preroll * 1000000.0 / sample_rate));
  }

  // Pointer and size have to agree: both empty or both set. Either mismatch is refused before the
  // copy below reads from the pointer.
  if ((codec_context->extradata_size == 0) != (codec_context->extradata == nullptr)) {
    LOG(ERROR) << __func__ << (codec_context->extradata == nullptr ? " NULL" : " Non-NULL")
               << " extra data cannot have size of " << codec_context->extradata_size << ".";
    return false;
  }

  std::vector<uint8_t> extra_data;
  if (codec_context->extradata_size > 0) {
    extra_data.assign(codec_context->extradata,
                      codec_context->extradata + codec_context->extradata_size);
  }

  config->Initialize(codec, sample_format, channel_layout, sample_rate, extra_data,
                     encryption_scheme, seek_preroll, codec_context->delay);
  return true;
}

bool AVStreamToAudioDecoderConfig(const AVStream* stream, AudioDecoderConfig* config) {
  ScopedAVCodecContext codec_context = AVStreamToAVCodecContext(stream);
  if (!codec_context)
    return false;
  return AVCodecContextToAudioDecoderConfig(
      codec_context.get(), IsEncrypted(stream) ? AesCtrEncryptionScheme() : Unencrypted(),
      config);
}

namespace {

// The cropping of an H.264 stream's first SPS, found in avcC or Annex B extra
// data. FFmpeg reports only the cropped size; where the crop starts, and the
// coded size around it, come from the SPS itself.
bool H264CropFromExtraData(const uint8_t* data, int size, gfx::Rect* visible_rect,
                           gfx::Size* coded_size) {
  if (!data || size <= 0)
    return false;
  std::vector<uint8_t> annex_b;
  // An avcC record begins with version 1, Annex B data with a zero of its start code, so the first
  // byte tells them apart.
  if (data[0] == 1) {
    // avcC: version, profile, compatibility, level, length size, SPS count,
    // then each SPS behind a 16-bit length.
    if (size < 8 || (data[5] & 0x1f) == 0)
      return false;
    // The SPS begins at byte 8, behind the two length bytes: 0x00 0x19 means 25 bytes, which needs
    // |size| to be at least 33. A longer claim would make the copy below read past the data.
    const int sps_size = data[6] << 8 | data[7];
    if (sps_size == 0 || sps_size > size - 8)
      return false;
    // The parser finds units by start code, which avcC does not store, so one is put in front.
    // |annex_b| is declared outside this block because |data| points into it during parsing.
    static const uint8_t kStartCode[] = {0, 0, 0, 1};
    annex_b.assign(kStartCode, kStartCode + sizeof(kStartCode));
    annex_b.insert(annex_b.end(), data + 8, data + 8 + sps_size);
    data = annex_b.data();
    size = static_cast<int>(annex_b.size());
  }

  H264Parser parser;
  parser.SetStream(data, size);
  H264NALU nalu;
  while (parser.AdvanceToNextNALU(&nalu) == H264Parser::kOk) {
    // Other units may come before the SPS and are passed over. The first SPS settles the result,
    // good or bad; later ones are not looked at.
    if (nalu.nal_unit_type != H264NALU::kSPS)
      continue;
    int sps_id = 0;
    if (parser.ParseSPS(&sps_id) != H264Parser::kOk)
      return false;
    const H264SPS* sps = parser.GetSPS(sps_id);
    if (!sps)
      return false;
    const base::Optional<gfx::Size> coded = sps->GetCodedSize();
    const base::Optional<gfx::Rect> visible = sps->GetVisibleRect();
    if (!coded || !visible)
      return false;
    *coded_size = *coded;
    *visible_rect = *visible;
    return true;
  }
  return false;
}

}  // namespace

// The steps build on each other: the SPS is compared with FFmpeg's size, the rounding works on the
// coded size that the SPS may have replaced and depends on the pixel format, and the colour
// default uses |natural_size|.
bool AVStreamToVideoDecoderConfig(const AVStream* stream, VideoDecoderConfig* config) {
  ScopedAVCodecContext codec_context = AVStreamToAVCodecContext(stream);
  if (!codec_context)
    return false;

  // Starts at the corner (0, 0); negative sizes become 0.
  gfx::Rect visible_rect(std::max(0, codec_context->width), std::max(0, codec_context->height));
  gfx::Size coded_size = visible_rect.size();

  // A numerator of 0 is FFmpeg's mark for an unknown ratio. The stream's value goes before the
  // codec context's; without either, pixels are square.
  AVRational aspect_ratio = {1, 1};
  if (stream->sample_aspect_ratio.num)
    aspect_ratio = stream->sample_aspect_ratio;
  else if (codec_context->sample_aspect_ratio.num)
    aspect_ratio = codec_context->sample_aspect_ratio;

  VideoCodec codec = CodecIDToVideoCodec(codec_context->codec_id);
  // VP9 ids 0 to 3 are offsets, so 2 gives VP9PROFILE_MIN + 2; anything else, such as
  // FF_PROFILE_UNKNOWN, counts as profile 0. Codecs other than VP8 and VP9 go through the table of
  // H.264 ids.
  VideoCodecProfile profile;
  if (codec == kCodecVP8)
    profile = VP8PROFILE_ANY;
  else if (codec == kCodecVP9)
    profile = codec_context->profile >= 0 && codec_context->profile <= 3
                  ? static_cast<VideoCodecProfile>(VP9PROFILE_MIN + codec_context->profile)
                  : VP9PROFILE_PROFILE0;
  else
    profile = ProfileIDToVideoCodecProfile(codec_context->profile);

  // Taken before the SPS is consulted. The order does no harm, as an SPS rectangle is accepted
  // only with the same size, and moving it cannot change this value.
  gfx::Size natural_size =
      GetNaturalSize(visible_rect.size(), aspect_ratio.num, aspect_ratio.den);

  // Cropping at the left or top moves the visible rectangle off the corner.
  // The SPS is believed only where it agrees with FFmpeg on the size.
  if (codec == kCodecH264) {
    // Locals keep a rejected SPS from changing anything. When one is accepted that shows 1920x1080
    // within a coded 1920x1088, |coded_size| grows from 1080 to 1088 lines.
    gfx::Rect sps_visible_rect;
    gfx::Size sps_coded_size;
    if (H264CropFromExtraData(codec_context->extradata, codec_context->extradata_size,
                              &sps_visible_rect, &sps_coded_size) &&
        sps_visible_rect.size() == visible_rect.size() &&
        gfx::Rect(sps_coded_size).Contains(sps_visible_rect)) {
      visible_rect = sps_visible_rect;
      coded_size = sps_coded_size;
    }
  }

  VideoPixelFormat format = AVPixelFormatToVideoPixelFormat(codec_context->pix_fmt);
  if (codec == kCodecVP9) {
    // The format is the stream's once FFmpeg has probed a frame (4:4:4 or
    // high bit depth in profiles 1 to 3); before that 4:2:0 is the guess.
    if (format == PIXEL_FORMAT_UNKNOWN) {
      // With no probed pixel format, a colour space of RGB points to 4:4:4, since the G, B and R
      // planes are all full size.
      format = IsPlanarRGB(codec_context->pix_fmt, codec_context->colorspace) ? PIXEL_FORMAT_YV24
                                                                               : PIXEL_FORMAT_YV12;
    }
    coded_size = visible_rect.size();
  }

  // Chroma subsampling needs even coded dimensions. A file's size may be
  // the largest int, which has no even neighbour above it: it stays odd,
  // and the config's own check refuses it.
  auto round_up_to_even = [](int value) {
    // Adds one, then drops the remainder: 1079 gives 1080, and 1080 stays 1080. The 64-bit sum
    // matters for 2147483647, where an int would overflow; the minimum brings 2147483648 back into
    // range.
    return static_cast<int>(
        std::min<int64_t>((static_cast<int64_t>(std::max(0, value)) + 1) / 2 * 2,
                          std::numeric_limits<int>::max()));
  };
  // YV24 has full-size chroma and is not rounded. YV16 halves chroma across only, so its height
  // may stay odd; every other format has both sides rounded.
  if (format != PIXEL_FORMAT_YV24) {
    coded_size.set_width(round_up_to_even(coded_size.width()));
    if (format != PIXEL_FORMAT_YV16)
      coded_size.set_height(round_up_to_even(coded_size.height()));
  }

  // The tag is text: just "1" selects the alpha format, and a missing tag or another value leaves
  // |format| alone.
  AVDictionaryEntry* alpha_mode = av_dict_get(stream->metadata, "alpha_mode", nullptr, 0);
  if (alpha_mode && !strcmp(alpha_mode->value, "1"))
    format = PIXEL_FORMAT_YV12A;

  ColorSpace color_space =
      AVColorSpaceToColorSpace(codec_context->colorspace, codec_context->color_range);
  // Also reached for matrices that AVColorSpaceToColorSpace() does not know. The height decides:
  // 480 lines give REC601, 720 and up give REC709.
  if (color_space == COLOR_SPACE_UNSPECIFIED) {
    color_space =
        natural_size.height() < 720 ? COLOR_SPACE_SD_REC601 : COLOR_SPACE_HD_REC709;
  }

  if (codec_context->extradata && codec_context->extradata_size == 0) {
    LOG(ERROR) << __func__ << " Non-Null extra data cannot have size of 0.";
    return false;
  }
  DCHECK(codec_context->extradata || codec_context->extradata_size == 0);

  std::vector<uint8_t> extra_data;
  if (codec_context->extradata_size > 0) {
    extra_data.assign(codec_context->extradata,
                      codec_context->extradata + codec_context->extradata_size);
  }
  config->Initialize(codec, profile, format, color_space, coded_size, visible_rect, natural_size,
                     extra_data, IsEncrypted(stream) ? AesCtrEncryptionScheme() : Unencrypted());
  // Asks FFmpeg's own format again, because |format| is YV24 for both GBRP and YUV444P and no
  // longer tells them apart.
  if (IsPlanarRGB(codec_context->pix_fmt, codec_context->colorspace)) {
    // No YUV matrix applies to RGB planes; they are full range unless the
    // stream says otherwise.
    config->set_color_space_info(gfx::ColorSpace::CreateVideo(
        codec_context->color_primaries, codec_context->color_trc, AVCOL_SPC_RGB,
        codec_context->color_range == AVCOL_RANGE_MPEG ? gfx::ColorSpace::RangeID::LIMITED
                                                       : gfx::ColorSpace::RangeID::FULL));
  }
  return true;
}

// Fills a context the caller has allocated; fields not set here keep their values.
void AudioDecoderConfigToAVCodecContext(const AudioDecoderConfig& config,
                                        AVCodecContext* codec_context) {
  codec_context->codec_type = AVMEDIA_TYPE_AUDIO;
  codec_context->codec_id = AudioCodecToCodecID(config.codec(), config.sample_format());
  codec_context->sample_fmt = SampleFormatToAVSampleFormat(config.sample_format());
  // Frees whatever the old layout held before it is overwritten. The new one is built from the
  // channel count alone, so the speaker positions are FFmpeg's default for that count.
  av_channel_layout_uninit(&codec_context->ch_layout);
  av_channel_layout_default(&codec_context->ch_layout,
                            ChannelLayoutToChannelCount(config.channel_layout()));
  codec_context->sample_rate = config.samples_per_second();
  CopyExtraDataToContext(config.extra_data(), codec_context);
}

void VideoDecoderConfigToAVCodecContext(const VideoDecoderConfig& config,
                                        AVCodecContext* codec_context) {
  codec_context->codec_type = AVMEDIA_TYPE_VIDEO;
  codec_context->codec_id = VideoCodecToCodecID(config.codec());
  codec_context->profile = VideoCodecProfileToProfileID(config.profile());
  codec_context->coded_width = config.coded_size().width();
  codec_context->coded_height = config.coded_size().height();
  codec_context->pix_fmt = VideoPixelFormatToAVPixelFormat(config.format());
  // Other colour spaces leave |color_range| as the caller had it.
  if (config.color_space() == COLOR_SPACE_JPEG)
    codec_context->color_range = AVCOL_RANGE_JPEG;
  CopyExtraDataToContext(config.extra_data(), codec_context);
}

// Packs the first four SHA-1 bytes, lowest first, so the value does not depend on the machine's
// byte order: 01 02 03 04 gives 0x04030201. The casts to uint32_t come before the shifts because a
// byte of 0x80 or more, promoted to int and shifted by 24, would not fit. The result may be
// negative. |codec_name| must not be null.
int32_t HashCodecName(const char* codec_name) {
  const std::string hash = base::SHA1HashString(codec_name);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(hash.data());
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) |
                              static_cast<uint32_t>(bytes[1]) << 8 |
                              static_cast<uint32_t>(bytes[2]) << 16 |
                              static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace media
