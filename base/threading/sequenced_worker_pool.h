#ifndef BASE_THREADING_SEQUENCED_WORKER_POOL_H_
#define BASE_THREADING_SEQUENCED_WORKER_POOL_H_

#include <stddef.h>

#include <memory>
#include <string>

#include "base/callback.h"
#include "base/location.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/sequenced_task_runner.h"
#include "base/task_runner.h"
#include "base/task_scheduler/task_traits.h"
#include "base/time/time.h"

namespace base {

// A pool of worker threads that runs tasks in parallel, except that tasks
// with the same sequence token run one at a time in posting order. Each
// task's shutdown behaviour says whether Shutdown waits for it, drops it or
// ignores it. The pool grows on demand up to its maximum and never shrinks
// until it is destroyed.
class SequencedWorkerPool : public TaskRunner {
 public:
  enum WorkerShutdown {
    // A running task is neither waited for nor deleted; a pending one is
    // deleted.
    CONTINUE_ON_SHUTDOWN,
    // A pending task is deleted; a running one is waited for.
    SKIP_ON_SHUTDOWN,
    // Shutdown waits until it has run.
    BLOCK_SHUTDOWN,
  };

  // Names a sequence; 0 is invalid.
  class SequenceToken {
   public:
    SequenceToken() : id_(0) {}
    bool Equals(const SequenceToken& other) const { return id_ == other.id_; }
    bool IsValid() const { return id_ != 0; }
    int ToInternalValue() const { return id_; }

   private:
    friend class SequencedWorkerPool;
    explicit SequenceToken(int id) : id_(id) {}
    int id_;
  };

  // Told of the pool's work for tests.
  class TestingObserver {
   public:
    virtual ~TestingObserver() {}
    virtual void OnHasWork() = 0;
    virtual void WillWaitForShutdown() = 0;
    virtual void OnDestruct() = 0;
  };

  // The sequence of the worker task running on this thread; invalid
  // elsewhere.
  static SequenceToken GetSequenceTokenForCurrentThread();

  // The pool of the calling worker thread, or null.
  static scoped_refptr<SequencedWorkerPool> GetWorkerPoolForCurrentThread();

  // Lets pools run their own worker threads in this process.
  static void EnableForProcess();

  // Threads are named `thread_name_prefix` + "Worker<n>". `observer` may be
  // null. `max_threads` must be at least 2. The priority matters only to a
  // task scheduler, which this program never redirects pools to.
  SequencedWorkerPool(size_t max_threads,
                      const std::string& thread_name_prefix,
                      TaskPriority task_priority,
                      TestingObserver* observer = nullptr);

  // A new process-wide unique token.
  SequenceToken GetSequenceToken();
  // The token for `name`, the same for the same name.
  SequenceToken GetNamedSequenceToken(const std::string& name);

  // A runner posting with `token`, blocking shutdown.
  scoped_refptr<SequencedTaskRunner> GetSequencedTaskRunner(SequenceToken token);
  scoped_refptr<SequencedTaskRunner> GetSequencedTaskRunnerWithShutdownBehavior(
      SequenceToken token,
      WorkerShutdown shutdown_behavior);

  bool PostWorkerTaskWithShutdownBehavior(const tracked_objects::Location& from_here,
                                          const Closure& task,
                                          WorkerShutdown shutdown_behavior);
  bool PostSequencedWorkerTask(SequenceToken sequence_token,
                               const tracked_objects::Location& from_here,
                               const Closure& task);
  bool PostSequencedWorkerTaskWithShutdownBehavior(SequenceToken sequence_token,
                                                   const tracked_objects::Location& from_here,
                                                   const Closure& task,
                                                   WorkerShutdown shutdown_behavior);

  // TaskRunner: unsequenced; BLOCK_SHUTDOWN without delay, SKIP_ON_SHUTDOWN
  // with one.
  bool PostDelayedTask(const tracked_objects::Location& from_here,
                       Closure task,
                       TimeDelta delay) override;
  // Whether the calling thread is one of the pool's workers.
  bool RunsTasksOnCurrentThread() const override;

  // Whether the calling thread runs a task of `sequence_token` now.
  bool IsRunningSequenceOnCurrentThread(SequenceToken sequence_token) const;

  // Drops pending non-blocking tasks, waits for blocking ones, then lets the
  // workers end. Afterwards at most `max_new_blocking_tasks_after_shutdown`
  // BLOCK_SHUTDOWN tasks may still be posted, from blocking tasks. On the
  // constructing sequence only.
  void Shutdown(int max_new_blocking_tasks_after_shutdown);
  void Shutdown() { Shutdown(0); }

 protected:
  ~SequencedWorkerPool() override;

  // Deleted on the constructing sequence when released on a worker.
  void OnDestruct() const override;

 private:
  friend class RefCountedThreadSafe<SequencedWorkerPool>;
  friend class DeleteHelper<SequencedWorkerPool>;

  class Inner;
  class PoolSequencedTaskRunner;
  class Worker;

  // Delayed tasks are always skipped on shutdown.
  bool PostDelayedSequencedTask(SequenceToken sequence_token,
                                const tracked_objects::Location& from_here,
                                const Closure& task,
                                TimeDelta delay);

  const scoped_refptr<SequencedTaskRunner> constructor_task_runner_;

  // Holds the state; destroyed (joining the workers) with the pool.
  const std::unique_ptr<Inner> inner_;

  DISALLOW_COPY_AND_ASSIGN(SequencedWorkerPool);
};

}  // namespace base

#endif  // BASE_THREADING_SEQUENCED_WORKER_POOL_H_
