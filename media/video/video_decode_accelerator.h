#ifndef MEDIA_VIDEO_VIDEO_DECODE_ACCELERATOR_H_
#define MEDIA_VIDEO_VIDEO_DECODE_ACCELERATOR_H_

#include <stdint.h>

#include <vector>

#include "media/base/video_codecs.h"
#include "ui/gfx/geometry/size.h"

namespace media {

// What a hardware video decoder reports about itself.
class VideoDecodeAccelerator {
 public:
  // One codec profile the decoder handles, with the range of sizes.
  struct SupportedProfile {
    VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
    gfx::Size max_resolution;
    gfx::Size min_resolution;
    bool encrypted_only = false;
  };
  using SupportedProfiles = std::vector<SupportedProfile>;

  struct Capabilities {
    Capabilities();
    Capabilities(const Capabilities& other);
    ~Capabilities();

    SupportedProfiles supported_profiles;
    // Capability bits of the decoder.
    uint32_t flags;
  };
};

}  // namespace media

#endif  // MEDIA_VIDEO_VIDEO_DECODE_ACCELERATOR_H_
