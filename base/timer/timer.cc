#include "base/timer/timer.h"

#include <utility>

#include "base/logging.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread_task_runner_handle.h"
#include "base/time/tick_clock.h"

namespace base {

// The posted work of a timer. Owned by the posted callback; points back to
// its timer until it fires or is abandoned.
class BaseTimerTaskInternal {
 public:
  explicit BaseTimerTaskInternal(Timer* timer) : timer_(timer) {}

  ~BaseTimerTaskInternal() {
    // Destroyed unrun (its runner went away): leave the timer stopped and
    // without a dangling pointer.
    if (timer_)
      timer_->StopAndAbandon();
  }

  void Run() {
    if (!timer_)
      return;
    // The timer may be destroyed by its own task below.
    Timer* timer = timer_;
    timer_->scheduled_task_ = nullptr;
    timer_ = nullptr;
    timer->RunScheduledTask();
  }

  void Abandon() { timer_ = nullptr; }

 private:
  Timer* timer_;

  DISALLOW_COPY_AND_ASSIGN(BaseTimerTaskInternal);
};

Timer::Timer(bool retain_user_task, bool is_repeating)
    : Timer(retain_user_task, is_repeating, nullptr) {}

Timer::Timer(bool retain_user_task, bool is_repeating, TickClock* tick_clock)
    : scheduled_task_(nullptr),
      thread_id_(0),
      is_repeating_(is_repeating),
      retain_user_task_(retain_user_task),
      tick_clock_(tick_clock),
      is_running_(false) {}

Timer::Timer(const tracked_objects::Location& posted_from,
             TimeDelta delay,
             const Closure& user_task,
             bool is_repeating)
    : Timer(posted_from, delay, user_task, is_repeating, nullptr) {}

Timer::Timer(const tracked_objects::Location& posted_from,
             TimeDelta delay,
             const Closure& user_task,
             bool is_repeating,
             TickClock* tick_clock)
    : scheduled_task_(nullptr),
      posted_from_(posted_from),
      delay_(delay),
      user_task_(user_task),
      thread_id_(0),
      is_repeating_(is_repeating),
      retain_user_task_(true),
      tick_clock_(tick_clock),
      is_running_(false) {}

Timer::~Timer() {
  AbandonScheduledTask();
  Stop();
}

bool Timer::IsRunning() const {
  return is_running_;
}

TimeDelta Timer::GetCurrentDelay() const {
  return delay_;
}

void Timer::SetTaskRunner(scoped_refptr<SingleThreadTaskRunner> task_runner) {
  // Once posted, tasks are tied to the runner they went to.
  DCHECK_EQ(thread_id_, 0);
  task_runner_.swap(task_runner);
}

void Timer::Start(const tracked_objects::Location& posted_from,
                  TimeDelta delay,
                  const Closure& user_task) {
  posted_from_ = posted_from;
  delay_ = delay;
  user_task_ = user_task;
  Reset();
}

void Timer::Stop() {
  is_running_ = false;
  if (!retain_user_task_)
    user_task_.Reset();
}

void Timer::Reset() {
  DCHECK(!user_task_.is_null());

  if (!scheduled_task_) {
    PostNewScheduledTask(delay_);
    return;
  }

  if (delay_ > TimeDelta())
    desired_run_time_ = Now() + delay_;
  else
    desired_run_time_ = TimeTicks();

  // A later deadline keeps the pending task: it reposts itself for the
  // remainder when it fires.
  if (desired_run_time_ >= scheduled_run_time_) {
    is_running_ = true;
    return;
  }

  AbandonScheduledTask();
  PostNewScheduledTask(delay_);
}

TimeTicks Timer::Now() const {
  return tick_clock_ ? tick_clock_->NowTicks() : TimeTicks::Now();
}

void Timer::PostNewScheduledTask(TimeDelta delay) {
  DCHECK(scheduled_task_ == nullptr);
  is_running_ = true;
  scheduled_task_ = new BaseTimerTaskInternal(this);
  Closure task = Bind(&BaseTimerTaskInternal::Run, Owned(scheduled_task_));
  if (delay > TimeDelta()) {
    GetTaskRunner()->PostDelayedTask(posted_from_, task, delay);
    scheduled_run_time_ = desired_run_time_ = Now() + delay;
  } else {
    GetTaskRunner()->PostTask(posted_from_, task);
    scheduled_run_time_ = desired_run_time_ = TimeTicks();
  }
  // Remember the thread ID that posts the first task; later abandonment
  // must happen there.
  if (!thread_id_)
    thread_id_ = static_cast<int>(PlatformThread::CurrentId());
}

scoped_refptr<SingleThreadTaskRunner> Timer::GetTaskRunner() {
  return task_runner_ ? task_runner_ : ThreadTaskRunnerHandle::Get();
}

void Timer::AbandonScheduledTask() {
  DCHECK(thread_id_ == 0 || thread_id_ == static_cast<int>(PlatformThread::CurrentId()));
  if (scheduled_task_) {
    scheduled_task_->Abandon();
    scheduled_task_ = nullptr;
  }
}

void Timer::StopAndAbandon() {
  scheduled_task_ = nullptr;
  Stop();
}

void Timer::RunScheduledTask() {
  // A stopped timer's task does nothing when it fires.
  if (!is_running_)
    return;

  // Reset pushed the deadline out: wait for the remainder.
  if (desired_run_time_ > scheduled_run_time_) {
    TimeTicks now = Now();
    if (desired_run_time_ > now) {
      PostNewScheduledTask(desired_run_time_ - now);
      return;
    }
  }

  // Copied first: the task may destroy the timer.
  Closure task = user_task_;

  if (is_repeating_)
    PostNewScheduledTask(delay_);
  else
    Stop();

  task.Run();
  // No member may be touched here: the timer may be gone.
}

void DelayTimer::Reset() {
  Timer::Reset();
}

}  // namespace base
