// FillBuffer throughput on 48 kHz stereo at the copy, stretched and
// near-normal rates.

#include <memory>
#include <vector>

#include "benchmark/benchmark.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_parameters.h"
#include "media/base/channel_layout.h"
#include "media/base/sample_format.h"
#include "media/filters/audio_renderer_algorithm.h"

namespace media {
namespace {

constexpr int kSampleRate = 48000;
constexpr int kFramesPerBuffer = 480;

void BM_AudioRendererAlgorithmFillBuffer(benchmark::State& state) {
  const double playback_rate = state.range(0) / 100.0;
  const AudioParameters params(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO,
                               kSampleRate, 32, kFramesPerBuffer);
  AudioRendererAlgorithm algorithm;
  algorithm.Initialize(params);

  // One second of a sawtooth, enqueued again whenever the queue runs low.
  const scoped_refptr<AudioBuffer> input = AudioBuffer::CreateBuffer(
      kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 2, kSampleRate, kSampleRate);
  for (uint8_t* channel : input->channel_data()) {
    float* samples = reinterpret_cast<float*>(channel);
    for (int i = 0; i < kSampleRate; ++i)
      samples[i] = static_cast<float>(i % 480) / 480.0f - 0.5f;
  }
  std::unique_ptr<AudioBus> bus = AudioBus::Create(2, kFramesPerBuffer);

  int64_t frames = 0;
  for (auto _ : state) {
    if (algorithm.frames_buffered() < 4 * kFramesPerBuffer * 4) {
      state.PauseTiming();
      algorithm.EnqueueBuffer(input);
      state.ResumeTiming();
    }
    frames += algorithm.FillBuffer(bus.get(), 0, kFramesPerBuffer, playback_rate);
    benchmark::DoNotOptimize(bus->channel(0));
  }
  state.SetItemsProcessed(frames);
}
// Rates in hundredths.
BENCHMARK(BM_AudioRendererAlgorithmFillBuffer)
    ->Arg(50)
    ->Arg(99)
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Arg(400);

}  // namespace
}  // namespace media
