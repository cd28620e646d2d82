#include "media/base/video_decoder_config.h"

#include <cmath>
#include <limits>

#include "gtest/gtest.h"
#include "media/base/media_util.h"

namespace media {

static const gfx::Size kCodedSize(320, 240);
static const gfx::Rect kVisibleRect(320, 240);
static const gfx::Size kNaturalSize(320, 240);

namespace {

VideoDecoderConfig MakeConfig(const gfx::Size& natural_size = kNaturalSize,
                              const gfx::Rect& visible_rect = kVisibleRect) {
  return VideoDecoderConfig(kCodecVP8, VP8PROFILE_ANY, PIXEL_FORMAT_YV12, COLOR_SPACE_UNSPECIFIED,
                            kCodedSize, visible_rect, natural_size, EmptyExtraData(),
                            Unencrypted());
}

}  // namespace

TEST(VideoDecoderConfigTest, Invalid_UnsupportedPixelFormat) {
  VideoDecoderConfig config(kCodecVP8, VIDEO_CODEC_PROFILE_UNKNOWN, PIXEL_FORMAT_UNKNOWN,
                            COLOR_SPACE_UNSPECIFIED, kCodedSize, kVisibleRect, kNaturalSize,
                            EmptyExtraData(), Unencrypted());
  EXPECT_FALSE(config.IsValidConfig());
}

// The natural sizes of 320x240 under pixel aspect ratios that no decoder can
// use: a zero, negative or very small ratio, or one too wide to allocate.
TEST(VideoDecoderConfigTest, Invalid_AspectRatios) {
  const struct {
    const char* ratio;
    gfx::Size natural_size;
  } kCases[] = {
      {"0/1", gfx::Size(0, 240)},  {"1/0", gfx::Size()},      {"-1/1", gfx::Size()},
      {"1/-1", gfx::Size()},       {"103/1", gfx::Size(32960, 240)},
      {"1/641", gfx::Size(0, 240)},
  };
  for (const auto& c : kCases)
    EXPECT_FALSE(MakeConfig(c.natural_size).IsValidConfig()) << c.ratio;
}

TEST(VideoDecoderConfigTest, SizeLimits) {
  EXPECT_TRUE(MakeConfig().IsValidConfig());
  EXPECT_TRUE(MakeConfig(gfx::Size(32767, 240)).IsValidConfig());
  EXPECT_FALSE(MakeConfig(gfx::Size(32768, 240)).IsValidConfig());
  EXPECT_FALSE(MakeConfig(kNaturalSize, gfx::Rect(1, 0, 320, 240)).IsValidConfig());
  EXPECT_FALSE(MakeConfig(kNaturalSize, gfx::Rect(-1, 0, 100, 100)).IsValidConfig());
  EXPECT_FALSE(MakeConfig(kNaturalSize, gfx::Rect()).IsValidConfig());
}

TEST(VideoDecoderConfigTest, Default) {
  VideoDecoderConfig config;
  EXPECT_FALSE(config.IsValidConfig());
  EXPECT_EQ(VIDEO_CODEC_PROFILE_UNKNOWN, config.profile());
  EXPECT_EQ(COLOR_SPACE_UNSPECIFIED, config.color_space());
  EXPECT_FALSE(config.hdr_metadata());
}

TEST(VideoDecoderConfigTest, ColorSpaceInfo) {
  VideoDecoderConfig config(kCodecVP8, VP8PROFILE_ANY, PIXEL_FORMAT_YV12, COLOR_SPACE_HD_REC709,
                            kCodedSize, kVisibleRect, kNaturalSize, EmptyExtraData(),
                            Unencrypted());
  EXPECT_EQ(gfx::ColorSpace::CreateREC709(), config.color_space_info());

  // An unspecified code keeps what was there.
  config.Initialize(kCodecVP8, VP8PROFILE_ANY, PIXEL_FORMAT_YV12, COLOR_SPACE_UNSPECIFIED,
                    kCodedSize, kVisibleRect, kNaturalSize, EmptyExtraData(), Unencrypted());
  EXPECT_EQ(gfx::ColorSpace::CreateREC709(), config.color_space_info());

  // Only the full description takes part in matching.
  VideoDecoderConfig other = MakeConfig();
  EXPECT_FALSE(config.Matches(other));
  other.set_color_space_info(gfx::ColorSpace::CreateREC709());
  EXPECT_TRUE(config.Matches(other));

  config.Initialize(kCodecVP8, VP8PROFILE_ANY, PIXEL_FORMAT_YV12, COLOR_SPACE_JPEG, kCodedSize,
                    kVisibleRect, kNaturalSize, EmptyExtraData(), Unencrypted());
  EXPECT_EQ(gfx::ColorSpace::CreateJpeg(), config.color_space_info());
}

TEST(VideoDecoderConfigTest, HdrMetadata) {
  VideoDecoderConfig config = MakeConfig();
  HDRMetadata first;
  first.max_cll = 1000;
  config.set_hdr_metadata(first);
  EXPECT_FALSE(config.Matches(MakeConfig()));
  EXPECT_FALSE(MakeConfig().Matches(config));

  HDRMetadata second;
  second.max_fall = 400;
  config.set_hdr_metadata(second);
  ASSERT_TRUE(config.hdr_metadata());
  EXPECT_EQ(second, *config.hdr_metadata());

  VideoDecoderConfig copy = config;
  EXPECT_TRUE(copy.Matches(config));

  // A NaN never compares equal, not even to itself.
  HDRMetadata nan;
  nan.mastering_metadata.luminance_min = std::numeric_limits<float>::quiet_NaN();
  config.set_hdr_metadata(nan);
  EXPECT_FALSE(config.Matches(config));
}

TEST(VideoDecoderConfigTest, Matches) {
  EXPECT_TRUE(MakeConfig().Matches(MakeConfig()));
  EXPECT_FALSE(MakeConfig().Matches(MakeConfig(gfx::Size(321, 240))));

  VideoDecoderConfig with_extra_data = MakeConfig();
  with_extra_data.SetExtraData({1});
  EXPECT_FALSE(MakeConfig().Matches(with_extra_data));

  VideoDecoderConfig encrypted = MakeConfig();
  encrypted.SetIsEncrypted(true);
  EXPECT_FALSE(MakeConfig().Matches(encrypted));

  // The legacy colour code alone makes no difference.
  VideoDecoderConfig jpeg_code(kCodecVP8, VP8PROFILE_ANY, PIXEL_FORMAT_YV12, COLOR_SPACE_JPEG,
                               kCodedSize, kVisibleRect, kNaturalSize, EmptyExtraData(),
                               Unencrypted());
  VideoDecoderConfig plain = MakeConfig();
  plain.set_color_space_info(gfx::ColorSpace::CreateJpeg());
  EXPECT_TRUE(plain.Matches(jpeg_code));
}

TEST(VideoDecoderConfigTest, AsHumanReadableString) {
  EXPECT_EQ(
      "codec: vp8 format: 2 profile: vp8 coded size: [320,240] visible rect: [0,0,320,240] "
      "natural size: [320,240] has extra data? false encrypted? false",
      MakeConfig().AsHumanReadableString());

  VideoDecoderConfig config;
  config.SetExtraData({1});
  config.SetIsEncrypted(true);
  EXPECT_EQ(
      "codec: unknown format: 0 profile: unknown coded size: [0,0] visible rect: [0,0,0,0] "
      "natural size: [0,0] has extra data? true encrypted? true",
      config.AsHumanReadableString());
}

TEST(VideoDecoderConfigTest, SetIsEncrypted) {
  VideoDecoderConfig config = MakeConfig();
  EXPECT_DEATH(config.SetIsEncrypted(false), "Config is already clear.");
  config.SetIsEncrypted(true);
  EXPECT_TRUE(config.encryption_scheme().Matches(AesCtrEncryptionScheme()));
  EXPECT_DEATH(config.SetIsEncrypted(true), "Config is already encrypted.");
  config.SetIsEncrypted(false);
  EXPECT_FALSE(config.is_encrypted());
}

}  // namespace media
