// Post-and-run throughput of a message loop, from its own thread and from
// another one.

#include <memory>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/message_loop/message_pump_libevent.h"
#include "base/message_loop/message_pump_mac.h"
#include "base/run_loop.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "bench/inputs.h"
#include "benchmark/benchmark.h"

namespace base {
namespace {

using bench::kTasksPerIteration;

void Increment(int* count) {
  ++*count;
}

void BM_PostAndRunOnOneThread(benchmark::State& state) {
  MessageLoop loop(static_cast<MessageLoop::Type>(state.range(0)));
  int count = 0;
  for (auto _ : state) {
    for (int i = 0; i < kTasksPerIteration; ++i)
      loop.task_runner()->PostTask(FROM_HERE, Bind(&Increment, &count));
    RunLoop().RunUntilIdle();
  }
  state.SetItemsProcessed(state.iterations() * kTasksPerIteration);
}
BENCHMARK(BM_PostAndRunOnOneThread)
    ->Arg(MessageLoop::TYPE_DEFAULT)
    ->Arg(MessageLoop::TYPE_IO)
    ->ArgName("type");

// Floors of the row above: each piece a post and run must pay alone, with
// the library calls the loop makes for it.

// The incoming queue's lock, a priority-inheriting base::Lock: one
// acquisition per post (the loop's one per batch is left out).
void BM_FloorQueueLockPerTask(benchmark::State& state) {
  Lock lock;
  int count = 0;
  for (auto _ : state) {
    for (int i = 0; i < kTasksPerIteration; ++i) {
      AutoLock hold(lock);
      ++count;
    }
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * kTasksPerIteration);
}
BENCHMARK(BM_FloorQueueLockPerTask);

// A pump's own work for each task: the loop runs one task per DoWork, so
// this delegate does one unit of nothing per DoWork and quits when idle,
// as RunUntilIdle does.
class OneUnitPerDoWork : public MessagePump::Delegate {
 public:
  explicit OneUnitPerDoWork(MessagePump* pump) : pump_(pump) {}

  void Reset(int units) { left_ = units; }

  bool DoWork() override {
    if (left_ == 0)
      return false;
    --left_;
    return true;
  }
  bool DoDelayedWork(TimeTicks* next_delayed_work_time) override {
    *next_delayed_work_time = TimeTicks();
    return false;
  }
  bool DoIdleWork() override {
    pump_->Quit();
    return false;
  }

 private:
  MessagePump* const pump_;
  int left_ = 0;
};

void BM_FloorPumpPerTask(benchmark::State& state) {
  std::unique_ptr<MessagePump> pump;
  if (state.range(0) == MessageLoop::TYPE_IO)
    pump.reset(new MessagePumpLibevent());
  else
    pump.reset(new MessagePumpCFRunLoop());
  OneUnitPerDoWork delegate(pump.get());
  for (auto _ : state) {
    delegate.Reset(kTasksPerIteration);
    // As the first post of a batch does.
    pump->ScheduleWork();
    pump->Run(&delegate);
  }
  state.SetItemsProcessed(state.iterations() * kTasksPerIteration);
}
BENCHMARK(BM_FloorPumpPerTask)
    ->Arg(MessageLoop::TYPE_DEFAULT)
    ->Arg(MessageLoop::TYPE_IO)
    ->ArgName("type");

void CountAndMaybeSignal(int* count, int target, WaitableEvent* done) {
  if (++*count == target)
    done->Signal();
}

void BM_PostAcrossThreads(benchmark::State& state) {
  Thread thread("bench");
  Thread::Options options;
  options.message_loop_type = static_cast<MessageLoop::Type>(state.range(0));
  thread.StartWithOptions(options);
  scoped_refptr<SingleThreadTaskRunner> runner = thread.task_runner();
  WaitableEvent done(WaitableEvent::ResetPolicy::AUTOMATIC,
                     WaitableEvent::InitialState::NOT_SIGNALED);
  int count = 0;
  int target = 0;
  for (auto _ : state) {
    target += kTasksPerIteration;
    for (int i = 0; i < kTasksPerIteration; ++i)
      runner->PostTask(FROM_HERE, Bind(&CountAndMaybeSignal, &count, target, &done));
    done.Wait();
  }
  thread.Stop();
  state.SetItemsProcessed(state.iterations() * kTasksPerIteration);
}
BENCHMARK(BM_PostAcrossThreads)
    ->Arg(MessageLoop::TYPE_DEFAULT)
    ->Arg(MessageLoop::TYPE_IO)
    ->ArgName("type")
    ->UseRealTime();

}  // namespace
}  // namespace base
