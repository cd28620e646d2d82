// Costs of making, copying and running callbacks: every posted task pays
// them.

#include <utility>

#include "base/bind.h"
#include "base/callback.h"
#include "base/memory/weak_ptr.h"
#include "benchmark/benchmark.h"

namespace base {
namespace {

void AddTo(int* sum, int value) {
  *sum += value;
}

class Receiver {
 public:
  void Add(int value) { sum_ += value; }
  int sum_ = 0;
  // Declared last so that it is destroyed first, invalidating weak pointers before the other
  // members go.
  WeakPtrFactory<Receiver> weak_factory_{this};
};

// Each pass makes and frees a bound state; a freed block of up to 128 bytes normally serves the
// next pass from the thread's own list.
void BM_BindAndRunClosure(benchmark::State& state) {
  int sum = 0;
  for (auto _ : state)
    Bind(&AddTo, &sum, 1).Run();
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_BindAndRunClosure);

void BM_CopyCallback(benchmark::State& state) {
  int sum = 0;
  Closure closure = Bind(&AddTo, &sum, 1);
  for (auto _ : state) {
    // Shares the state: the count goes from 1 to 2, and back to 1 at the end of the pass.
    Closure copy = closure;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyCallback);

void BM_RunRepeating(benchmark::State& state) {
  int sum = 0;
  Callback<void(int)> callback = Bind(&AddTo, &sum);
  for (auto _ : state)
    callback.Run(1);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RunRepeating);

void BM_RunOnce(benchmark::State& state) {
  int sum = 0;
  Closure closure = Bind(&AddTo, &sum, 1);
  for (auto _ : state) {
    // Takes a second reference, which Run drops on return, so `closure` keeps the state for the
    // next pass.
    OnceClosure once = closure;
    std::move(once).Run();
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RunOnce);

void BM_RunWeakMethod(benchmark::State& state) {
  Receiver receiver;
  // `receiver` outlives the loop, so the weak pointer stays valid throughout.
  Callback<void(int)> callback = Bind(&Receiver::Add, receiver.weak_factory_.GetWeakPtr());
  for (auto _ : state)
    callback.Run(1);
  benchmark::DoNotOptimize(receiver.sum_);
}
BENCHMARK(BM_RunWeakMethod);

}  // namespace
}  // namespace base
