#ifndef BASE_THREADING_THREAD_TASK_RUNNER_HANDLE_H_
#define BASE_THREADING_THREAD_TASK_RUNNER_HANDLE_H_

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/single_thread_task_runner.h"

namespace base {

// Makes a runner the current thread's runner for the handle's lifetime, so
// code can find where it runs. At most one handle per thread.
class ThreadTaskRunnerHandle {
 public:
  // The current thread's runner; the thread must have a handle.
  static scoped_refptr<SingleThreadTaskRunner> Get();

  static bool IsSet();

  // Must be made on the runner's own thread.
  explicit ThreadTaskRunnerHandle(scoped_refptr<SingleThreadTaskRunner> task_runner);
  ~ThreadTaskRunnerHandle();

 private:
  scoped_refptr<SingleThreadTaskRunner> task_runner_;

  DISALLOW_COPY_AND_ASSIGN(ThreadTaskRunnerHandle);
};

}  // namespace base

#endif  // BASE_THREADING_THREAD_TASK_RUNNER_HANDLE_H_
