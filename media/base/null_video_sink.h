#ifndef MEDIA_BASE_NULL_VIDEO_SINK_H_
#define MEDIA_BASE_NULL_VIDEO_SINK_H_

#include "base/callback.h"
#include "base/cancelable_callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/time/default_tick_clock.h"
#include "base/time/tick_clock.h"
#include "base/time/time.h"
#include "media/base/video_renderer_sink.h"

namespace media {

// A sink that shows nothing: it asks for a frame once per interval on a
// timer (or back to back when clockless) and hands each new frame to
// |new_frame_cb|.
class NullVideoSink : public VideoRendererSink {
 public:
  typedef base::Callback<void(const scoped_refptr<VideoFrame>&)> NewFrameCB;

  NullVideoSink(bool clockless,
                base::TimeDelta interval,
                const NewFrameCB& new_frame_cb,
                const scoped_refptr<base::SingleThreadTaskRunner>& task_runner);
  ~NullVideoSink() override;

  // VideoRendererSink implementation.
  void Start(RenderCallback* callback) override;
  void Stop() override;
  void PaintSingleFrame(const scoped_refptr<VideoFrame>& frame,
                        bool repaint_duplicate_frame) override;

  bool is_started() const { return started_; }

  // |tick_clock| must outlive the sink.
  void set_tick_clock(base::TickClock* tick_clock) { tick_clock_ = tick_clock; }
  void set_background_rendering(bool background_rendering) {
    background_render_ = background_rendering;
  }
  // Run once by the next Stop().
  void set_stop_callback(const base::Closure& stop_cb) { stop_cb_ = stop_cb; }

 private:
  void CallRender();

  const bool clockless_;
  const base::TimeDelta interval_;
  const NewFrameCB new_frame_cb_;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;

  bool started_;
  RenderCallback* callback_;

  // Cancelling turns every posted copy into a no-op.
  base::CancelableClosure render_task_;

  scoped_refptr<VideoFrame> last_frame_;
  base::TimeTicks current_render_time_;

  base::DefaultTickClock default_tick_clock_;
  base::TimeTicks last_now_;
  base::TickClock* tick_clock_;

  base::Closure stop_cb_;
  bool background_render_;

  DISALLOW_COPY_AND_ASSIGN(NullVideoSink);
};

}  // namespace media

#endif  // MEDIA_BASE_NULL_VIDEO_SINK_H_
