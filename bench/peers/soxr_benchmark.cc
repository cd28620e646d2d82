// libsoxr beside BM_MultiChannelResampler's stereo cases: the same
// ten-second clip per iteration, converted to exactly as many output frames,
// silence fed once the clip has run out. Like ours it is created per
// iteration and fed the input in blocks of bench::kResampleBlockFrames;
// planar.

#include <soxr.h>

#include <algorithm>
#include <vector>

#include "bench/audio_inputs.h"
#include "benchmark/benchmark.h"

namespace {

using bench::kAudioChannels;

// libsoxr, planar, on one thread, at the quality recipe given as the third
// argument (SOXR_MQ = 2, medium; SOXR_HQ = 4, its default).
void BM_Peer_Soxr(benchmark::State& state) {
  const int input_rate = static_cast<int>(state.range(0));
  const int output_rate = static_cast<int>(state.range(1));
  const unsigned long recipe = static_cast<unsigned long>(state.range(2));
  bench::ResampleClip clip(input_rate, output_rate);
  const size_t input_frames = clip.planar[0].size();
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_S, SOXR_FLOAT32_S);
  const soxr_quality_spec_t quality = soxr_quality_spec(recipe, 0);
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  for (auto _ : state) {
    soxr_error_t error = nullptr;
    soxr_t resampler =
        soxr_create(input_rate, output_rate, kAudioChannels, &error, &io, &quality, &runtime);
    if (error) {
      state.SkipWithError(error);
      break;
    }
    size_t consumed = 0, produced = 0;
    while (produced < static_cast<size_t>(clip.output_frames)) {
      const bool in_clip = consumed < input_frames;
      const float* in[kAudioChannels];
      float* out[kAudioChannels];
      for (int ch = 0; ch < kAudioChannels; ++ch) {
        in[ch] = in_clip ? clip.planar[ch].data() + consumed : clip.silence.data();
        out[ch] = clip.output[ch].data() + produced;
      }
      size_t in_done = 0, out_done = 0;
      const size_t block = bench::kResampleBlockFrames;
      soxr_process(resampler, in, in_clip ? std::min(block, input_frames - consumed) : block,
                   &in_done, out, clip.output_frames - produced, &out_done);
      consumed += in_done;
      produced += out_done;
    }
    soxr_delete(resampler);
    benchmark::DoNotOptimize(clip.output[0].data());
  }
  state.SetLabel(recipe == SOXR_HQ ? "SOXR_HQ" : "SOXR_MQ");
  state.SetItemsProcessed(state.iterations() * clip.output_frames);
}
BENCHMARK(BM_Peer_Soxr)
    ->Args({44100, 48000, SOXR_MQ})
    ->Args({48000, 44100, SOXR_MQ})
    ->Args({44100, 48000, SOXR_HQ})
    ->Args({48000, 44100, SOXR_HQ})
    ->Unit(benchmark::kMillisecond);

}  // namespace
