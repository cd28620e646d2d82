/*
 * Looks first for a runner tied to the current thread, then falls back to the worker-pool sequence
 * whose task is running and builds a runner from that task's pool and token.
 */
#include "base/threading/sequenced_task_runner_handle.h"

#include "base/logging.h"
#include "base/threading/sequenced_worker_pool.h"
#include "base/threading/thread_task_runner_handle.h"

namespace base {

// static
scoped_refptr<SequencedTaskRunner> SequencedTaskRunnerHandle::Get() {
  if (ThreadTaskRunnerHandle::IsSet()) {
    DCHECK(!SequencedWorkerPool::GetSequenceTokenForCurrentThread().IsValid());
    return ThreadTaskRunnerHandle::Get();
  }

  // A worker-pool task: the runner of its sequence.
  scoped_refptr<SequencedWorkerPool> pool = SequencedWorkerPool::GetWorkerPoolForCurrentThread();
  CHECK(pool);
  SequencedWorkerPool::SequenceToken sequence_token =
      SequencedWorkerPool::GetSequenceTokenForCurrentThread();
  // A pool task posted without a token has no sequence to return to, so the process stops here.
  CHECK(sequence_token.IsValid());
  // Each call makes a new runner object over the same token.
  scoped_refptr<SequencedTaskRunner> sequenced_task_runner =
      pool->GetSequencedTaskRunner(sequence_token);
  DCHECK(sequenced_task_runner->RunsTasksOnCurrentThread());
  return sequenced_task_runner;
}

// static
bool SequencedTaskRunnerHandle::IsSet() {
  return SequencedWorkerPool::GetSequenceTokenForCurrentThread().IsValid() ||
         ThreadTaskRunnerHandle::IsSet();
}

}  // namespace base
