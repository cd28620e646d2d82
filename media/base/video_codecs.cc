#include "media/base/video_codecs.h"

#include "base/logging.h"
#include "base/macros.h"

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

}  // namespace media
