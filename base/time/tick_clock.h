#ifndef BASE_TIME_TICK_CLOCK_H_
#define BASE_TIME_TICK_CLOCK_H_

#include "base/time/time.h"

namespace base {

// A source of TimeTicks. Code that measures time takes one so that tests
// can hand it a clock they control.
class TickClock {
 public:
  virtual ~TickClock();

  // May be called from any thread.
  virtual TimeTicks NowTicks() = 0;
};

}  // namespace base

#endif  // BASE_TIME_TICK_CLOCK_H_
