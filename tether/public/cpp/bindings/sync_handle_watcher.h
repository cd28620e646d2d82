#ifndef TETHER_PUBLIC_CPP_BINDINGS_SYNC_HANDLE_WATCHER_H_
#define TETHER_PUBLIC_CPP_BINDINGS_SYNC_HANDLE_WATCHER_H_

#include <stddef.h>

#include "base/memory/ref_counted.h"
#include "base/threading/thread_checker.h"
#include "tether/public/cpp/bindings/sync_handle_registry.h"
#include "tether/public/cpp/system/handle.h"

namespace tether {

// Waits on one handle through the thread's registry, running its callback
// (and those of other registered handles) until a stop flag is raised.
class SyncHandleWatcher {
 public:
  SyncHandleWatcher(const Handle& handle,
                    TetherHandleSignals handle_signals,
                    const SyncHandleRegistry::HandleCallback& callback);
  SyncHandleWatcher(const SyncHandleWatcher&) = delete;
  SyncHandleWatcher& operator=(const SyncHandleWatcher&) = delete;
  ~SyncHandleWatcher();

  // Keeps the handle registered for good, so any sync wait on this thread
  // also serves it.
  void AllowWokenUpBySyncWatchOnSameThread();

  // True once |*should_stop|; false when waiting failed or this watcher was
  // destroyed by a callback meanwhile.
  bool SyncWatch(const bool* should_stop);

 private:
  // Shared with a SyncWatch on the stack, which must not touch a
  // destroyed watcher.
  struct Flag : base::RefCounted<Flag> {
    bool value = false;

   private:
    friend class base::RefCounted<Flag>;
    ~Flag() = default;
  };

  void IncrementRegisterCount();
  void DecrementRegisterCount();

  const Handle handle_;
  const TetherHandleSignals handle_signals_;
  SyncHandleRegistry::HandleCallback callback_;
  bool registered_ = false;
  size_t register_request_count_ = 0;
  scoped_refptr<SyncHandleRegistry> registry_;
  scoped_refptr<Flag> destroyed_;
  base::ThreadChecker thread_checker_;
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_SYNC_HANDLE_WATCHER_H_
