/*
 * Lets a thread block on many handles at once and runs the callback of one that became ready.
 * RegisterHandle puts a handle in both the wait set and the handles_ map; WatchAllHandles waits on
 * the set, then looks the ready handle up in the map, so the two must hold the same handles. A
 * thread-local slot leads back to the thread's registry without owning it: the registry lives as
 * long as its users hold references.
 */
#include "tether/public/cpp/bindings/sync_handle_registry.h"

#include "base/lazy_instance.h"
#include "base/logging.h"
#include "base/threading/thread_local.h"
#include "tether/public/c/system/functions.h"

namespace tether {

namespace {

base::LazyInstance<base::ThreadLocalPointer<SyncHandleRegistry>>::Leaky
    g_current_sync_handle_watcher = LAZY_INSTANCE_INITIALIZER;

}  // namespace

// static
scoped_refptr<SyncHandleRegistry> SyncHandleRegistry::current() {
  scoped_refptr<SyncHandleRegistry> result(g_current_sync_handle_watcher.Pointer()->Get());
  if (!result) {
    // The constructor puts the new registry in the slot itself, so there is no Set here.
    result = new SyncHandleRegistry();
    DCHECK(result.get() == g_current_sync_handle_watcher.Pointer()->Get());
  }
  return result;
}

bool SyncHandleRegistry::RegisterHandle(const Handle& handle,
                                        TetherHandleSignals handle_signals,
                                        const HandleCallback& callback) {
  DCHECK(thread_checker_.CalledOnValidThread());

  if (handles_.find(handle) != handles_.end())
    return false;

  TetherResult result = TetherAddHandle(wait_set_handle_.get().value(), handle.value(),
                                        handle_signals);
  if (result != TETHER_RESULT_OK)
    return false;

  // Recorded after the wait set has accepted the handle, so a refusal leaves both unchanged.
  handles_[handle] = callback;
  return true;
}

void SyncHandleRegistry::UnregisterHandle(const Handle& handle) {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (handles_.find(handle) == handles_.end())
    return;

  TetherResult result = TetherRemoveHandle(wait_set_handle_.get().value(), handle.value());
  DCHECK(TETHER_RESULT_OK == result);
  handles_.erase(handle);
}

bool SyncHandleRegistry::WatchAllHandles(const bool* should_stop[], size_t count) {
  DCHECK(thread_checker_.CalledOnValidThread());

  // Callbacks may drop the last watcher; the registry outlives this call.
  scoped_refptr<SyncHandleRegistry> preserver(this);

  // The flags are read before each wait, so one raised by a callback ends the loop without
  // blocking again.
  while (true) {
    for (size_t i = 0; i < count; ++i) {
      if (*should_stop[i])
        return true;
    }

    TetherResult result = TetherWait(wait_set_handle_.get().value(),
                                     TETHER_HANDLE_SIGNAL_READABLE, TETHER_DEADLINE_INDEFINITE,
                                     nullptr);
    if (result != TETHER_RESULT_OK)
      return false;

    // Room for one handle going in, the number returned coming out, hence the reset on each pass.
    uint32_t num_ready_handles = 1;
    TetherHandle ready_handle;
    TetherResult ready_handle_result;
    result = TetherGetReadyHandles(wait_set_handle_.get().value(), &num_ready_handles,
                                   &ready_handle, &ready_handle_result, nullptr);
    if (result == TETHER_RESULT_SHOULD_WAIT)
      continue;
    if (result != TETHER_RESULT_OK)
      return false;

    auto iter = handles_.find(Handle(ready_handle));
    // The map and the wait set change together.
    DCHECK(iter != handles_.end());
    // A copy, since the callback may unregister its own handle and so erase the map entry it came
    // from.
    HandleCallback callback = iter->second;
    // A result other than OK goes to the callback to deal with; it does not end the loop.
    callback.Run(ready_handle_result);
  }
}

SyncHandleRegistry::SyncHandleRegistry() {
  TetherHandle handle = TETHER_HANDLE_INVALID;
  TetherResult result = TetherCreateWaitSet(&handle);
  CHECK(TETHER_RESULT_OK == result);
  wait_set_handle_.reset(Handle(handle));
  CHECK(wait_set_handle_.is_valid());

  DCHECK(!g_current_sync_handle_watcher.Pointer()->Get());
  g_current_sync_handle_watcher.Pointer()->Set(this);
}

SyncHandleRegistry::~SyncHandleRegistry() {
  DCHECK(thread_checker_.CalledOnValidThread());
  // The slot may already be gone at thread exit.
  if (g_current_sync_handle_watcher.Pointer()->Get()) {
    DCHECK(this == g_current_sync_handle_watcher.Pointer()->Get());
    // Lets the next current() on this thread build a new registry.
    g_current_sync_handle_watcher.Pointer()->Set(nullptr);
  }
}

}  // namespace tether
