/*
 * Checks that default-constructed metadata and statistics start out empty, and that a copy keeps
 * the audio config and the rotation.
 */
#include "media/base/pipeline_metadata.h"

#include "gtest/gtest.h"
#include "media/base/media_util.h"
#include "media/base/pipeline_status.h"

namespace media {

TEST(PipelineMetadataTest, Defaults) {
  PipelineMetadata metadata;
  EXPECT_FALSE(metadata.has_audio);
  EXPECT_FALSE(metadata.has_video);
  EXPECT_TRUE(metadata.natural_size.IsEmpty());
  EXPECT_EQ(VIDEO_ROTATION_0, metadata.video_rotation);
  EXPECT_TRUE(metadata.timeline_offset.is_null());
  EXPECT_FALSE(metadata.audio_decoder_config.IsValidConfig());

  // An unknown keyframe distance is kNoTimestamp, not zero, so the counters and this field need
  // different expectations.
  PipelineStatistics stats;
  EXPECT_EQ(0u, stats.audio_bytes_decoded);
  EXPECT_EQ(0u, stats.video_frames_dropped);
  EXPECT_EQ(0, stats.video_memory_usage);
  EXPECT_EQ(kNoTimestamp, stats.video_average_keyframe_distance);
}

TEST(PipelineMetadataTest, CopyKeepsConfigs) {
  PipelineMetadata metadata;
  metadata.has_audio = true;
  metadata.audio_decoder_config =
      AudioDecoderConfig(kCodecOpus, kSampleFormatF32, CHANNEL_LAYOUT_STEREO, 48000, {1, 2},
                         Unencrypted());
  // Differs from the default of VIDEO_ROTATION_0, so a copy that lost the field would fail the
  // check below.
  metadata.video_rotation = VIDEO_ROTATION_90;

  PipelineMetadata copy(metadata);
  EXPECT_TRUE(copy.has_audio);
  EXPECT_TRUE(copy.audio_decoder_config.Matches(metadata.audio_decoder_config));
  EXPECT_EQ(VIDEO_ROTATION_90, copy.video_rotation);
}

}  // namespace media
