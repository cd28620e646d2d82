// speexdsp's resampler beside BM_MultiChannelResampler's stereo cases: the
// same ten-second clip per iteration, converted to exactly as many output
// frames, silence fed once the clip has run out. Like ours it is created per
// iteration and, as its users do, given the whole clip at once; planar.

#include <speex/speex_resampler.h>

#include <vector>

#include "bench/audio_inputs.h"
#include "benchmark/benchmark.h"

namespace {

using bench::kAudioChannels;

// speexdsp at quality 5, planar, one call per channel.
void BM_Peer_SpeexResampler(benchmark::State& state) {
  const int input_rate = static_cast<int>(state.range(0));
  const int output_rate = static_cast<int>(state.range(1));
  bench::ResampleClip clip(input_rate, output_rate);
  for (auto _ : state) {
    int error = 0;
    SpeexResamplerState* resampler =
        speex_resampler_init(kAudioChannels, input_rate, output_rate, 5, &error);
    if (!resampler) {
      state.SkipWithError("speex_resampler_init failed");
      break;
    }
    std::vector<spx_uint32_t> consumed(kAudioChannels, 0), produced(kAudioChannels, 0);
    for (int ch = 0; ch < kAudioChannels; ++ch) {
      const std::vector<float>& input = clip.planar[ch];
      while (produced[ch] < static_cast<spx_uint32_t>(clip.output_frames)) {
        const bool in_clip = consumed[ch] < input.size();
        spx_uint32_t in_len = in_clip ? static_cast<spx_uint32_t>(input.size() - consumed[ch])
                                      : static_cast<spx_uint32_t>(input_rate);
        spx_uint32_t out_len = clip.output_frames - produced[ch];
        speex_resampler_process_float(
            resampler, ch, in_clip ? input.data() + consumed[ch] : clip.silence.data(), &in_len,
            clip.output[ch].data() + produced[ch], &out_len);
        consumed[ch] += in_len;
        produced[ch] += out_len;
      }
    }
    speex_resampler_destroy(resampler);
    benchmark::DoNotOptimize(clip.output[0].data());
  }
  state.SetItemsProcessed(state.iterations() * clip.output_frames);
}
BENCHMARK(BM_Peer_SpeexResampler)
    ->Args({44100, 48000})
    ->Args({48000, 44100})
    ->Unit(benchmark::kMillisecond);

}  // namespace
