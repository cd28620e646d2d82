#include "tether/edk/system/request_context.h"

#include <utility>

#include "base/logging.h"

namespace tether {
namespace edk {

namespace {

// A plain thread-local: every entry point reads and writes it twice.
thread_local RequestContext* g_current_context = nullptr;

}  // namespace

RequestContext::RequestContext(Source source) : source_(source) {
  if (!g_current_context)
    g_current_context = this;
}

RequestContext::~RequestContext() {
  if (!IsCurrent()) {
    CHECK(watch_notify_finalizers_.empty());
    CHECK(watch_cancel_finalizers_.empty());
    return;
  }

  g_current_context = nullptr;
  // Nearly every call queues nothing.
  if (watch_cancel_finalizers_.empty() && watch_notify_finalizers_.empty())
    return;

  const TetherWatchNotificationFlags flags = source_ == Source::SYSTEM
                                                 ? TETHER_WATCH_NOTIFICATION_FLAG_FROM_SYSTEM
                                                 : TETHER_WATCH_NOTIFICATION_FLAG_NONE;

  // Cancellations first, so a watch cancelled in this context never sees a
  // notification queued in it.
  watch_cancel_finalizers_.ForEach(
      [](const scoped_refptr<Watcher>& watcher) { watcher->Cancel(); });

  watch_notify_finalizers_.ForEach([this, flags](const WatchNotifyFinalizer& finalizer) {
    // What the callback causes runs before the next queued callback.
    RequestContext inner(source_);
    finalizer.watcher->MaybeInvokeCallback(finalizer.result, finalizer.state, flags);
  });
}

// static
RequestContext* RequestContext::current() {
  RequestContext* context = g_current_context;
  CHECK(context);
  return context;
}

void RequestContext::AddWatchNotifyFinalizer(scoped_refptr<Watcher> watcher,
                                             TetherResult result,
                                             const HandleSignalsState& state) {
  CHECK(IsCurrent());
  watch_notify_finalizers_.push_back({std::move(watcher), result, state});
}

void RequestContext::AddWatchCancelFinalizer(scoped_refptr<Watcher> watcher) {
  CHECK(IsCurrent());
  watch_cancel_finalizers_.push_back(std::move(watcher));
}

bool RequestContext::IsCurrent() const {
  return g_current_context == this;
}

}  // namespace edk
}  // namespace tether
