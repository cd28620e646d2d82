/*
 * Times a slot store plus load, a TimeTicks read, and a conversion from a time to its UTC fields
 * and back.
 */
#include <benchmark/benchmark.h>

#include "base/threading/thread_local_storage.h"
#include "base/time/time.h"

namespace base {
namespace {

void BM_ThreadLocalStorageGetSet(benchmark::State& state) {
  ThreadLocalStorage::Slot slot;
  intptr_t value = 0;
  for (auto _ : state) {
    // Incrementing first keeps the stored value non-null, from 1 upwards, and different on each
    // pass.
    slot.Set(reinterpret_cast<void*>(++value));
    benchmark::DoNotOptimize(slot.Get());
  }
  // The last counter value points at nothing, so the slot is emptied before it goes.
  slot.Set(nullptr);
}
BENCHMARK(BM_ThreadLocalStorageGetSet);

void BM_TimeTicksNow(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(TimeTicks::Now());
}
BENCHMARK(BM_TimeTicksNow);

void BM_TimeExplodeRoundTrip(benchmark::State& state) {
  Time t = Time::FromTimeT(1500000000);
  for (auto _ : state) {
    Time::Exploded exploded;
    t.UTCExplode(&exploded);
    Time back;
    benchmark::DoNotOptimize(Time::FromUTCExploded(exploded, &back));
  }
}
BENCHMARK(BM_TimeExplodeRoundTrip);

}  // namespace
}  // namespace base
