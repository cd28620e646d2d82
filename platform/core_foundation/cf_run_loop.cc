#include "platform/core_foundation/cf_run_loop.h"

#include <errno.h>
#include <math.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core_foundation/core_foundation_internal.h"

const CFStringRef kCFRunLoopDefaultMode = CFSTR("kCFRunLoopDefaultMode");
const CFStringRef kCFRunLoopCommonModes = CFSTR("kCFRunLoopCommonModes");

struct __CFRunLoopSource : __CFObject {
  __CFRunLoopSource(CFIndex o, const CFRunLoopSourceContext& c)
      : order(o), context(c) {}
  const CFIndex order;
  const CFRunLoopSourceContext context;
  std::atomic<bool> signaled{false};
  std::atomic<bool> valid{true};
};

struct __CFRunLoopObserver : __CFObject {
  __CFRunLoopObserver(CFOptionFlags a,
                      bool r,
                      CFIndex o,
                      CFRunLoopObserverCallBack cb,
                      void* i)
      : activities(a), repeats(r), order(o), callout(cb), info(i) {}
  const CFOptionFlags activities;
  const bool repeats;
  const CFIndex order;
  const CFRunLoopObserverCallBack callout;
  void* const info;
  std::atomic<bool> valid{true};
};

struct __CFRunLoopTimer : __CFObject {
  __CFRunLoopTimer(CFAbsoluteTime f,
                   CFTimeInterval iv,
                   CFIndex o,
                   CFRunLoopTimerCallBack cb,
                   void* i)
      : fire_date(f), interval(iv), order(o), callout(cb), info(i) {}
  std::atomic<CFAbsoluteTime> fire_date;
  std::atomic<CFTimeInterval> tolerance{0};
  const CFTimeInterval interval;
  const CFIndex order;
  const CFRunLoopTimerCallBack callout;
  void* const info;
  std::atomic<bool> valid{true};
};

namespace {

// An item added to a run loop, with the modes it was added to (few).
template <typename T>
struct Entry {
  T* item;
  std::vector<CFStringRef> modes;
};

bool InMode(const std::vector<CFStringRef>& modes, CFStringRef mode) {
  for (CFStringRef m : modes) {
    // The default mode is the one common mode.
    if (m == mode || (m == kCFRunLoopCommonModes && mode == kCFRunLoopDefaultMode))
      return true;
  }
  return false;
}

// Holds references to a snapshot of items for one pass of a run. Runs
// nest, so each pass has its own; the usual handful of items needs no heap.
template <typename T>
class Snapshot {
 public:
  Snapshot() = default;
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  ~Snapshot() {
    for (size_t i = 0; i < size_; ++i)
      CFRelease(at(i));
  }
  void Add(T* item) {
    CFRetain(item);
    if (size_ < kInline)
      inline_[size_] = item;
    else
      overflow_.push_back(item);
    ++size_;
  }
  // Stable: items of equal order keep the order they were added in.
  void SortByOrder() {
    for (size_t i = 1; i < size_; ++i) {
      T* item = at(i);
      size_t j = i;
      for (; j > 0 && at(j - 1)->order > item->order; --j)
        at(j) = at(j - 1);
      at(j) = item;
    }
  }
  size_t size() const { return size_; }
  T*& at(size_t i) { return i < kInline ? inline_[i] : overflow_[i - kInline]; }

 private:
  static const size_t kInline = 8;
  T* inline_[kInline];
  std::vector<T*> overflow_;
  size_t size_ = 0;
};

}  // namespace

struct __CFRunLoop : __CFObject {
  __CFRunLoop() : wakeup_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (wakeup_fd < 0)
      abort();
  }
  ~__CFRunLoop() override {
    for (auto& e : sources)
      CFRelease(e.item);
    for (auto& e : observers)
      CFRelease(e.item);
    for (auto& e : timers)
      CFRelease(e.item);
    close(wakeup_fd);
  }

  template <typename T>
  static void AddTo(std::vector<Entry<T>>* list, T* item, CFStringRef mode) {
    for (auto& e : *list) {
      if (e.item == item) {
        if (std::find(e.modes.begin(), e.modes.end(), mode) == e.modes.end())
          e.modes.push_back(mode);
        return;
      }
    }
    CFRetain(item);
    list->push_back({item, {mode}});
  }

  // Returns the item to release once the lock is dropped, or null.
  template <typename T>
  static T* RemoveFrom(std::vector<Entry<T>>* list, T* item, CFStringRef mode) {
    for (auto it = list->begin(); it != list->end(); ++it) {
      if (it->item != item)
        continue;
      it->modes.erase(std::remove(it->modes.begin(), it->modes.end(), mode), it->modes.end());
      if (!it->modes.empty())
        return nullptr;
      list->erase(it);
      return item;
    }
    return nullptr;
  }

  template <typename T>
  void Collect(const std::vector<Entry<T>>& list,
               CFStringRef mode,
               Snapshot<T>* out) {
    std::lock_guard<std::mutex> hold(lock);
    for (const auto& e : list) {
      if (e.item->valid.load() && InMode(e.modes, mode))
        out->Add(e.item);
    }
    out->SortByOrder();
  }

  bool ModeIsEmpty(CFStringRef mode) {
    std::lock_guard<std::mutex> hold(lock);
    for (const auto& e : sources) {
      if (e.item->valid.load() && InMode(e.modes, mode))
        return false;
    }
    for (const auto& e : timers) {
      if (e.item->valid.load() && InMode(e.modes, mode))
        return false;
    }
    return true;
  }

  bool AnySourceSignaled(CFStringRef mode) {
    std::lock_guard<std::mutex> hold(lock);
    for (const auto& e : sources) {
      if (e.item->valid.load() && e.item->signaled.load() &&
          InMode(e.modes, mode)) {
        return true;
      }
    }
    return false;
  }

  void Notify(CFStringRef mode, CFRunLoopActivity activity) {
    Snapshot<__CFRunLoopObserver> snapshot;
    Collect(observers, mode, &snapshot);
    for (size_t i = 0; i < snapshot.size(); ++i) {
      __CFRunLoopObserver* o = snapshot.at(i);
      if (!(o->activities & activity) || !o->valid.load())
        continue;
      if (!o->repeats)
        o->valid.store(false);
      o->callout(o, activity, o->info);
    }
  }

  // Performs every signaled source, lowest order first. Returns whether any
  // was performed.
  bool DoSources(CFStringRef mode) {
    Snapshot<__CFRunLoopSource> snapshot;
    Collect(sources, mode, &snapshot);
    bool handled = false;
    for (size_t i = 0; i < snapshot.size(); ++i) {
      __CFRunLoopSource* s = snapshot.at(i);
      if (!s->valid.load() || !s->signaled.exchange(false))
        continue;
      handled = true;
      s->context.perform(s->context.info);
    }
    return handled;
  }

  // Fires each timer whose fire date has come; the next date is set before
  // the callout, so a callout that sets its own date wins.
  void DoTimers(CFStringRef mode) {
    Snapshot<__CFRunLoopTimer> snapshot;
    Collect(timers, mode, &snapshot);
    for (size_t i = 0; i < snapshot.size(); ++i) {
      __CFRunLoopTimer* t = snapshot.at(i);
      CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
      CFAbsoluteTime fire = t->fire_date.load();
      if (!t->valid.load() || fire > now)
        continue;
      if (t->interval > 0) {
        double periods = floor((now - fire) / t->interval) + 1;
        t->fire_date.store(fire + periods * t->interval);
      } else {
        t->valid.store(false);
      }
      t->callout(t, t->info);
    }
  }

  // The latest time at which the loop must look at its timers: the earliest
  // end of any timer's tolerance window, so nearby timers coalesce.
  CFAbsoluteTime NextTimerDeadline(CFStringRef mode) {
    CFAbsoluteTime next = HUGE_VAL;
    std::lock_guard<std::mutex> hold(lock);
    for (const auto& e : timers) {
      if (e.item->valid.load() && InMode(e.modes, mode))
        next = std::min(next, e.item->fire_date.load() + e.item->tolerance.load());
    }
    return next;
  }

  void Sleep(CFStringRef mode, CFAbsoluteTime deadline) {
    deadline = std::min(deadline, NextTimerDeadline(mode));
    sleeping.store(true);
    if (!stopped.load() && !AnySourceSignaled(mode)) {
      CFTimeInterval wait = deadline - CFAbsoluteTimeGetCurrent();
      if (wait > 0) {
        struct pollfd fd = {wakeup_fd, POLLIN, 0};
        if (wait > 1e6) {
          poll(&fd, 1, -1);
        } else {
          struct timespec ts;
          ts.tv_sec = static_cast<time_t>(wait);
          ts.tv_nsec = static_cast<long>((wait - ts.tv_sec) * 1e9);
          ppoll(&fd, 1, &ts, nullptr);
        }
      }
    }
    sleeping.store(false);
    uint64_t count;
    while (read(wakeup_fd, &count, sizeof(count)) < 0 && errno == EINTR) {
    }
  }

  const int wakeup_fd;
  std::mutex lock;  // Guards the three lists.
  std::vector<Entry<__CFRunLoopSource>> sources;
  std::vector<Entry<__CFRunLoopObserver>> observers;
  std::vector<Entry<__CFRunLoopTimer>> timers;
  std::atomic<bool> stopped{false};
  std::atomic<bool> sleeping{false};
};

namespace {

struct CurrentRunLoop {
  ~CurrentRunLoop() {
    if (loop)
      CFRelease(loop);
  }
  __CFRunLoop* loop = nullptr;
};

thread_local CurrentRunLoop g_current;

}  // namespace

CFRunLoopRef CFRunLoopGetCurrent() {
  if (!g_current.loop)
    g_current.loop = new __CFRunLoop;
  return g_current.loop;
}

int32_t CFRunLoopRunInMode(CFStringRef mode,
                           CFTimeInterval seconds,
                           Boolean return_after_source_handled) {
  __CFRunLoop* rl = CFRunLoopGetCurrent();
  if (rl->ModeIsEmpty(mode))
    return kCFRunLoopRunFinished;
  // Held so that a callout releasing the thread's last reference is safe.
  CFRetain(rl);
  const bool poll_only = seconds <= 0;
  const CFAbsoluteTime deadline =
      poll_only ? 0 : CFAbsoluteTimeGetCurrent() + seconds;

  rl->Notify(mode, kCFRunLoopEntry);
  int32_t result = 0;
  if (rl->stopped.exchange(false))
    result = kCFRunLoopRunStopped;
  while (!result) {
    rl->Notify(mode, kCFRunLoopBeforeTimers);
    rl->Notify(mode, kCFRunLoopBeforeSources);
    bool handled = rl->DoSources(mode);
    if (!handled && !poll_only) {
      rl->Notify(mode, kCFRunLoopBeforeWaiting);
      rl->Sleep(mode, deadline);
      rl->Notify(mode, kCFRunLoopAfterWaiting);
    }
    rl->DoTimers(mode);

    if (handled && return_after_source_handled)
      result = kCFRunLoopRunHandledSource;
    else if (poll_only || CFAbsoluteTimeGetCurrent() >= deadline)
      result = kCFRunLoopRunTimedOut;
    else if (rl->stopped.exchange(false))
      result = kCFRunLoopRunStopped;
    else if (rl->ModeIsEmpty(mode))
      result = kCFRunLoopRunFinished;
  }
  rl->Notify(mode, kCFRunLoopExit);
  CFRelease(rl);
  return result;
}

void CFRunLoopStop(CFRunLoopRef rl) {
  rl->stopped.store(true);
  CFRunLoopWakeUp(rl);
}

void CFRunLoopWakeUp(CFRunLoopRef rl) {
  uint64_t one = 1;
  // A full counter already guarantees a wake-up.
  while (write(rl->wakeup_fd, &one, sizeof(one)) < 0 && errno == EINTR) {
  }
}

Boolean CFRunLoopIsWaiting(CFRunLoopRef rl) {
  return rl->sleeping.load();
}

CFRunLoopSourceRef CFRunLoopSourceCreate(CFAllocatorRef,
                                         CFIndex order,
                                         CFRunLoopSourceContext* context) {
  if (!context || !context->perform)
    abort();
  return new __CFRunLoopSource(order, *context);
}

void CFRunLoopSourceSignal(CFRunLoopSourceRef source) {
  source->signaled.store(true);
}

void CFRunLoopSourceInvalidate(CFRunLoopSourceRef source) {
  source->valid.store(false);
}

Boolean CFRunLoopSourceIsValid(CFRunLoopSourceRef source) {
  return source->valid.load();
}

CFIndex CFRunLoopSourceGetOrder(CFRunLoopSourceRef source) {
  return source->order;
}

void CFRunLoopAddSource(CFRunLoopRef rl,
                        CFRunLoopSourceRef source,
                        CFStringRef mode) {
  std::lock_guard<std::mutex> hold(rl->lock);
  __CFRunLoop::AddTo(&rl->sources, source, mode);
}

void CFRunLoopRemoveSource(CFRunLoopRef rl,
                           CFRunLoopSourceRef source,
                           CFStringRef mode) {
  __CFRunLoopSource* removed;
  {
    std::lock_guard<std::mutex> hold(rl->lock);
    removed = __CFRunLoop::RemoveFrom(&rl->sources, source, mode);
  }
  if (removed)
    CFRelease(removed);
}

CFRunLoopObserverRef CFRunLoopObserverCreate(CFAllocatorRef,
                                             CFOptionFlags activities,
                                             Boolean repeats,
                                             CFIndex order,
                                             CFRunLoopObserverCallBack callout,
                                             CFRunLoopObserverContext* context) {
  if (!callout)
    abort();
  return new __CFRunLoopObserver(activities, repeats, order, callout,
                                 context ? context->info : nullptr);
}

void CFRunLoopObserverInvalidate(CFRunLoopObserverRef observer) {
  observer->valid.store(false);
}

void CFRunLoopAddObserver(CFRunLoopRef rl,
                          CFRunLoopObserverRef observer,
                          CFStringRef mode) {
  std::lock_guard<std::mutex> hold(rl->lock);
  __CFRunLoop::AddTo(&rl->observers, observer, mode);
}

void CFRunLoopRemoveObserver(CFRunLoopRef rl,
                             CFRunLoopObserverRef observer,
                             CFStringRef mode) {
  __CFRunLoopObserver* removed;
  {
    std::lock_guard<std::mutex> hold(rl->lock);
    removed = __CFRunLoop::RemoveFrom(&rl->observers, observer, mode);
  }
  if (removed)
    CFRelease(removed);
}

CFRunLoopTimerRef CFRunLoopTimerCreate(CFAllocatorRef,
                                       CFAbsoluteTime fire_date,
                                       CFTimeInterval interval,
                                       CFOptionFlags,
                                       CFIndex order,
                                       CFRunLoopTimerCallBack callout,
                                       CFRunLoopTimerContext* context) {
  if (!callout)
    abort();
  return new __CFRunLoopTimer(fire_date, interval, order, callout,
                              context ? context->info : nullptr);
}

void CFRunLoopTimerSetNextFireDate(CFRunLoopTimerRef timer,
                                   CFAbsoluteTime fire_date) {
  timer->fire_date.store(fire_date);
  // Whichever loop holds the timer recomputes its wait. Timers are only
  // rearmed from their own loop's thread here, which is awake when it does.
}

CFAbsoluteTime CFRunLoopTimerGetNextFireDate(CFRunLoopTimerRef timer) {
  return timer->fire_date.load();
}

void CFRunLoopTimerSetTolerance(CFRunLoopTimerRef timer,
                                CFTimeInterval tolerance) {
  timer->tolerance.store(tolerance > 0 ? tolerance : 0);
}

CFTimeInterval CFRunLoopTimerGetTolerance(CFRunLoopTimerRef timer) {
  return timer->tolerance.load();
}

void CFRunLoopTimerInvalidate(CFRunLoopTimerRef timer) {
  timer->valid.store(false);
}

Boolean CFRunLoopTimerIsValid(CFRunLoopTimerRef timer) {
  return timer->valid.load();
}

void CFRunLoopAddTimer(CFRunLoopRef rl,
                       CFRunLoopTimerRef timer,
                       CFStringRef mode) {
  std::lock_guard<std::mutex> hold(rl->lock);
  __CFRunLoop::AddTo(&rl->timers, timer, mode);
}

void CFRunLoopRemoveTimer(CFRunLoopRef rl,
                          CFRunLoopTimerRef timer,
                          CFStringRef mode) {
  __CFRunLoopTimer* removed;
  {
    std::lock_guard<std::mutex> hold(rl->lock);
    removed = __CFRunLoop::RemoveFrom(&rl->timers, timer, mode);
  }
  if (removed)
    CFRelease(removed);
}
