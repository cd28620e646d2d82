#ifndef BASE_THREADING_WORKER_POOL_H_
#define BASE_THREADING_WORKER_POOL_H_

#include "base/macros.h"

namespace base {

// The process-wide pool of worker threads.
class WorkerPool {
 public:
  // Whether the calling thread is one of the pool's workers. No thread of
  // this program runs pool tasks, so the answer is false everywhere.
  static bool RunsTasksOnCurrentThread();

 private:
  DISALLOW_IMPLICIT_CONSTRUCTORS(WorkerPool);
};

}  // namespace base

#endif  // BASE_THREADING_WORKER_POOL_H_
