#ifndef BASE_THREADING_THREAD_TASK_RUNNER_HANDLE_H_
#define BASE_THREADING_THREAD_TASK_RUNNER_HANDLE_H_

#include "base/compiler_specific.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/single_thread_task_runner.h"

namespace base {

namespace internal {

// The runner of the calling thread's handle, or null: a plain copy of what
// the handle's slot records, kept so that Get is one load.
extern __thread SingleThreadTaskRunner* g_thread_task_runner;

}  // namespace internal

// Makes a runner the current thread's runner for the handle's lifetime, so
// code can find where it runs. At most one handle per thread.
class ThreadTaskRunnerHandle {
 public:
  // The current thread's runner; the thread must have a handle. Inline:
  // most posts start here.
  static scoped_refptr<SingleThreadTaskRunner> Get() {
    SingleThreadTaskRunner* current = internal::g_thread_task_runner;
    if (UNLIKELY(!current))
      return GetFromSlot();
    return current;
  }

  static bool IsSet();

  // Must be made on the runner's own thread.
  explicit ThreadTaskRunnerHandle(scoped_refptr<SingleThreadTaskRunner> task_runner);
  ~ThreadTaskRunnerHandle();

 private:
  // Get through the slot itself, which fails its check without a handle.
  static NOINLINE scoped_refptr<SingleThreadTaskRunner> GetFromSlot();

  scoped_refptr<SingleThreadTaskRunner> task_runner_;

  DISALLOW_COPY_AND_ASSIGN(ThreadTaskRunnerHandle);
};

}  // namespace base

#endif  // BASE_THREADING_THREAD_TASK_RUNNER_HANDLE_H_
