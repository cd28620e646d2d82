/*
 * Passes the text of each event to the mocked method; the event itself is destroyed on return.
 */
#include "media/base/mock_media_log.h"

namespace media {

MockMediaLog::MockMediaLog() = default;
MockMediaLog::~MockMediaLog() = default;

void MockMediaLog::AddEvent(std::unique_ptr<MediaLogEvent> event) {
  DoAddEventLogString(MediaEventToLogString(*event));
}

}  // namespace media
