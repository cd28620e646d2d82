// FillBuffer on 48 kHz stereo at the copy, stretched and near-normal rates:
// one second of output per iteration in render-callback sized calls. The
// stretched rates pair with the time-stretching peers
// (bench/peers/soundtouch_benchmark.cc, rubberband_benchmark.cc).

#include <string.h>

#include <memory>
#include <vector>

#include "bench/audio_inputs.h"
#include "benchmark/benchmark.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_parameters.h"
#include "media/base/channel_layout.h"
#include "media/base/sample_format.h"
#include "media/filters/audio_renderer_algorithm.h"

namespace media {
namespace {

using bench::kStretchFramesPerCall;
using bench::kStretchSampleRate;

void BM_AudioRendererAlgorithmFillBuffer(benchmark::State& state) {
  const double playback_rate = state.range(0) / 100.0;
  const AudioParameters params(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO,
                               kStretchSampleRate, 32, kStretchFramesPerCall);
  AudioRendererAlgorithm algorithm;
  algorithm.Initialize(params);

  // One second of the clip, enqueued again whenever the queue runs low; an
  // enqueue only shares the buffer.
  const scoped_refptr<AudioBuffer> input =
      AudioBuffer::CreateBuffer(kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO,
                                bench::kAudioChannels, kStretchSampleRate, kStretchSampleRate);
  const std::vector<std::vector<float>> clip =
      bench::TestSignalChannels(kStretchSampleRate, kStretchSampleRate);
  for (int ch = 0; ch < bench::kAudioChannels; ++ch)
    memcpy(input->channel_data()[ch], clip[ch].data(), kStretchSampleRate * sizeof(float));
  std::unique_ptr<AudioBus> bus = AudioBus::Create(bench::kAudioChannels, kStretchFramesPerCall);

  for (auto _ : state) {
    for (int frames = 0; frames < kStretchSampleRate;) {
      if (algorithm.frames_buffered() < kStretchSampleRate / 4)
        algorithm.EnqueueBuffer(input);
      frames += algorithm.FillBuffer(bus.get(), 0, kStretchFramesPerCall, playback_rate);
      benchmark::DoNotOptimize(bus->channel(0));
    }
  }
  state.SetItemsProcessed(state.iterations() * kStretchSampleRate);
}
// Rates in hundredths.
BENCHMARK(BM_AudioRendererAlgorithmFillBuffer)
    ->Arg(50)
    ->Arg(99)
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace media
