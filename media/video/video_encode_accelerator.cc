/*
 * An encoder profile starts as unknown with a frame rate of 0/0, not to be divided until filled
 * in.
 */
#include "media/video/video_encode_accelerator.h"

namespace media {

VideoEncodeAccelerator::SupportedProfile::SupportedProfile()
    : profile(VIDEO_CODEC_PROFILE_UNKNOWN),
      max_framerate_numerator(0),
      max_framerate_denominator(0) {}

VideoEncodeAccelerator::SupportedProfile::~SupportedProfile() = default;

}  // namespace media
