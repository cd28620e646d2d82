// Rubber Band beside BM_AudioRendererAlgorithmFillBuffer: the same
// one-second stereo clip at 48 kHz played in a loop at the rate in
// hundredths, one second of output per iteration taken in render-callback
// sized reads. Ours shares whole decoded buffers; Rubber Band copies its
// planar input in, as its interface requires.

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <vector>

#include "bench/audio_inputs.h"
#include "benchmark/benchmark.h"

namespace {

using bench::kAudioChannels;
using bench::kStretchFramesPerCall;
using bench::kStretchSampleRate;

// Real-time mode with its default (R2) engine, on the calling thread.
void BM_Peer_RubberBandRealTime(benchmark::State& state) {
  const double rate = state.range(0) / 100.0;
  const std::vector<std::vector<float>> clip =
      bench::TestSignalChannels(kStretchSampleRate, kStretchSampleRate);
  RubberBand::RubberBandStretcher stretcher(
      kStretchSampleRate, kAudioChannels,
      RubberBand::RubberBandStretcher::OptionProcessRealTime |
          RubberBand::RubberBandStretcher::OptionThreadingNever,
      1.0 / rate);
  std::vector<std::vector<float>> output(kAudioChannels,
                                         std::vector<float>(kStretchFramesPerCall));
  float* output_channels[kAudioChannels];
  for (int ch = 0; ch < kAudioChannels; ++ch)
    output_channels[ch] = output[ch].data();
  size_t position = 0;
  for (auto _ : state) {
    for (int frames = 0; frames < kStretchSampleRate;) {
      while (stretcher.available() < kStretchFramesPerCall) {
        const size_t wanted = std::max<size_t>(stretcher.getSamplesRequired(), 1);
        const size_t count = std::min(wanted, clip[0].size() - position);
        const float* input_channels[kAudioChannels];
        for (int ch = 0; ch < kAudioChannels; ++ch)
          input_channels[ch] = clip[ch].data() + position;
        stretcher.process(input_channels, count, false);
        position = (position + count) % clip[0].size();
      }
      frames += static_cast<int>(stretcher.retrieve(output_channels, kStretchFramesPerCall));
      benchmark::DoNotOptimize(output_channels[0]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kStretchSampleRate);
}
BENCHMARK(BM_Peer_RubberBandRealTime)->Arg(50)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
