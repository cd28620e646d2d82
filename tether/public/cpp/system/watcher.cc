/*
 * Connects the core's watch notifications to one callback on one thread. Start registers this
 * object's address as the watch context, and the static entry point turns it back into a watcher.
 * That entry point may run on another thread, so it reads only fields set in the constructor and,
 * unless it can run the callback at once, posts the result to the runner. handle_ doubles as the
 * state: it is valid while a watch is held and is made invalid by Cancel, a failed Start or a
 * CANCELLED result.
 */
#include "tether/public/cpp/system/watcher.h"

#include "base/bind.h"
#include "base/threading/thread_task_runner_handle.h"
#include "base/trace_event/heap_profiler.h"
#include "tether/public/c/system/functions.h"

namespace tether {

Watcher::Watcher(const tracked_objects::Location& from_here,
                 scoped_refptr<base::SingleThreadTaskRunner> runner)
    : task_runner_(std::move(runner)),
      is_default_task_runner_(task_runner_ == base::ThreadTaskRunnerHandle::Get()),
      heap_profiler_tag_(from_here.file_name()),
      weak_factory_(this) {
  CHECK(task_runner_->BelongsToCurrentThread());
  // Taken once on the owning thread, so CallOnHandleReady can bind a copy from another thread
  // without using the factory there.
  weak_self_ = weak_factory_.GetWeakPtr();
}

Watcher::~Watcher() {
  if (IsWatching())
    Cancel();
}

bool Watcher::IsWatching() const {
  DCHECK(thread_checker_.CalledOnValidThread());
  return handle_.is_valid();
}

TetherResult Watcher::Start(Handle handle,
                            TetherHandleSignals signals,
                            const ReadyCallback& callback) {
  DCHECK(thread_checker_.CalledOnValidThread());
  DCHECK(!IsWatching());
  DCHECK(!callback.is_null());

  callback_ = callback;
  handle_ = handle;
  // Both fields are set before this call, so a notification that comes as soon as the watch exists
  // finds its callback.
  TetherResult result = TetherWatch(handle_.value(), signals, &Watcher::CallOnHandleReady,
                                    reinterpret_cast<uintptr_t>(this));
  if (result != TETHER_RESULT_OK) {
    handle_.set_value(TETHER_HANDLE_INVALID);
    callback_.Reset();
    CHECK(result == TETHER_RESULT_FAILED_PRECONDITION ||
          result == TETHER_RESULT_INVALID_ARGUMENT);
    return result;
  }
  return TETHER_RESULT_OK;
}

void Watcher::Cancel() {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (!handle_.is_valid())
    return;
  // The handle may be closed already.
  TetherResult result = TetherCancelWatch(handle_.value(), reinterpret_cast<uintptr_t>(this));
  CHECK(result == TETHER_RESULT_INVALID_ARGUMENT || result == TETHER_RESULT_OK);
  handle_.set_value(TETHER_HANDLE_INVALID);
  callback_.Reset();
}

void Watcher::OnHandleReady(TetherResult result) {
  DCHECK(thread_checker_.CalledOnValidThread());

  // A copy, so the callback may destroy or restart this watcher.
  ReadyCallback callback = callback_;
  // Cleared before the callback runs, so the callback sees an idle watcher and may call Start,
  // which requires one.
  if (result == TETHER_RESULT_CANCELLED) {
    handle_.set_value(TETHER_HANDLE_INVALID);
    callback_.Reset();
  }

  // Null when Cancel ran after this notification was posted; the result is then dropped.
  if (!callback.is_null()) {
    base::trace_event::HeapProfilerScopedTaskExecutionTracker event(heap_profiler_tag_);
    callback.Run(result);
  }
}

// static
void Watcher::CallOnHandleReady(uintptr_t context,
                                TetherResult result,
                                TetherHandleSignalsState,
                                TetherWatchNotificationFlags flags) {
  // Runs on whichever thread the core notifies from.
  Watcher* watcher = reinterpret_cast<Watcher*>(context);
  // Running inline takes all three conditions. A signal change made by code on this same thread
  // lacks the system flag and is posted, so the callback does not re-enter that code.
  if ((flags & TETHER_WATCH_NOTIFICATION_FLAG_FROM_SYSTEM) &&
      watcher->task_runner_->RunsTasksOnCurrentThread() && watcher->is_default_task_runner_) {
    watcher->OnHandleReady(result);
  } else {
    // The weak pointer turns the task into a no-op if the watcher is destroyed before it runs.
    watcher->task_runner_->PostTask(
        FROM_HERE, base::Bind(&Watcher::OnHandleReady, watcher->weak_self_, result));
  }
}

}  // namespace tether
