/*
 * Translates between the media enumerations and their counterparts in the RPC messages, name by
 * name. Where both directions exist under the same names, ENUM_CONVERSIONS expands one list into a
 * pair of functions, so the two directions cannot cover different names, and a name that either
 * side lacks stops the build. The promise exceptions reuse the list idea with case macros of their
 * own, while buffering state and demuxer status go one way only and spell out their switch. The
 * functions keep no state; an unknown number comes back as an empty base::Optional, without a log
 * line.
 */
#include "media/remoting/proto_enum_utils.h"

namespace media {
namespace remoting {

// Each enumeration that crosses both ways has one list of its names, which
// are the same on both sides, and each direction is a switch over it. One
// case per enumerator, never a cast: a number outside the input enumeration
// falls through to no value.
#define CASE_RETURN_OTHER(x) \
  case OriginType::x:        \
    return OtherType::x;

// Both directions over one list of names: |to_media| takes the RPC type
// |ProtoType|, whose values are named in |ProtoScope|; |to_proto| takes
// |MediaType|, whose values are named in |MediaScope|.
#define ENUM_CONVERSIONS(NAMES, MediaType, MediaScope, to_media, ProtoType, ProtoScope, to_proto) \
  base::Optional<MediaType> to_media(ProtoType value) {                                         \
    using OriginType = ProtoScope;                                                              \
    using OtherType = MediaScope;                                                               \
    switch (value) { NAMES(CASE_RETURN_OTHER) }                                                 \
    return base::nullopt;                                                                       \
  }                                                                                             \
  base::Optional<ProtoType> to_proto(MediaType value) {                                         \
    using OriginType = MediaScope;                                                              \
    using OtherType = ProtoScope;                                                               \
    switch (value) { NAMES(CASE_RETURN_OTHER) }                                                 \
    return base::nullopt;                                                                       \
  }

// A list takes the name of another macro as X and applies it to each entry, so it yields nothing
// until ENUM_CONVERSIONS passes CASE_RETURN_OTHER in. The order of entries has no effect, since
// each becomes a separate case label, but a name listed twice would give two equal labels and fail
// to compile.
#define CIPHER_MODES(X)      \
  X(CIPHER_MODE_UNENCRYPTED) \
  X(CIPHER_MODE_AES_CTR)     \
  X(CIPHER_MODE_AES_CBC)

// Expands to two complete function definitions, which is why no semicolon follows. For
// CIPHER_MODE_AES_CTR the first gets "case pb::EncryptionScheme::CIPHER_MODE_AES_CTR: return
// EncryptionScheme::CIPHER_MODE_AES_CTR;" and the second gets the same line with the scopes
// swapped. Type and scope are separate arguments because here the enumerators are named through
// the enclosing class, not through the enumeration. CASE_RETURN_OTHER is looked up where this is
// used, not where ENUM_CONVERSIONS is defined, so both macros have to stay defined until the last
// use below.
ENUM_CONVERSIONS(CIPHER_MODES,
                 EncryptionScheme::CipherMode,
                 EncryptionScheme,
                 ToMediaEncryptionSchemeCipherMode,
                 pb::EncryptionScheme::CipherMode,
                 pb::EncryptionScheme,
                 ToProtoEncryptionSchemeCipherMode)

#define AUDIO_CODECS(X) \
  X(kUnknownAudioCodec) \
  X(kCodecAAC)          \
  X(kCodecMP3)          \
  X(kCodecPCM)          \
  X(kCodecVorbis)       \
  X(kCodecFLAC)         \
  X(kCodecAMR_NB)       \
  X(kCodecAMR_WB)       \
  X(kCodecPCM_MULAW)    \
  X(kCodecGSM_MS)       \
  X(kCodecPCM_S16BE)    \
  X(kCodecPCM_S24BE)    \
  X(kCodecOpus)         \
  X(kCodecEAC3)         \
  X(kCodecPCM_ALAW)     \
  X(kCodecALAC)         \
  X(kCodecAC3)

ENUM_CONVERSIONS(AUDIO_CODECS,
                 AudioCodec,
                 AudioCodec,
                 ToMediaAudioCodec,
                 pb::AudioDecoderConfig::Codec,
                 pb::AudioDecoderConfig,
                 ToProtoAudioDecoderConfigCodec)

#define SAMPLE_FORMATS(X)   \
  X(kUnknownSampleFormat)   \
  X(kSampleFormatU8)        \
  X(kSampleFormatS16)       \
  X(kSampleFormatS32)       \
  X(kSampleFormatF32)       \
  X(kSampleFormatPlanarS16) \
  X(kSampleFormatPlanarF32) \
  X(kSampleFormatPlanarS32) \
  X(kSampleFormatS24)       \
  X(kSampleFormatAc3)       \
  X(kSampleFormatEac3)

ENUM_CONVERSIONS(SAMPLE_FORMATS,
                 SampleFormat,
                 SampleFormat,
                 ToMediaSampleFormat,
                 pb::AudioDecoderConfig::SampleFormat,
                 pb::AudioDecoderConfig,
                 ToProtoAudioDecoderConfigSampleFormat)

#define CHANNEL_LAYOUTS(X)                  \
  X(CHANNEL_LAYOUT_NONE)                    \
  X(CHANNEL_LAYOUT_UNSUPPORTED)             \
  X(CHANNEL_LAYOUT_MONO)                    \
  X(CHANNEL_LAYOUT_STEREO)                  \
  X(CHANNEL_LAYOUT_2_1)                     \
  X(CHANNEL_LAYOUT_SURROUND)                \
  X(CHANNEL_LAYOUT_4_0)                     \
  X(CHANNEL_LAYOUT_2_2)                     \
  X(CHANNEL_LAYOUT_QUAD)                    \
  X(CHANNEL_LAYOUT_5_0)                     \
  X(CHANNEL_LAYOUT_5_1)                     \
  X(CHANNEL_LAYOUT_5_0_BACK)                \
  X(CHANNEL_LAYOUT_5_1_BACK)                \
  X(CHANNEL_LAYOUT_7_0)                     \
  X(CHANNEL_LAYOUT_7_1)                     \
  X(CHANNEL_LAYOUT_7_1_WIDE)                \
  X(CHANNEL_LAYOUT_STEREO_DOWNMIX)          \
  X(CHANNEL_LAYOUT_2POINT1)                 \
  X(CHANNEL_LAYOUT_3_1)                     \
  X(CHANNEL_LAYOUT_4_1)                     \
  X(CHANNEL_LAYOUT_6_0)                     \
  X(CHANNEL_LAYOUT_6_0_FRONT)               \
  X(CHANNEL_LAYOUT_HEXAGONAL)               \
  X(CHANNEL_LAYOUT_6_1)                     \
  X(CHANNEL_LAYOUT_6_1_BACK)                \
  X(CHANNEL_LAYOUT_6_1_FRONT)               \
  X(CHANNEL_LAYOUT_7_0_FRONT)               \
  X(CHANNEL_LAYOUT_7_1_WIDE_BACK)           \
  X(CHANNEL_LAYOUT_OCTAGONAL)               \
  X(CHANNEL_LAYOUT_DISCRETE)                \
  X(CHANNEL_LAYOUT_STEREO_AND_KEYBOARD_MIC) \
  X(CHANNEL_LAYOUT_4_1_QUAD_SIDE)

ENUM_CONVERSIONS(CHANNEL_LAYOUTS,
                 ChannelLayout,
                 ChannelLayout,
                 ToMediaChannelLayout,
                 pb::AudioDecoderConfig::ChannelLayout,
                 pb::AudioDecoderConfig,
                 ToProtoAudioDecoderConfigChannelLayout)

#define VIDEO_CODECS(X) \
  X(kUnknownVideoCodec) \
  X(kCodecH264)         \
  X(kCodecVC1)          \
  X(kCodecMPEG2)        \
  X(kCodecMPEG4)        \
  X(kCodecTheora)       \
  X(kCodecVP8)          \
  X(kCodecVP9)          \
  X(kCodecHEVC)

ENUM_CONVERSIONS(VIDEO_CODECS,
                 VideoCodec,
                 VideoCodec,
                 ToMediaVideoCodec,
                 pb::VideoDecoderConfig::Codec,
                 pb::VideoDecoderConfig,
                 ToProtoVideoDecoderConfigCodec)

#define VIDEO_CODEC_PROFILES(X)           \
  X(VIDEO_CODEC_PROFILE_UNKNOWN)          \
  X(H264PROFILE_BASELINE)                 \
  X(H264PROFILE_MAIN)                     \
  X(H264PROFILE_EXTENDED)                 \
  X(H264PROFILE_HIGH)                     \
  X(H264PROFILE_HIGH10PROFILE)            \
  X(H264PROFILE_HIGH422PROFILE)           \
  X(H264PROFILE_HIGH444PREDICTIVEPROFILE) \
  X(H264PROFILE_SCALABLEBASELINE)         \
  X(H264PROFILE_SCALABLEHIGH)             \
  X(H264PROFILE_STEREOHIGH)               \
  X(H264PROFILE_MULTIVIEWHIGH)            \
  X(VP8PROFILE_ANY)                       \
  X(VP9PROFILE_PROFILE0)                  \
  X(VP9PROFILE_PROFILE1)                  \
  X(VP9PROFILE_PROFILE2)                  \
  X(VP9PROFILE_PROFILE3)                  \
  X(HEVCPROFILE_MAIN)                     \
  X(HEVCPROFILE_MAIN10)                   \
  X(HEVCPROFILE_MAIN_STILL_PICTURE)

ENUM_CONVERSIONS(VIDEO_CODEC_PROFILES,
                 VideoCodecProfile,
                 VideoCodecProfile,
                 ToMediaVideoCodecProfile,
                 pb::VideoDecoderConfig::Profile,
                 pb::VideoDecoderConfig,
                 ToProtoVideoDecoderConfigProfile)

#define VIDEO_PIXEL_FORMATS(X) \
  X(PIXEL_FORMAT_UNKNOWN)      \
  X(PIXEL_FORMAT_I420)         \
  X(PIXEL_FORMAT_YV12)         \
  X(PIXEL_FORMAT_YV16)         \
  X(PIXEL_FORMAT_YV12A)        \
  X(PIXEL_FORMAT_YV24)         \
  X(PIXEL_FORMAT_NV12)         \
  X(PIXEL_FORMAT_NV21)         \
  X(PIXEL_FORMAT_UYVY)         \
  X(PIXEL_FORMAT_YUY2)         \
  X(PIXEL_FORMAT_ARGB)         \
  X(PIXEL_FORMAT_XRGB)         \
  X(PIXEL_FORMAT_RGB24)        \
  X(PIXEL_FORMAT_RGB32)        \
  X(PIXEL_FORMAT_MJPEG)        \
  X(PIXEL_FORMAT_MT21)         \
  X(PIXEL_FORMAT_YUV420P9)     \
  X(PIXEL_FORMAT_YUV420P10)    \
  X(PIXEL_FORMAT_YUV422P9)     \
  X(PIXEL_FORMAT_YUV422P10)    \
  X(PIXEL_FORMAT_YUV444P9)     \
  X(PIXEL_FORMAT_YUV444P10)    \
  X(PIXEL_FORMAT_YUV420P12)    \
  X(PIXEL_FORMAT_YUV422P12)    \
  X(PIXEL_FORMAT_YUV444P12)    \
  X(PIXEL_FORMAT_Y8)           \
  X(PIXEL_FORMAT_Y16)          \
  X(PIXEL_FORMAT_I422)

ENUM_CONVERSIONS(VIDEO_PIXEL_FORMATS,
                 VideoPixelFormat,
                 VideoPixelFormat,
                 ToMediaVideoPixelFormat,
                 pb::VideoDecoderConfig::Format,
                 pb::VideoDecoderConfig,
                 ToProtoVideoDecoderConfigFormat)

#define COLOR_SPACES(X)      \
  X(COLOR_SPACE_UNSPECIFIED) \
  X(COLOR_SPACE_JPEG)        \
  X(COLOR_SPACE_HD_REC709)   \
  X(COLOR_SPACE_SD_REC601)

ENUM_CONVERSIONS(COLOR_SPACES,
                 ColorSpace,
                 ColorSpace,
                 ToMediaColorSpace,
                 pb::VideoDecoderConfig::ColorSpace,
                 pb::VideoDecoderConfig,
                 ToProtoVideoDecoderConfigColorSpace)

base::Optional<BufferingState> ToMediaBufferingState(
    pb::RendererClientOnBufferingStateChange::State value) {
  using OriginType = pb::RendererClientOnBufferingStateChange;
  using OtherType = BufferingState;
  // There is no default label on purpose of the pattern used throughout: a compiler that warns
  // about unhandled enumerators can then point at a state added to the RPC message but not here,
  // which a default would hide.
  switch (value) {
    // OriginType is the message class rather than its State enumeration, because protobuf makes
    // the values of a nested enumeration available as constants of the class. OtherType can be the
    // enumeration itself, since C++ lets an unscoped enumerator be qualified by its type.
    CASE_RETURN_OTHER(BUFFERING_HAVE_NOTHING)
    CASE_RETURN_OTHER(BUFFERING_HAVE_ENOUGH)
  }
  // Reached only when no case matched; with states 0 and 1, both -1 and 2 end up here.
  return base::nullopt;
}

// These names have to exist both in the media CdmKeyInformation class and in the RPC message of
// the same name. A status added to one side alone cannot be listed here and so would convert to no
// value.
#define KEY_STATUSES(X) \
  X(USABLE)             \
  X(INTERNAL_ERROR)     \
  X(EXPIRED)            \
  X(OUTPUT_RESTRICTED)  \
  X(OUTPUT_DOWNSCALED)  \
  X(KEY_STATUS_PENDING) \
  X(RELEASED)

// The two classes share a name and differ only by the pb namespace, so swapping the scope
// arguments is an easy slip. The last function converts the status alone, although its name
// mentions the whole key information; the key id and system code are copied by
// ConvertCdmKeyInfoToProto.
ENUM_CONVERSIONS(KEY_STATUSES,
                 CdmKeyInformation::KeyStatus,
                 CdmKeyInformation,
                 ToMediaCdmKeyInformationKeyStatus,
                 pb::CdmKeyInformation::KeyStatus,
                 pb::CdmKeyInformation,
                 ToProtoCdmKeyInformation)

// The exception names differ: the RPC ones carry a prefix.
#define CDM_EXCEPTIONS(X) \
  X(NOT_SUPPORTED_ERROR)  \
  X(INVALID_STATE_ERROR)  \
  X(INVALID_ACCESS_ERROR) \
  X(QUOTA_EXCEEDED_ERROR) \
  X(UNKNOWN_ERROR)        \
  X(CLIENT_ERROR)         \
  X(OUTPUT_ERROR)

#define CASE_RETURN_MEDIA_EXCEPTION(x) \
  case pb::CDM_EXCEPTION_##x:          \
    return CdmPromise::x;
#define CASE_RETURN_PROTO_EXCEPTION(x) \
  case CdmPromise::x:                  \
    return pb::CDM_EXCEPTION_##x;

base::Optional<CdmPromise::Exception> ToCdmPromiseException(pb::CdmException value) {
  // The ## operator pastes the prefix on, so QUOTA_EXCEEDED_ERROR becomes "case
  // pb::CDM_EXCEPTION_QUOTA_EXCEEDED_ERROR: return CdmPromise::QUOTA_EXCEEDED_ERROR;". No
  // OriginType or OtherType alias is needed, because the case macros name both scopes themselves.
  switch (value) { CDM_EXCEPTIONS(CASE_RETURN_MEDIA_EXCEPTION) }
  // Exceptions are numbered 0 to 6 on both sides, so 7 is the first number to arrive here.
  return base::nullopt;
}

// The reverse of ToCdmPromiseException, built from the same CDM_EXCEPTIONS list, so an exception
// that one of them knows is known to the other as well.
base::Optional<pb::CdmException> ToProtoCdmException(CdmPromise::Exception value) {
  // Here the prefix is pasted onto the returned name instead of the label: CLIENT_ERROR returns
  // pb::CDM_EXCEPTION_CLIENT_ERROR.
  switch (value) { CDM_EXCEPTIONS(CASE_RETURN_PROTO_EXCEPTION) }
  return base::nullopt;
}

#undef CASE_RETURN_PROTO_EXCEPTION
#undef CASE_RETURN_MEDIA_EXCEPTION

// Exists only towards the RPC side, so it has no list: a list pays off when two switches have to
// agree. It still uses CASE_RETURN_OTHER and therefore has to stand above the #undef lines.
base::Optional<pb::DemuxerStreamReadUntilCallback::Status> ToProtoDemuxerStreamStatus(
    DemuxerStream::Status value) {
  using OriginType = DemuxerStream;
  using OtherType = pb::DemuxerStreamReadUntilCallback;
  // As above, the aliases name the classes that enclose the two Status enumerations, and a missing
  // default keeps an unhandled status visible to compiler warnings.
  switch (value) {
    // The same name is needed in both scopes; renaming a status on one side breaks the build here
    // instead of silently changing what is sent.
    CASE_RETURN_OTHER(kOk)
    CASE_RETURN_OTHER(kAborted)
    CASE_RETURN_OTHER(kConfigChanged)
  }
  // A status other than these three, such as 3, gives no value instead of being passed on as a
  // bare number.
  return base::nullopt;
}

#undef ENUM_CONVERSIONS
#undef CASE_RETURN_OTHER

}  // namespace remoting
}  // namespace media
