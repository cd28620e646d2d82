/*
 * Runs a table of codecs strings through the splitter and compares the whole output with the
 * expected ids.
 */
#include "media/base/mime_util.h"

#include "gtest/gtest.h"

namespace media {

TEST(MimeUtilTest, SplitCodecsToVector) {
  const struct {
    const char* codecs;
    bool strip;
    std::vector<std::string> expected;
  } kCases[] = {
      {"", false, {}},
      {"\"\"", false, {}},
      {"vorbis", false, {"vorbis"}},
      {"\" vorbis , vp8 \"", false, {"vorbis", "vp8"}},
      {"avc1.640028,,mp4a.40.2", false, {"avc1.640028", "", "mp4a.40.2"}},
      {"avc1.640028,mp4a.40.2", true, {"avc1", "mp4a"}},
  };
  for (const auto& c : kCases) {
    // Starts with a leftover id, so a case fails if the function appends to the vector instead of
    // replacing it.
    std::vector<std::string> out = {"stale"};
    SplitCodecsToVector(c.codecs, &out, c.strip);
    EXPECT_EQ(c.expected, out) << c.codecs;
  }
}

}  // namespace media
