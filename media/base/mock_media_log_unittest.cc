/*
 * Logs through MEDIA_LOG into a strict MockMediaLog, checking the text that reaches the mocked
 * method and the failure raised when no expectation was set.
 */
#include "media/base/mock_media_log.h"

#include "gmock/gmock.h"
#include "gtest/gtest-spi.h"
#include "gtest/gtest.h"

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::StrictMock;

namespace media {

TEST(MockMediaLogTest, EventsArriveAsLogStrings) {
  scoped_refptr<StrictMock<MockMediaLog>> media_log(new StrictMock<MockMediaLog>());
  EXPECT_CALL(*media_log, DoAddEventLogString(
                              AllOf(StartsWith("MEDIA_ERROR_LOG_ENTRY"), HasSubstr("\"error\":\"x\""))));
  MEDIA_LOG(ERROR, media_log) << "x";
}

// A strict mock reports the unexpected call as a nonfatal failure, which the macro intercepts and
// matches by substring.
TEST(MockMediaLogTest, StrictMockFailsOnAnUnexpectedEvent) {
  EXPECT_NONFATAL_FAILURE(
      {
        scoped_refptr<StrictMock<MockMediaLog>> media_log(new StrictMock<MockMediaLog>());
        MEDIA_LOG(INFO, media_log) << "unexpected";
      },
      "Uninteresting mock function call");
}

}  // namespace media
