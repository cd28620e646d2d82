/*
 * Drives a render callback from a task that re-posts itself. Start() records the time and posts
 * the first CallRender(), which requests a frame for the current interval, reports it if it
 * differs from the last one, moves the interval on and schedules the next call. Stop() cancels
 * that task and runs the stop callback. PaintSingleFrame() shares the last-frame memory with the
 * loop, so a frame painted there is not reported again when the next render returns it.
 */
#include "media/base/null_video_sink.h"

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"

namespace media {

NullVideoSink::NullVideoSink(bool clockless,
                             base::TimeDelta interval,
                             const NewFrameCB& new_frame_cb,
                             const scoped_refptr<base::SingleThreadTaskRunner>& task_runner)
    : clockless_(clockless),
      interval_(interval),
      new_frame_cb_(new_frame_cb),
      task_runner_(task_runner),
      started_(false),
      callback_(nullptr),
      tick_clock_(&default_tick_clock_),
      background_render_(false) {}

NullVideoSink::~NullVideoSink() {
  // A posted render task holds an unretained pointer to the sink, so Stop() has to come before
  // destruction.
  CHECK(!started_);
}

void NullVideoSink::Start(RenderCallback* callback) {
  CHECK(task_runner_->BelongsToCurrentThread());
  CHECK(!started_);
  callback_ = callback;
  started_ = true;
  last_now_ = current_render_time_ = tick_clock_->NowTicks();
  render_task_.Reset(base::Bind(&NullVideoSink::CallRender, base::Unretained(this)));
  task_runner_->PostTask(FROM_HERE, render_task_.callback());
}

void NullVideoSink::CallRender() {
  CHECK(task_runner_->BelongsToCurrentThread());
  CHECK(started_);

  const base::TimeTicks end_of_interval = current_render_time_ + interval_;
  scoped_refptr<VideoFrame> new_frame =
      callback_->Render(current_render_time_, end_of_interval, background_render_);
  CHECK(new_frame);
  // Compares pointers, not pictures: a different frame object with equal content counts as new.
  const bool is_new_frame = new_frame != last_frame_;
  last_frame_ = new_frame;
  if (is_new_frame && !new_frame_cb_.is_null())
    new_frame_cb_.Run(new_frame);

  current_render_time_ += interval_;

  if (clockless_) {
    task_runner_->PostTask(FROM_HERE, render_task_.callback());
    return;
  }

  // Keep to a fixed grid and skip whole intervals that were missed rather
  // than bunching the calls.
  const base::TimeTicks now = tick_clock_->NowTicks();
  base::TimeDelta delay;
  if (now == last_now_) {
    // A clock that doesn't move (tests): one interval at a time.
    delay = interval_;
    current_render_time_ = now;
  } else {
    delay = current_render_time_ - now;
    // With 25 ms intervals, a call planned for 25 that finds the clock at 55 has a delay of -30;
    // 30 / 25 truncates to 1, so two intervals are added, giving a wait of 20 and a next window at
    // 75.
    if (delay < base::TimeDelta())
      delay += interval_ * (-delay / interval_ + 1);
    current_render_time_ = now + delay;
    last_now_ = now;
  }
  task_runner_->PostDelayedTask(FROM_HERE, render_task_.callback(), delay);
}

void NullVideoSink::Stop() {
  CHECK(task_runner_->BelongsToCurrentThread());
  render_task_.Cancel();
  started_ = false;
  if (!stop_cb_.is_null()) {
    // Moved out before running, so the callback runs once and may itself set a new one or destroy
    // the sink.
    base::Closure stop_cb = std::move(stop_cb_);
    stop_cb_.Reset();
    stop_cb.Run();
  }
}

void NullVideoSink::PaintSingleFrame(const scoped_refptr<VideoFrame>& frame,
                                     bool repaint_duplicate_frame) {
  if (!repaint_duplicate_frame && frame == last_frame_)
    return;
  last_frame_ = frame;
  if (!new_frame_cb_.is_null())
    new_frame_cb_.Run(frame);
}

}  // namespace media
