/*
 * Checks the ids, parameters and text of media log events, and the cap on repeated messages. Most
 * checks of added events go through a recording subclass that overrides AddEvent() and keeps each
 * event next to its text line, so a test can compare the whole sequence. Factories and text
 * functions are also called directly on a plain log, where nothing needs to be added. The death
 * tests cover values that have no text.
 */
#include "media/base/media_log.h"

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "media/base/timestamp_constants.h"

namespace media {

namespace {

// Keeps what is added, one line per event.
class RecordingMediaLog : public MediaLog {
 public:
  void AddEvent(std::unique_ptr<MediaLogEvent> event) override {
    // Holds because the factories stamp the id of the log they are called on; an event created by
    // another log would fail here.
    EXPECT_EQ(id(), event->id);
    // The text has to be made before the move below, which leaves the pointer null.
    lines.push_back(MediaEventToLogString(*event));
    events.push_back(std::move(event));
  }

  std::vector<std::string> lines;
  std::vector<std::unique_ptr<MediaLogEvent>> events;

 private:
  // The reference count deletes through MediaLog, whose destructor is virtual, so this one can be
  // private. That also rules out an instance on the stack.
  ~RecordingMediaLog() override = default;
};

}  // namespace

TEST(MediaLogTest, ConsecutiveIds) {
  scoped_refptr<MediaLog> first(new MediaLog());
  scoped_refptr<MediaLog> second(new MediaLog());
  // The counter is shared by the whole process and other tests may have advanced it, so the exact
  // first id is not assumed.
  EXPECT_GE(first->id(), 0);
  // Exact only while no other log is constructed between the two.
  EXPECT_EQ(first->id() + 1, second->id());
}

TEST(MediaLogTest, CreateTimeEvent) {
  scoped_refptr<MediaLog> log(new MediaLog());

  std::unique_ptr<MediaLogEvent> event =
      log->CreateTimeEvent(MediaLogEvent::DURATION_SET, "duration", kInfiniteDuration);
  std::string text;
  EXPECT_TRUE(event->params.GetString("duration", &text));
  EXPECT_EQ("unknown", text);
  EXPECT_EQ(log->id(), event->id);
  EXPECT_EQ(MediaLogEvent::DURATION_SET, event->type);

  event = log->CreateTimeEvent(MediaLogEvent::SEEK, "seek_target",
                               base::TimeDelta::FromMilliseconds(1500));
  double seconds = 0;
  EXPECT_TRUE(event->params.GetDoubleWithoutPathExpansion("seek_target", &seconds));
  // 1500 ms is 1.5 s, which a double holds exactly, so plain equality works.
  EXPECT_EQ(1.5, seconds);
}

TEST(MediaLogTest, EventsAndTheirText) {
  scoped_refptr<RecordingMediaLog> log(new RecordingMediaLog());
  log->AddLogEvent(MediaLog::MEDIALOG_INFO, "x");
  // An assertion rather than an expectation, because the next lines index the first element.
  ASSERT_EQ(1u, log->events.size());
  EXPECT_EQ(MediaLogEvent::MEDIA_INFO_LOG_ENTRY, log->events[0]->type);
  EXPECT_EQ("MEDIA_INFO_LOG_ENTRY {\"info\":\"x\"}", log->lines[0]);

  // Each statement adds its event at the semicolon, so the recorded order is the order of the
  // statements.
  MEDIA_LOG(DEBUG, log) << "hello" << ' ' << 42;
  MEDIA_LOG(ERROR, log) << "bad";
  log->SetStringProperty("found_audio_stream", "true");
  log->SetBooleanProperty("found_video_stream", false);
  log->AddEvent(log->CreatePipelineStateChangedEvent(PipelineImpl::kSeeking));
  log->AddEvent(log->CreateBufferingStateChangedEvent("audio_buffering_state",
                                                      BUFFERING_HAVE_ENOUGH));

  // Includes the entry added at the start. The string property "true" keeps its quotes in JSON,
  // while the boolean false has none.
  const std::vector<std::string> kExpected = {
      "MEDIA_INFO_LOG_ENTRY {\"info\":\"x\"}",
      "MEDIA_DEBUG_LOG_ENTRY {\"debug\":\"hello 42\"}",
      "MEDIA_ERROR_LOG_ENTRY {\"error\":\"bad\"}",
      "PROPERTY_CHANGE {\"found_audio_stream\":\"true\"}",
      "PROPERTY_CHANGE {\"found_video_stream\":false}",
      "PIPELINE_STATE_CHANGED {\"pipeline_state\":\"kSeeking\"}",
      "PROPERTY_CHANGE {\"audio_buffering_state\":\"BUFFERING_HAVE_ENOUGH\"}",
  };
  EXPECT_EQ(kExpected, log->lines);
}

TEST(MediaLogTest, PipelineErrorText) {
  scoped_refptr<MediaLog> log(new MediaLog());
  std::unique_ptr<MediaLogEvent> event = log->CreateEvent(MediaLogEvent::PIPELINE_ERROR);
  // Without an error code the parameters are printed as they are.
  EXPECT_EQ("PIPELINE_ERROR {}", MediaLog::MediaEventToLogString(*event));

  // The same event is rendered again, now with a code, and switches from JSON to the error text.
  event->params.SetInteger("pipeline_error", PIPELINE_ERROR_DECODE);
  EXPECT_EQ("PIPELINE_ERROR pipeline: decode error", MediaLog::MediaEventToLogString(*event));
}

TEST(MediaLogTest, LimitedMediaLog) {
  scoped_refptr<RecordingMediaLog> log(new RecordingMediaLog());
  int count = 0;
  int evaluations = 0;
  // Passes 1 to 10 find the count below 10 and raise it before streaming. On the tenth the count
  // goes from 9 to 10, equals the cap and brings in the notice. Passes 11 and 12 stop at the
  // condition, so the count stays at 10.
  for (int i = 0; i < 12; ++i)
    LIMITED_MEDIA_LOG(INFO, log, count, 10) << "warning " << ++evaluations;

  ASSERT_EQ(10u, log->lines.size());
  EXPECT_EQ(10, count);
  // Past the cap the streamed expressions are not evaluated.
  EXPECT_EQ(10, evaluations);
  EXPECT_EQ("MEDIA_INFO_LOG_ENTRY {\"info\":\"warning 9\"}", log->lines[8]);
  EXPECT_EQ(
      "MEDIA_INFO_LOG_ENTRY {\"info\":\"(Log limit reached. Further similar entries may be "
      "suppressed): warning 10\"}",
      log->lines[9]);
}

TEST(MediaLogTest, EnumerationText) {
  EXPECT_EQ("error", MediaLog::MediaLogLevelToString(MediaLog::MEDIALOG_ERROR));
  EXPECT_EQ("info", MediaLog::MediaLogLevelToString(MediaLog::MEDIALOG_INFO));
  EXPECT_EQ("debug", MediaLog::MediaLogLevelToString(MediaLog::MEDIALOG_DEBUG));
  EXPECT_EQ("BUFFERING_HAVE_NOTHING", MediaLog::BufferingStateToString(BUFFERING_HAVE_NOTHING));
  EXPECT_EQ("BUFFERING_HAVE_ENOUGH", MediaLog::BufferingStateToString(BUFFERING_HAVE_ENOUGH));
  EXPECT_EQ("WEBMEDIAPLAYER_CREATED",
            MediaLog::EventTypeToString(MediaLogEvent::WEBMEDIAPLAYER_CREATED));
  EXPECT_EQ("WATCH_TIME_UPDATE", MediaLog::EventTypeToString(MediaLogEvent::WATCH_TIME_UPDATE));

  const struct {
    PipelineStatus status;
    const char* text;
  } kStatuses[] = {
      {PIPELINE_OK, "pipeline: ok"},
      {PIPELINE_ERROR_NETWORK, "pipeline: network error"},
      {PIPELINE_ERROR_ABORT, "pipeline: abort"},
      {DEMUXER_ERROR_NO_SUPPORTED_STREAMS, "demuxer: no supported streams"},
      {CHUNK_DEMUXER_ERROR_EOS_STATUS_NETWORK_ERROR,
       "chunk demuxer: application requested network error on eos"},
      {AUDIO_RENDERER_ERROR, "audio renderer: output device reported an error"},
      {PIPELINE_ERROR_EXTERNAL_RENDERER_FAILED, "pipeline: external renderer failed"},
  };
  // One side is a std::string, so the characters are compared and not the pointers.
  for (const auto& c : kStatuses)
    EXPECT_EQ(c.text, MediaLog::PipelineStatusToString(c.status));
}

TEST(MediaLogDeathTest, ValuesWithoutText) {
  // The gaps in the status numbering have no text.
  EXPECT_DEATH(MediaLog::PipelineStatusToString(static_cast<PipelineStatus>(1)),
               "Check failed: false. ");
  EXPECT_DEATH(MediaLog::BufferingStateToString(static_cast<BufferingState>(2)),
               "Check failed: false. ");
  // The types run from 0 to 19 (TYPE_LAST), so 20 is the first value past the end.
  EXPECT_DEATH(MediaLog::EventTypeToString(static_cast<MediaLogEvent::Type>(20)),
               "Check failed: false. ");
}

}  // namespace media
