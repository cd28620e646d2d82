#include "media/base/pipeline_impl.h"

#include "base/logging.h"

namespace media {

// static
const char* PipelineImpl::GetStateString(State state) {
  switch (state) {
    case kCreated:
      return "kCreated";
    case kStarting:
      return "kStarting";
    case kSeeking:
      return "kSeeking";
    case kPlaying:
      return "kPlaying";
    case kStopping:
      return "kStopping";
    case kStopped:
      return "kStopped";
    case kSuspending:
      return "kSuspending";
    case kSuspended:
      return "kSuspended";
    case kResuming:
      return "kResuming";
  }
  NOTREACHED();
  return "INVALID";
}

}  // namespace media
