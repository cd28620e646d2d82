#ifndef BASE_MESSAGE_LOOP_TIMER_SLACK_H_
#define BASE_MESSAGE_LOOP_TIMER_SLACK_H_

namespace base {

// How late a pump may run delayed work.
enum TimerSlack {
  // Delayed work runs as close to its time as possible.
  TIMER_SLACK_NONE,
  // Delayed work may run up to half its delay late, to save wake-ups.
  TIMER_SLACK_MAXIMUM,
};

}  // namespace base

#endif  // BASE_MESSAGE_LOOP_TIMER_SLACK_H_
