// The vector kernels' peers: each written as the plain loop a user would
// write, built with the flags of our kernels (no contraction into fused
// multiply-adds) and kept out of line as our library calls are, and memcpy
// of the same number of bytes as the bound that memory bandwidth sets, beside
// a plain AVX2 copy loop that shows the bound is sound.

#include <immintrin.h>
#include <stdlib.h>
#include <string.h>

#include <memory>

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

__attribute__((noinline, target("avx2"))) void PlainAvx2Copy(const float src[], int len,
                                                               float dest[]) {
  int i = 0;
  for (; i + 8 <= len; i += 8)
    _mm256_storeu_ps(dest + i, _mm256_loadu_ps(src + i));
  for (; i < len; ++i)
    dest[i] = src[i];
}

// Source and destination in one page-aligned block, half a page apart modulo
// 4 KiB: two separately allocated vectors can land a few bytes apart modulo
// 4 KiB, where every load seems to depend on an earlier store (4K aliasing)
// and glibc's memcpy runs many times below the memory bandwidth.
class CopyBuffers {
 public:
  explicit CopyBuffers(int len) {
    const size_t bytes = static_cast<size_t>(len) * sizeof(float);
    const size_t dest_offset = (bytes + 4095) / 4096 * 4096 + 2048;
    const size_t block_bytes = (dest_offset + bytes + 4095) / 4096 * 4096;
    block_.reset(static_cast<float*>(aligned_alloc(4096, block_bytes)));
    const std::vector<float> input = bench::KernelInput(len);
    memcpy(block_.get(), input.data(), bytes);
    dest_ = block_.get() + dest_offset / sizeof(float);
    memset(dest_, 0, bytes);
  }
  const float* src() const { return block_.get(); }
  float* dest() const { return dest_; }

 private:
  struct Free {
    void operator()(float* p) const { free(p); }
  };
  std::unique_ptr<float, Free> block_;
  float* dest_;
};

void BM_Peer_Memcpy(benchmark::State& state) {
  const int len = static_cast<int>(state.range(0));
  const CopyBuffers buffers(len);
  for (auto _ : state) {
    memcpy(buffers.dest(), buffers.src(), len * sizeof(float));
    benchmark::DoNotOptimize(buffers.dest());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * len);
}

void BM_Peer_PlainAvx2Copy(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx2")) {
    state.SkipWithError("no AVX2 on this machine");
    return;
  }
  const int len = static_cast<int>(state.range(0));
  const CopyBuffers buffers(len);
  for (auto _ : state) {
    PlainAvx2Copy(buffers.src(), len, buffers.dest());
    benchmark::DoNotOptimize(buffers.dest());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * len);
}

BENCHMARK(BM_Peer_PlainFMAC)->Arg(64)->Arg(512)->Arg(2048)->Arg(8192);
BENCHMARK(BM_Peer_PlainFMUL)->Arg(64)->Arg(512)->Arg(2048)->Arg(8192);
BENCHMARK(BM_Peer_PlainEWMAAndMaxPower)->Arg(64)->Arg(512)->Arg(2048)->Arg(8192);
BENCHMARK(BM_Peer_Memcpy)->Arg(64)->Arg(512)->Arg(2048)->Arg(8192);
BENCHMARK(BM_Peer_PlainAvx2Copy)->Arg(64)->Arg(512)->Arg(2048)->Arg(8192);

}  // namespace
