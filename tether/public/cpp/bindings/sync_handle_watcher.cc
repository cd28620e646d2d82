/*
 * Keeps one handle in the thread's shared registry for as long as some request needs it. Requests
 * are counted: a lasting one from AllowWokenUpBySyncWatchOnSameThread, and one for the length of a
 * SyncWatch. The handle is removed when the count returns to zero or the watcher is destroyed.
 */
#include "tether/public/cpp/bindings/sync_handle_watcher.h"

#include "base/logging.h"

namespace tether {

SyncHandleWatcher::SyncHandleWatcher(const Handle& handle,
                                     TetherHandleSignals handle_signals,
                                     const SyncHandleRegistry::HandleCallback& callback)
    : handle_(handle),
      handle_signals_(handle_signals),
      callback_(callback),
      registry_(SyncHandleRegistry::current()),
      destroyed_(new Flag) {}

SyncHandleWatcher::~SyncHandleWatcher() {
  DCHECK(thread_checker_.CalledOnValidThread());
  if (registered_)
    registry_->UnregisterHandle(handle_);
  destroyed_->value = true;
}

void SyncHandleWatcher::AllowWokenUpBySyncWatchOnSameThread() {
  DCHECK(thread_checker_.CalledOnValidThread());
  IncrementRegisterCount();
}

bool SyncHandleWatcher::SyncWatch(const bool* should_stop) {
  DCHECK(thread_checker_.CalledOnValidThread());
  IncrementRegisterCount();
  // Without a registration the wait could not serve this handle, so the request is withdrawn and
  // nothing blocks.
  if (!registered_) {
    DecrementRegisterCount();
    return false;
  }

  // A callback may destroy this watcher; the box outlives it.
  scoped_refptr<Flag> destroyed = destroyed_;
  const bool* should_stop_array[] = {should_stop, &destroyed->value};
  bool result = registry_->WatchAllHandles(should_stop_array, 2);

  // The watcher's members are gone in this case, so just the local box may be read; the destructor
  // has already unregistered the handle.
  if (destroyed->value)
    return false;

  DecrementRegisterCount();
  return result;
}

void SyncHandleWatcher::IncrementRegisterCount() {
  register_request_count_++;
  if (!registered_)
    registered_ = registry_->RegisterHandle(handle_, handle_signals_, callback_);
}

void SyncHandleWatcher::DecrementRegisterCount() {
  DCHECK(register_request_count_ > 0u);
  register_request_count_--;
  // After one AllowWokenUpBySyncWatchOnSameThread the count is 1; a SyncWatch takes it to 2 and
  // back to 1, so the handle stays registered.
  if (register_request_count_ == 0 && registered_) {
    registry_->UnregisterHandle(handle_);
    registered_ = false;
  }
}

}  // namespace tether
