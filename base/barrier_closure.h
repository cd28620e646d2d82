#ifndef BASE_BARRIER_CLOSURE_H_
#define BASE_BARRIER_CLOSURE_H_

#include "base/callback.h"

namespace base {

// Returns a closure that runs |done_closure| once it has itself been run
// |num_callbacks| times, on the thread of that last run. The returned
// closure may be run from several threads. With |num_callbacks| 0,
// |done_closure| runs at once, before this returns, and the returned
// closure must not be run.
Closure BarrierClosure(int num_callbacks, const Closure& done_closure);

}  // namespace base

#endif  // BASE_BARRIER_CLOSURE_H_
