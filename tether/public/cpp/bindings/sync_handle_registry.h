#ifndef TETHER_PUBLIC_CPP_BINDINGS_SYNC_HANDLE_REGISTRY_H_
#define TETHER_PUBLIC_CPP_BINDINGS_SYNC_HANDLE_REGISTRY_H_

#include <stddef.h>

#include <unordered_map>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/threading/thread_checker.h"
#include "tether/public/c/system/types.h"
#include "tether/public/cpp/system/handle.h"

namespace tether {

// The handles a thread's sync waits watch, all through one wait set, so a
// wait costs one blocking call however many handles may wake it.
class SyncHandleRegistry : public base::RefCounted<SyncHandleRegistry> {
 public:
  using HandleCallback = base::Callback<void(TetherResult)>;

  // The thread's registry, made on first use.
  static scoped_refptr<SyncHandleRegistry> current();

  SyncHandleRegistry(const SyncHandleRegistry&) = delete;
  SyncHandleRegistry& operator=(const SyncHandleRegistry&) = delete;

  // False for a handle registered already or one the wait set refuses.
  bool RegisterHandle(const Handle& handle,
                      TetherHandleSignals handle_signals,
                      const HandleCallback& callback);
  void UnregisterHandle(const Handle& handle);

  // Runs the callbacks of ready handles until one of |should_stop| is true
  // (true) or waiting fails (false).
  bool WatchAllHandles(const bool* should_stop[], size_t count);

 private:
  friend class base::RefCounted<SyncHandleRegistry>;

  struct HandleHasher {
    size_t operator()(const Handle& handle) const {
      return std::hash<uint32_t>()(static_cast<uint32_t>(handle.value()));
    }
  };

  SyncHandleRegistry();
  ~SyncHandleRegistry();

  std::unordered_map<Handle, HandleCallback, HandleHasher> handles_;
  ScopedHandle wait_set_handle_;
  base::ThreadChecker thread_checker_;
};

}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_SYNC_HANDLE_REGISTRY_H_
