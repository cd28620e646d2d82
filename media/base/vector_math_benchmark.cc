// The audio kernels on the block sizes the audio path uses (64 to 8192
// frames): our portable form (argument 0) against the four-lane form (1)
// that the entry points run. The peers (bench/peers/plain_loop_benchmark.cc)
// are an independent plain loop and memcpy of the same bytes.

#include <vector>

#include "bench/audio_inputs.h"
#include "benchmark/benchmark.h"
#include "media/base/vector_math.h"
#include "media/base/vector_math_testing.h"

namespace media {
namespace {

using ScaleKernel = void (*)(const float src[], float scale, int len, float dest[]);

// The plain loop and the vector form of one scaling kernel, by the second
// argument.
void RunScaleKernel(benchmark::State& state, ScaleKernel plain, ScaleKernel vector) {
  const int len = static_cast<int>(state.range(0));
  const bool use_c = state.range(1) == 0;
  std::vector<float> src = bench::KernelInput(len);
  std::vector<float> dest = bench::KernelInput(len);
  const ScaleKernel kernel = use_c ? plain : vector;
  for (auto _ : state) {
    kernel(src.data(), 0.5f, len, dest.data());
    benchmark::DoNotOptimize(dest.data());
  }
  state.SetLabel(use_c ? "plain" : "vector");
  state.SetItemsProcessed(state.iterations() * len);
}

void BM_FMAC(benchmark::State& state) {
  RunScaleKernel(state, vector_math::FMAC_C, vector_math::FMAC);
}
BENCHMARK(BM_FMAC)->ArgsProduct({{64, 512, 2048, 8192}, {0, 1}});

void BM_FMULToOtherArray(benchmark::State& state) {
  RunScaleKernel(state, vector_math::FMUL_C, vector_math::FMUL);
}
BENCHMARK(BM_FMULToOtherArray)->ArgsProduct({{64, 512, 2048, 8192}, {0, 1}});

void BM_EWMAAndMaxPower(benchmark::State& state) {
  const int len = static_cast<int>(state.range(0));
  const bool use_c = state.range(1) == 0;
  std::vector<float> src = bench::KernelInput(len);
  for (auto _ : state) {
    benchmark::DoNotOptimize(use_c ? vector_math::EWMAAndMaxPower_C(0.0f, src.data(), len, 0.25f)
                                   : vector_math::EWMAAndMaxPower(0.0f, src.data(), len, 0.25f));
  }
  state.SetLabel(use_c ? "plain" : "vector");
  state.SetItemsProcessed(state.iterations() * len);
}
BENCHMARK(BM_EWMAAndMaxPower)->ArgsProduct({{64, 512, 2048, 8192}, {0, 1}});

void BM_Crossfade(benchmark::State& state) {
  const int len = static_cast<int>(state.range(0));
  std::vector<float> src = bench::KernelInput(len);
  std::vector<float> dest = bench::KernelInput(len);
  for (auto _ : state) {
    vector_math::Crossfade(src.data(), len, dest.data());
    benchmark::DoNotOptimize(dest.data());
  }
  state.SetItemsProcessed(state.iterations() * len);
}
BENCHMARK(BM_Crossfade)->Arg(64)->Arg(512)->Arg(8192);

}  // namespace
}  // namespace media
