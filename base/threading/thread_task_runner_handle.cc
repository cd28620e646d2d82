#include "base/threading/thread_task_runner_handle.h"

#include <utility>

#include "base/compiler_specific.h"
#include "base/logging.h"
#include "base/threading/sequenced_task_runner_handle.h"
#include "base/threading/thread_local.h"

namespace base {

namespace internal {

__thread SingleThreadTaskRunner* g_thread_task_runner = nullptr;

}  // namespace internal

namespace {

// Made on first use and never destroyed. It records the thread's handle;
// Get reads the runner from the copy beside it.
ThreadLocalPointer<ThreadTaskRunnerHandle>& CurrentHandle() {
  static auto* current = new ThreadLocalPointer<ThreadTaskRunnerHandle>;
  return *current;
}

}  // namespace

// static
scoped_refptr<SingleThreadTaskRunner> ThreadTaskRunnerHandle::GetFromSlot() {
  ThreadTaskRunnerHandle* current = CurrentHandle().Get();
  CHECK(current);
  return current->task_runner_;
}

// static
bool ThreadTaskRunnerHandle::IsSet() {
  return !!CurrentHandle().Get();
}

ThreadTaskRunnerHandle::ThreadTaskRunnerHandle(scoped_refptr<SingleThreadTaskRunner> task_runner)
    : task_runner_(std::move(task_runner)) {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK(!SequencedTaskRunnerHandle::IsSet());
  CurrentHandle().Set(this);
  internal::g_thread_task_runner = task_runner_.get();
}

ThreadTaskRunnerHandle::~ThreadTaskRunnerHandle() {
  DCHECK(task_runner_->BelongsToCurrentThread());
  DCHECK_EQ(CurrentHandle().Get(), this);
  CurrentHandle().Set(nullptr);
  internal::g_thread_task_runner = nullptr;
}

}  // namespace base
