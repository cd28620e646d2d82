// speexdsp's resampler beside BM_MultiChannelResampler's stereo cases: the
// same ten-second clip per iteration, converted to exactly as many output
// frames, silence fed once the clip has run out. Like ours it is created per
// iteration and fed the input in blocks of bench::kResampleBlockFrames;
// planar, one call per channel and block.
//
// The judged pair runs speexdsp at quality 2, the setting nearest ours,
// measured on 48 -> 44.1 kHz with a 0.5-amplitude tone, as the level of its
// alias (dB below the tone) and the gain at 18 kHz:
//
//                        tone at  22.5k   23k   26k   30k   18 kHz gain
//   ours (SincResampler)           33     43    75    85     -0.84 dB
//   speexdsp quality 1             58     64    67    74     -3.37 dB
//   speexdsp quality 2             70     68    71   100     -0.50 dB
//   speexdsp quality 3             82     85    92   103     -0.06 dB
//   speexdsp quality 5 (default)  107    105   106   128     -0.00 dB
//   libsamplerate SINC_FASTEST    106    125   107   126     -4.26 dB
//
// Quality 1 and lower cut the top of the band ours keeps; quality 2 keeps
// it and still rejects aliases some 25 dB better. Qualities 3 and 5 are
// reported beside it.

#include <speex/speex_resampler.h>

#include <algorithm>
#include <vector>

#include "bench/audio_inputs.h"
#include "benchmark/benchmark.h"

namespace {

using bench::kAudioChannels;
using bench::kResampleBlockFrames;

// Arguments: input rate, output rate, speexdsp quality (0-10).
void BM_Peer_SpeexResampler(benchmark::State& state) {
  const int input_rate = static_cast<int>(state.range(0));
  const int output_rate = static_cast<int>(state.range(1));
  const int quality = static_cast<int>(state.range(2));
  bench::ResampleClip clip(input_rate, output_rate);
  const spx_uint32_t input_frames = static_cast<spx_uint32_t>(clip.planar[0].size());
  const spx_uint32_t output_frames = static_cast<spx_uint32_t>(clip.output_frames);
  for (auto _ : state) {
    int error = 0;
    SpeexResamplerState* resampler =
        speex_resampler_init(kAudioChannels, input_rate, output_rate, quality, &error);
    if (!resampler) {
      state.SkipWithError("speex_resampler_init failed");
      break;
    }
    // The channels advance alike: one block of each per step.
    spx_uint32_t consumed = 0, produced = 0;
    while (produced < output_frames) {
      const bool in_clip = consumed < input_frames;
      spx_uint32_t in_len = 0, out_len = 0;
      for (int ch = 0; ch < kAudioChannels; ++ch) {
        in_len = in_clip ? std::min<spx_uint32_t>(kResampleBlockFrames, input_frames - consumed)
                         : kResampleBlockFrames;
        out_len = output_frames - produced;
        speex_resampler_process_float(
            resampler, ch,
            in_clip ? clip.planar[ch].data() + consumed : clip.silence.data(), &in_len,
            clip.output[ch].data() + produced, &out_len);
      }
      consumed += in_len;
      produced += out_len;
    }
    speex_resampler_destroy(resampler);
    benchmark::DoNotOptimize(clip.output[0].data());
  }
  state.SetItemsProcessed(state.iterations() * clip.output_frames);
}
BENCHMARK(BM_Peer_SpeexResampler)
    ->ArgsProduct({{44100}, {48000}, {2, 3, 5}})
    ->ArgsProduct({{48000}, {44100}, {2, 3, 5}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
