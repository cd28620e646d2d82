#include "media/base/media.h"

#include "base/macros.h"
#include "base/trace_event/trace_event.h"
#include "libyuv/cpu_id.h"
#include "media/ffmpeg/ffmpeg_loader.h"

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

    // CPU feature detection for the YUV conversions.
    libyuv::InitCpuFlags();

    // FFmpeg's CPU features and a log that prints nothing, as soon as FFmpeg
    // is loaded: most processes never call it, and need not load it.
    InitializeFFmpegWhenLoaded();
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
