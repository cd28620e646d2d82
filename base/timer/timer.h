#ifndef BASE_TIMER_TIMER_H_
#define BASE_TIMER_TIMER_H_

#include <memory>

#include "base/bind.h"
#include "base/callback.h"
#include "base/location.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/time/time.h"

// Timers run a task once after a delay, or repeatedly with that period, on
// the thread that started them. Restarting a pending timer with a later
// deadline does not repost: the pending task reposts itself for the
// remainder when it fires.

namespace base {

class BaseTimerTaskInternal;
class TickClock;

class Timer {
 public:
  // Without a task yet; Start gives one.
  Timer(bool retain_user_task, bool is_repeating);
  Timer(bool retain_user_task, bool is_repeating, TickClock* tick_clock);
  // With a task, kept across stops.
  Timer(const tracked_objects::Location& posted_from,
        TimeDelta delay,
        const Closure& user_task,
        bool is_repeating);
  Timer(const tracked_objects::Location& posted_from,
        TimeDelta delay,
        const Closure& user_task,
        bool is_repeating,
        TickClock* tick_clock);

  // Stops the timer.
  virtual ~Timer();

  virtual bool IsRunning() const;
  virtual TimeDelta GetCurrentDelay() const;

  // Where tasks are posted; only before anything was posted.
  virtual void SetTaskRunner(scoped_refptr<SingleThreadTaskRunner> task_runner);

  // Runs `user_task` after `delay` (and every `delay`, when repeating).
  virtual void Start(const tracked_objects::Location& posted_from,
                     TimeDelta delay,
                     const Closure& user_task);

  // Runs `method` on `receiver`, which must outlive the timer.
  template <class Receiver>
  void Start(const tracked_objects::Location& posted_from,
             TimeDelta delay,
             Receiver* receiver,
             void (Receiver::*method)()) {
    Start(posted_from, delay, Bind(method, Unretained(receiver)));
  }

  // A posted task stays posted and does nothing. A one-shot timer also
  // drops its task.
  virtual void Stop();

  // Restarts the delay from now with the current task.
  virtual void Reset();

 private:
  friend class BaseTimerTaskInternal;

  TimeTicks Now() const;

  void PostNewScheduledTask(TimeDelta delay);
  scoped_refptr<SingleThreadTaskRunner> GetTaskRunner();
  void AbandonScheduledTask();
  void RunScheduledTask();
  // The posted task was destroyed without running.
  void StopAndAbandon();

  // The posted task's internal object; owned by the posted callback.
  BaseTimerTaskInternal* scheduled_task_;

  // Null: the current thread's runner at each post.
  scoped_refptr<SingleThreadTaskRunner> task_runner_;

  tracked_objects::Location posted_from_;
  TimeDelta delay_;
  Closure user_task_;

  // When the posted task fires; null for an immediate post.
  TimeTicks scheduled_run_time_;
  // When the user task should run; may be later than the scheduled time
  // after a Reset.
  TimeTicks desired_run_time_;

  // The thread that posted first; 0 until then.
  int thread_id_;

  const bool is_repeating_;
  const bool retain_user_task_;
  TickClock* const tick_clock_;
  bool is_running_;

  DISALLOW_COPY_AND_ASSIGN(Timer);
};

// Runs its task once.
class OneShotTimer : public Timer {
 public:
  OneShotTimer() : Timer(false, false) {}
  explicit OneShotTimer(TickClock* tick_clock) : Timer(false, false, tick_clock) {}
};

// Runs its task every period, counted from the moment each firing is
// handled.
class RepeatingTimer : public Timer {
 public:
  RepeatingTimer() : Timer(true, true) {}
  explicit RepeatingTimer(TickClock* tick_clock) : Timer(true, true, tick_clock) {}
};

// Runs a method once, one delay after the last Reset.
class DelayTimer : public Timer {
 public:
  template <class Receiver>
  DelayTimer(const tracked_objects::Location& posted_from,
             TimeDelta delay,
             Receiver* receiver,
             void (Receiver::*method)())
      : Timer(posted_from, delay, Bind(method, Unretained(receiver)), false) {}

  template <class Receiver>
  DelayTimer(const tracked_objects::Location& posted_from,
             TimeDelta delay,
             Receiver* receiver,
             void (Receiver::*method)(),
             TickClock* tick_clock)
      : Timer(posted_from, delay, Bind(method, Unretained(receiver)), false, tick_clock) {}

  void Reset() override;
};

}  // namespace base

#endif  // BASE_TIMER_TIMER_H_
