/*
 * Runs posted closures on a bounded set of threads, one at a time for each sequence token. The
 * public methods forward to an inner object whose single lock guards the pending tasks, the busy
 * tokens and the worker table. A post files its task by due time, then starts a thread if that
 * helps or else wakes an idle worker. Each worker loops, taking the first due task whose token is
 * free and running it with the lock released. Shutdown limits new tasks, drops unstarted ones it
 * need not wait for, and must come before destruction, which joins the threads.
 */
#include "base/threading/sequenced_worker_pool.h"

#include <stdint.h>

#include <atomic>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/debug/dump_without_crashing.h"
#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/pending_task.h"
#include "base/strings/stringprintf.h"
#include "base/synchronization/condition_variable.h"
#include "base/synchronization/lock.h"
#include "base/threading/platform_thread.h"
#include "base/threading/sequenced_task_runner_handle.h"
#include "base/threading/simple_thread.h"
#include "base/threading/thread_local.h"
#include "base/threading/thread_restrictions.h"
#include "base/time/time.h"
#include "base/trace_event/heap_profiler.h"
#include "base/trace_event/trace_event.h"
#include "base/tracked_objects.h"

namespace base {

namespace {

// How all pools of the process work. Only the worker-pool mode exists here.
enum class AllPoolsState { NONE_ACTIVE = 0, USE_WORKER_POOL = 1 };
AllPoolsState g_all_pools_state = AllPoolsState::USE_WORKER_POOL;

// Shared by all pools, so token ids never repeat within the process.
std::atomic<int> g_last_sequence_number{0};

// One posted closure with what scheduling needs. It is copied from the queue to the worker, so the
// closure's bound state lives until the last copy is gone.
struct SequencedTask : public TrackingInfo {
  SequencedTask()
      : sequence_token_id(0),
        trace_id(0),
        sequence_task_number(0),
        shutdown_behavior(SequencedWorkerPool::BLOCK_SHUTDOWN) {}
  explicit SequencedTask(const tracked_objects::Location& from_here, TimeTicks run_at)
      : TrackingInfo(from_here, run_at),
        sequence_token_id(0),
        trace_id(0),
        sequence_task_number(0),
        shutdown_behavior(SequencedWorkerPool::BLOCK_SHUTDOWN) {}

  // 0 means no sequence: such a task is not held back by any running task.
  int sequence_token_id;
  int trace_id;
  int64_t sequence_task_number;
  SequencedWorkerPool::WorkerShutdown shutdown_behavior;
  tracked_objects::Location posted_from;
  Closure task;
  // now + delay, saturating.
  TimeTicks time_to_run;
};

// Links a post to its run in the trace: the per-pool trace id in the upper
// half, OR-ed with the address of the pool's inner state.
uint64_t GetTaskTraceID(const SequencedTask& task, void* inner) {
  return (static_cast<uint64_t>(task.trace_id) << 32) | reinterpret_cast<uintptr_t>(inner);
}

// By time to run, then by posting order.
struct SequencedTaskLessThan {
  bool operator()(const SequencedTask& lhs, const SequencedTask& rhs) const {
    if (lhs.time_to_run != rhs.time_to_run)
      return lhs.time_to_run < rhs.time_to_run;
    // A std::set treats entries that compare equal as duplicates and would drop one, so a tie
    // needs a number that differs for each task. With times 110, 105, 105 and numbers 1, 2, 3 the
    // tasks come out as 2, 3, 1.
    return lhs.sequence_task_number < rhs.sequence_task_number;
  }
};

}  // namespace

// A sequenced runner over one token of a pool.
class SequencedWorkerPool::PoolSequencedTaskRunner : public SequencedTaskRunner {
 public:
  PoolSequencedTaskRunner(scoped_refptr<SequencedWorkerPool> pool,
                          SequenceToken token,
                          WorkerShutdown shutdown_behavior)
      : pool_(std::move(pool)), token_(token), shutdown_behavior_(shutdown_behavior) {}

  bool PostDelayedTask(const tracked_objects::Location& from_here,
                       Closure task,
                       TimeDelta delay) override {
    // A delay overrides the runner's own behaviour, because the pool takes delayed tasks only as
    // SKIP_ON_SHUTDOWN. On a BLOCK_SHUTDOWN runner, a task posted with a 5 second delay is
    // therefore dropped if shutdown begins before it has started.
    if (delay.is_zero())
      return pool_->PostSequencedWorkerTaskWithShutdownBehavior(token_, from_here, task,
                                                                shutdown_behavior_);
    return pool_->PostDelayedSequencedTask(token_, from_here, task, delay);
  }
  bool RunsTasksOnCurrentThread() const override {
    // True just while a task of this token runs or is being released on this thread; being on one
    // of the pool's workers is not enough.
    return pool_->IsRunningSequenceOnCurrentThread(token_);
  }
  bool PostNonNestableDelayedTask(const tracked_objects::Location& from_here,
                                  Closure task,
                                  TimeDelta delay) override {
    // Pool tasks never nest.
    return PostDelayedTask(from_here, task, delay);
  }

 private:
  ~PoolSequencedTaskRunner() override {}

  // Keeps the pool alive for as long as the runner is held.
  const scoped_refptr<SequencedWorkerPool> pool_;
  const SequenceToken token_;
  const WorkerShutdown shutdown_behavior_;

  DISALLOW_COPY_AND_ASSIGN(PoolSequencedTaskRunner);
};

// One thread of the pool.
class SequencedWorkerPool::Worker : public SimpleThread {
 public:
  Worker(scoped_refptr<SequencedWorkerPool> worker_pool,
         int thread_number,
         const std::string& thread_name_prefix)
      : SimpleThread(thread_name_prefix + StringPrintf("Worker%d", thread_number)),
        worker_pool_(std::move(worker_pool)) {
    // Comes last because the new thread enters Run() and uses the members set up above. From there
    // it puts itself in the pool's table, which then owns it.
    Start();
  }
  ~Worker() override {}

  // The running task's token and behaviour; singletons are forbidden while
  // a task that shutdown ignores runs.
  void set_running_task_info(SequenceToken token, WorkerShutdown shutdown_behavior) {
    is_processing_task_ = true;
    task_sequence_token_ = token;
    task_shutdown_behavior_ = shutdown_behavior;
    ThreadRestrictions::SetSingletonAllowed(shutdown_behavior != CONTINUE_ON_SHUTDOWN);
  }
  void reset_running_task_info() { is_processing_task_ = false; }

  // The token and behaviour count only between set_running_task_info() and
  // reset_running_task_info(). The reset leaves the last task's values in the fields, hence the
  // check.
  SequenceToken task_sequence_token() const {
    DCHECK(is_processing_task_);
    return task_sequence_token_;
  }
  WorkerShutdown task_shutdown_behavior() const {
    DCHECK(is_processing_task_);
    return task_shutdown_behavior_;
  }
  bool is_processing_task() const { return is_processing_task_; }
  SequencedWorkerPool* worker_pool() const { return worker_pool_.get(); }

  // The worker running on this thread, or null.
  static Worker* GetForCurrentThread() {
    // Queries never create the slot.
    ThreadLocalPointer<Worker>* slot = current_worker_slot().load(std::memory_order_acquire);
    // Also null when no worker has started in the process yet, as the first Worker::Run() makes
    // the slot.
    return slot ? slot->Get() : nullptr;
  }

 private:
  void Run() override;

  static std::atomic<ThreadLocalPointer<Worker>*>& current_worker_slot() {
    static std::atomic<ThreadLocalPointer<Worker>*> slot{nullptr};
    return slot;
  }
  static ThreadLocalPointer<Worker>* GetOrCreateSlot() {
    // The initializer of a local static runs once, even if several workers start together.
    static ThreadLocalPointer<Worker>* created = [] {
      auto* s = new ThreadLocalPointer<Worker>;
      // Pairs with the acquire load in GetForCurrentThread(): a thread that sees the pointer also
      // sees the finished object. The slot stays allocated, so late queries can still use it.
      current_worker_slot().store(s, std::memory_order_release);
      return s;
    }();
    return created;
  }

  // Keeps the pool alive while the worker loops. The pool's table owns the worker in turn, and
  // this cycle ends when Run() clears the reference after ThreadLoop() returns, which takes a
  // Shutdown().
  scoped_refptr<SequencedWorkerPool> worker_pool_;
  SequenceToken task_sequence_token_;
  WorkerShutdown task_shutdown_behavior_ = BLOCK_SHUTDOWN;
  bool is_processing_task_ = false;

  DISALLOW_COPY_AND_ASSIGN(Worker);
};

// The pool's state and its scheduling. Between construction and destruction the changing fields
// are guarded by lock_. Closures run and are released with the lock dropped, because they may call
// back into the pool and lock_ is not recursive.
class SequencedWorkerPool::Inner {
 public:
  Inner(SequencedWorkerPool* worker_pool,
        size_t max_threads,
        const std::string& thread_name_prefix,
        TestingObserver* observer);
  ~Inner();

  SequenceToken GetSequenceToken();
  SequenceToken GetNamedSequenceToken(const std::string& name);

  bool PostTask(const std::string* optional_token_name,
                SequenceToken sequence_token,
                WorkerShutdown shutdown_behavior,
                const tracked_objects::Location& from_here,
                const Closure& task,
                TimeDelta delay);

  bool RunsTasksOnCurrentThread() const;
  bool IsRunningSequenceOnCurrentThread(SequenceToken sequence_token) const;
  void Shutdown(int max_new_blocking_tasks_after_shutdown);

  // The worker's loop.
  void ThreadLoop(Worker* this_worker);

 private:
  // GET_WORK_WAIT means the earliest runnable task is not due yet. GET_WORK_NOT_FOUND can also
  // mean that tasks are pending but their tokens are busy.
  enum GetWorkStatus { GET_WORK_FOUND, GET_WORK_NOT_FOUND, GET_WORK_WAIT };

  // Lock held.
  int LockedGetNamedTokenID(const std::string& name);
  GetWorkStatus GetWork(SequencedTask* task,
                        TimeDelta* wait_time,
                        std::vector<SequencedTask>* delete_these_outside_lock);
  void WillRunWorkerTask(const SequencedTask& task);
  void DidRunWorkerTask(const SequencedTask& task);
  // Returns the number of the worker to start, or 0.
  int PrepareToStartAdditionalThreadIfHelpful();
  bool IsSequenceTokenRunnable(int sequence_token_id) const;

  // Lock not held.
  void FinishStartingAdditionalThread(int thread_number);
  void SignalHasWork();
  void DeleteWithoutLock(std::vector<SequencedTask>* tasks, Worker* this_worker);

  SequencedWorkerPool* const worker_pool_;

  mutable Lock lock_;
  // A signal wakes one worker. A woken worker that takes a task or leaves the loop signals again,
  // so the wake-up is passed along.
  ConditionVariable has_work_cv_;
  ConditionVariable can_shutdown_cv_;

  const size_t max_threads_;
  const std::string thread_name_prefix_;

  std::map<std::string, int> named_sequence_tokens_;
  // Keyed by thread id. Entries stay until the destructor, even after a worker's loop has ended,
  // so the size counts every worker that has registered.
  std::map<PlatformThreadId, std::unique_ptr<Worker>> threads_;
  // Set when a start is decided and cleared by the new worker as it registers. It allows one start
  // at a time and makes Shutdown() wait for a thread that is not in threads_ yet.
  bool thread_being_created_;
  // Workers blocked on has_work_cv_. While there is one, a post wakes it instead of starting a
  // thread.
  size_t waiting_thread_count_;
  // Workers running a task that shutdown waits for.
  size_t blocking_shutdown_thread_count_;

  std::set<SequencedTask, SequencedTaskLessThan> pending_tasks_;
  int64_t next_sequence_task_number_;
  int next_trace_id_;
  // The BLOCK_SHUTDOWN tasks in pending_tasks_. It has to change in step with that set, since
  // Shutdown() waits for it to reach zero.
  size_t blocking_shutdown_pending_task_count_;
  // Tokens with a task running now; each holds back the other pending tasks of its sequence. Id 0
  // is never entered.
  std::set<int> current_sequences_;

  bool shutdown_called_;
  int max_blocking_tasks_after_shutdown_;

  TestingObserver* const testing_observer_;

  DISALLOW_COPY_AND_ASSIGN(Inner);
};

void SequencedWorkerPool::Worker::Run() {
  DCHECK(AllPoolsState::USE_WORKER_POOL == g_all_pools_state);
  ThreadLocalPointer<Worker>* slot = GetOrCreateSlot();
  DCHECK(!slot->Get());
  // Set before the loop, because tasks and their sequence checks find their pool and token through
  // this slot.
  slot->Set(this);
  worker_pool_->inner_->ThreadLoop(this);
  // The pool may go with this reference; it joins the thread later.
  worker_pool_ = nullptr;
}

SequencedWorkerPool::Inner::Inner(SequencedWorkerPool* worker_pool,
                                  size_t max_threads,
                                  const std::string& thread_name_prefix,
                                  TestingObserver* observer)
    : worker_pool_(worker_pool),
      has_work_cv_(&lock_),
      can_shutdown_cv_(&lock_),
      max_threads_(max_threads),
      thread_name_prefix_(thread_name_prefix),
      thread_being_created_(false),
      waiting_thread_count_(0),
      blocking_shutdown_thread_count_(0),
      next_sequence_task_number_(0),
      next_trace_id_(0),
      blocking_shutdown_pending_task_count_(0),
      shutdown_called_(false),
      max_blocking_tasks_after_shutdown_(0),
      testing_observer_(observer) {
  DCHECK_GT(max_threads_, 1U);
}

SequencedWorkerPool::Inner::~Inner() {
  // Workers hold references to the pool; it can only die after Shutdown.
  DCHECK(shutdown_called_);
  // Taken without the lock: each worker holds a pool reference until it has left ThreadLoop(), so
  // none is still in the loop. Join() waits out the rest of each thread's exit.
  for (auto& thread : threads_)
    thread.second->Join();
  threads_.clear();
  if (testing_observer_)
    testing_observer_->OnDestruct();
}

SequencedWorkerPool::SequenceToken SequencedWorkerPool::Inner::GetSequenceToken() {
  // The first id is 0 + 1 = 1, which leaves 0 for tasks without a sequence.
  return SequenceToken(g_last_sequence_number.fetch_add(1) + 1);
}

SequencedWorkerPool::SequenceToken SequencedWorkerPool::Inner::GetNamedSequenceToken(
    const std::string& name) {
  AutoLock lock(lock_);
  return SequenceToken(LockedGetNamedTokenID(name));
}

// Returns false, leaving the queue unchanged, when shutdown has begun and the task may not be
// added. True is no promise that the task will run: a later Shutdown() drops it if it is not
// BLOCK_SHUTDOWN and has not started. A given optional_token_name replaces sequence_token.
bool SequencedWorkerPool::Inner::PostTask(const std::string* optional_token_name,
                                          SequenceToken sequence_token,
                                          WorkerShutdown shutdown_behavior,
                                          const tracked_objects::Location& from_here,
                                          const Closure& task,
                                          TimeDelta delay) {
  if (g_all_pools_state == AllPoolsState::NONE_ACTIVE)
    debug::DumpWithoutCrashing();
  DCHECK(delay.is_zero() || shutdown_behavior == SKIP_ON_SHUTDOWN);

  SequencedTask sequenced(from_here, TimeTicks());
  sequenced.sequence_token_id = sequence_token.id_;
  sequenced.shutdown_behavior = shutdown_behavior;
  sequenced.posted_from = from_here;
  sequenced.task = task;
  // Read before the lock is taken. Posts made one after another by the same thread and with the
  // same delay still get times that never go backwards, and equal times fall back on the posting
  // number.
  sequenced.time_to_run = TimeTicks::Now() + delay;

  int create_thread_id = 0;
  {
    AutoLock lock(lock_);
    if (shutdown_called_) {
      if (shutdown_behavior != BLOCK_SHUTDOWN)
        return false;
      // Only tasks that shutdown waits for may add blocking work.
      Worker* worker = Worker::GetForCurrentThread();
      // Concerns tasks of this pool alone; a worker of another pool is treated like any outside
      // thread.
      if (worker && worker->worker_pool() == worker_pool_ && worker->is_processing_task() &&
          worker->task_shutdown_behavior() != BLOCK_SHUTDOWN) {
        return false;
      }
      // The allowance passed to Shutdown(). With 2, two more blocking posts are accepted and the
      // third returns false.
      if (max_blocking_tasks_after_shutdown_ <= 0) {
        DLOG(WARNING) << "BLOCK_SHUTDOWN task disallowed";
        return false;
      }
      --max_blocking_tasks_after_shutdown_;
    }

    sequenced.trace_id = next_trace_id_++;
    TRACE_EVENT_WITH_FLOW0(TRACE_DISABLED_BY_DEFAULT("toplevel.flow"),
                           "SequencedWorkerPool::Inner::PostTask",
                           TRACE_ID_MANGLE(GetTaskTraceID(sequenced, static_cast<void*>(this))),
                           TRACE_EVENT_FLAG_FLOW_OUT);

    // Given out under the lock, so numbers follow the order of insertion and no two tasks in the
    // set compare equal.
    sequenced.sequence_task_number = next_sequence_task_number_++;
    if (optional_token_name)
      sequenced.sequence_token_id = LockedGetNamedTokenID(*optional_token_name);

    if (sequenced.shutdown_behavior == BLOCK_SHUTDOWN)
      blocking_shutdown_pending_task_count_++;
    pending_tasks_.insert(std::move(sequenced));
    // Follows the insert so that the new task itself counts as a reason to start a thread.
    create_thread_id = PrepareToStartAdditionalThreadIfHelpful();
  }

  // Threads are started and woken outside the lock.
  if (create_thread_id)
    FinishStartingAdditionalThread(create_thread_id);
  else
    SignalHasWork();
  return true;
}

bool SequencedWorkerPool::Inner::RunsTasksOnCurrentThread() const {
  AutoLock lock(lock_);
  // Asks about the thread, not about a task. A worker stays in the table after its loop ends, and
  // OnDestruct() relies on that when the last pool reference goes at the end of Worker::Run().
  return threads_.count(PlatformThread::CurrentId()) != 0;
}

// Takes lock_, so it must not be called with the lock held. Workers of other pools are not in
// threads_ and get false.
bool SequencedWorkerPool::Inner::IsRunningSequenceOnCurrentThread(
    SequenceToken sequence_token) const {
  DCHECK(sequence_token.IsValid());
  AutoLock lock(lock_);
  auto found = threads_.find(PlatformThread::CurrentId());
  if (found == threads_.end())
    return false;
  // is_processing_task() is tested first because task_sequence_token() may be asked only while a
  // task is set.
  return found->second->is_processing_task() &&
         sequence_token.Equals(found->second->task_sequence_token());
}

// Returns once no BLOCK_SHUTDOWN task is pending, no running task counts as blocking and no thread
// is half started. CONTINUE_ON_SHUTDOWN tasks may still be running then. A second call returns at
// once, even if the first is still waiting.
void SequencedWorkerPool::Inner::Shutdown(int max_new_blocking_tasks_after_shutdown) {
  DCHECK_GE(max_new_blocking_tasks_after_shutdown, 0);
  {
    AutoLock lock(lock_);
    if (shutdown_called_)
      return;
    shutdown_called_ = true;
    max_blocking_tasks_after_shutdown_ = max_new_blocking_tasks_after_shutdown;
  }

  // Idle workers notice the shutdown.
  SignalHasWork();

  {
    AutoLock lock(lock_);
    // With nothing to wait for, neither the observer nor the histogram hears of a wait.
    if (!thread_being_created_ && blocking_shutdown_thread_count_ == 0 &&
        blocking_shutdown_pending_task_count_ == 0) {
      return;
    }
  }

  if (testing_observer_)
    testing_observer_->WillWaitForShutdown();

  TimeTicks shutdown_wait_begin = TimeTicks::Now();
  {
    ThreadRestrictions::ScopedAllowWait allow_wait;
    AutoLock lock(lock_);
    // All three are tested again after each wake-up, since a leaving worker signals even while
    // another still has blocking work.
    while (thread_being_created_ || blocking_shutdown_thread_count_ > 0 ||
           blocking_shutdown_pending_task_count_ > 0) {
      can_shutdown_cv_.Wait();
    }
  }
  UMA_HISTOGRAM_TIMES("SequencedWorkerPool.ShutdownDelayTime",
                      TimeTicks::Now() - shutdown_wait_begin);
}

// Registers the worker, then repeats: choose a task and run it, or wait. The lock is held except
// inside the AutoUnlock blocks and during waits, so a choice and its bookkeeping form one step for
// other threads.
void SequencedWorkerPool::Inner::ThreadLoop(Worker* this_worker) {
  {
    AutoLock lock(lock_);
    DCHECK(thread_being_created_);
    // Cleared in the same lock hold that registers the worker, so others see it as being created
    // or as present, never as neither.
    thread_being_created_ = false;
    auto result = threads_.insert(
        std::make_pair(this_worker->tid(), std::unique_ptr<Worker>(this_worker)));
    DCHECK(result.second);

    for (;;) {
      SequencedTask task;
      TimeDelta wait_time;
      // Dropped tasks are collected here because releasing a closure under the lock could run a
      // destructor that posts to the pool and deadlocks.
      std::vector<SequencedTask> delete_these_outside_lock;
      GetWorkStatus status = GetWork(&task, &wait_time, &delete_these_outside_lock);
      if (status == GET_WORK_FOUND) {
        TRACE_EVENT2("toplevel", "SequencedWorkerPool::Inner::ThreadLoop", "src_file",
                     task.posted_from.file_name(), "src_func",
                     task.posted_from.function_name());
        trace_event::HeapProfilerScopedTaskExecutionTracker heap_profiler_context(
            task.posted_from.file_name());
        TRACE_EVENT_WITH_FLOW0(TRACE_DISABLED_BY_DEFAULT("toplevel.flow"),
                               "SequencedWorkerPool::Inner::PostTask",
                               TRACE_ID_MANGLE(GetTaskTraceID(task, static_cast<void*>(this))),
                               TRACE_EVENT_FLAG_FLOW_IN);
        // The lock must stay held between GetWork() and this call. GetWork() takes a blocking task
        // off the pending count and this adds it to the running count; in between, Shutdown()
        // could see both at zero and return, or another worker could start a task of the same
        // token.
        WillRunWorkerTask(task);
        // Comes after WillRunWorkerTask() so that this task's token counts as busy. If the pending
        // tasks are just more of that token, no thread is started for them.
        int new_thread_id = PrepareToStartAdditionalThreadIfHelpful();
        {
          AutoUnlock unlock(lock_);
          // Another idle worker may take the next task meanwhile.
          SignalHasWork();
          // Done before the task's own info is set, because the deletions set and clear the same
          // worker fields.
          DeleteWithoutLock(&delete_these_outside_lock, this_worker);
          // Started before the task runs, so a long task does not hold back the new thread.
          if (new_thread_id)
            FinishStartingAdditionalThread(new_thread_id);

          this_worker->set_running_task_info(SequenceToken(task.sequence_token_id),
                                             task.shutdown_behavior);
          tracked_objects::TaskStopwatch stopwatch;
          stopwatch.Start();
          task.task.Run();
          stopwatch.Stop();
          tracked_objects::ThreadData::TallyRunOnNamedThreadIfTracking(task, stopwatch);
          // The closure's bound state goes while the token still holds.
          task.task = Closure();
          this_worker->reset_running_task_info();
        }
        // The lock is held again from here through the next GetWork(), so this worker itself looks
        // for the next task of the token it frees, and no signal is needed.
        DidRunWorkerTask(task);
      } else {
        // Pending blocking tasks keep even an idle worker here. Say A1 runs on one worker while
        // A2, blocking and of the same token, is pending: a second worker waits. When the first
        // takes A2 the count falls to 0, its signal wakes the second, and that one leaves.
        if (shutdown_called_ && blocking_shutdown_pending_task_count_ == 0) {
          AutoUnlock unlock(lock_);
          DeleteWithoutLock(&delete_these_outside_lock, this_worker);
          break;
        }
        if (!delete_these_outside_lock.empty()) {
          // The work state may have changed meanwhile: look again.
          AutoUnlock unlock(lock_);
          DeleteWithoutLock(&delete_these_outside_lock, this_worker);
          continue;
        }
        // Both waits release the lock while blocked. A wake-up promises no work; the loop simply
        // asks GetWork() again.
        waiting_thread_count_++;
        if (status == GET_WORK_NOT_FOUND)
          has_work_cv_.Wait();
        else
          has_work_cv_.TimedWait(wait_time);
        waiting_thread_count_--;
      }
      DCHECK(delete_these_outside_lock.empty());
    }
  }

  // The next idle worker notices the end too.
  SignalHasWork();
  can_shutdown_cv_.Signal();
}

// A name keeps its id for the life of the pool. Each pool has its own map but the counter is
// shared, so one name used in two pools gives two tokens, whose tasks can run side by side.
int SequencedWorkerPool::Inner::LockedGetNamedTokenID(const std::string& name) {
  lock_.AssertAcquired();
  DCHECK(!name.empty());
  auto found = named_sequence_tokens_.find(name);
  if (found != named_sequence_tokens_.end())
    return found->second;
  int result = g_last_sequence_number.fetch_add(1) + 1;
  named_sequence_tokens_.insert(std::make_pair(name, result));
  return result;
}

// Scans from the earliest time to run, passing over busy tokens, and stops at the first task it
// can run or has to wait for. wait_time is set only with GET_WORK_WAIT, while
// delete_these_outside_lock may be filled whatever the result, so the caller must empty it each
// time.
SequencedWorkerPool::Inner::GetWorkStatus SequencedWorkerPool::Inner::GetWork(
    SequencedTask* task,
    TimeDelta* wait_time,
    std::vector<SequencedTask>* delete_these_outside_lock) {
  lock_.AssertAcquired();
  TimeTicks current_time = TimeTicks::Now();
  auto it = pending_tasks_.begin();
  while (it != pending_tasks_.end()) {
    // Tested before the shutdown check, so a task with a busy token is not dropped yet either; its
    // closure could otherwise be released while an earlier task of its sequence still runs.
    if (!IsSequenceTokenRunnable(it->sequence_token_id)) {
      // Stays first in line for its token.
      ++it;
      continue;
    }
    if (shutdown_called_ && it->shutdown_behavior != BLOCK_SHUTDOWN) {
      // Dropped: the closure goes outside the lock.
      delete_these_outside_lock->push_back(*it);
      it = pending_tasks_.erase(it);
      continue;
    }
    if (it->time_to_run > current_time) {
      *wait_time = it->time_to_run - current_time;
      // The set is ordered by time, so nothing after this task is due either. With the time at 100
      // and the first runnable task due at 130, the wait is 30.
      return GET_WORK_WAIT;
    }
    *task = *it;
    if (it->shutdown_behavior == BLOCK_SHUTDOWN)
      --blocking_shutdown_pending_task_count_;
    pending_tasks_.erase(it);
    return GET_WORK_FOUND;
  }
  return GET_WORK_NOT_FOUND;
}

void SequencedWorkerPool::Inner::WillRunWorkerTask(const SequencedTask& task) {
  lock_.AssertAcquired();
  if (task.sequence_token_id)
    current_sequences_.insert(task.sequence_token_id);
  // SKIP_ON_SHUTDOWN counts here although it is left out of the pending count: unstarted it is
  // dropped, but once it runs, shutdown waits for it.
  if (task.shutdown_behavior != CONTINUE_ON_SHUTDOWN)
    blocking_shutdown_thread_count_++;
}

// Undoes WillRunWorkerTask() and must be paired with it: a token left in current_sequences_ would
// hold back its tasks for good.
void SequencedWorkerPool::Inner::DidRunWorkerTask(const SequencedTask& task) {
  lock_.AssertAcquired();
  if (task.shutdown_behavior != CONTINUE_ON_SHUTDOWN) {
    DCHECK_GT(blocking_shutdown_thread_count_, 0u);
    blocking_shutdown_thread_count_--;
  }
  if (task.sequence_token_id)
    current_sequences_.erase(task.sequence_token_id);
}

// Asks for a thread only when no worker is idle, no other start is under way, there is room and
// some pending task has a free token. A nonzero result must be followed by
// FinishStartingAdditionalThread(); otherwise thread_being_created_ stays set, no further thread
// starts and Shutdown() never finishes.
int SequencedWorkerPool::Inner::PrepareToStartAdditionalThreadIfHelpful() {
  lock_.AssertAcquired();
  if (shutdown_called_ || thread_being_created_ || threads_.size() >= max_threads_ ||
      waiting_thread_count_ != 0) {
    return 0;
  }
  for (const SequencedTask& pending : pending_tasks_) {
    // Looks at the token and not at the time, so a delayed task can call for a thread too.
    if (IsSequenceTokenRunnable(pending.sequence_token_id)) {
      thread_being_created_ = true;
      // Workers stay in the table and are created one at a time, so the number is new: with two
      // registered, the next is 3.
      return static_cast<int>(threads_.size() + 1);
    }
  }
  return 0;
}

bool SequencedWorkerPool::Inner::IsSequenceTokenRunnable(int sequence_token_id) const {
  lock_.AssertAcquired();
  return !sequence_token_id || current_sequences_.count(sequence_token_id) == 0;
}

void SequencedWorkerPool::Inner::FinishStartingAdditionalThread(int thread_number) {
  DCHECK_GT(thread_number, 0);
  // The worker registers itself in threads_, which owns it.
  new Worker(worker_pool_, thread_number, thread_name_prefix_);
}

void SequencedWorkerPool::Inner::SignalHasWork() {
  has_work_cv_.Signal();
  if (testing_observer_)
    testing_observer_->OnHasWork();
}

void SequencedWorkerPool::Inner::DeleteWithoutLock(std::vector<SequencedTask>* tasks,
                                                   Worker* this_worker) {
  // Sequence checks in the closures' destructors see their own token.
  while (!tasks->empty()) {
    const SequencedTask& deleted = tasks->back();
    this_worker->set_running_task_info(SequenceToken(deleted.sequence_token_id),
                                       deleted.shutdown_behavior);
    // This is where the closure is released, so it has to sit between setting and resetting the
    // info. The reference must not be used after it.
    tasks->pop_back();
    this_worker->reset_running_task_info();
  }
}

// static
SequencedWorkerPool::SequenceToken SequencedWorkerPool::GetSequenceTokenForCurrentThread() {
  Worker* worker = Worker::GetForCurrentThread();
  if (!worker)
    return SequenceToken();
  // The field is read and written by the worker's own thread alone, so no lock is taken.
  return worker->task_sequence_token();
}

// static
scoped_refptr<SequencedWorkerPool> SequencedWorkerPool::GetWorkerPoolForCurrentThread() {
  Worker* worker = Worker::GetForCurrentThread();
  return worker ? worker->worker_pool() : nullptr;
}

// static
void SequencedWorkerPool::EnableForProcess() {
  g_all_pools_state = AllPoolsState::USE_WORKER_POOL;
}

// Has to run on a sequence that has a task runner: Shutdown() is expected on that sequence, and
// OnDestruct() may send the deletion there.
SequencedWorkerPool::SequencedWorkerPool(size_t max_threads,
                                         const std::string& thread_name_prefix,
                                         TaskPriority,
                                         TestingObserver* observer)
    : constructor_task_runner_(SequencedTaskRunnerHandle::Get()),
      inner_(new Inner(this, max_threads, thread_name_prefix, observer)) {}

SequencedWorkerPool::~SequencedWorkerPool() {}

void SequencedWorkerPool::OnDestruct() const {
  // The last reference may go on a worker, which the destructor must join.
  if (inner_->RunsTasksOnCurrentThread()) {
    constructor_task_runner_->DeleteSoon(
        tracked_objects::Location("OnDestruct", "base/threading/sequenced_worker_pool", __LINE__,
                                  nullptr),
        this);
  } else {
    // The deletion happens on the thread that dropped the last reference, which then blocks until
    // the workers have been joined.
    delete this;
  }
}

SequencedWorkerPool::SequenceToken SequencedWorkerPool::GetSequenceToken() {
  return inner_->GetSequenceToken();
}

SequencedWorkerPool::SequenceToken SequencedWorkerPool::GetNamedSequenceToken(
    const std::string& name) {
  return inner_->GetNamedSequenceToken(name);
}

scoped_refptr<SequencedTaskRunner> SequencedWorkerPool::GetSequencedTaskRunner(
    SequenceToken token) {
  return GetSequencedTaskRunnerWithShutdownBehavior(token, BLOCK_SHUTDOWN);
}

scoped_refptr<SequencedTaskRunner> SequencedWorkerPool::GetSequencedTaskRunnerWithShutdownBehavior(
    SequenceToken token,
    WorkerShutdown shutdown_behavior) {
  // Order comes from the token and not from the runner object, so two runners made for one token
  // still share a sequence.
  return new PoolSequencedTaskRunner(this, token, shutdown_behavior);
}

bool SequencedWorkerPool::PostWorkerTaskWithShutdownBehavior(
    const tracked_objects::Location& from_here,
    const Closure& task,
    WorkerShutdown shutdown_behavior) {
  return inner_->PostTask(nullptr, SequenceToken(), shutdown_behavior, from_here, task,
                          TimeDelta());
}

bool SequencedWorkerPool::PostSequencedWorkerTask(SequenceToken sequence_token,
                                                  const tracked_objects::Location& from_here,
                                                  const Closure& task) {
  return inner_->PostTask(nullptr, sequence_token, BLOCK_SHUTDOWN, from_here, task, TimeDelta());
}

bool SequencedWorkerPool::PostSequencedWorkerTaskWithShutdownBehavior(
    SequenceToken sequence_token,
    const tracked_objects::Location& from_here,
    const Closure& task,
    WorkerShutdown shutdown_behavior) {
  return inner_->PostTask(nullptr, sequence_token, shutdown_behavior, from_here, task,
                          TimeDelta());
}

bool SequencedWorkerPool::PostDelayedSequencedTask(SequenceToken sequence_token,
                                                   const tracked_objects::Location& from_here,
                                                   const Closure& task,
                                                   TimeDelta delay) {
  // With SKIP_ON_SHUTDOWN, Shutdown() does not have to sit out the delay.
  return inner_->PostTask(nullptr, sequence_token, SKIP_ON_SHUTDOWN, from_here, task, delay);
}

bool SequencedWorkerPool::PostDelayedTask(const tracked_objects::Location& from_here,
                                          Closure task,
                                          TimeDelta delay) {
  // Without a delay Shutdown() waits for the task; with one, the task is dropped if it has not
  // started by then.
  WorkerShutdown shutdown_behavior = delay.is_zero() ? BLOCK_SHUTDOWN : SKIP_ON_SHUTDOWN;
  return inner_->PostTask(nullptr, SequenceToken(), shutdown_behavior, from_here, task, delay);
}

bool SequencedWorkerPool::RunsTasksOnCurrentThread() const {
  return inner_->RunsTasksOnCurrentThread();
}

bool SequencedWorkerPool::IsRunningSequenceOnCurrentThread(SequenceToken sequence_token) const {
  return inner_->IsRunningSequenceOnCurrentThread(sequence_token);
}

void SequencedWorkerPool::Shutdown(int max_new_blocking_tasks_after_shutdown) {
  // A task of this pool that counts as blocking would wait for its own end if it called this.
  DCHECK(constructor_task_runner_->RunsTasksOnCurrentThread());
  inner_->Shutdown(max_new_blocking_tasks_after_shutdown);
}

}  // namespace base
