/*
 * A capability record starts with no profiles and no flags, and copies member by member.
 */
#include "media/video/video_decode_accelerator.h"

namespace media {

VideoDecodeAccelerator::Capabilities::Capabilities() : flags(0) {}

VideoDecodeAccelerator::Capabilities::Capabilities(const Capabilities& other) = default;

VideoDecodeAccelerator::Capabilities::~Capabilities() = default;

}  // namespace media
