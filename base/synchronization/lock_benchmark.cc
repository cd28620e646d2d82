/*
 * Times three paths: taking and releasing a free lock through a guard, the same through Try(), and
 * a signal-and-answer round trip between two threads over a pair of events.
 */
#include <benchmark/benchmark.h>

#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/simple_thread.h"

namespace base {
namespace {

void BM_LockUncontended(benchmark::State& state) {
  Lock lock;
  for (auto _ : state) {
    AutoLock auto_lock(lock);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LockUncontended);

void BM_LockTry(benchmark::State& state) {
  Lock lock;
  for (auto _ : state) {
    // No other thread competes, so Try() succeeds on every pass, provided the lock is released
    // again here.
    if (lock.Try())
      lock.Release();
  }
}
BENCHMARK(BM_LockTry);

// One round trip: signal the other thread and wait for its answer.
void BM_WaitableEventPingPong(benchmark::State& state) {
  WaitableEvent ping(WaitableEvent::ResetPolicy::AUTOMATIC,
                     WaitableEvent::InitialState::NOT_SIGNALED);
  WaitableEvent pong(WaitableEvent::ResetPolicy::AUTOMATIC,
                     WaitableEvent::InitialState::NOT_SIGNALED);
  bool stop = false;
  class Ponger : public DelegateSimpleThread::Delegate {
   public:
    Ponger(WaitableEvent* ping, WaitableEvent* pong, bool* stop)
        : ping_(ping), pong_(pong), stop_(stop) {}
    void Run() override {
      for (;;) {
        // Automatic reset makes each Wait() consume one signal, so the two threads strictly take
        // turns.
        ping_->Wait();
        if (*stop_)
          return;
        pong_->Signal();
      }
    }

   private:
    WaitableEvent* ping_;
    WaitableEvent* pong_;
    bool* stop_;
  } ponger(&ping, &pong, &stop);
  DelegateSimpleThread thread(&ponger, "ponger");
  thread.Start();
  for (auto _ : state) {
    ping.Signal();
    pong.Wait();
  }
  stop = true;  // Read after the next Wait(), which orders it.
  // Lets the other thread out of its Wait() to see |stop|; without it Join() would never return.
  ping.Signal();
  thread.Join();
}
// Wall time, since CPU time would leave out the waiting.
BENCHMARK(BM_WaitableEventPingPong)->UseRealTime();

}  // namespace
}  // namespace base
