#ifndef MEDIA_BASE_MEDIA_LOG_H_
#define MEDIA_BASE_MEDIA_LOG_H_

#include <stdint.h>

#include <memory>
#include <sstream>
#include <string>

#include "base/logging.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/buffering_state.h"
#include "media/base/media_log_event.h"
#include "media/base/pipeline_impl.h"
#include "media/base/pipeline_status.h"

namespace media {

// The event log every media object writes to. The base class builds events
// and turns them into text; what happens to an added event is up to a
// subclass (this one drops it).
class MediaLog : public base::RefCountedThreadSafe<MediaLog> {
 public:
  enum MediaLogLevel {
    MEDIALOG_ERROR,
    MEDIALOG_INFO,
    MEDIALOG_DEBUG,
  };

  // The text of the shared enumerations; a value outside them is a
  // programming error.
  static std::string MediaLogLevelToString(MediaLogLevel level);
  static std::string EventTypeToString(MediaLogEvent::Type type);
  static std::string PipelineStatusToString(PipelineStatus status);
  static std::string BufferingStateToString(BufferingState state);

  // One line: the type name, a blank, then the pipeline error text or the
  // parameters as JSON.
  static std::string MediaEventToLogString(const MediaLogEvent& event);

  MediaLog();

  // Takes every event built by the log or its users. Drops it by default.
  virtual void AddEvent(std::unique_ptr<MediaLogEvent> event);

  // The last error added, if the log keeps one. Empty by default.
  virtual std::string GetLastErrorMessage();

  // Records a metric keyed by the player's security origin, if supported.
  virtual void RecordPrivacyMetricWithSecurityOrigin(const std::string& metric);

  // Event factories: each returns a new event stamped with this log's id and
  // the current time, without adding it.
  std::unique_ptr<MediaLogEvent> CreateEvent(MediaLogEvent::Type type);
  // The infinite duration is stored as the string "unknown", any other
  // value as seconds.
  std::unique_ptr<MediaLogEvent> CreateTimeEvent(MediaLogEvent::Type type,
                                                 const std::string& property,
                                                 base::TimeDelta value);
  std::unique_ptr<MediaLogEvent> CreatePipelineStateChangedEvent(PipelineImpl::State state);
  std::unique_ptr<MediaLogEvent> CreateBufferingStateChangedEvent(const std::string& property,
                                                                  BufferingState state);

  // Build one event and pass it to AddEvent().
  void AddLogEvent(MediaLogLevel level, const std::string& message);
  void SetStringProperty(const std::string& key, const std::string& value);
  void SetBooleanProperty(const std::string& key, bool value);

  int32_t id() const { return id_; }

 protected:
  friend class base::RefCountedThreadSafe<MediaLog>;
  virtual ~MediaLog();

 private:
  // Unique within the process.
  const int32_t id_;

  DISALLOW_COPY_AND_ASSIGN(MediaLog);
};

// Collects the text of one media log statement and adds it as one event
// when the statement ends.
class LogHelper {
 public:
  LogHelper(MediaLog::MediaLogLevel level, const scoped_refptr<MediaLog>& media_log);
  ~LogHelper();

  std::ostream& stream() { return stream_; }

 private:
  const MediaLog::MediaLogLevel level_;
  const scoped_refptr<MediaLog> media_log_;
  std::stringstream stream_;

  DISALLOW_COPY_AND_ASSIGN(LogHelper);
};

// Adds one event of |level| with the streamed text to |media_log|:
//   MEDIA_LOG(ERROR, media_log) << "Failed to parse " << what;
#define MEDIA_LOG(level, media_log) \
  ::media::LogHelper((::media::MediaLog::MEDIALOG_##level), (media_log)).stream()

// The capped form, for messages that may repeat. The caller owns |count|;
// once it reaches |max| nothing more is written (and the streamed
// expressions are not evaluated). The last message written says so.
#define LIMITED_MEDIA_LOG(level, media_log, count, max)                               \
  LAZY_STREAM(MEDIA_LOG(level, media_log), (count) < (max) && ((count)++ || true))   \
      << (((count) == (max)) ? "(Log limit reached. Further similar entries "         \
                               "may be suppressed): "                                 \
                             : "")

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_LOG_H_
