/*
 * Builds task traits: the constructor takes its default priority from a thread-local pointer, and
 * the chained setters then overwrite single fields in place.
 */
#include "base/task_scheduler/task_traits.h"

#include "base/threading/thread_local.h"

namespace base {

namespace internal {

namespace {

// Points to the priority of the task the thread runs; nothing sets it yet.
ThreadLocalPointer<const TaskPriority>& CurrentTaskPriority() {
  // Created on first use and never deleted, so it stays usable by threads still running during
  // exit.
  static auto* priority = new ThreadLocalPointer<const TaskPriority>;
  return *priority;
}

}  // namespace

TaskPriority GetTaskPriorityForCurrentThread() {
  const TaskPriority* priority = CurrentTaskPriority().Get();
  // A null pointer means no task priority was set on this thread.
  return priority ? *priority : TaskPriority::USER_VISIBLE;
}

}  // namespace internal

TaskTraits::TaskTraits()
    : may_block_(false),
      with_base_sync_primitives_(false),
      priority_(internal::GetTaskPriorityForCurrentThread()),
      shutdown_behavior_(TaskShutdownBehavior::SKIP_ON_SHUTDOWN) {}

TaskTraits::~TaskTraits() = default;

TaskTraits& TaskTraits::MayBlock() {
  may_block_ = true;
  // Returns the object itself so that calls can be chained.
  return *this;
}

TaskTraits& TaskTraits::WithBaseSyncPrimitives() {
  with_base_sync_primitives_ = true;
  return *this;
}

TaskTraits& TaskTraits::WithPriority(TaskPriority priority) {
  priority_ = priority;
  return *this;
}

TaskTraits& TaskTraits::WithShutdownBehavior(TaskShutdownBehavior shutdown_behavior) {
  shutdown_behavior_ = shutdown_behavior;
  return *this;
}

}  // namespace base
