#ifndef MEDIA_BASE_VIDEO_CODECS_H_
#define MEDIA_BASE_VIDEO_CODECS_H_

#include <stdint.h>

#include <string>

namespace media {

// The values travel over IPC and into metrics: never renumber them.
enum VideoCodec : int32_t {
  kUnknownVideoCodec = 0,
  kCodecH264 = 1,
  kCodecVC1 = 2,
  kCodecMPEG2 = 3,
  kCodecMPEG4 = 4,
  kCodecTheora = 5,
  kCodecVP8 = 6,
  kCodecVP9 = 7,
  kCodecHEVC = 8,

  kVideoCodecMax = kCodecHEVC,
};

// The values travel over IPC and into metrics: never renumber them.
enum VideoCodecProfile : int32_t {
  VIDEO_CODEC_PROFILE_UNKNOWN = -1,
  VIDEO_CODEC_PROFILE_MIN = VIDEO_CODEC_PROFILE_UNKNOWN,
  H264PROFILE_MIN = 0,
  H264PROFILE_BASELINE = H264PROFILE_MIN,
  H264PROFILE_MAIN = 1,
  H264PROFILE_EXTENDED = 2,
  H264PROFILE_HIGH = 3,
  H264PROFILE_HIGH10PROFILE = 4,
  H264PROFILE_HIGH422PROFILE = 5,
  H264PROFILE_HIGH444PREDICTIVEPROFILE = 6,
  H264PROFILE_SCALABLEBASELINE = 7,
  H264PROFILE_SCALABLEHIGH = 8,
  H264PROFILE_STEREOHIGH = 9,
  H264PROFILE_MULTIVIEWHIGH = 10,
  H264PROFILE_MAX = H264PROFILE_MULTIVIEWHIGH,
  VP8PROFILE_MIN = 11,
  VP8PROFILE_ANY = VP8PROFILE_MIN,
  VP8PROFILE_MAX = VP8PROFILE_ANY,
  VP9PROFILE_MIN = 12,
  VP9PROFILE_PROFILE0 = VP9PROFILE_MIN,
  VP9PROFILE_PROFILE1 = 13,
  VP9PROFILE_PROFILE2 = 14,
  VP9PROFILE_PROFILE3 = 15,
  VP9PROFILE_MAX = VP9PROFILE_PROFILE3,
  HEVCPROFILE_MIN = 16,
  HEVCPROFILE_MAIN = HEVCPROFILE_MIN,
  HEVCPROFILE_MAIN10 = 17,
  HEVCPROFILE_MAIN_STILL_PICTURE = 18,
  HEVCPROFILE_MAX = HEVCPROFILE_MAIN_STILL_PICTURE,
  VIDEO_CODEC_PROFILE_MAX = HEVCPROFILE_MAX,
};

// Short lower-case names for logs and readable config descriptions.
std::string GetCodecName(VideoCodec codec);
std::string GetProfileName(VideoCodecProfile profile);

// Maps one id of a MIME type's codecs list; unknown ids give
// kUnknownVideoCodec.
VideoCodec StringToVideoCodec(const std::string& codec_id);

// Parses an "avc1.PPCCLL" or "avc3.PPCCLL" id. |profile| and |level_idc| may
// be null; they are written only on success.
bool ParseAVCCodecId(const std::string& codec_id, VideoCodecProfile* profile,
                     uint8_t* level_idc);

// Parses the eight-field "vp09.PP.LL.DD.CC.cc.TT.FF" id. Both outputs are
// required; they are written only on success.
bool ParseNewStyleVp9CodecID(const std::string& codec_id, VideoCodecProfile* profile,
                             uint8_t* level_idc);

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_CODECS_H_
