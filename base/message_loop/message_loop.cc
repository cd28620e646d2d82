#include "base/message_loop/message_loop.h"

#include <utility>

#include "base/bind.h"
#include "base/compiler_specific.h"
#include "base/logging.h"
#include "base/message_loop/message_pump_libevent.h"
#include "base/message_loop/message_pump_mac.h"
#include "base/run_loop.h"
#include "base/threading/thread_id_name_manager.h"
#include "base/threading/thread_task_runner_handle.h"
#include "base/trace_event/heap_profiler.h"
#include "base/trace_event/trace_event.h"

namespace base {

namespace internal {

__thread MessageLoop* g_thread_message_loop = nullptr;

}  // namespace internal

namespace {

// Tasks whose destruction keeps posting new ones are given up on after this
// many passes.
const int kMaxDeletePasses = 100;

std::unique_ptr<MessagePump> CreatePumpForType(MessageLoop::Type type) {
  switch (type) {
    case MessageLoop::TYPE_UI:
      return MessagePumpMac::Create();
    case MessageLoop::TYPE_IO:
      return std::unique_ptr<MessagePump>(new MessagePumpLibevent());
    default:
      DCHECK_EQ(MessageLoop::TYPE_DEFAULT, type);
      return std::unique_ptr<MessagePump>(new MessagePumpCFRunLoop());
  }
}

// Moves the front of `work_queue`, which cannot run now, to the delayed
// queue (rescheduling the pump for a new earliest task) or, when it waits
// for the outermost run loop, to the deferred queue. Out of line: nearly
// every task runs at once.
NOINLINE void SetAsideFrontTask(TaskQueue* work_queue,
                                DelayedTaskQueue* delayed_work_queue,
                                TaskQueue* deferred_work_queue,
                                MessagePump* pump) {
  PendingTask& pending_task = work_queue->front();
  if (!pending_task.run_at.is_null()) {
    int sequence_number = pending_task.sequence_number;
    TimeTicks run_at = pending_task.run_at;
    delayed_work_queue->push(std::move(pending_task));
    work_queue->pop();
    // Only a new earliest task changes when the pump must wake.
    if (delayed_work_queue->top().sequence_number == sequence_number)
      pump->ScheduleDelayedWork(run_at);
  } else {
    deferred_work_queue->push(std::move(pending_task));
    work_queue->pop();
  }
}

void QuitCurrentWhenIdle() {
  MessageLoop::current()->QuitWhenIdle();
}

}  // namespace

// Inline: DoWork reloads for every task it runs.
ALWAYS_INLINE void MessageLoop::ReloadWorkQueue() {
  if (work_queue_.empty())
    incoming_task_queue_.get()->ReloadWorkQueue(&work_queue_);
}

MessageLoop::MessageLoop(Type type) : MessageLoop(type, MessagePumpFactory()) {
  BindToCurrentThread();
}

MessageLoop::MessageLoop(Type type, MessagePumpFactory pump_factory)
    : type_(type),
      nestable_tasks_allowed_(true),
      pump_factory_(std::move(pump_factory)),
      run_loop_(nullptr),
      running_task_(nullptr),
      incoming_task_queue_(new internal::IncomingTaskQueue(this)),
      unbound_task_runner_(new internal::MessageLoopTaskRunner(incoming_task_queue_)),
      task_runner_(unbound_task_runner_),
      thread_id_(kInvalidThreadId) {
  // A custom loop is nothing without its pump factory.
  DCHECK(type_ != TYPE_CUSTOM || !pump_factory_.is_null());
}

MessageLoop::~MessageLoop() {
  // A loop that was bound dies on its thread; one that never was may die
  // anywhere.
  DCHECK((pump_ && current() == this) || (!pump_ && current() != this));
  DCHECK(!run_loop_);

  // Destroying a task may post another; keep clearing until nothing is left.
  // Only this thread can add to what is left from here on.
  incoming_task_queue_->WillDeletePendingTasks();
  bool did_work = false;
  for (int i = 0; i < kMaxDeletePasses; ++i) {
    DeletePendingTasks();
    ReloadWorkQueue();
    did_work = DeletePendingTasks();
    if (!did_work)
      break;
  }
  DCHECK(!did_work);

  for (auto& observer : destruction_observers_)
    observer.WillDestroyCurrentMessageLoop();

  thread_task_runner_handle_.reset();

  // From here on every post through the runner fails.
  incoming_task_queue_->WillDestroyCurrentMessageLoop();
  incoming_task_queue_ = nullptr;
  unbound_task_runner_ = nullptr;
  task_runner_ = nullptr;

  if (current() == this)
    internal::g_thread_message_loop = nullptr;
}

// static
std::unique_ptr<MessageLoop> MessageLoop::CreateUnbound(Type type,
                                                        MessagePumpFactory pump_factory) {
  if (type == TYPE_IO)
    return std::unique_ptr<MessageLoop>(new MessageLoopForIO(std::move(pump_factory)));
  return std::unique_ptr<MessageLoop>(new MessageLoop(type, std::move(pump_factory)));
}

void MessageLoop::BindToCurrentThread() {
  DCHECK(!pump_);
  if (!pump_factory_.is_null())
    pump_ = pump_factory_.Run();
  else
    pump_ = CreatePumpForType(type_);

  DCHECK(!current()) << "should only have one message loop per thread";
  internal::g_thread_message_loop = this;

  incoming_task_queue_->StartScheduling();
  unbound_task_runner_->BindToCurrentThread();
  unbound_task_runner_ = nullptr;

  DCHECK_EQ(this, current());
  thread_task_runner_handle_.reset();
  thread_task_runner_handle_.reset(new ThreadTaskRunnerHandle(task_runner_));

  thread_id_ = PlatformThread::CurrentId();
}

void MessageLoop::AddDestructionObserver(DestructionObserver* destruction_observer) {
  DCHECK_EQ(this, current());
  destruction_observers_.AddObserver(destruction_observer);
}

void MessageLoop::RemoveDestructionObserver(DestructionObserver* destruction_observer) {
  DCHECK_EQ(this, current());
  destruction_observers_.RemoveObserver(destruction_observer);
}

void MessageLoop::AddNestingObserver(NestingObserver* observer) {
  DCHECK_EQ(this, current());
  nesting_observers_.AddObserver(observer);
}

void MessageLoop::RemoveNestingObserver(NestingObserver* observer) {
  DCHECK_EQ(this, current());
  nesting_observers_.RemoveObserver(observer);
}

void MessageLoop::AddTaskObserver(TaskObserver* task_observer) {
  DCHECK_EQ(this, current());
  task_observers_.AddObserver(task_observer);
}

void MessageLoop::RemoveTaskObserver(TaskObserver* task_observer) {
  DCHECK_EQ(this, current());
  task_observers_.RemoveObserver(task_observer);
}

void MessageLoop::QuitWhenIdle() {
  DCHECK_EQ(this, current());
  if (run_loop_)
    run_loop_->QuitWhenIdle();
  else
    NOTREACHED() << "Must be inside Run to call QuitWhenIdle";
}

void MessageLoop::QuitNow() {
  DCHECK_EQ(this, current());
  if (run_loop_)
    pump_->Quit();
  else
    NOTREACHED() << "Must be inside Run to call Quit";
}

// static
Closure MessageLoop::QuitWhenIdleClosure() {
  return Bind(&QuitCurrentWhenIdle);
}

bool MessageLoop::IsIdleForTesting() {
  return incoming_task_queue_->IsIdleForTesting();
}

std::string MessageLoop::GetThreadName() const {
  DCHECK_NE(kInvalidThreadId, thread_id_)
      << "GetThreadName() must only be called after BindToCurrentThread()'s "
      << "side-effects have been synchronized with this thread.";
  return ThreadIdNameManager::GetInstance()->GetName(thread_id_);
}

void MessageLoop::SetTimerSlack(TimerSlack timer_slack) {
  pump_->SetTimerSlack(timer_slack);
}

void MessageLoop::ScheduleWork() {
  pump_->ScheduleWork();
}

void MessageLoop::RunHandler() {
  DCHECK_EQ(this, current());
  DCHECK(run_loop_);
  pump_->Run(this);
}

bool MessageLoop::DeferOrRunPendingTask(PendingTask&& pending_task) {
  if (pending_task.is_nestable || run_loop_->run_depth_ == 1) {
    RunTask(&pending_task);
    return true;
  }
  // Held back until the outermost run loop is idle.
  deferred_non_nestable_work_queue_.push(std::move(pending_task));
  return false;
}

// Inline into DoWork, which runs nearly every task: RunTask's frame costs
// a call and its saves for each.
ALWAYS_INLINE void MessageLoop::RunTaskInPlace(PendingTask* pending_task) {
  DCHECK(nestable_tasks_allowed_);
  running_task_ = pending_task;
  // A run loop started by the task runs no queued task until it ends.
  nestable_tasks_allowed_ = false;

  // Neither tracing nor the heap profiler nor an observer: a test of each.
  bool toplevel_enabled;
  TRACE_EVENT_CATEGORY_GROUP_ENABLED("toplevel", &toplevel_enabled);
  if (LIKELY(!toplevel_enabled && !task_observers_.might_have_observers() &&
             trace_event::AllocationContextTracker::capture_mode() ==
                 trace_event::AllocationContextTracker::CaptureMode::DISABLED)) {
    task_annotator_.RunTask("MessageLoop::PostTask", pending_task);
    // An observer the task added is told that it ended.
    if (UNLIKELY(task_observers_.might_have_observers()))
      NotifyDidProcessTask(*pending_task);
  } else {
    RunTaskWithHooks(pending_task);
  }

  nestable_tasks_allowed_ = true;
  running_task_ = nullptr;
}

void MessageLoop::RunTask(PendingTask* pending_task) {
  RunTaskInPlace(pending_task);
}

void MessageLoop::NotifyDidProcessTask(const PendingTask& pending_task) {
  for (auto& observer : task_observers_)
    observer.DidProcessTask(pending_task);
}

void MessageLoop::RunTaskWithHooks(PendingTask* pending_task) {
  TRACE_EVENT2("toplevel", "MessageLoop::RunTask", "src_file",
               pending_task->location.file_name(), "src_func",
               pending_task->location.function_name());
  trace_event::HeapProfilerScopedTaskExecutionTracker heap_profiler_context(
      pending_task->location.file_name());

  // Walking an observer list costs even when it is empty, and it usually is.
  const bool notify = task_observers_.might_have_observers();
  if (notify) {
    for (auto& observer : task_observers_)
      observer.WillProcessTask(*pending_task);
  }
  task_annotator_.RunTask("MessageLoop::PostTask", pending_task);
  if (notify || task_observers_.might_have_observers())
    NotifyDidProcessTask(*pending_task);
}

bool MessageLoop::ProcessNextDelayedNonNestableTask() {
  if (run_loop_->run_depth_ != 1 || deferred_non_nestable_work_queue_.empty())
    return false;
  PendingTask pending_task = std::move(deferred_non_nestable_work_queue_.front());
  deferred_non_nestable_work_queue_.pop();
  RunTask(&pending_task);
  return true;
}

void MessageLoop::AddToDelayedWorkQueue(PendingTask pending_task) {
  delayed_work_queue_.push(std::move(pending_task));
}

bool MessageLoop::DeletePendingTasks() {
  bool did_work = !work_queue_.empty();
  while (!work_queue_.empty()) {
    PendingTask pending_task = std::move(work_queue_.front());
    work_queue_.pop();
    // Delayed tasks are destroyed in run order, with the others below.
    if (!pending_task.run_at.is_null())
      AddToDelayedWorkQueue(std::move(pending_task));
  }
  did_work |= !deferred_non_nestable_work_queue_.empty();
  while (!deferred_non_nestable_work_queue_.empty())
    deferred_non_nestable_work_queue_.pop();
  did_work |= !delayed_work_queue_.empty();
  while (!delayed_work_queue_.empty())
    delayed_work_queue_.pop();
  return did_work;
}

void MessageLoop::NotifyBeginNestedLoop() {
  for (auto& observer : nesting_observers_)
    observer.OnBeginNestedMessageLoop();
}

bool MessageLoop::DoWork() {
  if (UNLIKELY(!nestable_tasks_allowed_))
    return false;

  for (;;) {
    ReloadWorkQueue();
    if (work_queue_.empty())
      return false;
    PendingTask& pending_task = work_queue_.front();
    if (LIKELY(pending_task.run_at.is_null() &&
               (pending_task.is_nestable || run_loop_->run_depth_ == 1))) {
      // Run where it lies, saving a move: while it runs nothing else
      // takes from the work queue (DoWork refuses, and a reload needs it
      // empty).
      RunTaskInPlace(&pending_task);
      work_queue_.pop();
      return true;
    }
    SetAsideFrontTask(&work_queue_, &delayed_work_queue_, &deferred_non_nestable_work_queue_,
                      pump_.get());
  }
}

bool MessageLoop::DoDelayedWork(TimeTicks* next_delayed_work_time) {
  if (!nestable_tasks_allowed_ || delayed_work_queue_.empty()) {
    recent_time_ = *next_delayed_work_time = TimeTicks();
    return false;
  }
  return RunDelayedTaskIfDue(next_delayed_work_time);
}

bool MessageLoop::RunDelayedTaskIfDue(TimeTicks* next_delayed_work_time) {

  // When many delayed tasks are overdue, one clock read serves the batch.
  TimeTicks next_run_time = delayed_work_queue_.top().run_at;
  if (next_run_time > recent_time_) {
    recent_time_ = TimeTicks::Now();
    if (next_run_time > recent_time_) {
      *next_delayed_work_time = next_run_time;
      return false;
    }
  }

  PendingTask pending_task = std::move(const_cast<PendingTask&>(delayed_work_queue_.top()));
  delayed_work_queue_.pop();
  if (!delayed_work_queue_.empty())
    *next_delayed_work_time = delayed_work_queue_.top().run_at;

  return DeferOrRunPendingTask(std::move(pending_task));
}

bool MessageLoop::DoIdleWork() {
  if (ProcessNextDelayedNonNestableTask())
    return true;
  if (run_loop_->quit_when_idle_) {
    // A pump may ask while runnable tasks still wait, e.g. when a nested
    // loop took the wake-up meant for this one: the loop is not idle yet.
    ReloadWorkQueue();
    if (nestable_tasks_allowed_ && !work_queue_.empty()) {
      pump_->ScheduleWork();
      return false;
    }
    pump_->Quit();
  }
  return false;
}

// static
MessageLoopForIO* MessageLoopForIO::current() {
  MessageLoop* loop = MessageLoop::current();
  DCHECK(loop);
  DCHECK_EQ(MessageLoop::TYPE_IO, loop->type());
  return static_cast<MessageLoopForIO*>(loop);
}

bool MessageLoopForIO::WatchFileDescriptor(int fd,
                                           bool persistent,
                                           Mode mode,
                                           FileDescriptorWatcher* controller,
                                           Watcher* delegate) {
  return static_cast<MessagePumpLibevent*>(pump_.get())
      ->WatchFileDescriptor(fd, persistent, mode, controller, delegate);
}

}  // namespace base
