// Interleaving, de-interleaving and scaling are memory-bound: the figure of
// merit is bytes per second against the plain loop doing the same work.

#include <stdint.h>

#include <memory>
#include <vector>

#include "base/memory/aligned_memory.h"
#include "benchmark/benchmark.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_sample_types.h"
#include "media/base/vector_math.h"
#include "media/base/vector_math_testing.h"

namespace media {
namespace {

constexpr int kChannels = 2;

// Writes all samples, because Create() leaves them unspecified. The ramp stays between -1.0 and
// 0.99: frame 30 of channel 1 gives 211 % 200 = 11, so 0.11 - 1.0 = -0.89.
std::unique_ptr<AudioBus> MakeBus(int frames) {
  std::unique_ptr<AudioBus> bus = AudioBus::Create(kChannels, frames);
  for (int ch = 0; ch < kChannels; ++ch) {
    for (int i = 0; i < frames; ++i)
      bus->channel(ch)[i] = ((i * 7 + ch) % 200) / 100.0f - 1.0f;
  }
  return bus;
}

void BM_ToInterleavedInt16(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  std::unique_ptr<AudioBus> bus = MakeBus(frames);
  std::vector<int16_t> out(static_cast<size_t>(frames) * kChannels);
  for (auto _ : state) {
    bus->ToInterleaved<SignedInt16SampleTypeTraits>(frames, out.data());
    // Marks the output as used, so the compiler cannot drop the conversion as dead work.
    benchmark::DoNotOptimize(out.data());
  }
  // Counts the float side: 512 frames of 2 channels are 4096 bytes per iteration, though the
  // int16_t output is half that. The plain loop uses the same formula, which keeps the two rates
  // comparable.
  state.SetBytesProcessed(state.iterations() * frames * kChannels * sizeof(float));
}
BENCHMARK(BM_ToInterleavedInt16)->Arg(512)->Arg(4096);

// The loop a caller would write without the bus: the baseline.
void BM_ToInterleavedInt16PlainLoop(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  std::unique_ptr<AudioBus> bus = MakeBus(frames);
  std::vector<int16_t> out(static_cast<size_t>(frames) * kChannels);
  for (auto _ : state) {
    for (int ch = 0; ch < kChannels; ++ch) {
      const float* src = bus->channel(ch);
      // There is no clamp here. The cast stays in range because MakeBus() yields -1.0 to 0.99, or
      // -32767 to about 32439 after scaling.
      for (int i = 0; i < frames; ++i)
        out[i * kChannels + ch] = static_cast<int16_t>(src[i] * 32767.0f);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * frames * kChannels * sizeof(float));
}
BENCHMARK(BM_ToInterleavedInt16PlainLoop)->Arg(512)->Arg(4096);

void BM_FromInterleavedInt16(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  std::unique_ptr<AudioBus> bus = MakeBus(frames);
  std::vector<int16_t> in(static_cast<size_t>(frames) * kChannels);
  // Fills the input once, outside the timed loop. As the frame count equals the bus length,
  // FromInterleaved() has zero frames left to clear.
  bus->ToInterleaved<SignedInt16SampleTypeTraits>(frames, in.data());
  for (auto _ : state) {
    bus->FromInterleaved<SignedInt16SampleTypeTraits>(in.data(), frames);
    benchmark::DoNotOptimize(bus->channel(0));
  }
  state.SetBytesProcessed(state.iterations() * frames * kChannels * sizeof(float));
}
BENCHMARK(BM_FromInterleavedInt16)->Arg(512)->Arg(4096);

void BM_FMUL(benchmark::State& state) {
  const int len = static_cast<int>(state.range(0));
  const bool use_c = state.range(1) == 0;
  // vector_math needs this alignment, and memory from AlignedAlloc() must go back through the
  // matching deleter.
  std::unique_ptr<float, base::AlignedFreeDeleter> data(static_cast<float*>(
      base::AlignedAlloc(sizeof(float) * len, vector_math::kRequiredAlignment)));
  for (int i = 0; i < len; ++i)
    data.get()[i] = i * 0.001f;
  for (auto _ : state) {
    if (use_c)
      vector_math::FMUL_C(data.get(), 0.999f, len, data.get());
    else
      vector_math::FMUL(data.get(), 0.999f, len, data.get());
    benchmark::DoNotOptimize(data.get());
  }
  state.SetLabel(use_c ? "plain" : "vector");
  state.SetBytesProcessed(state.iterations() * len * sizeof(float));
}
// The second argument picks the plain (0) or vector (1) routine. 4096 floats are 16 KiB and 1 <<
// 20 floats are 4 MiB.
BENCHMARK(BM_FMUL)->Args({4096, 0})->Args({4096, 1})->Args({1 << 20, 0})->Args({1 << 20, 1});

}  // namespace
}  // namespace media
