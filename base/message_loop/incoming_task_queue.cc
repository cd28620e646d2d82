#include "base/message_loop/incoming_task_queue.h"

#include <utility>

#include "base/code_placement.h"
#include "base/compiler_specific.h"
#include "base/debug/task_annotator.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"

namespace base {
namespace internal {

namespace {

// Longer delays are almost surely a bug at the posting site.
const int64_t kTaskDelayWarningThresholdInSeconds = 14 * 24 * 60 * 60;

// Holds the queue lock for a scope. Posters hold it for an append and the
// loop for a swap, so a thread that finds it taken spins briefly before it
// blocks: blocking on a priority-inheriting mutex goes through the kernel
// even when the holder is about to let go.
class AutoQueueLock {
 public:
  explicit AutoQueueLock(Lock& lock) : lock_(lock) {
    // Uncontended nearly always: one try inline, the spin out of line.
    if (UNLIKELY(!lock_.Try()))
      SpinThenAcquire(lock_);
  }
  ~AutoQueueLock() { lock_.Release(); }

 private:
  static const int kSpins = 64;

  static COLD_FUNCTION void SpinThenAcquire(Lock& lock) {
    for (int i = 1; i < kSpins; ++i) {
      Pause();
      if (lock.Try())
        return;
    }
    lock.Acquire();
  }

  static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
  }

  Lock& lock_;

  DISALLOW_COPY_AND_ASSIGN(AutoQueueLock);
};

// When a delayed task becomes due. Out of line with its warning: most
// tasks have no delay.
COLD_FUNCTION TimeTicks DelayedRunTime(const tracked_objects::Location& from_here,
                                       TimeDelta delay) {
  LOG_IF(WARNING, delay.InSeconds() > kTaskDelayWarningThresholdInSeconds)
      << "Requesting super-long task delay period of " << delay.InSeconds()
      << " seconds from here: " << from_here.ToString();
  return TimeTicks::Now() + delay;
}

// With tracking on, the post's birth and time. Out of line: tracking is
// off unless a thread was named for it.
COLD_FUNCTION void TrackPost(const tracked_objects::Location& from_here, TrackingInfo* tracking) {
  *tracking = TrackingInfo(from_here, tracking->run_at);
}

// Releases a task the queue refused: the loop is gone or going.
COLD_FUNCTION void DropTask(Closure* task) {
  task->Reset();
}

}  // namespace

// Inline into its one caller: every post pays the call otherwise.
ALWAYS_INLINE bool IncomingTaskQueue::PostPendingTask(const TrackingInfo& tracking,
                                                      const tracked_objects::Location& from_here,
                                                      Closure* task,
                                                      bool nestable) {
  // Read before the lock: the posting thread's running task, for the chain.
  const MessageLoop* current = MessageLoop::current();
  const PendingTask* parent = LIKELY(current != nullptr) ? current->running_task() : nullptr;
  bool queued = false;
  bool schedule_work = false;
  {
    // The loop detaches under this lock as well, so a loop seen here lives
    // until it is released: the append needs no other lock.
    AutoQueueLock hold_queue(queue_lock_);
    if (LIKELY(message_loop_ && (deleting_thread_ == kInvalidThreadId ||
                                 deleting_thread_ == PlatformThread::CurrentId()))) {
      bool was_empty = incoming_.empty();
      // Built where it will wait, not moved there: the closure's state
      // moves once, from the caller's closure into the task.
      PendingTask& pending_task =
          incoming_.emplace(tracking, from_here, std::move(*task), nestable, parent);
      pending_task.sequence_number = next_sequence_++;
      message_loop_->task_annotator()->DidQueueTask("MessageLoop::PostTask", pending_task);
      // Most posts find tasks already waiting: that test first.
      if (was_empty && !message_loop_scheduled_ && is_ready_for_scheduling_) {
        message_loop_scheduled_ = true;
        schedule_work = true;
      }
      queued = true;
    }
  }
  if (UNLIKELY(!queued)) {
    // Released here, outside the lock, since releasing the bound state may
    // post again.
    DropTask(task);
    return false;
  }
  if (schedule_work) {
    // The wake-up is made outside the queue lock; the read lock keeps the
    // loop from being destroyed meanwhile.
    subtle::AutoReadLock hold_message_loop(loop_lock_);
    if (message_loop_)
      message_loop_->ScheduleWork();
  }
  return true;
}

IncomingTaskQueue::IncomingTaskQueue(MessageLoop* message_loop)
    : message_loop_(message_loop),
      next_sequence_(0),
      message_loop_scheduled_(false),
      is_ready_for_scheduling_(false),
      deleting_thread_(kInvalidThreadId) {}

bool IncomingTaskQueue::AddToIncomingQueue(const tracked_objects::Location& from_here,
                                           Closure&& task,
                                           TimeDelta delay,
                                           bool nestable) {
  // Most tasks have no delay: they skip both checks.
  TimeTicks run_at;
  if (UNLIKELY(delay > TimeDelta())) {
    run_at = DelayedRunTime(from_here, delay);
  } else if (delay < TimeDelta()) {
    DCHECK_EQ(delay.InMilliseconds(), 0) << "delay should not be negative";
  }
  TrackingInfo tracking;
  tracking.run_at = run_at;
  if (UNLIKELY(tracked_objects::ThreadData::TrackingStatus()))
    TrackPost(from_here, &tracking);
  return PostPendingTask(tracking, from_here, &task, nestable);
}

// Flattened: the lock's inline steps are taken here rather than called,
// once for every task the loop runs.
__attribute__((flatten)) void IncomingTaskQueue::ReloadWorkQueue(TaskQueue* work_queue) {
  DCHECK(work_queue->empty());
  AutoQueueLock lock(queue_lock_);
  if (incoming_.empty()) {
    // The loop is about to wait: the next post must wake it.
    message_loop_scheduled_ = false;
  } else {
    incoming_.swap(*work_queue);
  }
}

bool IncomingTaskQueue::IsIdleForTesting() {
  AutoLock lock(queue_lock_);
  return incoming_.empty();
}

void IncomingTaskQueue::StartScheduling() {
  bool schedule_work;
  {
    AutoLock lock(queue_lock_);
    DCHECK(!is_ready_for_scheduling_);
    DCHECK(!message_loop_scheduled_);
    is_ready_for_scheduling_ = true;
    schedule_work = !incoming_.empty();
  }
  if (schedule_work) {
    DCHECK(message_loop_);
    // Left unscheduled on purpose: the first post after binding may wake the
    // pump once more, which is harmless.
    message_loop_->ScheduleWork();
  }
}

void IncomingTaskQueue::WillDeletePendingTasks() {
  AutoQueueLock lock(queue_lock_);
  deleting_thread_ = PlatformThread::CurrentId();
}

void IncomingTaskQueue::WillDestroyCurrentMessageLoop() {
  TaskQueue left;
  {
    subtle::AutoWriteLock lock(loop_lock_);
    AutoQueueLock hold_queue(queue_lock_);
    message_loop_ = nullptr;
    // Posted after the loop's last sweep (by its destruction observers, or
    // by other threads meanwhile). Destroyed now rather than with the queue:
    // a task that holds the loop's runner would otherwise keep the queue,
    // and itself, alive for good.
    incoming_.swap(left);
  }
  // Outside the locks: destroying a task may post, which now fails.
}

IncomingTaskQueue::~IncomingTaskQueue() {
  DCHECK(!message_loop_);
  // Empty: the detaching loop destroyed what was left, and posts failed since.
}

}  // namespace internal
}  // namespace base
