#include "base/threading/sequenced_task_runner_handle.h"

#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"

namespace base {

// static
scoped_refptr<SequencedTaskRunner> SequencedTaskRunnerHandle::Get() {
  return ThreadTaskRunnerHandle::Get();
}

// static
bool SequencedTaskRunnerHandle::IsSet() {
  return ThreadTaskRunnerHandle::IsSet();
}

}  // namespace base
