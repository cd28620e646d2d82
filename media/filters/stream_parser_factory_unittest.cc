#include "media/filters/stream_parser_factory.h"

#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/mock_media_log.h"
#include "media/base/stream_parser.h"

using ::testing::HasSubstr;
using ::testing::StrictMock;

namespace media {

TEST(StreamParserFactoryTest, RefusedTypesAndCodecs) {
  const struct {
    const char* type;
    std::vector<std::string> codecs;
    std::vector<std::string> log_entries;
  } kCases[] = {
      {"audio/webm", {"vp8"}, {"Codec 'vp8' is not supported for 'audio/webm'"}},
      {"video/webm", {}, {"A codecs parameter must be provided for 'video/webm'"}},
      {"video/webm", {"vp8", "theora"}, {"Codec 'theora' is not supported for 'video/webm'"}},
      // Only the exact, case-sensitive type is known; nothing is logged.
      {"Video/WebM", {"vp8"}, {}},
      {"video/x-unknown", {"vp8"}, {}},
      // The validator refuses, then no other record fits.
      {"audio/mp4",
       {"mp4a.40.3"},
       {"Unsupported audio object type 3 in codec 'mp4a.40.3'",
        "Codec 'mp4a.40.3' is not supported for 'audio/mp4'"}},
      {"audio/mp4", {"mp4a.40"}, {"Codec 'mp4a.40' is not supported for 'audio/mp4'"}},
      {"audio/mp4",
       {"mp4a..40.2"},
       {"Codec 'mp4a..40.2' is not supported for 'audio/mp4'"}},
      // An implied codec takes no codecs parameter.
      {"audio/aac", {"mp4a.40.2"}, {"Codec 'mp4a.40.2' is not supported for 'audio/aac'"}},
      // VP9 in MP4 only with its switch.
      {"video/mp4",
       {"vp09.00.10.08"},
       {"Codec 'vp09.00.10.08' is not supported for 'video/mp4'"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.type);
    scoped_refptr<StrictMock<MockMediaLog>> media_log(new StrictMock<MockMediaLog>());
    for (const auto& entry : c.log_entries)
      EXPECT_CALL(*media_log, DoAddEventLogString(HasSubstr(entry)));
    EXPECT_FALSE(StreamParserFactory::Create(c.type, c.codecs, media_log));
  }
}

TEST(StreamParserFactoryTest, AcceptedCodecsLogNothing) {
  // Accepted combinations build a parser and log nothing; the empty piece
  // of "mp4a.40..2" is dropped, leaving object type 2.
  const struct {
    const char* type;
    std::vector<std::string> codecs;
  } kCases[] = {
      {"video/webm", {"vp8", "vorbis"}}, {"video/webm", {"vorbis"}},
      {"audio/webm", {"opus"}},          {"audio/aac", {}},
      {"audio/mpeg", {}},                {"audio/mp4", {"mp4a.40.2"}},
      {"audio/mp4", {"mp4a.40..2"}},     {"video/mp4", {"avc1.640028", "mp4a.67"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.type);
    scoped_refptr<StrictMock<MockMediaLog>> media_log(new StrictMock<MockMediaLog>());
    EXPECT_TRUE(StreamParserFactory::Create(c.type, c.codecs, media_log));
  }
}

TEST(StreamParserFactoryTest, SupportedTypesBuildTheirParsers) {
  const struct {
    const char* type;
    std::vector<std::string> codecs;
  } kCases[] = {
      {"audio/aac", {}},
      {"audio/mpeg", {}},
      {"video/webm", {"vp8", "vorbis"}},
      {"video/webm", {"vp9", "opus"}},
      {"audio/webm", {"vorbis"}},
  };
  for (const auto& c : kCases) {
    scoped_refptr<StrictMock<MockMediaLog>> media_log(new StrictMock<MockMediaLog>());
    EXPECT_TRUE(StreamParserFactory::Create(c.type, c.codecs, media_log)) << c.type;
  }
}

}  // namespace media
