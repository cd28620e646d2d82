#ifndef BASE_SYNCHRONIZATION_WAITABLE_EVENT_H_
#define BASE_SYNCHRONIZATION_WAITABLE_EVENT_H_

#include <stddef.h>

#include <list>
#include <utility>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"

namespace base {

class TimeDelta;
class TimeTicks;

// A signal that one thread raises and others wait for. A manual-reset event
// stays signalled until Reset(); an automatic-reset event lets exactly one
// waiter through per Signal() and then resets itself.
class WaitableEvent {
 public:
  enum class ResetPolicy { MANUAL = 0, AUTOMATIC = 1 };
  enum class InitialState { SIGNALED = 0, NOT_SIGNALED = 1 };

  WaitableEvent(ResetPolicy reset_policy, InitialState initial_state);
  // No thread may still wait on the event.
  ~WaitableEvent();

  void Reset();
  // Wakes all waiters (manual) or the longest-waiting one (automatic); with
  // no waiter to take it, the event stays signalled.
  void Signal();
  // A true answer consumes the signal of an automatic-reset event.
  bool IsSignaled();

  // Blocks until signalled.
  void Wait();
  // Blocks until signalled (true) or until |wait_delta| has passed (false).
  bool TimedWait(const TimeDelta& wait_delta);
  // Blocks until signalled (true) or until TimeTicks::Now() reaches
  // |end_time| (false). TimeTicks::Max() means no deadline.
  bool TimedWaitUntil(const TimeTicks& end_time);

  // Blocks until one of |count| events is signalled and returns its index
  // in |waitables|. When several already are, the one at the lowest address
  // wins and only it is consumed. Each event may appear once; |count| > 0.
  static size_t WaitMany(WaitableEvent** waitables, size_t count);

  // Something that waits on events; called under the event's lock.
  class Waiter {
   public:
    // Returns false if the waiter had already been woken or given up, so
    // the signal should go to someone else.
    virtual bool Fire(WaitableEvent* signaling_event) = 0;
    // Whether this waiter is the one |tag| names (for removal).
    virtual bool Compare(void* tag) = 0;

   protected:
    virtual ~Waiter() {}
  };

 private:
  friend class SyncWaiter;

  // The shared state of an event, guarded by its lock. Freed with the last
  // reference.
  class WaitableEventKernel : public RefCountedThreadSafe<WaitableEventKernel> {
   public:
    WaitableEventKernel(ResetPolicy reset_policy, InitialState initial_state);

    Lock lock_;
    const bool manual_reset_;
    bool signaled_;
    std::list<Waiter*> waiters_;

   private:
    friend class RefCountedThreadSafe<WaitableEventKernel>;
    ~WaitableEventKernel();

    DISALLOW_COPY_AND_ASSIGN(WaitableEventKernel);
  };

  typedef std::pair<WaitableEvent*, size_t> WaiterAndIndex;

  // Queues |waiter| on the events of |waitables| (sorted by address), or
  // finds one already signalled. See the .cc file.
  static size_t EnqueueMany(WaiterAndIndex* waitables, size_t count, Waiter* waiter);

  // Kernel lock held.
  bool SignalAll();
  bool SignalOne();
  void Enqueue(Waiter* waiter);
  bool TakeSignalIfSet();
  // Removes the first waiter that matches |tag|. Kernel lock held.
  bool RemoveWaiter(Waiter* waiter, void* tag);

  scoped_refptr<WaitableEventKernel> kernel_;

  DISALLOW_COPY_AND_ASSIGN(WaitableEvent);
};

}  // namespace base

#endif  // BASE_SYNCHRONIZATION_WAITABLE_EVENT_H_
