/*
 * Checks that a track starts without an id and accepts one once, and that each type has its text.
 */
#include "media/base/media_track.h"

#include "gtest/gtest.h"

namespace media {

TEST(MediaTrackTest, Id) {
  MediaTrack track(MediaTrack::Audio, 2, "main", "label", "en");
  EXPECT_EQ("", track.id());
  track.set_id("1");
  EXPECT_EQ("1", track.id());
  EXPECT_EQ(2, track.bytestream_track_id());
  // The id is already "1", so the first check in set_id() fails.
  EXPECT_DEATH(track.set_id("2"), "id_.empty\\(\\)");
}

TEST(MediaTrackTest, TrackTypeToStr) {
  EXPECT_STREQ("text", TrackTypeToStr(MediaTrack::Text));
  EXPECT_STREQ("audio", TrackTypeToStr(MediaTrack::Audio));
  EXPECT_STREQ("video", TrackTypeToStr(MediaTrack::Video));
}

}  // namespace media
