#ifndef BASE_PENDING_TASK_H_
#define BASE_PENDING_TASK_H_

#include <stddef.h>

#include <array>
#include <new>
#include <queue>
#include <utility>

#include "base/callback.h"
#include "base/location.h"
#include "base/time/time.h"
#include "base/tracked_objects.h"

namespace base {

// One posted unit of work on its way from the posting thread to the thread
// that runs it.
struct PendingTask : public TrackingInfo {
  PendingTask(const tracked_objects::Location& location, OnceClosure closure);
  PendingTask(const tracked_objects::Location& location,
              OnceClosure closure,
              TimeTicks run_at,
              bool is_nestable);
  // For a queue that builds the task in place: `tracking` and `parent` (the
  // task running on the posting thread, or null) were taken by the poster
  // beforehand, outside the queue's lock. Inline: every post makes one.
  // `closure` is a once or a repeating closure, moved in when it is an rvalue.
  template <typename AnyClosure>
  PendingTask(const TrackingInfo& tracking,
              const tracked_objects::Location& location,
              AnyClosure&& closure,
              bool is_nestable,
              const PendingTask* parent)
      : TrackingInfo(tracking),
        closure(std::forward<AnyClosure>(closure)),
        location(location),
        parent_trace(),
        sequence_number(0),
        is_nestable(is_nestable) {
    if (parent)
      SetParent(*parent);
  }
  // Inline: a task is moved into its queue and out again.
  PendingTask(PendingTask&& other) = default;
  ~PendingTask() = default;

  PendingTask& operator=(PendingTask&& other) = default;

  // Orders a max-heap whose top is the task to run first: the earliest run
  // time, and among equal times the earliest posted.
  bool operator<(const PendingTask& other) const;

  OnceClosure closure;
  tracked_objects::Location location;

  // Element 0 is the program counter of the task that was running on the
  // posting thread; 1 to 3 are that task's own elements 0 to 2. Kept for
  // crash dumps.
  std::array<const void*, 4> parent_trace;

  // Given by the incoming queue when the task is posted.
  int sequence_number;

  // False for tasks that must not run inside a nested run loop.
  bool is_nestable;

 private:
  void SetParent(const PendingTask& parent) {
    parent_trace[0] = parent.location.program_counter();
    for (size_t i = 1; i < parent_trace.size(); ++i)
      parent_trace[i] = parent.parent_trace[i - 1];
  }
};

// A first-in first-out queue of tasks in one ring buffer that keeps its
// capacity. A loop and its incoming queue swap two of them back and forth,
// so steady posting allocates nothing for the queues.
class TaskQueue {
 public:
  TaskQueue() = default;
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;
  // Destroys the remaining tasks front to back.
  ~TaskQueue();

  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }

  PendingTask& front() { return tasks_[head_]; }
  void push(PendingTask&& task) { emplace(std::move(task)); }
  // Builds the task at the back, saving a move.
  template <typename... Args>
  PendingTask& emplace(Args&&... args) {
    if (size_ == capacity_)
      Grow();
    PendingTask* task = new (&tasks_[(head_ + size_) & (capacity_ - 1)])
        PendingTask(std::forward<Args>(args)...);
    ++size_;
    return *task;
  }
  void pop() {
    tasks_[head_].~PendingTask();
    head_ = (head_ + 1) & (capacity_ - 1);
    // An emptied queue starts again at its first slot, whose lines a loop
    // that runs one task at a time then keeps reusing.
    if (--size_ == 0)
      head_ = 0;
  }

  void swap(TaskQueue& other) {
    std::swap(tasks_, other.tasks_);
    std::swap(capacity_, other.capacity_);
    std::swap(head_, other.head_);
    std::swap(size_, other.size_);
  }

 private:
  // Doubles the capacity (a power of two), the front moving to slot 0.
  void Grow();

  // Slots start on a cache line: the first one, where a loop running one
  // task at a time keeps its task, takes two lines, not three.
  static constexpr std::align_val_t kAlignment{64};

  PendingTask* tasks_ = nullptr;
  size_t capacity_ = 0;
  size_t head_ = 0;
  size_t size_ = 0;
};

// The delayed tasks, the one to run first on top.
using DelayedTaskQueue = std::priority_queue<PendingTask>;

}  // namespace base

#endif  // BASE_PENDING_TASK_H_
