#ifndef MEDIA_BASE_MEDIA_LOG_EVENT_H_
#define MEDIA_BASE_MEDIA_LOG_EVENT_H_

#include <stdint.h>

#include "base/macros.h"
#include "base/time/time.h"
#include "base/values.h"

namespace media {

// One record of a MediaLog.
struct MediaLogEvent {
  MediaLogEvent() = default;

  // The names of the values are their text (MediaLog::EventTypeToString).
  enum Type {
    // A WebMediaPlayer is being created or destroyed.
    WEBMEDIAPLAYER_CREATED,
    WEBMEDIAPLAYER_DESTROYED,

    // A media player is loading a resource: "url".
    LOAD,

    // A media player has started seeking: "seek_target".
    SEEK,

    // The player has been played or paused.
    PLAY,
    PAUSE,

    // The pipeline's state changed: "pipeline_state".
    PIPELINE_STATE_CHANGED,

    // An error occurred in the pipeline: "pipeline_error".
    PIPELINE_ERROR,

    // The size of the video changed: "width", "height".
    VIDEO_SIZE_SET,

    // A property of the pipeline was set.
    DURATION_SET,
    TOTAL_BYTES_SET,
    NETWORK_ACTIVITY_SET,

    // Audio and video or text playback ended.
    ENDED,
    TEXT_ENDED,

    // The buffered extents changed: "buffer_start", "buffer_current",
    // "buffer_end".
    BUFFERED_EXTENTS_CHANGED,

    // Error, info and debug messages, one per MediaLog level.
    MEDIA_ERROR_LOG_ENTRY,
    MEDIA_INFO_LOG_ENTRY,
    MEDIA_DEBUG_LOG_ENTRY,

    // A property changed; the parameters say which.
    PROPERTY_CHANGE,

    // Watch time figures for the player.
    WATCH_TIME_UPDATE,

    TYPE_LAST = WATCH_TIME_UPDATE
  };

  int32_t id = 0;
  Type type = WEBMEDIAPLAYER_CREATED;
  base::DictionaryValue params;
  base::TimeTicks time;

  DISALLOW_COPY_AND_ASSIGN(MediaLogEvent);
};

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_LOG_EVENT_H_
