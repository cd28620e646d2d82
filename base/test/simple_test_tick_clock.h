#ifndef BASE_TEST_SIMPLE_TEST_TICK_CLOCK_H_
#define BASE_TEST_SIMPLE_TEST_TICK_CLOCK_H_

#include "base/macros.h"
#include "base/synchronization/lock.h"
#include "base/time/tick_clock.h"
#include "base/time/time.h"

namespace base {

// A tick clock that starts at zero and moves only when advanced. Any thread
// may read or advance it.
class SimpleTestTickClock : public TickClock {
 public:
  SimpleTestTickClock();
  ~SimpleTestTickClock() override;

  TimeTicks NowTicks() override;

  // Moves the clock forward (never back), saturating at the maximum.
  void Advance(TimeDelta delta);

 private:
  Lock lock_;
  TimeTicks now_ticks_;

  DISALLOW_COPY_AND_ASSIGN(SimpleTestTickClock);
};

}  // namespace base

#endif  // BASE_TEST_SIMPLE_TEST_TICK_CLOCK_H_
