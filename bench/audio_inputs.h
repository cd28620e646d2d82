// Audio shared by our resampling and time-stretching benchmarks and their
// peers, so that each pair works on the same samples.

#ifndef BENCH_AUDIO_INPUTS_H_
#define BENCH_AUDIO_INPUTS_H_

#include <math.h>
#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace bench {

// Both pairs run on stereo.
constexpr int kAudioChannels = 2;

// The resampling pairs convert this much audio per iteration, every side
// taking its input in blocks of this many frames, as ours pulls it.
constexpr int kResampleSeconds = 10;
constexpr int kResampleBlockFrames = 512;

// The time-stretching pairs render one second at this rate per iteration, in
// render callbacks of kStretchFramesPerCall frames.
constexpr int kStretchSampleRate = 48000;
constexpr int kStretchFramesPerCall = 480;

// One channel of music-like content: two tones that differ per channel, a
// slow sweep and a little deterministic noise, peaking below full scale.
inline std::vector<float> TestSignal(int frames, int sample_rate, int channel) {
  std::vector<float> samples(static_cast<size_t>(frames));
  const double kTwoPi = 6.283185307179586;
  uint32_t noise = 12345u + static_cast<uint32_t>(channel);
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / sample_rate;
    noise = noise * 1664525u + 1013904223u;
    samples[i] = static_cast<float>(
        0.4 * sin(kTwoPi * (220.0 + 110.0 * channel) * t) +
        0.2 * sin(kTwoPi * (1000.0 + 500.0 * sin(kTwoPi * 0.25 * t)) * t) +
        0.05 * (static_cast<double>(noise >> 8) / (1 << 24) - 0.5));
  }
  return samples;
}

// kAudioChannels planar channels of TestSignal.
inline std::vector<std::vector<float>> TestSignalChannels(int frames, int sample_rate) {
  std::vector<std::vector<float>> channels;
  for (int ch = 0; ch < kAudioChannels; ++ch)
    channels.push_back(TestSignal(frames, sample_rate, ch));
  return channels;
}

// The same samples interleaved, for peers that take no planar audio.
inline std::vector<float> Interleave(const std::vector<std::vector<float>>& channels) {
  const size_t frames = channels[0].size();
  std::vector<float> interleaved(frames * channels.size());
  for (size_t i = 0; i < frames; ++i) {
    for (size_t ch = 0; ch < channels.size(); ++ch)
      interleaved[i * channels.size() + ch] = channels[ch][i];
  }
  return interleaved;
}

// One resampling pair's clip: kResampleSeconds of TestSignal at the input
// rate, room for as long at the output rate, and silence to feed once the
// clip has run out (enough for any one call).
struct ResampleClip {
  ResampleClip(int input_rate, int output_rate)
      : planar(TestSignalChannels(input_rate * kResampleSeconds, input_rate)),
        output_frames(output_rate * kResampleSeconds),
        output(kAudioChannels, std::vector<float>(static_cast<size_t>(output_frames))),
        silence(static_cast<size_t>(input_rate) * kAudioChannels, 0.0f) {}

  std::vector<std::vector<float>> planar;
  int output_frames;
  std::vector<std::vector<float>> output;
  std::vector<float> silence;
};

// Samples in [-1, 1) for the vector kernels. A vector's storage starts on
// the 16-byte boundary the kernels' entry points require.
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16, "kernel input must be 16-byte aligned");
inline std::vector<float> KernelInput(int len) {
  std::vector<float> samples(static_cast<size_t>(len));
  for (int i = 0; i < len; ++i)
    samples[i] = ((i * 7) % 200) / 100.0f - 1.0f;
  return samples;
}

}  // namespace bench

#endif  // BENCH_AUDIO_INPUTS_H_
