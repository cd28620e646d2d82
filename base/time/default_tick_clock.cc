/*
 * Keeps no state: every NowTicks() call reads TimeTicks::Now() afresh.
 */
#include "base/time/default_tick_clock.h"

namespace base {

DefaultTickClock::~DefaultTickClock() {}

TimeTicks DefaultTickClock::NowTicks() {
  return TimeTicks::Now();
}

}  // namespace base
