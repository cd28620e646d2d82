// SoundTouch's tempo change beside BM_AudioRendererAlgorithmFillBuffer: the
// same one-second stereo clip at 48 kHz played in a loop at the rate in
// hundredths, one second of output per iteration taken in render-callback
// sized reads. Ours shares whole decoded buffers; SoundTouch copies its input
// in, interleaved, as its interface requires.

#include <SoundTouch.h>

#include <vector>

#include "bench/audio_inputs.h"
#include "benchmark/benchmark.h"

namespace {

using bench::kAudioChannels;
using bench::kStretchFramesPerCall;
using bench::kStretchSampleRate;

void BM_Peer_SoundTouchTempo(benchmark::State& state) {
  const double rate = state.range(0) / 100.0;
  const std::vector<float> clip =
      bench::Interleave(bench::TestSignalChannels(kStretchSampleRate, kStretchSampleRate));
  soundtouch::SoundTouch stretcher;
  stretcher.setSampleRate(kStretchSampleRate);
  stretcher.setChannels(kAudioChannels);
  stretcher.setTempo(rate);
  std::vector<float> output(kStretchFramesPerCall * kAudioChannels);
  int position = 0;
  for (auto _ : state) {
    for (int frames = 0; frames < kStretchSampleRate;) {
      while (stretcher.numSamples() < static_cast<unsigned>(kStretchFramesPerCall)) {
        stretcher.putSamples(clip.data() + position * kAudioChannels, kStretchFramesPerCall);
        position = (position + kStretchFramesPerCall) % kStretchSampleRate;
      }
      frames += stretcher.receiveSamples(output.data(), kStretchFramesPerCall);
      benchmark::DoNotOptimize(output.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kStretchSampleRate);
}
BENCHMARK(BM_Peer_SoundTouchTempo)->Arg(50)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
