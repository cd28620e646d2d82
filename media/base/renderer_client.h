#ifndef MEDIA_BASE_RENDERER_CLIENT_H_
#define MEDIA_BASE_RENDERER_CLIENT_H_

#include "base/time/time.h"
#include "media/base/buffering_state.h"
#include "media/base/pipeline_status.h"
#include "ui/gfx/geometry/size.h"

namespace media {

// What a renderer reports to its owner, on the media task runner.
class RendererClient {
 public:
  virtual void OnError(PipelineStatus status) = 0;

  // Every stream reached its end.
  virtual void OnEnded() = 0;

  // Increments to the decoding counters.
  virtual void OnStatisticsUpdate(const PipelineStatistics& stats) = 0;

  virtual void OnBufferingStateChange(BufferingState state) = 0;

  // Decoding stalled for want of a key.
  virtual void OnWaitingForDecryptionKey() = 0;

  virtual void OnVideoNaturalSizeChange(const gfx::Size& size) = 0;

  // True when the video is opaque.
  virtual void OnVideoOpacityChange(bool opaque) = 0;

  virtual void OnDurationChange(base::TimeDelta duration) = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_RENDERER_CLIENT_H_
