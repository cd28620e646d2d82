#ifndef MEDIA_BASE_VIDEO_RENDERER_H_
#define MEDIA_BASE_VIDEO_RENDERER_H_

#include <vector>

#include "base/callback.h"
#include "base/macros.h"
#include "base/time/time.h"
#include "media/base/pipeline_status.h"

namespace media {

class CdmContext;
class DemuxerStream;
class RendererClient;

// Renders one video stream.
class VideoRenderer {
 public:
  // Converts media timestamps to wall-clock times, as
  // TimeSource::GetWallClockTimes() does.
  typedef base::Callback<bool(const std::vector<base::TimeDelta>&, std::vector<base::TimeTicks>*)>
      WallClockTimeCB;

  VideoRenderer();
  virtual ~VideoRenderer();

  // Prepares to render |stream|; |cdm_context| is null for clear streams.
  // |wall_clock_time_cb| converts media times; |init_cb| runs once with the
  // result.
  virtual void Initialize(DemuxerStream* stream,
                          CdmContext* cdm_context,
                          RendererClient* client,
                          const WallClockTimeCB& wall_clock_time_cb,
                          const PipelineStatusCB& init_cb) = 0;

  // Discards queued frames; |callback| runs once done.
  virtual void Flush(const base::Closure& callback) = 0;

  // Starts refilling the queue with frames from |timestamp| on.
  virtual void StartPlayingFrom(base::TimeDelta timestamp) = 0;

  // The clock started or stopped moving.
  virtual void OnTimeProgressing() = 0;
  virtual void OnTimeStopped() = 0;

 private:
  DISALLOW_COPY_AND_ASSIGN(VideoRenderer);
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_RENDERER_H_
