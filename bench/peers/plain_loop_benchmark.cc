// The vector kernels' peers: each written as the plain loop a user would
// write, built with the flags of our kernels (no contraction into fused
// multiply-adds) and kept out of line as our library calls are, and memcpy
// of the same number of bytes as the bound that memory bandwidth sets.

#include <string.h>

#include <utility>
#include <vector>

#include "bench/audio_inputs.h"
#include "benchmark/benchmark.h"

namespace {

__attribute__((noinline)) void PlainFMAC(const float src[], float scale, int len, float dest[]) {
  for (int i = 0; i < len; ++i)
    dest[i] += src[i] * scale;
}

__attribute__((noinline)) void PlainFMUL(const float src[], float scale, int len, float dest[]) {
  for (int i = 0; i < len; ++i)
    dest[i] = src[i] * scale;
}

__attribute__((noinline)) std::pair<float, float> PlainEWMAAndMaxPower(
    float initial_value, const float src[], int len, float smoothing_factor) {
  float average = initial_value;
  float max_power = 0.0f;
  for (int i = 0; i < len; ++i) {
    const float power = src[i] * src[i];
    if (max_power < power)
      max_power = power;
    average = power * smoothing_factor + average * (1.0f - smoothing_factor);
  }
  return {average, max_power};
}

void BM_Peer_PlainFMAC(benchmark::State& state) {
  const int len = static_cast<int>(state.range(0));
  const std::vector<float> src = bench::KernelInput(len);
  std::vector<float> dest = bench::KernelInput(len);
  for (auto _ : state) {
    PlainFMAC(src.data(), 0.5f, len, dest.data());
    benchmark::DoNotOptimize(dest.data());
  }
  state.SetItemsProcessed(state.iterations() * len);
}

void BM_Peer_PlainFMUL(benchmark::State& state) {
  const int len = static_cast<int>(state.range(0));
  const std::vector<float> src = bench::KernelInput(len);
  std::vector<float> dest = bench::KernelInput(len);
  for (auto _ : state) {
    PlainFMUL(src.data(), 0.5f, len, dest.data());
    benchmark::DoNotOptimize(dest.data());
  }
  state.SetItemsProcessed(state.iterations() * len);
}

void BM_Peer_PlainEWMAAndMaxPower(benchmark::State& state) {
  const int len = static_cast<int>(state.range(0));
  const std::vector<float> src = bench::KernelInput(len);
  for (auto _ : state)
    benchmark::DoNotOptimize(PlainEWMAAndMaxPower(0.0f, src.data(), len, 0.25f));
  state.SetItemsProcessed(state.iterations() * len);
}

void BM_Peer_Memcpy(benchmark::State& state) {
  const int len = static_cast<int>(state.range(0));
  const std::vector<float> src = bench::KernelInput(len);
  std::vector<float> dest(static_cast<size_t>(len));
  for (auto _ : state) {
    memcpy(dest.data(), src.data(), len * sizeof(float));
    benchmark::DoNotOptimize(dest.data());
  }
  state.SetItemsProcessed(state.iterations() * len);
}

BENCHMARK(BM_Peer_PlainFMAC)->Arg(64)->Arg(512)->Arg(2048)->Arg(8192);
BENCHMARK(BM_Peer_PlainFMUL)->Arg(64)->Arg(512)->Arg(2048)->Arg(8192);
BENCHMARK(BM_Peer_PlainEWMAAndMaxPower)->Arg(64)->Arg(512)->Arg(2048)->Arg(8192);
BENCHMARK(BM_Peer_Memcpy)->Arg(64)->Arg(512)->Arg(2048)->Arg(8192);

}  // namespace
