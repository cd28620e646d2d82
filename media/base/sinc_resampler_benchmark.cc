// Resampling throughput in output frames per second, for the common
// 44.1 kHz / 48 kHz conversions in both directions.

#include <memory>

#include "base/bind.h"
#include "benchmark/benchmark.h"
#include "media/base/sinc_resampler.h"

namespace media {
namespace {

// Writes a ramp from 0 to 63/64 that repeats every 64 samples; a 512-frame read holds eight whole
// periods, so the ramp runs on unbroken across reads.
void ProvideSilence(int frames, float* destination) {
  for (int i = 0; i < frames; ++i)
    destination[i] = (i % 64) / 64.0f;
}

void BM_SincResampler(benchmark::State& state) {
  // The arguments are input rate and output rate: 44100 and 48000 give 0.91875, so 4096 outputs
  // advance the read position by about 3763 input frames.
  const double io_ratio = static_cast<double>(state.range(0)) / state.range(1);
  SincResampler resampler(io_ratio, SincResampler::kDefaultRequestSize,
                          base::Bind(&ProvideSilence));
  const int kFrames = 4096;
  std::unique_ptr<float[]> destination(new float[kFrames]);
  for (auto _ : state) {
    resampler.Resample(kFrames, destination.get());
    benchmark::DoNotOptimize(destination.get());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_SincResampler)->Args({44100, 48000})->Args({48000, 44100})->Args({192000, 44100});

void BM_SincResamplerSetRatio(benchmark::State& state) {
  SincResampler resampler(1.0, SincResampler::kDefaultRequestSize, base::Bind(&ProvideSilence));
  int i = 1;
  for (auto _ : state) {
    resampler.SetRatio(1.0 / i);
    // Wraps from 9999 to 1. Neighbouring ratios differ by more than SetRatio()'s epsilon, which
    // forces a rebuild; the very first call repeats the constructor's 1.0 and returns early.
    i = i % 9999 + 1;
  }
}
BENCHMARK(BM_SincResamplerSetRatio);

}  // namespace
}  // namespace media
