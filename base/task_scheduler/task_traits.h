#ifndef BASE_TASK_SCHEDULER_TASK_TRAITS_H_
#define BASE_TASK_SCHEDULER_TASK_TRAITS_H_

namespace base {

enum class TaskPriority {
  BACKGROUND = 0,
  USER_VISIBLE = 1,
  USER_BLOCKING = 2,
  LOWEST = BACKGROUND,
  HIGHEST = USER_BLOCKING,
};

// What shutdown does with a task; the worker pool's behaviours use the same
// values.
enum class TaskShutdownBehavior {
  // Neither waited for nor deleted while running; deleted while pending.
  CONTINUE_ON_SHUTDOWN = 0,
  // Deleted while pending; waited for while running.
  SKIP_ON_SHUTDOWN = 1,
  // Always run before shutdown completes.
  BLOCK_SHUTDOWN = 2,
};

// What a task needs, instead of which thread runs it.
class TaskTraits {
 public:
  // Does not block, uses no sync primitives, the current thread's priority,
  // skipped on shutdown.
  TaskTraits();
  TaskTraits(const TaskTraits& other) = default;
  TaskTraits& operator=(const TaskTraits& other) = default;
  ~TaskTraits();

  TaskTraits& MayBlock();
  // The task may wait on events and condition variables.
  TaskTraits& WithBaseSyncPrimitives();
  TaskTraits& WithPriority(TaskPriority priority);
  TaskTraits& WithShutdownBehavior(TaskShutdownBehavior shutdown_behavior);

  bool may_block() const { return may_block_; }
  bool with_base_sync_primitives() const { return with_base_sync_primitives_; }
  TaskPriority priority() const { return priority_; }
  TaskShutdownBehavior shutdown_behavior() const { return shutdown_behavior_; }

 private:
  bool may_block_;
  bool with_base_sync_primitives_;
  TaskPriority priority_;
  TaskShutdownBehavior shutdown_behavior_;
};

namespace internal {

// The calling thread's current task priority; USER_VISIBLE unless set.
TaskPriority GetTaskPriorityForCurrentThread();

}  // namespace internal

}  // namespace base

#endif  // BASE_TASK_SCHEDULER_TASK_TRAITS_H_
