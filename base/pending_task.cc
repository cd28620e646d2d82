/*
 * Builds tasks that remember what posted them, orders them by run time and manages the ring buffer
 * that holds them. The constructor reads the task running on the current thread, so it has to run
 * on the posting thread. The queue builds and destroys tasks by hand in raw memory, so a slot
 * holds a live object only within the size_ slots from head_.
 */
#include "base/pending_task.h"

#include <memory>

#include "base/message_loop/message_loop.h"

namespace base {

PendingTask::PendingTask(const tracked_objects::Location& location,
                         OnceClosure closure)
    : PendingTask(location, std::move(closure), TimeTicks(), true) {}

PendingTask::PendingTask(const tracked_objects::Location& location,
                         OnceClosure closure,
                         TimeTicks run_at,
                         bool is_nestable)
    : TrackingInfo(location, run_at),
      closure(std::move(closure)),
      location(location),
      parent_trace(),
      sequence_number(0),
      is_nestable(is_nestable) {
  const MessageLoop* loop = MessageLoop::current();
  const PendingTask* parent = loop ? loop->running_task() : nullptr;
  if (parent)
    SetParent(*parent);
}

bool PendingTask::operator<(const PendingTask& other) const {
  if (run_at < other.run_at)
    return false;
  if (run_at > other.run_at)
    return true;
  // Equal times: the later-posted task is less, so it runs after.
  return sequence_number > other.sequence_number;
}

TaskQueue::~TaskQueue() {
  // One at a time, out of the queue before it is destroyed: a task's
  // destruction may look at the queue.
  while (!empty()) {
    PendingTask task = std::move(front());
    pop();
  }
  if (tasks_)
    ::operator delete(tasks_, kAlignment);
}

void TaskQueue::Grow() {
  const size_t new_capacity = capacity_ ? capacity_ * 2 : 16;
  PendingTask* tasks =
      static_cast<PendingTask*>(::operator new(new_capacity * sizeof(PendingTask), kAlignment));
  for (size_t i = 0; i < size_; ++i) {
    // The capacity is a power of two, so the mask wraps the index: with capacity 16, head 13 and i
    // 4, 17 & 15 is slot 1. On the first growth size_ is 0, so the null buffer is not read.
    PendingTask& task = tasks_[(head_ + i) & (capacity_ - 1)];
    new (&tasks[i]) PendingTask(std::move(task));
    task.~PendingTask();
  }
  if (tasks_)
    ::operator delete(tasks_, kAlignment);
  tasks_ = tasks;
  capacity_ = new_capacity;
  head_ = 0;
}

}  // namespace base
