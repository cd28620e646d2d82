#ifndef TETHER_PUBLIC_CPP_SYSTEM_WATCHER_H_
#define TETHER_PUBLIC_CPP_SYSTEM_WATCHER_H_

#include "base/callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/single_thread_task_runner.h"
#include "base/threading/thread_checker.h"
#include "tether/public/c/system/types.h"
#include "tether/public/cpp/system/handle.h"

namespace tether {

// Watches one handle and runs a callback on the creating thread's task
// runner whenever its signals become satisfied or unsatisfiable. Closing the
// handle ends the watch with TETHER_RESULT_CANCELLED.
class Watcher {
 public:
  using ReadyCallback = base::Callback<void(TetherResult result)>;

  Watcher(const tracked_objects::Location& from_here,
          scoped_refptr<base::SingleThreadTaskRunner> runner);
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;
  ~Watcher();

  bool IsWatching() const;

  // FAILED_PRECONDITION when |signals| can never be satisfied,
  // INVALID_ARGUMENT for a handle that cannot be watched; the watcher stays
  // idle then.
  TetherResult Start(Handle handle, TetherHandleSignals signals, const ReadyCallback& callback);
  void Cancel();

  // Names the allocations of callbacks for the heap profiler; a literal.
  void set_heap_profiler_tag(const char* heap_profiler_tag) {
    heap_profiler_tag_ = heap_profiler_tag;
  }

  Handle handle() const { return handle_; }
  ReadyCallback ready_callback() const { return callback_; }

 private:
  void OnHandleReady(TetherResult result);

  static void CallOnHandleReady(uintptr_t context,
                                TetherResult result,
                                TetherHandleSignalsState signals_state,
                                TetherWatchNotificationFlags flags);

  base::ThreadChecker thread_checker_;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  // Notifications from the system on this thread may run at once.
  const bool is_default_task_runner_;
  base::WeakPtr<Watcher> weak_self_;
  Handle handle_;
  ReadyCallback callback_;
  const char* heap_profiler_tag_ = nullptr;
  base::WeakPtrFactory<Watcher> weak_factory_;
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_SYSTEM_WATCHER_H_
