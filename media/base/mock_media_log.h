#ifndef MEDIA_BASE_MOCK_MEDIA_LOG_H_
#define MEDIA_BASE_MOCK_MEDIA_LOG_H_

#include <memory>
#include <string>

#include "base/macros.h"
#include "gmock/gmock.h"
#include "media/base/media_log.h"

namespace media {

// A media log whose events reach DoAddEventLogString as the text
// MediaLog::MediaEventToLogString gives them, so that tests can match on
// parts of a message:
//
//   EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Bad header")));
class MockMediaLog : public MediaLog {
 public:
  MockMediaLog();

  MOCK_METHOD(void, DoAddEventLogString, (const std::string& event));

  void AddEvent(std::unique_ptr<MediaLogEvent> event) override;

 protected:
  ~MockMediaLog() override;

 private:
  DISALLOW_COPY_AND_ASSIGN(MockMediaLog);
};

}  // namespace media

#endif  // MEDIA_BASE_MOCK_MEDIA_LOG_H_
