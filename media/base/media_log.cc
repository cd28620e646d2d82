/*
 * Builds media log events, hands them to a sink and renders them as text. The factories all start
 * from CreateEvent(), which stamps the log's id and the current time, and then put their value
 * into the event's params. AddLogEvent() and the property setters go one step further and move the
 * finished event into the virtual AddEvent(), where a subclass decides its fate. LogHelper feeds
 * the same path from a streamed statement, adding its text on destruction. The id counter is the
 * one piece of state shared between logs.
 */
#include "media/base/media_log.h"

#include <atomic>
#include <utility>

#include "base/json/json_writer.h"
#include "base/values.h"
#include "media/base/timestamp_constants.h"

namespace media {

namespace {

// A log takes the count before its own construction as its id.
std::atomic<int32_t> g_media_log_count(0);

}  // namespace

// static
std::string MediaLog::MediaLogLevelToString(MediaLogLevel level) {
  // Without a default label, a compiler that warns about unhandled enumerators points here when a
  // level is added. The words double as parameter keys in AddLogEvent(), so changing one changes
  // the logged JSON too.
  switch (level) {
    case MEDIALOG_ERROR:
      return "error";
    case MEDIALOG_INFO:
      return "info";
    case MEDIALOG_DEBUG:
      return "debug";
  }
  // Reached only by a value cast from outside the enumeration. The return serves builds in which
  // NOTREACHED() does not stop the process.
  NOTREACHED();
  return std::string();
}

// static
std::string MediaLog::EventTypeToString(MediaLogEvent::Type type) {
  switch (type) {
    case MediaLogEvent::WEBMEDIAPLAYER_CREATED:
      return "WEBMEDIAPLAYER_CREATED";
    case MediaLogEvent::WEBMEDIAPLAYER_DESTROYED:
      return "WEBMEDIAPLAYER_DESTROYED";
    case MediaLogEvent::LOAD:
      return "LOAD";
    case MediaLogEvent::SEEK:
      return "SEEK";
    case MediaLogEvent::PLAY:
      return "PLAY";
    case MediaLogEvent::PAUSE:
      return "PAUSE";
    case MediaLogEvent::PIPELINE_STATE_CHANGED:
      return "PIPELINE_STATE_CHANGED";
    case MediaLogEvent::PIPELINE_ERROR:
      return "PIPELINE_ERROR";
    case MediaLogEvent::VIDEO_SIZE_SET:
      return "VIDEO_SIZE_SET";
    case MediaLogEvent::DURATION_SET:
      return "DURATION_SET";
    case MediaLogEvent::TOTAL_BYTES_SET:
      return "TOTAL_BYTES_SET";
    case MediaLogEvent::NETWORK_ACTIVITY_SET:
      return "NETWORK_ACTIVITY_SET";
    case MediaLogEvent::ENDED:
      return "ENDED";
    case MediaLogEvent::TEXT_ENDED:
      return "TEXT_ENDED";
    case MediaLogEvent::BUFFERED_EXTENTS_CHANGED:
      return "BUFFERED_EXTENTS_CHANGED";
    case MediaLogEvent::MEDIA_ERROR_LOG_ENTRY:
      return "MEDIA_ERROR_LOG_ENTRY";
    case MediaLogEvent::MEDIA_INFO_LOG_ENTRY:
      return "MEDIA_INFO_LOG_ENTRY";
    case MediaLogEvent::MEDIA_DEBUG_LOG_ENTRY:
      return "MEDIA_DEBUG_LOG_ENTRY";
    case MediaLogEvent::PROPERTY_CHANGE:
      return "PROPERTY_CHANGE";
    case MediaLogEvent::WATCH_TIME_UPDATE:
      return "WATCH_TIME_UPDATE";
  }
  NOTREACHED();
  return std::string();
}

// static
std::string MediaLog::PipelineStatusToString(PipelineStatus status) {
  // The words before the colon name the component that failed, so the text still makes sense when
  // it is printed without the numeric status.
  switch (status) {
    case PIPELINE_OK:
      return "pipeline: ok";
    case PIPELINE_ERROR_NETWORK:
      return "pipeline: network error";
    case PIPELINE_ERROR_DECODE:
      return "pipeline: decode error";
    case PIPELINE_ERROR_ABORT:
      return "pipeline: abort";
    case PIPELINE_ERROR_INITIALIZATION_FAILED:
      return "pipeline: initialization failed";
    case PIPELINE_ERROR_COULD_NOT_RENDER:
      return "pipeline: could not render";
    case PIPELINE_ERROR_READ:
      return "pipeline: read error";
    case PIPELINE_ERROR_INVALID_STATE:
      return "pipeline: invalid state";
    case DEMUXER_ERROR_COULD_NOT_OPEN:
      return "demuxer: could not open";
    case DEMUXER_ERROR_COULD_NOT_PARSE:
      return "demuxer: could not parse";
    case DEMUXER_ERROR_NO_SUPPORTED_STREAMS:
      return "demuxer: no supported streams";
    case DECODER_ERROR_NOT_SUPPORTED:
      return "decoder: not supported";
    case CHUNK_DEMUXER_ERROR_APPEND_FAILED:
      return "chunk demuxer: append failed";
    case CHUNK_DEMUXER_ERROR_EOS_STATUS_DECODE_ERROR:
      return "chunk demuxer: application requested decode error on eos";
    case CHUNK_DEMUXER_ERROR_EOS_STATUS_NETWORK_ERROR:
      return "chunk demuxer: application requested network error on eos";
    case AUDIO_RENDERER_ERROR:
      return "audio renderer: output device reported an error";
    case PIPELINE_ERROR_EXTERNAL_RENDERER_FAILED:
      return "pipeline: external renderer failed";
  }
  NOTREACHED();
  return std::string();
}

// static
std::string MediaLog::BufferingStateToString(BufferingState state) {
  switch (state) {
    case BUFFERING_HAVE_NOTHING:
      return "BUFFERING_HAVE_NOTHING";
    case BUFFERING_HAVE_ENOUGH:
      return "BUFFERING_HAVE_ENOUGH";
  }
  NOTREACHED();
  return std::string();
}

// static
std::string MediaLog::MediaEventToLogString(const MediaLogEvent& event) {
  // Name pipeline errors by their text rather than their number.
  int error_code = 0;
  // The type is tested first, so a "pipeline_error" parameter on another type of event stays plain
  // JSON. A pipeline error whose code is absent or not an integer also falls through to the JSON
  // form.
  if (event.type == MediaLogEvent::PIPELINE_ERROR &&
      event.params.GetIntegerWithoutPathExpansion("pipeline_error", &error_code)) {
    // Any other parameters of the event are left out of this form. PIPELINE_ERROR_DECODE gives
    // "PIPELINE_ERROR pipeline: decode error".
    return EventTypeToString(event.type) + " " +
           PipelineStatusToString(static_cast<PipelineStatus>(error_code));
  }
  std::string params_json;
  base::JSONWriter::Write(event.params, &params_json);
  return EventTypeToString(event.type) + " " + params_json;
}

// The atomic step keeps ids distinct when logs are constructed on several threads at once; a
// separate read and increment could give two logs the same id.
MediaLog::MediaLog() : id_(g_media_log_count.fetch_add(1)) {}

MediaLog::~MediaLog() = default;

// The event is owned by the parameter, so it is destroyed with the call.
void MediaLog::AddEvent(std::unique_ptr<MediaLogEvent> /* event */) {}

std::string MediaLog::GetLastErrorMessage() {
  return std::string();
}

void MediaLog::RecordPrivacyMetricWithSecurityOrigin(const std::string& /* metric */) {
  DVLOG(1) << "Default MediaLog doesn't support privacy-metric reporting.";
}

std::unique_ptr<MediaLogEvent> MediaLog::CreateEvent(MediaLogEvent::Type type) {
  std::unique_ptr<MediaLogEvent> event(new MediaLogEvent);
  event->id = id_;
  event->type = type;
  // This is the time of creation; an event that is added later keeps it.
  event->time = base::TimeTicks::Now();
  return event;
}

std::unique_ptr<MediaLogEvent> MediaLog::CreateTimeEvent(MediaLogEvent::Type type,
                                                         const std::string& property,
                                                         base::TimeDelta value) {
  std::unique_ptr<MediaLogEvent> event(CreateEvent(type));
  // The maximum stands for infinity and has no useful value in seconds, so it is caught before the
  // conversion: 1500 ms is stored as 1.5, kInfiniteDuration as "unknown". Readers must therefore
  // expect either a string or a double. The key comes from the caller, and without path expansion
  // a dot in it does not create nested dictionaries.
  if (value.is_max())
    event->params.SetStringWithoutPathExpansion(property, "unknown");
  else
    event->params.SetDoubleWithoutPathExpansion(property, value.InSecondsF());
  return event;
}

std::unique_ptr<MediaLogEvent> MediaLog::CreatePipelineStateChangedEvent(
    PipelineImpl::State state) {
  std::unique_ptr<MediaLogEvent> event(CreateEvent(MediaLogEvent::PIPELINE_STATE_CHANGED));
  event->params.SetString("pipeline_state", PipelineImpl::GetStateString(state));
  return event;
}

std::unique_ptr<MediaLogEvent> MediaLog::CreateBufferingStateChangedEvent(
    const std::string& property,
    BufferingState state) {
  std::unique_ptr<MediaLogEvent> event(CreateEvent(MediaLogEvent::PROPERTY_CHANGE));
  event->params.SetStringWithoutPathExpansion(property, BufferingStateToString(state));
  return event;
}

void MediaLog::AddLogEvent(MediaLogLevel level, const std::string& message) {
  // Left unset here because each case assigns it and the default returns before it is read.
  MediaLogEvent::Type type;
  switch (level) {
    case MEDIALOG_ERROR:
      type = MediaLogEvent::MEDIA_ERROR_LOG_ENTRY;
      break;
    case MEDIALOG_INFO:
      type = MediaLogEvent::MEDIA_INFO_LOG_ENTRY;
      break;
    case MEDIALOG_DEBUG:
      type = MediaLogEvent::MEDIA_DEBUG_LOG_ENTRY;
      break;
    default:
      NOTREACHED();
      return;
  }
  std::unique_ptr<MediaLogEvent> event(CreateEvent(type));
  // The level's text is the key: MEDIALOG_INFO with "x" becomes MEDIA_INFO_LOG_ENTRY {"info":"x"}.
  event->params.SetString(MediaLogLevelToString(level), message);
  // Ownership passes to the sink, so the event must be complete by now; the local pointer is null
  // afterwards.
  AddEvent(std::move(event));
}

void MediaLog::SetStringProperty(const std::string& key, const std::string& value) {
  std::unique_ptr<MediaLogEvent> event(CreateEvent(MediaLogEvent::PROPERTY_CHANGE));
  event->params.SetStringWithoutPathExpansion(key, value);
  AddEvent(std::move(event));
}

void MediaLog::SetBooleanProperty(const std::string& key, bool value) {
  std::unique_ptr<MediaLogEvent> event(CreateEvent(MediaLogEvent::PROPERTY_CHANGE));
  event->params.SetBooleanWithoutPathExpansion(key, value);
  AddEvent(std::move(event));
}

LogHelper::LogHelper(MediaLog::MediaLogLevel level, const scoped_refptr<MediaLog>& media_log)
    : level_(level), media_log_(media_log) {
  // The destructor dereferences the log unconditionally, so a null log has to be caught here.
  DCHECK(media_log_.get());
}

// MEDIA_LOG creates the helper as a temporary, which dies at the end of the full statement, when
// everything has been streamed. The reference held by the helper keeps the log alive until then.
// An event is added even if nothing was streamed.
LogHelper::~LogHelper() {
  media_log_->AddLogEvent(level_, stream_.str());
}

}  // namespace media
