// Multi-channel resampling of ten seconds of audio per iteration, for stereo
// and 5.1 at the 44.1 kHz / 48 kHz conversions; the stereo cases pair with
// the resampler peers in bench/peers/ (speexdsp, libsamplerate, soxr).

#include <string.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/bind.h"
#include "bench/audio_inputs.h"
#include "benchmark/benchmark.h"
#include "media/base/audio_bus.h"
#include "media/base/multi_channel_resampler.h"
#include "media/base/sinc_resampler.h"

namespace media {
namespace {

// Hands out the clip block by block, then silence.
struct ClipSource {
  // Borrowed; the clip must outlive the source, and its channels must be as long as the first,
  // whose size bounds the copy.
  const std::vector<std::vector<float>>* channels;
  size_t position = 0;

  void Read(int /*frame_delay*/, AudioBus* audio_bus) {
    const size_t frames = static_cast<size_t>(audio_bus->frames());
    // |position| stops at the clip's end, so the subtraction can't wrap. With 100 samples left and
    // a block of 512, 100 are copied and 412 zeroed; later reads are silent throughout.
    const size_t available = std::min(frames, (*channels)[0].size() - position);
    for (int ch = 0; ch < audio_bus->channels(); ++ch) {
      // Clip channels repeat when the bus has more of them: with a two-channel clip, bus channel 4
      // gets clip channel 0.
      const std::vector<float>& input = (*channels)[ch % channels->size()];
      memcpy(audio_bus->channel(ch), input.data() + position, available * sizeof(float));
      memset(audio_bus->channel(ch) + available, 0, (frames - available) * sizeof(float));
    }
    position += available;
  }
};

void BM_MultiChannelResampler(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const int input_rate = static_cast<int>(state.range(1));
  const int output_rate = static_cast<int>(state.range(2));
  const std::vector<std::vector<float>> input =
      bench::TestSignalChannels(input_rate * bench::kResampleSeconds, input_rate);
  const int output_frames = output_rate * bench::kResampleSeconds;
  std::unique_ptr<AudioBus> output = AudioBus::Create(channels, output_frames);
  for (auto _ : state) {
    // A fresh source and resampler make each iteration start at the clip's beginning with empty
    // buffers; the set-up cost is part of the measured time.
    ClipSource source{&input};
    // The ratio is input over output, so 44100 to 48000 gives 0.91875.
    MultiChannelResampler resampler(channels, static_cast<double>(input_rate) / output_rate,
                                    SincResampler::kDefaultRequestSize,
                                    base::Bind(&ClipSource::Read, base::Unretained(&source)));
    resampler.Resample(output_frames, output.get());
    benchmark::DoNotOptimize(output->channel(0));
  }
  // Items are output frames, not samples, so a 5.1 run counts as many as a stereo run at the same
  // output rate.
  state.SetItemsProcessed(state.iterations() * output_frames);
}
// The arguments are channel count, input rate and output rate.
BENCHMARK(BM_MultiChannelResampler)
    ->Args({2, 44100, 48000})
    ->Args({2, 48000, 44100})
    ->Args({6, 44100, 48000})
    ->Args({6, 48000, 44100})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace media
