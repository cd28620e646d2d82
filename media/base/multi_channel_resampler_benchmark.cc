// Multi-channel resampling throughput in output frames per second, for
// stereo and 5.1 at the 44.1 kHz / 48 kHz conversions.

#include <memory>

#include "base/bind.h"
#include "benchmark/benchmark.h"
#include "media/base/audio_bus.h"
#include "media/base/multi_channel_resampler.h"
#include "media/base/sinc_resampler.h"

namespace media {
namespace {

void ProvideInput(int /*frame_delay*/, AudioBus* audio_bus) {
  for (int ch = 0; ch < audio_bus->channels(); ++ch) {
    for (int i = 0; i < audio_bus->frames(); ++i)
      audio_bus->channel(ch)[i] = (i % 64) / 64.0f;
  }
}

void BM_MultiChannelResampler(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const double io_ratio = static_cast<double>(state.range(1)) / state.range(2);
  MultiChannelResampler resampler(channels, io_ratio, SincResampler::kDefaultRequestSize,
                                  base::Bind(&ProvideInput));
  const int kFrames = 4096;
  std::unique_ptr<AudioBus> output = AudioBus::Create(channels, kFrames);
  for (auto _ : state) {
    resampler.Resample(kFrames, output.get());
    benchmark::DoNotOptimize(output->channel(0));
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_MultiChannelResampler)
    ->Args({2, 44100, 48000})
    ->Args({2, 48000, 44100})
    ->Args({6, 44100, 48000})
    ->Args({6, 48000, 44100});

}  // namespace
}  // namespace media
