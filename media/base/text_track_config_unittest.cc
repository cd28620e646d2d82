#include "media/base/text_track_config.h"

#include "gtest/gtest.h"

namespace media {

TEST(TextTrackConfigTest, Matches) {
  const TextTrackConfig config(kTextSubtitles, "label", "en", "1");
  EXPECT_TRUE(config.Matches(TextTrackConfig(config)));
  EXPECT_FALSE(config.Matches(TextTrackConfig(kTextCaptions, "label", "en", "1")));
  EXPECT_FALSE(config.Matches(TextTrackConfig(kTextSubtitles, "other", "en", "1")));
  EXPECT_FALSE(config.Matches(TextTrackConfig(kTextSubtitles, "label", "fr", "1")));
  EXPECT_FALSE(config.Matches(TextTrackConfig(kTextSubtitles, "label", "en", "2")));

  EXPECT_EQ(kTextNone, TextTrackConfig().kind());
  EXPECT_TRUE(TextTrackConfig().Matches(TextTrackConfig()));
}

}  // namespace media
