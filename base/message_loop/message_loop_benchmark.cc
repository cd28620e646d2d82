// Post-and-run throughput of a message loop, from its own thread and from
// another one.

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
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
