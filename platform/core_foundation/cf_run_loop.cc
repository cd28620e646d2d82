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
      : perform(c.perform), info(c.info), order(o) {}
  // What every pass reads, first and together: one line of the object.
  std::atomic<bool> signaled{false};
  std::atomic<bool> valid{true};
  void (*const perform)(void* info);
  void* const info;
  const CFIndex order;
};

struct __CFRunLoopObserver : __CFObject {
  __CFRunLoopObserver(CFOptionFlags a, bool r, CFIndex o, CFRunLoopObserverCallBack cb, void* i)
      : repeats(r), callout(cb), info(i), activities(a), order(o) {}
  // What a notification reads, first and together.
  std::atomic<bool> valid{true};
  const bool repeats;
  const CFRunLoopObserverCallBack callout;
  void* const info;
  const CFOptionFlags activities;
  const CFIndex order;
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

// Stable: items of equal order keep the order they were added in.
template <typename T>
void SortByOrder(std::vector<T*>* items) {
  std::stable_sort(items->begin(), items->end(),
                   [](const T* a, const T* b) { return a->order < b->order; });
}

// Fire dates this far ahead are never reached; such timers need no clock.
const CFAbsoluteTime kNeverDue = 1e18;

// The activities are bits 0 to 7 of the activity word.
constexpr int kActivityBits = 8;

// The items of one mode, sorted by order and each retained: what a pass
// walks. Rebuilt only when items are added or removed, so passes take no
// lock and retain nothing. Used on the loop's own thread only; a step that
// calls out holds a reference, so a callout that changes the items (or runs
// the loop again) leaves the list being walked intact.
struct ModeItems {
  ModeItems(CFStringRef m, uint64_t g) : mode(m), generation(g) {}
  ModeItems(const ModeItems&) = delete;
  ModeItems& operator=(const ModeItems&) = delete;
  ~ModeItems() {
    for (auto* s : sources)
      CFRelease(s);
    for (auto* o : observers)
      CFRelease(o);
    for (auto* t : timers)
      CFRelease(t);
  }

  const CFStringRef mode;
  const uint64_t generation;
  int refs = 0;
  std::vector<__CFRunLoopSource*> sources;
  std::vector<__CFRunLoopObserver*> observers;
  std::vector<__CFRunLoopTimer*> timers;
  // The observers of each activity bit, in order: a pass notifies several
  // activities, most of which nobody watches.
  std::vector<__CFRunLoopObserver*> observers_of[kActivityBits];
};

class ModeItemsRef {
 public:
  explicit ModeItemsRef(ModeItems* items) : items_(items) { ++items_->refs; }
  ModeItemsRef(const ModeItemsRef&) = delete;
  ModeItemsRef& operator=(const ModeItemsRef&) = delete;
  ~ModeItemsRef() {
    if (--items_->refs == 0)
      delete items_;
  }
  const ModeItems* operator->() const { return items_; }

 private:
  ModeItems* items_;
};

}  // namespace

struct __CFRunLoop : __CFObject {
  __CFRunLoop() : wakeup_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (wakeup_fd < 0)
      abort();
  }
  ~__CFRunLoop() override {
    if (cached && --cached->refs == 0)
      delete cached;
    for (auto& e : sources)
      CFRelease(e.item);
    for (auto& e : observers)
      CFRelease(e.item);
    for (auto& e : timers)
      CFRelease(e.item);
    close(wakeup_fd);
  }

  // Both under `lock`.
  template <typename T>
  void AddTo(std::vector<Entry<T>>* list, T* item, CFStringRef mode) {
    for (auto& e : *list) {
      if (e.item == item) {
        if (std::find(e.modes.begin(), e.modes.end(), mode) == e.modes.end()) {
          e.modes.push_back(mode);
          generation.fetch_add(1);
        }
        return;
      }
    }
    CFRetain(item);
    list->push_back({item, {mode}});
    generation.fetch_add(1);
  }

  // Returns the item to release once the lock is dropped, or null.
  template <typename T>
  T* RemoveFrom(std::vector<Entry<T>>* list, T* item, CFStringRef mode) {
    for (auto it = list->begin(); it != list->end(); ++it) {
      if (it->item != item)
        continue;
      auto end = std::remove(it->modes.begin(), it->modes.end(), mode);
      if (end == it->modes.end())
        return nullptr;
      it->modes.erase(end, it->modes.end());
      generation.fetch_add(1);
      if (!it->modes.empty())
        return nullptr;
      list->erase(it);
      return item;
    }
    return nullptr;
  }

  template <typename T>
  static void Collect(const std::vector<Entry<T>>& list, CFStringRef mode, std::vector<T*>* out) {
    for (const auto& e : list) {
      if (InMode(e.modes, mode)) {
        CFRetain(e.item);
        out->push_back(e.item);
      }
    }
    SortByOrder(out);
  }

  // The current items of `mode`, rebuilt if anything was added or removed
  // since they were last gathered. The generation is read in the same total
  // order as `sleeping` and the signals (see Sleep): a loop going to sleep
  // then sees a source another thread added before it signalled and found
  // the loop awake.
  __attribute__((always_inline)) ModeItems* Items(CFStringRef mode) {
    if (cached && cached->mode == mode && cached->generation == generation.load()) {
      return cached;
    }
    return Gather(mode);
  }

  // Out of line: the pass itself only ever takes the cached items.
  __attribute__((noinline)) ModeItems* Gather(CFStringRef mode) {
    ModeItems* items;
    {
      std::lock_guard<std::mutex> hold(lock);
      items = new ModeItems(mode, generation.load(std::memory_order_relaxed));
      Collect(sources, mode, &items->sources);
      Collect(observers, mode, &items->observers);
      Collect(timers, mode, &items->timers);
    }
    for (auto* o : items->observers) {
      for (int bit = 0; bit < kActivityBits; ++bit) {
        if (o->activities & (CFOptionFlags{1} << bit))
          items->observers_of[bit].push_back(o);
      }
    }
    ++items->refs;
    if (cached && --cached->refs == 0)
      delete cached;
    cached = items;
    return items;
  }

  // These three make no callouts, so the items cannot change under them.
  __attribute__((always_inline)) bool ModeIsEmpty(CFStringRef mode) {
    const ModeItems* items = Items(mode);
    for (const auto* s : items->sources) {
      if (s->valid.load(std::memory_order_relaxed))
        return false;
    }
    for (const auto* t : items->timers) {
      if (t->valid.load(std::memory_order_relaxed))
        return false;
    }
    return true;
  }

  bool AnySourceSignaled(CFStringRef mode) {
    const ModeItems* items = Items(mode);
    for (const auto* s : items->sources) {
      if (s->valid.load() && s->signaled.load())
        return true;
    }
    return false;
  }

  // `activity` is one of the activity bits. Inline up to the test whether
  // anyone watches it: a pass notifies several activities, most unwatched.
  __attribute__((always_inline)) void Notify(CFStringRef mode, CFRunLoopActivity activity) {
    ModeItems* current = Items(mode);
    const int bit = __builtin_ctzl(activity);
    if (!current->observers_of[bit].empty())
      CallObservers(current, activity, bit);
  }

  __attribute__((noinline)) void CallObservers(ModeItems* current,
                                               CFRunLoopActivity activity,
                                               int bit) {
    ModeItemsRef items(current);
    for (__CFRunLoopObserver* o : items->observers_of[bit]) {
      if (!o->valid.load())
        continue;
      if (!o->repeats)
        o->valid.store(false);
      o->callout(o, activity, o->info);
    }
  }

  // Performs every signaled source, lowest order first. Returns whether any
  // was performed.
  bool DoSources(CFStringRef mode) {
    ModeItemsRef items(Items(mode));
    bool handled = false;
    for (__CFRunLoopSource* s : items->sources) {
      // A plain load first: most sources are not signaled, and the exchange
      // is a locked instruction.
      if (!s->valid.load() || !s->signaled.load(std::memory_order_relaxed) ||
          !s->signaled.exchange(false)) {
        continue;
      }
      handled = true;
      s->perform(s->info);
    }
    return handled;
  }

  // Fires each timer whose fire date has come; the next date is set before
  // the callout, so a callout that sets its own date wins. Inline up to the
  // test for an armed timer: most passes find none, and need no clock.
  __attribute__((always_inline)) void DoTimers(CFStringRef mode) {
    ModeItems* items = Items(mode);
    for (const __CFRunLoopTimer* t : items->timers) {
      if (t->fire_date.load(std::memory_order_relaxed) <= kNeverDue) {
        FireDueTimers(items);
        return;
      }
    }
  }

  __attribute__((noinline)) void FireDueTimers(ModeItems* items) {
    // Held from the first callout on; most passes fire nothing.
    bool held = false;
    for (__CFRunLoopTimer* t : items->timers) {
      CFAbsoluteTime fire = t->fire_date.load();
      if (!t->valid.load() || fire > kNeverDue)
        continue;
      CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
      if (fire > now)
        continue;
      if (t->interval > 0) {
        double periods = floor((now - fire) / t->interval) + 1;
        t->fire_date.store(fire + periods * t->interval);
      } else {
        t->valid.store(false);
      }
      if (!held) {
        held = true;
        ++items->refs;
      }
      t->callout(t, t->info);
    }
    if (held && --items->refs == 0)
      delete items;
  }

  // The latest time at which the loop must look at its timers: the earliest
  // end of any timer's tolerance window, so nearby timers coalesce.
  CFAbsoluteTime NextTimerDeadline(CFStringRef mode) {
    CFAbsoluteTime next = HUGE_VAL;
    const ModeItems* items = Items(mode);
    for (const auto* t : items->timers) {
      if (t->valid.load())
        next = std::min(next, t->fire_date.load() + t->tolerance.load());
    }
    return next;
  }

  void Sleep(CFStringRef mode, CFAbsoluteTime deadline) {
    // Set before anything is looked at: a waker that sets what is looked at
    // and then sees the flag clear knows the loop will see its change.
    sleeping.store(true);
    deadline = std::min(deadline, NextTimerDeadline(mode));
    bool woken = false;
    if (!stopped.load() && !AnySourceSignaled(mode)) {
      CFTimeInterval wait = deadline - CFAbsoluteTimeGetCurrent();
      if (wait > 0) {
        struct pollfd fd = {wakeup_fd, POLLIN, 0};
        int ready;
        if (wait > 1e6) {
          ready = poll(&fd, 1, -1);
        } else {
          struct timespec ts;
          ts.tv_sec = static_cast<time_t>(wait);
          ts.tv_nsec = static_cast<long>((wait - ts.tv_sec) * 1e9);
          ready = ppoll(&fd, 1, &ts, nullptr);
        }
        woken = ready > 0;
      }
    }
    sleeping.store(false);
    // A count left unread by a loop that did not wait only costs one
    // early return of a later wait.
    if (woken) {
      uint64_t count;
      while (read(wakeup_fd, &count, sizeof(count)) < 0 && errno == EINTR) {
      }
    }
  }

  const int wakeup_fd;
  std::mutex lock;  // Guards the three lists.
  std::vector<Entry<__CFRunLoopSource>> sources;
  std::vector<Entry<__CFRunLoopObserver>> observers;
  std::vector<Entry<__CFRunLoopTimer>> timers;
  // Changes whenever the lists do.
  std::atomic<uint64_t> generation{0};
  // The loop thread's last gathered items; holds one reference.
  ModeItems* cached = nullptr;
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

namespace {

// Whether a stop was asked for, clearing the request. A plain load first:
// most passes find none, and the exchange is a locked instruction.
bool TakeStop(__CFRunLoop* rl) {
  return rl->stopped.load(std::memory_order_relaxed) && rl->stopped.exchange(false);
}

}  // namespace

namespace {

// The items a run walks, held by one reference and re-read at the start of
// each pass and after a callout, the only code that can change them on this
// thread. A change from another thread is seen at the next pass, as if it
// had been made a moment later; the wait re-reads them itself (see Sleep).
class PassItems {
 public:
  PassItems(__CFRunLoop* rl, CFStringRef mode) : rl_(rl), mode_(mode), items_(rl->Items(mode)) {
    ++items_->refs;
  }
  PassItems(const PassItems&) = delete;
  PassItems& operator=(const PassItems&) = delete;
  ~PassItems() { Drop(); }

  ModeItems* get() const { return items_; }

  void Refresh() {
    // Nothing was added or removed anywhere: the items held are current,
    // even if a run in another mode gathered its own meanwhile.
    if (__builtin_expect(items_->generation != rl_->generation.load(), 0))
      Reload();
  }

 private:
  // Out of line: items change seldom, and a pass looks three times.
  __attribute__((noinline)) void Reload() {
    ModeItems* now = rl_->Items(mode_);
    if (now == items_)
      return;
    ++now->refs;
    Drop();
    items_ = now;
  }

  void Drop() {
    if (--items_->refs == 0)
      delete items_;
  }

  __CFRunLoop* const rl_;
  const CFStringRef mode_;
  ModeItems* items_;
};

// `activity` is one of the activity bits.
inline void NotifyPass(PassItems* items, CFRunLoopActivity activity) {
  // The list stays alive while it is walked: the pass holds it.
  const auto& observers = items->get()->observers_of[__builtin_ctzl(activity)];
  if (observers.empty())
    return;
  for (__CFRunLoopObserver* o : observers) {
    if (!o->valid.load())
      continue;
    if (!o->repeats)
      o->valid.store(false);
    o->callout(o, activity, o->info);
  }
  items->Refresh();
}

// Performs every signaled source, lowest order first. Returns whether any
// was performed.
inline bool SourcesPass(PassItems* items) {
  bool handled = false;
  for (__CFRunLoopSource* s : items->get()->sources) {
    // A plain load of the signal first: most sources are not signaled, and
    // the exchange is a locked instruction.
    if (!s->signaled.load(std::memory_order_relaxed) || !s->valid.load() ||
        !s->signaled.exchange(false)) {
      continue;
    }
    handled = true;
    s->perform(s->info);
  }
  // A busy loop performs a source on every pass.
  if (__builtin_expect(handled, 1))
    items->Refresh();
  return handled;
}

inline void TimersPass(__CFRunLoop* rl, PassItems* items) {
  for (const __CFRunLoopTimer* t : items->get()->timers) {
    if (t->fire_date.load(std::memory_order_relaxed) <= kNeverDue) {
      rl->FireDueTimers(items->get());
      items->Refresh();
      return;
    }
  }
}

// The wait of a pass that handled no source. Out of line: a busy loop
// never waits, and an idle one spends its time asleep.
__attribute__((noinline)) void WaitPass(__CFRunLoop* rl,
                                        CFStringRef mode,
                                        CFAbsoluteTime deadline,
                                        PassItems* items) {
  NotifyPass(items, kCFRunLoopBeforeWaiting);
  rl->Sleep(mode, deadline);
  // Other threads may have changed the items meanwhile.
  items->Refresh();
  NotifyPass(items, kCFRunLoopAfterWaiting);
}

inline bool PassModeIsEmpty(const PassItems& items) {
  for (const auto* s : items.get()->sources) {
    if (s->valid.load(std::memory_order_relaxed))
      return false;
  }
  for (const auto* t : items.get()->timers) {
    if (t->valid.load(std::memory_order_relaxed))
      return false;
  }
  return true;
}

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
  if (TakeStop(rl))
    result = kCFRunLoopRunStopped;
  PassItems items(rl, mode);
  while (!result) {
    items.Refresh();
    NotifyPass(&items, kCFRunLoopBeforeTimers);
    NotifyPass(&items, kCFRunLoopBeforeSources);
    bool handled = SourcesPass(&items);
    if (__builtin_expect(!handled && !poll_only, 0))
      WaitPass(rl, mode, deadline, &items);
    TimersPass(rl, &items);

    if (handled && return_after_source_handled)
      result = kCFRunLoopRunHandledSource;
    else if (poll_only || (deadline < kNeverDue && CFAbsoluteTimeGetCurrent() >= deadline))
      result = kCFRunLoopRunTimedOut;
    else if (__builtin_expect(TakeStop(rl), 0))
      result = kCFRunLoopRunStopped;
    else if (__builtin_expect(PassModeIsEmpty(items), 0))
      result = kCFRunLoopRunFinished;
  }
  rl->Notify(mode, kCFRunLoopExit);
  CFRelease(rl);
  return result;
}

int CFRunLoopGetWakeUpDescriptor(CFRunLoopRef rl) {
  return rl->wakeup_fd;
}

CFAbsoluteTime CFRunLoopRunHostedPass(CFStringRef mode) {
  __CFRunLoop* rl = CFRunLoopGetCurrent();
  if (rl->ModeIsEmpty(mode))
    return HUGE_VAL;
  CFRetain(rl);
  // The host woke for this pass: consume the wake-up.
  rl->sleeping.store(false);
  uint64_t count;
  while (read(rl->wakeup_fd, &count, sizeof(count)) < 0 && errno == EINTR) {
  }

  rl->Notify(mode, kCFRunLoopEntry);
  rl->Notify(mode, kCFRunLoopBeforeTimers);
  rl->Notify(mode, kCFRunLoopBeforeSources);
  rl->DoSources(mode);
  rl->DoTimers(mode);
  // Waiting from here on, before anything is looked at (see Sleep): a
  // thread that signals from now on writes the descriptor.
  rl->sleeping.store(true);
  if (!rl->AnySourceSignaled(mode))
    rl->Notify(mode, kCFRunLoopBeforeWaiting);
  rl->Notify(mode, kCFRunLoopExit);
  // The observers may have signalled sources or moved a timer.
  const CFAbsoluteTime next =
      rl->AnySourceSignaled(mode) ? CFAbsoluteTimeGetCurrent() : rl->NextTimerDeadline(mode);
  CFRelease(rl);
  return next;
}

void CFRunLoopStop(CFRunLoopRef rl) {
  rl->stopped.store(true);
  CFRunLoopWakeUp(rl);
}

void CFRunLoopWakeUp(CFRunLoopRef rl) {
  // An awake loop looks at its sources and its stop request before it
  // sleeps (see Sleep), so only a sleeping one needs the eventfd. The fence
  // puts the signals and stop requests made before this call ahead of the
  // look at `sleeping` in the total order the sleeping loop reads in.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (rl->sleeping.load())
    CFRunLoopWakeUpHost(rl);
}

void CFRunLoopWakeUpHost(CFRunLoopRef rl) {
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
  // A release store, not a locked exchange, which would wait for every
  // store before it: the signalling thread's own loop sees it in order, and
  // a loop on another thread is told through CFRunLoopWakeUp, whose fence
  // orders it before the look at `sleeping`.
  source->signaled.store(true, std::memory_order_release);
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
  rl->AddTo(&rl->sources, source, mode);
}

void CFRunLoopRemoveSource(CFRunLoopRef rl,
                           CFRunLoopSourceRef source,
                           CFStringRef mode) {
  __CFRunLoopSource* removed;
  {
    std::lock_guard<std::mutex> hold(rl->lock);
    removed = rl->RemoveFrom(&rl->sources, source, mode);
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
  rl->AddTo(&rl->observers, observer, mode);
}

void CFRunLoopRemoveObserver(CFRunLoopRef rl,
                             CFRunLoopObserverRef observer,
                             CFStringRef mode) {
  __CFRunLoopObserver* removed;
  {
    std::lock_guard<std::mutex> hold(rl->lock);
    removed = rl->RemoveFrom(&rl->observers, observer, mode);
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
  rl->AddTo(&rl->timers, timer, mode);
}

void CFRunLoopRemoveTimer(CFRunLoopRef rl,
                          CFRunLoopTimerRef timer,
                          CFStringRef mode) {
  __CFRunLoopTimer* removed;
  {
    std::lock_guard<std::mutex> hold(rl->lock);
    removed = rl->RemoveFrom(&rl->timers, timer, mode);
  }
  if (removed)
    CFRelease(removed);
}
