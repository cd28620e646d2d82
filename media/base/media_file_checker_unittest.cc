#include "media/base/media_file_checker.h"

#include <string>

#include "base/files/file.h"
#include "base/time/tick_clock.h"
#include "base/time/time.h"
#include "media/base/test_data_util.h"
#include "media/base/test_media_manifest.h"
#include "gtest/gtest.h"

namespace media {

namespace {

bool RunMediaFileChecker(const std::string& filename, base::TimeDelta check_time) {
  base::File file(GetTestDataFilePath(filename), base::File::FLAG_OPEN_EXISTING | base::File::FLAG_READ);
  EXPECT_TRUE(file.IsValid());
  MediaFileChecker checker(std::move(file));
  return checker.Start(check_time);
}

// A clock one second later at every reading, counting the readings.
class SecondPerReadingClock : public base::TickClock {
 public:
  base::TimeTicks NowTicks() override {
    ++readings;
    return base::TimeTicks() + base::TimeDelta::FromSeconds(readings);
  }
  int readings = 0;
};

}  // namespace

TEST(MediaFileCheckerTest, Verdicts) {
  const struct {
    const char* file;
    bool expected;
  } kCases[] = {
      {"ten_byte_file", false},
      {"bear.ogv", true},
      {"sfx.ogg", true},
      {"sfx.mp3", true},
      // The audio decodes; a video codec without a decoder is no failure.
      {"vorbis_audio_wmv_video.mkv", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(c.expected, RunMediaFileChecker(c.file, base::TimeDelta::FromMilliseconds(100)));
  }
}

// However short the time, one packet is read; a negative or infinite time
// changes nothing.
TEST(MediaFileCheckerTest, CheckTimeLimits) {
  EXPECT_TRUE(RunMediaFileChecker("sfx.ogg", base::TimeDelta()));
  EXPECT_TRUE(RunMediaFileChecker("sfx.ogg", base::TimeDelta::FromMicroseconds(-1)));
  EXPECT_TRUE(RunMediaFileChecker("sfx.ogg", base::TimeDelta::Max()));
}

// The clock is read once for the deadline and once after each packet; a
// check time above 5 seconds is cut to 5, so at most 5 packets are decoded
// here whatever the time asked, of a file with many more.
TEST(MediaFileCheckerTest, CheckTimeIsCutToFiveSeconds) {
  const std::string file = "bear-320x240.webm";
  ASSERT_GT(GetTestFileInt(file, "audio_packets") + GetTestFileInt(file, "video_packets"), 5);
  const struct {
    base::TimeDelta check_time;
    int readings;
  } kCases[] = {
      {base::TimeDelta::FromMicroseconds(-1), 2},
      {base::TimeDelta(), 2},
      {base::TimeDelta::FromSeconds(2), 3},
      {base::TimeDelta::FromSeconds(5), 6},
      {base::TimeDelta::FromSeconds(6), 6},
      {base::TimeDelta::FromHours(1), 6},
      {base::TimeDelta::Max(), 6},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.check_time.InMicroseconds());
    base::File media(GetTestDataFilePath(file),
                     base::File::FLAG_OPEN_EXISTING | base::File::FLAG_READ);
    MediaFileChecker checker(std::move(media));
    SecondPerReadingClock clock;
    checker.set_tick_clock_for_testing(&clock);
    EXPECT_TRUE(checker.Start(c.check_time));
    EXPECT_EQ(c.readings, clock.readings);
  }
}

TEST(MediaFileCheckerTest, StartsOnce) {
  base::File file(GetTestDataFilePath("sfx.ogg"), base::File::FLAG_OPEN_EXISTING | base::File::FLAG_READ);
  MediaFileChecker checker(std::move(file));
  EXPECT_TRUE(checker.Start(base::TimeDelta::FromMilliseconds(100)));
  EXPECT_FALSE(checker.Start(base::TimeDelta::FromMilliseconds(100)));
}

}  // namespace media
