#ifndef MEDIA_BASE_VIDEO_RENDERER_SINK_H_
#define MEDIA_BASE_VIDEO_RENDERER_SINK_H_

#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/video_frame.h"

namespace media {

// A display that pulls one frame per render interval from its callback.
class VideoRendererSink {
 public:
  class RenderCallback {
   public:
    // The frame to show over [deadline_min, deadline_max]; never null.
    // Called on the sink's rendering thread.
    virtual scoped_refptr<VideoFrame> Render(base::TimeTicks deadline_min,
                                             base::TimeTicks deadline_max,
                                             bool background_rendering) = 0;

    // The frame the last Render() returned was not displayed.
    virtual void OnFrameDropped() = 0;

   protected:
    virtual ~RenderCallback() {}
  };

  // Begins calling |callback| once per render interval until Stop().
  virtual void Start(RenderCallback* callback) = 0;

  // No Render() call begins after this returns.
  virtual void Stop() = 0;

  // Shows |frame| now; a frame identical to the last one is shown again only
  // with |repaint_duplicate_frame|.
  virtual void PaintSingleFrame(const scoped_refptr<VideoFrame>& frame,
                                bool repaint_duplicate_frame) = 0;

  virtual ~VideoRendererSink() {}
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_RENDERER_SINK_H_
