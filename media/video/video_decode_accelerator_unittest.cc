/*
 * Checks that a copied capability record holds its own profile list, by emptying the source before
 * the copy is read.
 */
#include "media/video/video_decode_accelerator.h"

#include "gtest/gtest.h"

namespace media {

TEST(VideoDecodeAcceleratorCapabilities, CopyIsIndependent) {
  VideoDecodeAccelerator::Capabilities capabilities;
  EXPECT_TRUE(capabilities.supported_profiles.empty());
  // A plain integer gets no value by itself, so this zero rests on the constructor.
  EXPECT_EQ(0u, capabilities.flags);

  // The codec value and the width (1920, 3840, 5760) differ per entry, so a lost order would show.
  for (int i = 0; i < 3; ++i) {
    VideoDecodeAccelerator::SupportedProfile profile;
    profile.profile = static_cast<VideoCodecProfile>(i);
    profile.max_resolution = gfx::Size(1920 * (i + 1), 1080);
    capabilities.supported_profiles.push_back(profile);
  }
  capabilities.flags = 5;

  VideoDecodeAccelerator::Capabilities copy(capabilities);
  capabilities.supported_profiles.clear();

  ASSERT_EQ(3u, copy.supported_profiles.size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(static_cast<VideoCodecProfile>(i), copy.supported_profiles[i].profile);
    EXPECT_EQ(gfx::Size(1920 * (i + 1), 1080), copy.supported_profiles[i].max_resolution);
  }
  EXPECT_EQ(5u, copy.flags);
}

}  // namespace media
