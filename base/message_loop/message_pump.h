#ifndef BASE_MESSAGE_LOOP_MESSAGE_PUMP_H_
#define BASE_MESSAGE_LOOP_MESSAGE_PUMP_H_

#include "base/macros.h"
#include "base/message_loop/timer_slack.h"

namespace base {

class TimeTicks;

// Sleeps until there is work and calls back into its delegate (the message
// loop) to do it.
class MessagePump {
 public:
  class Delegate {
   public:
    virtual ~Delegate() {}

    // Runs one immediate task; returns whether it did.
    virtual bool DoWork() = 0;

    // Runs one due delayed task; returns whether it did. Sets
    // `next_delayed_work_time` to when delayed work is next due (null for
    // none).
    virtual bool DoDelayedWork(TimeTicks* next_delayed_work_time) = 0;

    // Called when there is nothing else to do; returns whether it did work.
    virtual bool DoIdleWork() = 0;
  };

  MessagePump();
  virtual ~MessagePump();

  // Keeps calling `delegate` until Quit. Runs nest.
  virtual void Run(Delegate* delegate) = 0;

  // Ends the innermost Run as soon as possible. Only from within Run.
  virtual void Quit() = 0;

  // Makes the pump call DoWork soon. Any thread.
  virtual void ScheduleWork() = 0;

  // Asks for DoDelayedWork at `delayed_work_time`. Only the pump's thread.
  virtual void ScheduleDelayedWork(const TimeTicks& delayed_work_time) = 0;

  virtual void SetTimerSlack(TimerSlack timer_slack);

 private:
  DISALLOW_COPY_AND_ASSIGN(MessagePump);
};

}  // namespace base

#endif  // BASE_MESSAGE_LOOP_MESSAGE_PUMP_H_
