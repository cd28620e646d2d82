#ifndef BASE_MESSAGE_LOOP_INCOMING_TASK_QUEUE_H_
#define BASE_MESSAGE_LOOP_INCOMING_TASK_QUEUE_H_

#include "base/callback.h"
#include "base/location.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/pending_task.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/read_write_lock.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"

namespace base {

class MessageLoop;

namespace internal {

// The part of a message loop that other threads touch: posts from any
// thread land here under a lock, and the loop's thread takes them all in one
// swap. It decides when the pump must be woken and refuses posts once the
// loop is going away.
//
// What a post and a reload touch (the queue lock and the fields it guards)
// fills the object's first two cache lines; the read-write lock, taken only
// around a wake-up, comes after them.
class alignas(64) IncomingTaskQueue : public RefCountedThreadSafe<IncomingTaskQueue> {
 public:
  explicit IncomingTaskQueue(MessageLoop* message_loop);

  // Returns false, releasing the task here, when the loop is gone. Takes
  // the caller's closure by reference: the runner forwards its own argument
  // without another move.
  bool AddToIncomingQueue(const tracked_objects::Location& from_here,
                          Closure&& task,
                          TimeDelta delay,
                          bool nestable);

  // Loop thread only: moves every incoming task into the empty `work_queue`.
  void ReloadWorkQueue(TaskQueue* work_queue);

  // Whether no posted task waits to be taken.
  bool IsIdleForTesting();

  // Loop thread only: the loop is bound; posts may wake the pump from now on.
  void StartScheduling();

  // Loop thread only: the loop is destroying what is left. A task destroyed
  // then may still post to it from this thread, but posts from other threads
  // fail from now on: they could otherwise keep the loop destroying tasks
  // for as long as they keep posting.
  void WillDeletePendingTasks();

  // Loop thread only: from now on every post fails.
  void WillDestroyCurrentMessageLoop();

 private:
  friend class RefCountedThreadSafe<IncomingTaskQueue>;
  ~IncomingTaskQueue();

  // Queues the task unless the loop is gone; otherwise releases `task`,
  // outside the lock, and returns false.
  bool PostPendingTask(const TrackingInfo& tracking,
                       const tracked_objects::Location& from_here,
                       Closure* task,
                       bool nestable);

  // Guards every field below. message_loop_ is cleared under both locks, so
  // either one keeps a loop that was seen alive.
  Lock queue_lock_;

  TaskQueue incoming_;

  // Null once the loop is being destroyed.
  MessageLoop* message_loop_;

  int next_sequence_;

  // The pump was asked for work and the loop has not yet found the queue
  // empty; further posts need not wake it.
  bool message_loop_scheduled_;

  // Set when the loop is bound; before that nothing is woken.
  bool is_ready_for_scheduling_;

  // Once the loop destroys its tasks, the only thread whose posts it takes.
  PlatformThreadId deleting_thread_;

  // Taken for reading around the wake-up, which is made outside queue_lock_,
  // so the loop cannot die meanwhile. Taken before queue_lock_.
  subtle::ReadWriteLock loop_lock_;

  DISALLOW_COPY_AND_ASSIGN(IncomingTaskQueue);
};

}  // namespace internal
}  // namespace base

#endif  // BASE_MESSAGE_LOOP_INCOMING_TASK_QUEUE_H_
