#include "media/base/media_file_checker.h"

#include <string>

#include "base/files/file.h"
#include "base/time/time.h"
#include "media/base/test_data_util.h"
#include "gtest/gtest.h"

namespace media {

namespace {

bool RunMediaFileChecker(const std::string& filename, base::TimeDelta check_time) {
  base::File file(GetTestDataFilePath(filename), base::File::FLAG_OPEN_EXISTING | base::File::FLAG_READ);
  EXPECT_TRUE(file.IsValid());
  MediaFileChecker checker(std::move(file));
  return checker.Start(check_time);
}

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

TEST(MediaFileCheckerTest, StartsOnce) {
  base::File file(GetTestDataFilePath("sfx.ogg"), base::File::FLAG_OPEN_EXISTING | base::File::FLAG_READ);
  MediaFileChecker checker(std::move(file));
  EXPECT_TRUE(checker.Start(base::TimeDelta::FromMilliseconds(100)));
  EXPECT_FALSE(checker.Start(base::TimeDelta::FromMilliseconds(100)));
}

}  // namespace media
