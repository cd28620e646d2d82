/*
 * Checks the glob matcher directly, then level lookups through VlogInfo objects built from literal
 * switches. Each lookup test passes a local int as the log level, which starts at 0 and so stands
 * for global level 0.
 */
#include "base/vlog.h"

#include "base/logging.h"
#include "gtest/gtest.h"

namespace logging {
namespace {

TEST(VlogTest, MatchVlogPattern) {
  struct Case {
    const char* string;
    const char* pattern;
    bool match;
  } cases[] = {
      {"foo", "foo", true},        {"foo", "fo?", true},        {"fo", "fo?", false},
      {"foo", "foo**", true},      {"foo", "*", true},          {"", "*", true},
      {"", "foo", false},          {"foobar", "foo", false},    {"foo", "f*o", true},
      {"media/filters/x.cc", "media/*", true},
      {"media\\filters\\x.cc", "media/*", true},
      {"media/x.cc", "media\\*", true},
      {"abc", "a*c*", true},       {"abc", "a*d", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.match, MatchVlogPattern(c.string, c.pattern))
        << c.string << " ~ " << c.pattern;
  }
}

TEST(VlogTest, ModuleLevels) {
  int min_log_level = 0;
  VlogInfo info("", "foo=3,media/*=2", &min_log_level);
  EXPECT_EQ(3, info.GetVlogLevel("../../media/foo.cc"));
  EXPECT_EQ(3, info.GetVlogLevel("bar/foo-inl.h"));
  EXPECT_EQ(2, info.GetVlogLevel("media/filters/x.cc"));
  // "foo" must match the entire module, so "foobar" falls through to the global level.
  EXPECT_EQ(0, info.GetVlogLevel("foobar.cc"));
}

TEST(VlogTest, FirstMatchingPatternWins) {
  int min_log_level = 0;
  VlogInfo info("", "fo*=1,foo=4", &min_log_level);
  // Both patterns match "foo", so list order decides, not the more exact pattern.
  EXPECT_EQ(1, info.GetVlogLevel("foo.cc"));
}

TEST(VlogTest, GlobalLevelFromV) {
  int min_log_level = 0;
  VlogInfo info("1", "", &min_log_level);
  EXPECT_EQ(-1, min_log_level);
  EXPECT_EQ(1, info.GetVlogLevel("anything.cc"));
}

TEST(VlogTest, UnparseableSwitchesWarn) {
  int min_log_level = 0;
  // Capture must begin before the objects are built, since the constructor logs the warnings.
  testing::internal::CaptureStderr();
  VlogInfo bad_v("x", "", &min_log_level);
  VlogInfo bad_vmodule("", "foo", &min_log_level);
  VlogInfo bad_level("", "foo=z", &min_log_level);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find("Could not parse v switch \"x\""));
  EXPECT_NE(std::string::npos, err.find("Could not fully parse vmodule switch \"foo\""));
  EXPECT_NE(std::string::npos, err.find("Parsed vlog level for \"foo=z\" as 0"));
  // The unparseable "x" leaves the caller's level untouched.
  EXPECT_EQ(0, min_log_level);
}

}  // namespace
}  // namespace logging
