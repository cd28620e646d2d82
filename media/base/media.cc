#include "media/base/media.h"

#include "base/macros.h"
#include "base/trace_event/trace_event.h"
#include "libyuv/cpu_id.h"

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/log.h>
}

namespace media {

namespace {

// The one-time set-up, done by constructing the single instance.
class MediaInitializer {
 public:
  MediaInitializer() {
    // Look the media trace categories up once, so the first events in them
    // cost no more than later ones.
    TRACE_EVENT_WARMUP_CATEGORY("audio");
    TRACE_EVENT_WARMUP_CATEGORY("media");

    // CPU feature detection for the YUV conversions and FFmpeg.
    libyuv::InitCpuFlags();
    av_get_cpu_flags();

    // FFmpeg prints nothing.
    av_log_set_level(AV_LOG_QUIET);
  }

 private:
  DISALLOW_COPY_AND_ASSIGN(MediaInitializer);
};

// Never destroyed; the function-local static is initialised once, under the
// run-time's guard, whatever the number of threads.
MediaInitializer* GetMediaInstance() {
  static MediaInitializer* instance = new MediaInitializer();
  return instance;
}

}  // namespace

void InitializeMediaLibrary() {
  GetMediaInstance();
}

}  // namespace media
