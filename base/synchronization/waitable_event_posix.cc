#include "base/synchronization/waitable_event.h"

#include <algorithm>
#include <vector>

#include "base/debug/activity_tracker.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/synchronization/condition_variable.h"
#include "base/threading/thread_restrictions.h"
#include "base/time/time.h"

// An event is a kernel (flag plus a list of waiters) under a lock. A thread
// that waits puts a SyncWaiter from its stack on the list of each event and
// blocks on the waiter's own condition variable; Signal() fires waiters
// under the kernel lock. A waiter fires at most once, so a waiter that gives
// up (time-out) or was woken by another event refuses further signals,
// which then pass to the next waiter instead of being lost.
//
// Lock order: a kernel lock before a waiter's lock; several kernel locks in
// ascending address order.

namespace base {

WaitableEvent::WaitableEventKernel::WaitableEventKernel(ResetPolicy reset_policy,
                                                        InitialState initial_state)
    : manual_reset_(reset_policy == ResetPolicy::MANUAL),
      signaled_(initial_state == InitialState::SIGNALED) {}

WaitableEvent::WaitableEventKernel::~WaitableEventKernel() {}

WaitableEvent::WaitableEvent(ResetPolicy reset_policy, InitialState initial_state)
    : kernel_(new WaitableEventKernel(reset_policy, initial_state)) {}

WaitableEvent::~WaitableEvent() {}

void WaitableEvent::Reset() {
  AutoLock locked(kernel_->lock_);
  kernel_->signaled_ = false;
}

void WaitableEvent::Signal() {
  AutoLock locked(kernel_->lock_);

  if (kernel_->signaled_)
    return;

  if (kernel_->manual_reset_) {
    SignalAll();
    kernel_->signaled_ = true;
  } else if (!SignalOne()) {
    // Nobody took it: keep it for the next waiter.
    kernel_->signaled_ = true;
  }
}

bool WaitableEvent::IsSignaled() {
  AutoLock locked(kernel_->lock_);
  return TakeSignalIfSet();
}

bool WaitableEvent::TakeSignalIfSet() {
  const bool result = kernel_->signaled_;
  if (result && !kernel_->manual_reset_)
    kernel_->signaled_ = false;
  return result;
}

// A waiter that lives on the stack of one blocked thread.
class SyncWaiter : public WaitableEvent::Waiter {
 public:
  SyncWaiter() : fired_(false), signaling_event_(nullptr), lock_(), cv_(&lock_) {}

  bool Fire(WaitableEvent* signaling_event) override {
    AutoLock locked(lock_);
    if (fired_)
      return false;
    fired_ = true;
    signaling_event_ = signaling_event;
    cv_.Broadcast();
    // Unlocking only after the broadcast: once the waiting thread sees
    // |fired_| it may destroy this object.
    return true;
  }

  bool Compare(void* tag) override { return this == tag; }

  // Makes any later Fire() fail. |lock_| held.
  void Disable() { fired_ = true; }

  WaitableEvent* signaling_event() const { return signaling_event_; }
  bool fired() const { return fired_; }
  Lock* lock() { return &lock_; }
  ConditionVariable* cv() { return &cv_; }

 private:
  bool fired_;
  WaitableEvent* signaling_event_;
  Lock lock_;
  ConditionVariable cv_;
};

void WaitableEvent::Wait() {
  bool result = TimedWaitUntil(TimeTicks::Max());
  DCHECK(result) << "TimedWait() should never fail with infinite timeout";
}

bool WaitableEvent::TimedWait(const TimeDelta& wait_delta) {
  return TimedWaitUntil(TimeTicks::Now() + wait_delta);
}

bool WaitableEvent::TimedWaitUntil(const TimeTicks& end_time) {
  ThreadRestrictions::AssertWaitAllowed();
  debug::ScopedEventWaitActivity event_activity(tracked_objects::GetProgramCounter(), this);
  const bool finite_time = !end_time.is_max();

  kernel_->lock_.Acquire();
  if (TakeSignalIfSet()) {
    kernel_->lock_.Release();
    return true;
  }

  SyncWaiter sw;
  sw.lock()->Acquire();
  Enqueue(&sw);
  kernel_->lock_.Release();
  // The kernel lock is free but the waiter's is held: a Signal() can now
  // find the waiter but cannot fire it before the wait below starts.

  bool result = true;
  for (;;) {
    if (sw.fired())
      break;
    if (finite_time) {
      const TimeDelta max_wait = end_time - TimeTicks::Now();
      if (max_wait <= TimeDelta()) {
        result = false;
        break;
      }
      sw.cv()->TimedWait(max_wait);
    } else {
      sw.cv()->Wait();
    }
  }
  // From here on no Signal() may fire this waiter: a signal that arrives
  // while the wait times out goes to the next waiter or stays set.
  sw.Disable();
  sw.lock()->Release();

  // Taking the kernel lock even when the waiter fired makes sure the
  // signalling thread is done with the event before we return, so the
  // caller may delete it at once.
  kernel_->lock_.Acquire();
  RemoveWaiter(&sw, &sw);
  kernel_->lock_.Release();

  return result;
}

namespace {

bool CompareWaiterAndIndex(const std::pair<WaitableEvent*, size_t>& a,
                           const std::pair<WaitableEvent*, size_t>& b) {
  return a.first < b.first;
}

}  // namespace

// static
size_t WaitableEvent::WaitMany(WaitableEvent** raw_waitables, size_t count) {
  ThreadRestrictions::AssertWaitAllowed();
  DCHECK(count) << "Cannot wait on no events";

  // Lock the kernels in address order so that two threads waiting on
  // overlapping sets cannot deadlock.
  std::vector<WaiterAndIndex> waitables;
  waitables.reserve(count);
  for (size_t i = 0; i < count; ++i)
    waitables.push_back(std::make_pair(raw_waitables[i], i));
  std::sort(waitables.begin(), waitables.end(), CompareWaiterAndIndex);
  for (size_t i = 0; i + 1 < count; ++i)
    DCHECK(waitables[i].first != waitables[i + 1].first);

  SyncWaiter sw;

  const size_t r = EnqueueMany(&waitables[0], count, &sw);
  if (r) {
    // One event was already signalled; nothing was queued and no kernel
    // lock is held.
    return waitables[count - r].second;
  }

  // All kernel locks are held and the waiter is on every list. Take the
  // waiter's lock before releasing them, so no Fire() can slip in between.
  sw.lock()->Acquire();
  for (size_t i = 0; i < count; ++i)
    waitables[count - (1 + i)].first->kernel_->lock_.Release();

  for (;;) {
    if (sw.fired())
      break;
    sw.cv()->Wait();
  }
  sw.lock()->Release();

  WaitableEvent* const signaled_event = sw.signaling_event();
  size_t signaled_index = 0;
  // Take the waiter off every other list; the signalling event already
  // dropped it.
  for (size_t i = 0; i < count; ++i) {
    if (raw_waitables[i] != signaled_event) {
      raw_waitables[i]->kernel_->lock_.Acquire();
      raw_waitables[i]->RemoveWaiter(&sw, &sw);
      raw_waitables[i]->kernel_->lock_.Release();
    } else {
      // Wait for the signalling thread to let go of the kernel.
      raw_waitables[i]->kernel_->lock_.Acquire();
      raw_waitables[i]->kernel_->lock_.Release();
      signaled_index = i;
    }
  }

  return signaled_index;
}

// If any of |waitables| (sorted by address) is signalled, consumes its
// signal, releases every kernel lock taken and returns the number of events
// from that one to the end of the array (so > 0). Otherwise queues |waiter|
// on all of them and returns 0 with every kernel lock still held.
// static
size_t WaitableEvent::EnqueueMany(WaiterAndIndex* waitables, size_t count, Waiter* waiter) {
  for (size_t i = 0; i < count; ++i) {
    waitables[i].first->kernel_->lock_.Acquire();
    if (waitables[i].first->TakeSignalIfSet()) {
      for (size_t j = 0; j <= i; ++j)
        waitables[i - j].first->kernel_->lock_.Release();
      return count - i;
    }
  }
  for (size_t i = 0; i < count; ++i)
    waitables[i].first->Enqueue(waiter);
  return 0;
}

bool WaitableEvent::SignalAll() {
  bool signaled_at_least_one = false;
  for (Waiter* waiter : kernel_->waiters_) {
    if (waiter->Fire(this))
      signaled_at_least_one = true;
  }
  kernel_->waiters_.clear();
  return signaled_at_least_one;
}

bool WaitableEvent::SignalOne() {
  for (;;) {
    if (kernel_->waiters_.empty())
      return false;
    const bool r = kernel_->waiters_.front()->Fire(this);
    kernel_->waiters_.pop_front();
    if (r)
      return true;
  }
}

void WaitableEvent::Enqueue(Waiter* waiter) {
  kernel_->waiters_.push_back(waiter);
}

bool WaitableEvent::RemoveWaiter(Waiter* waiter, void* tag) {
  for (auto i = kernel_->waiters_.begin(); i != kernel_->waiters_.end(); ++i) {
    if (*i == waiter && (*i)->Compare(tag)) {
      kernel_->waiters_.erase(i);
      return true;
    }
  }
  return false;
}

}  // namespace base
