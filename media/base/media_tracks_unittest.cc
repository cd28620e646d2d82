/*
 * Checks how a track collection files decoder configs by bytestream id. Audio and video configs
 * are looked up apart, so one id may serve a track of each kind, and a lookup that finds nothing
 * yields an invalid config instead of failing. Each test builds its own collection from the same
 * Vorbis config, the first two with a normal video config as well.
 */
#include "media/base/media_tracks.h"

#include "gtest/gtest.h"
#include "media/base/channel_layout.h"
#include "media/base/media_util.h"
#include "media/base/sample_format.h"
#include "media/base/test_helpers.h"

namespace media {

namespace {

AudioDecoderConfig VorbisConfig() {
  return AudioDecoderConfig(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 44100,
                            EmptyExtraData(), Unencrypted());
}

}  // namespace

TEST(MediaTracksTest, AudioAndVideoMayShareBytestreamId) {
  MediaTracks tracks;
  MediaTrack* audio = tracks.AddAudioTrack(VorbisConfig(), 1, "main", "a", "en");
  MediaTrack* video = tracks.AddVideoTrack(TestVideoConfig::Normal(), 1, "main", "v", "");
  ASSERT_EQ(2u, tracks.tracks().size());
  EXPECT_EQ(audio, tracks.tracks()[0].get());
  EXPECT_EQ(video, tracks.tracks()[1].get());
  EXPECT_EQ(MediaTrack::Audio, audio->type());
  // No id has been assigned yet, so the new track still reports an empty one.
  EXPECT_EQ("", audio->id());
  EXPECT_TRUE(tracks.getAudioConfig(1).Matches(VorbisConfig()));
  EXPECT_TRUE(tracks.getVideoConfig(1).Matches(TestVideoConfig::Normal()));
}

TEST(MediaTracksTest, MissingConfigIsInvalid) {
  MediaTracks tracks;
  tracks.AddAudioTrack(VorbisConfig(), 1, "main", "", "");
  tracks.AddVideoTrack(TestVideoConfig::Normal(), 2, "main", "", "");
  EXPECT_FALSE(tracks.getAudioConfig(2).IsValidConfig());
  EXPECT_FALSE(tracks.getVideoConfig(1).IsValidConfig());
  // Misses of one kind share a single invalid config: ids 2 and 3 give the same address.
  EXPECT_EQ(&tracks.getAudioConfig(2), &tracks.getAudioConfig(3));
  EXPECT_EQ(&tracks.getVideoConfig(1), &tracks.getVideoConfig(3));
}

TEST(MediaTracksDeathTest, DuplicateAudioId) {
  MediaTracks tracks;
  tracks.AddAudioTrack(VorbisConfig(), 1, "main", "", "");
  // Only this second add may die; the pattern ties the death to the duplicate check on the audio
  // map.
  EXPECT_DEATH(tracks.AddAudioTrack(VorbisConfig(), 1, "main", "", ""),
               "audio_configs_.find\\(bytestream_track_id\\) == audio_configs_.end\\(\\)");
}

}  // namespace media
