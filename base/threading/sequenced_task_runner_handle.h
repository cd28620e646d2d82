#ifndef BASE_THREADING_SEQUENCED_TASK_RUNNER_HANDLE_H_
#define BASE_THREADING_SEQUENCED_TASK_RUNNER_HANDLE_H_

#include "base/memory/ref_counted.h"
#include "base/sequenced_task_runner.h"

namespace base {

// Finds the runner of the sequence the caller runs on: the thread's runner,
// or the sequence of the worker-pool task being run.
class SequencedTaskRunnerHandle {
 public:
  // The current sequence's runner; IsSet() must be true.
  static scoped_refptr<SequencedTaskRunner> Get();

  static bool IsSet();

 private:
  SequencedTaskRunnerHandle() = delete;
};

}  // namespace base

#endif  // BASE_THREADING_SEQUENCED_TASK_RUNNER_HANDLE_H_
