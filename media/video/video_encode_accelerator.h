#ifndef MEDIA_VIDEO_VIDEO_ENCODE_ACCELERATOR_H_
#define MEDIA_VIDEO_VIDEO_ENCODE_ACCELERATOR_H_

#include <stdint.h>

#include <vector>

#include "media/base/video_codecs.h"
#include "ui/gfx/geometry/size.h"

namespace media {

// What a hardware video encoder reports about itself.
class VideoEncodeAccelerator {
 public:
  // One codec profile the encoder handles, with its largest size and frame
  // rate.
  struct SupportedProfile {
    SupportedProfile();
    ~SupportedProfile();

    VideoCodecProfile profile;
    gfx::Size max_resolution;
    uint32_t max_framerate_numerator;
    uint32_t max_framerate_denominator;
  };
  using SupportedProfiles = std::vector<SupportedProfile>;
};

}  // namespace media

#endif  // MEDIA_VIDEO_VIDEO_ENCODE_ACCELERATOR_H_
