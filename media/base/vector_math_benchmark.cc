// The audio kernels on the block sizes the audio path uses (64 to 8192
// frames): plain loop against the four-lane form.

#include <memory>

#include "base/memory/aligned_memory.h"
#include "benchmark/benchmark.h"
#include "media/base/vector_math.h"
#include "media/base/vector_math_testing.h"

namespace media {
namespace {

using AlignedFloats = std::unique_ptr<float, base::AlignedFreeDeleter>;

AlignedFloats MakeFloats(int len) {
  AlignedFloats data(static_cast<float*>(
      base::AlignedAlloc(sizeof(float) * len, vector_math::kRequiredAlignment)));
  for (int i = 0; i < len; ++i)
    data.get()[i] = ((i * 7) % 200) / 100.0f - 1.0f;
  return data;
}

void BM_FMAC(benchmark::State& state) {
  const int len = static_cast<int>(state.range(0));
  const bool use_c = state.range(1) == 0;
  AlignedFloats src = MakeFloats(len);
  AlignedFloats dest = MakeFloats(len);
  for (auto _ : state) {
    if (use_c)
      vector_math::FMAC_C(src.get(), 0.5f, len, dest.get());
    else
      vector_math::FMAC(src.get(), 0.5f, len, dest.get());
    benchmark::DoNotOptimize(dest.get());
  }
  state.SetLabel(use_c ? "plain" : "vector");
  state.SetItemsProcessed(state.iterations() * len);
}
BENCHMARK(BM_FMAC)->ArgsProduct({{64, 512, 8192}, {0, 1}});

void BM_EWMAAndMaxPower(benchmark::State& state) {
  const int len = static_cast<int>(state.range(0));
  const bool use_c = state.range(1) == 0;
  AlignedFloats src = MakeFloats(len);
  for (auto _ : state) {
    benchmark::DoNotOptimize(use_c ? vector_math::EWMAAndMaxPower_C(0.0f, src.get(), len, 0.25f)
                                   : vector_math::EWMAAndMaxPower(0.0f, src.get(), len, 0.25f));
  }
  state.SetLabel(use_c ? "plain" : "vector");
  state.SetItemsProcessed(state.iterations() * len);
}
BENCHMARK(BM_EWMAAndMaxPower)->ArgsProduct({{64, 512, 8192}, {0, 1}});

void BM_Crossfade(benchmark::State& state) {
  const int len = static_cast<int>(state.range(0));
  AlignedFloats src = MakeFloats(len);
  AlignedFloats dest = MakeFloats(len);
  for (auto _ : state) {
    vector_math::Crossfade(src.get(), len, dest.get());
    benchmark::DoNotOptimize(dest.get());
  }
  state.SetItemsProcessed(state.iterations() * len);
}
BENCHMARK(BM_Crossfade)->Arg(64)->Arg(512)->Arg(8192);

}  // namespace
}  // namespace media
