// libsamplerate beside BM_MultiChannelResampler's stereo cases: the same
// ten-second clip per iteration, converted to exactly as many output frames,
// silence fed once the clip has run out. Like ours it is created per
// iteration and fed the input in blocks of bench::kResampleBlockFrames. It takes
// interleaved audio only, so its input and output are the same samples
// interleaved.

#include <samplerate.h>

#include <algorithm>
#include <vector>

#include "bench/audio_inputs.h"
#include "benchmark/benchmark.h"

namespace {

using bench::kAudioChannels;
using bench::kResampleBlockFrames;

// libsamplerate's fastest sinc converter, interleaved.
void BM_Peer_LibsamplerateSincFastest(benchmark::State& state) {
  const int input_rate = static_cast<int>(state.range(0));
  const int output_rate = static_cast<int>(state.range(1));
  bench::ResampleClip clip(input_rate, output_rate);
  const std::vector<float> input = bench::Interleave(clip.planar);
  const long input_frames = static_cast<long>(clip.planar[0].size());
  std::vector<float> output(static_cast<size_t>(clip.output_frames) * kAudioChannels);
  for (auto _ : state) {
    int error = 0;
    SRC_STATE* resampler = src_new(SRC_SINC_FASTEST, kAudioChannels, &error);
    if (!resampler) {
      state.SkipWithError(src_strerror(error));
      break;
    }
    long consumed = 0, produced = 0;
    while (produced < clip.output_frames) {
      const bool in_clip = consumed < input_frames;
      SRC_DATA data = {};
      data.data_in = in_clip ? input.data() + consumed * kAudioChannels : clip.silence.data();
      data.input_frames = in_clip ? std::min<long>(kResampleBlockFrames, input_frames - consumed)
                                  : kResampleBlockFrames;
      data.data_out = output.data() + produced * kAudioChannels;
      data.output_frames = clip.output_frames - produced;
      data.src_ratio = static_cast<double>(output_rate) / input_rate;
      src_process(resampler, &data);
      consumed += data.input_frames_used;
      produced += data.output_frames_gen;
    }
    src_delete(resampler);
    benchmark::DoNotOptimize(output.data());
  }
  state.SetItemsProcessed(state.iterations() * clip.output_frames);
}
BENCHMARK(BM_Peer_LibsamplerateSincFastest)
    ->Args({44100, 48000})
    ->Args({48000, 44100})
    ->Unit(benchmark::kMillisecond);

}  // namespace
