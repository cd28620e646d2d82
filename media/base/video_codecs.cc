#include "media/base/video_codecs.h"

#include "base/logging.h"
#include "base/macros.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"

namespace media {

namespace {

// Indexed by VideoCodec.
const char* const kVideoCodecNames[] = {
    "unknown", "h264", "vc1", "mpeg2video", "mpeg4", "theora", "vp8", "vp9", "hevc",
};
static_assert(arraysize(kVideoCodecNames) == kVideoCodecMax + 1, "every video codec needs a name");

// Indexed by VideoCodecProfile + 1.
const char* const kProfileNames[] = {
    "unknown",
    "h264 baseline",
    "h264 main",
    "h264 extended",
    "h264 high",
    "h264 high 10",
    "h264 high 4:2:2",
    "h264 high 4:4:4 predictive",
    "h264 scalable baseline",
    "h264 scalable high",
    "h264 stereo high",
    "h264 multiview high",
    "vp8",
    "vp9 profile0",
    "vp9 profile1",
    "vp9 profile2",
    "vp9 profile3",
    "hevc main",
    "hevc main 10",
    "hevc main still-picture",
};
static_assert(arraysize(kProfileNames) == VIDEO_CODEC_PROFILE_MAX - VIDEO_CODEC_PROFILE_MIN + 1,
              "every profile needs a name");

}  // namespace

std::string GetCodecName(VideoCodec codec) {
  if (codec >= 0 && codec <= kVideoCodecMax)
    return kVideoCodecNames[codec];
  NOTREACHED();
  return std::string();
}

std::string GetProfileName(VideoCodecProfile profile) {
  if (profile >= VIDEO_CODEC_PROFILE_MIN && profile <= VIDEO_CODEC_PROFILE_MAX)
    return kProfileNames[profile - VIDEO_CODEC_PROFILE_MIN];
  NOTREACHED();
  return std::string();
}

bool ParseNewStyleVp9CodecID(const std::string& codec_id, VideoCodecProfile* profile,
                             uint8_t* level_idc) {
  DCHECK(profile);
  DCHECK(level_idc);
  const std::vector<std::string> fields =
      base::SplitString(codec_id, ".", base::kKeepWhitespace, base::kSplitAll);
  if (fields.size() != 8 || fields[0] != "vp09")
    return false;

  int values[7];
  for (size_t i = 1; i < fields.size(); ++i) {
    if (fields[i].empty() || !base::StringToInt(fields[i], &values[i - 1]) ||
        values[i - 1] < 0) {
      return false;
    }
  }
  const int profile_idc = values[0];
  const int level = values[1];
  const int bit_depth = values[2];
  const int color_space = values[3];
  const int chroma_subsampling = values[4];
  const int transfer_function = values[5];
  const int full_range_flag = values[6];

  if (profile_idc > 3)
    return false;
  if (bit_depth != 8 && bit_depth != 10 && bit_depth != 12)
    return false;
  if (color_space > 7 || chroma_subsampling > 3 || transfer_function > 1 || full_range_flag > 1)
    return false;

  // Only a fully valid id touches the outputs.
  *profile = static_cast<VideoCodecProfile>(VP9PROFILE_PROFILE0 + profile_idc);
  *level_idc = static_cast<uint8_t>(level);
  return true;
}

bool ParseAVCCodecId(const std::string& codec_id, VideoCodecProfile* profile,
                     uint8_t* level_idc) {
  if (!base::StartsWith(codec_id, "avc1.", base::CompareCase::kSensitive) &&
      !base::StartsWith(codec_id, "avc3.", base::CompareCase::kSensitive)) {
    return false;
  }
  uint32_t elem = 0;
  if (codec_id.size() != 11 || !base::HexStringToUInt(codec_id.substr(5), &elem)) {
    DVLOG(4) << __func__ << ": invalid avc codec id (" << codec_id << ")";
    return false;
  }

  const uint8_t level_byte = elem & 0xFF;
  const uint8_t constraints_byte = (elem >> 8) & 0xFF;
  const uint8_t profile_idc = (elem >> 16) & 0xFF;

  // The two low bits of the constraint byte are reserved and must be 0.
  if (constraints_byte & 3) {
    DVLOG(4) << __func__ << ": non-zero reserved bits in codec id " << codec_id;
    return false;
  }

  VideoCodecProfile out_profile = VIDEO_CODEC_PROFILE_UNKNOWN;
  switch (profile_idc) {
    case 66: out_profile = H264PROFILE_BASELINE; break;
    case 77: out_profile = H264PROFILE_MAIN; break;
    case 83: out_profile = H264PROFILE_SCALABLEBASELINE; break;
    case 86: out_profile = H264PROFILE_SCALABLEHIGH; break;
    case 88: out_profile = H264PROFILE_EXTENDED; break;
    case 100: out_profile = H264PROFILE_HIGH; break;
    case 110: out_profile = H264PROFILE_HIGH10PROFILE; break;
    case 118: out_profile = H264PROFILE_MULTIVIEWHIGH; break;
    case 122: out_profile = H264PROFILE_HIGH422PROFILE; break;
    case 128: out_profile = H264PROFILE_STEREOHIGH; break;
    case 244: out_profile = H264PROFILE_HIGH444PREDICTIVEPROFILE; break;
    default:
      DVLOG(1) << "Warning: unrecognized AVC/H.264 profile " << profile_idc;
      return false;
  }

  // Constraint flags narrow the profile a decoder must support.
  if ((constraints_byte & 0x20) && out_profile > H264PROFILE_EXTENDED)
    out_profile = H264PROFILE_EXTENDED;
  if ((constraints_byte & 0x40) && out_profile > H264PROFILE_MAIN)
    out_profile = H264PROFILE_MAIN;
  if (constraints_byte & 0x80)
    out_profile = H264PROFILE_BASELINE;

  if (level_idc)
    *level_idc = level_byte;
  if (profile)
    *profile = out_profile;
  return true;
}

VideoCodec StringToVideoCodec(const std::string& codec_id) {
  const std::vector<std::string> elem =
      base::SplitString(codec_id, ".", base::kTrimWhitespace, base::kSplitAll);
  if (elem.empty())
    return kUnknownVideoCodec;
  VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
  uint8_t level = 0;
  if (codec_id == "vp8" || codec_id == "vp8.0")
    return kCodecVP8;
  if (ParseNewStyleVp9CodecID(codec_id, &profile, &level) || codec_id == "vp9" ||
      codec_id == "vp9.0") {
    return kCodecVP9;
  }
  if (codec_id == "theora")
    return kCodecTheora;
  if (ParseAVCCodecId(codec_id, &profile, &level))
    return kCodecH264;
  return kUnknownVideoCodec;
}

}  // namespace media
