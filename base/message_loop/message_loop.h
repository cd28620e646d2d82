#ifndef BASE_MESSAGE_LOOP_MESSAGE_LOOP_H_
#define BASE_MESSAGE_LOOP_MESSAGE_LOOP_H_

#include <memory>
#include <string>
#include <utility>

#include "base/callback.h"
#include "base/code_placement.h"
#include "base/compiler_specific.h"
#include "base/debug/task_annotator.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/message_loop/incoming_task_queue.h"
#include "base/message_loop/message_loop_task_runner.h"
#include "base/message_loop/message_pump.h"
#include "base/message_loop/message_pump_libevent.h"
#include "base/message_loop/timer_slack.h"
#include "base/observer_list.h"
#include "base/pending_task.h"
#include "base/single_thread_task_runner.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"

namespace base {

class MessageLoop;
class RunLoop;
class ThreadTaskRunnerHandle;

namespace internal {

// The calling thread's loop, or null: a plain thread-local variable, so
// that current() is one load.
extern __thread MessageLoop* g_thread_message_loop;

}  // namespace internal

// The per-thread task loop. It keeps the tasks its thread is to run, picks
// the next one and drives a pump that sleeps until there is work. Other
// threads reach it only through its task runner; everything else happens on
// the loop's own thread. Run it through base::RunLoop.
class MessageLoop : public MessagePump::Delegate {
 public:
  enum Type {
    // Pumped by the CoreFoundation run loop.
    TYPE_DEFAULT,
    // Pumped by the application's run loop.
    TYPE_UI,
    // Pumped by whatever the pump factory makes.
    TYPE_CUSTOM,
    // Pumped by libevent; also watches file descriptors.
    TYPE_IO,
  };

  using MessagePumpFactory = Callback<std::unique_ptr<MessagePump>()>;

  // Makes a loop and binds it to the calling thread.
  explicit MessageLoop(Type type = TYPE_DEFAULT);
  ~MessageLoop() override;

  // The calling thread's loop, or null. Inline: every post asks.
  static MessageLoop* current() { return internal::g_thread_message_loop; }

  // Told once, on the loop's thread, before the loop dies.
  class DestructionObserver {
   public:
    virtual void WillDestroyCurrentMessageLoop() = 0;

   protected:
    virtual ~DestructionObserver() {}
  };

  // Told before and after each task.
  class TaskObserver {
   public:
    virtual void WillProcessTask(const PendingTask& pending_task) = 0;
    virtual void DidProcessTask(const PendingTask& pending_task) = 0;

   protected:
    virtual ~TaskObserver() {}
  };

  // Told when a nested run loop starts.
  class NestingObserver {
   public:
    virtual void OnBeginNestedMessageLoop() = 0;

   protected:
    virtual ~NestingObserver() {}
  };

  void AddDestructionObserver(DestructionObserver* destruction_observer);
  void RemoveDestructionObserver(DestructionObserver* destruction_observer);
  void AddNestingObserver(NestingObserver* observer);
  void RemoveNestingObserver(NestingObserver* observer);
  void AddTaskObserver(TaskObserver* task_observer);
  void RemoveTaskObserver(TaskObserver* task_observer);

  // Quits the current run loop once no task is ready. Inside Run only.
  void QuitWhenIdle();
  // Quits the current run loop after the running task. Inside Run only.
  void QuitNow();

  // A closure that quits, when idle, whichever loop runs it.
  static Closure QuitWhenIdleClosure();

  bool IsType(Type type) const { return type_ == type; }
  Type type() const { return type_; }

  // Whether no posted task waits to be taken.
  bool IsIdleForTesting();

  // The bound thread's name; only once binding is visible to the caller.
  std::string GetThreadName() const;

  const scoped_refptr<SingleThreadTaskRunner>& task_runner() { return task_runner_; }

  // The task being run, or null; read by new tasks to record their chain.
  const PendingTask* running_task() const { return running_task_; }

  debug::TaskAnnotator* task_annotator() { return &task_annotator_; }

  void SetTimerSlack(TimerSlack timer_slack);

  // Called by the incoming queue from any thread.
  void ScheduleWork();

 protected:
  // Makes a loop that is bound later, by BindToCurrentThread.
  MessageLoop(Type type, MessagePumpFactory pump_factory);

  std::unique_ptr<MessagePump> pump_;

 private:
  friend class internal::IncomingTaskQueue;
  friend class RunLoop;
  friend class Thread;

  // Makes a loop that is bound later, by BindToCurrentThread on the thread
  // that will run it.
  static std::unique_ptr<MessageLoop> CreateUnbound(Type type, MessagePumpFactory pump_factory);

  void BindToCurrentThread();

  // Runs the pump for the current run loop.
  void RunHandler();

  // Runs a task now, or defers it when it is non-nestable and a nested run
  // loop runs. Returns whether it ran.
  bool DeferOrRunPendingTask(PendingTask&& pending_task);
  void RunTask(PendingTask* pending_task);
  void RunTaskInPlace(PendingTask* pending_task);
  // Out of line: an observer added by a task is rare.
  COLD_FUNCTION void NotifyDidProcessTask(const PendingTask& pending_task);
  // RunTask's part with tracing, the heap profiler or an observer on.
  NOINLINE void RunTaskWithHooks(PendingTask* pending_task);
  bool ProcessNextDelayedNonNestableTask();

  void AddToDelayedWorkQueue(PendingTask pending_task);

  // Destroys every queued task unrun; returns whether it found any.
  bool DeletePendingTasks();

  void ReloadWorkQueue();

  void NotifyBeginNestedLoop();

  // MessagePump::Delegate:
  bool DoWork() override;
  bool DoDelayedWork(TimeTicks* next_delayed_work_time) override;
  // DoDelayedWork past its quick test for an empty heap, which every pass
  // of the pump makes: out of line, so the test costs no frame.
  NOINLINE bool RunDelayedTaskIfDue(TimeTicks* next_delayed_work_time);
  bool DoIdleWork() override;

  const Type type_;

  // Tasks taken from the incoming queue, not yet looked at.
  TaskQueue work_queue_;

  // Tasks with a run time, the one to run first on top.
  DelayedTaskQueue delayed_work_queue_;

  // The time last read by DoDelayedWork, so a batch of overdue tasks reads
  // the clock once.
  TimeTicks recent_time_;

  // Non-nestable tasks that came up while a nested run loop ran.
  TaskQueue deferred_non_nestable_work_queue_;

  ObserverList<DestructionObserver> destruction_observers_;
  ObserverList<NestingObserver> nesting_observers_;

  // False while a task runs, so a nested run loop runs nothing.
  bool nestable_tasks_allowed_;

  MessagePumpFactory pump_factory_;

  // The innermost running run loop.
  RunLoop* run_loop_;

  ObserverList<TaskObserver> task_observers_;

  debug::TaskAnnotator task_annotator_;

  const PendingTask* running_task_;

  scoped_refptr<internal::IncomingTaskQueue> incoming_task_queue_;

  // The runner before binding; dropped once bound.
  scoped_refptr<internal::MessageLoopTaskRunner> unbound_task_runner_;

  scoped_refptr<SingleThreadTaskRunner> task_runner_;
  std::unique_ptr<ThreadTaskRunnerHandle> thread_task_runner_handle_;

  PlatformThreadId thread_id_;

  DISALLOW_COPY_AND_ASSIGN(MessageLoop);
};

// A message loop of the UI type.
class MessageLoopForUI : public MessageLoop {
 public:
  MessageLoopForUI() : MessageLoop(TYPE_UI) {}
};

// A message loop of the I/O type, which can also watch file descriptors.
class MessageLoopForIO : public MessageLoop {
 public:
  MessageLoopForIO() : MessageLoop(TYPE_IO) {}

  // The current thread's loop, which must be of the I/O type.
  static MessageLoopForIO* current();

  using Watcher = MessagePumpLibevent::Watcher;
  using FileDescriptorWatcher = MessagePumpLibevent::FileDescriptorWatcher;

  enum Mode {
    WATCH_READ = MessagePumpLibevent::WATCH_READ,
    WATCH_WRITE = MessagePumpLibevent::WATCH_WRITE,
    WATCH_READ_WRITE = MessagePumpLibevent::WATCH_READ_WRITE,
  };

  // Watches `fd` for readiness in `mode`, telling `delegate` on this thread;
  // `controller` stops the watch when destroyed. Returns false when the
  // watch could not be set up.
  bool WatchFileDescriptor(int fd,
                           bool persistent,
                           Mode mode,
                           FileDescriptorWatcher* controller,
                           Watcher* delegate);

 private:
  friend class MessageLoop;

  // Unbound; what a thread of the I/O type makes, so that current() finds
  // an object of this class.
  explicit MessageLoopForIO(MessagePumpFactory pump_factory)
      : MessageLoop(TYPE_IO, std::move(pump_factory)) {}
};

}  // namespace base

#endif  // BASE_MESSAGE_LOOP_MESSAGE_LOOP_H_
