// What a loop-bound callback costs per call: the post, the task's bound
// state and the run on the target loop. Media components pay it for every
// decode, read and output callback.

#include <memory>
#include <utility>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "benchmark/benchmark.h"
#include "media/base/bind_to_current_loop.h"

namespace media {
namespace {

void AddTo(int* sum, int value) {
  *sum += value;
}

void AddOwned(int* sum, std::unique_ptr<int> value) {
  *sum += *value;
}

void Increment(int* sum) {
  ++*sum;
}

// Runs a batch of wrapped calls and then the loop, so the queue stays short.
constexpr int kBatch = 64;

void BM_WrapCallback(benchmark::State& state) {
  base::MessageLoop loop;
  int sum = 0;
  base::Callback<void(int)> cb = base::Bind(&AddTo, &sum);
  for (auto _ : state) {
    base::Callback<void(int)> wrapped = BindToCurrentLoop(cb);
    benchmark::DoNotOptimize(wrapped);
  }
}
BENCHMARK(BM_WrapCallback);

void BM_RunWrappedClosure(benchmark::State& state) {
  base::MessageLoop loop;
  int sum = 0;
  base::Closure wrapped = BindToCurrentLoop(base::Bind(&Increment, &sum));
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i)
      wrapped.Run();
    base::RunLoop().RunUntilIdle();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RunWrappedClosure);

void BM_RunWrappedWithValue(benchmark::State& state) {
  base::MessageLoop loop;
  int sum = 0;
  base::Callback<void(int)> wrapped = BindToCurrentLoop(base::Bind(&AddTo, &sum));
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i)
      wrapped.Run(i);
    base::RunLoop().RunUntilIdle();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RunWrappedWithValue);

void BM_RunWrappedWithOwnedPointer(benchmark::State& state) {
  base::MessageLoop loop;
  int sum = 0;
  base::Callback<void(std::unique_ptr<int>)> wrapped =
      BindToCurrentLoop(base::Bind(&AddOwned, &sum));
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i)
      wrapped.Run(std::make_unique<int>(i));
    base::RunLoop().RunUntilIdle();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RunWrappedWithOwnedPointer);

}  // namespace
}  // namespace media
