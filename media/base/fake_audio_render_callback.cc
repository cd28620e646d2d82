/*
 * Generates a test sine wave for two kinds of caller. Render() and ProvideInput() both go through
 * RenderInternal(), which keeps the phase in x_ between calls, so mixing them still advances a
 * single wave. They differ in who applies the volume and in how the delay arrives.
 */
#include "media/base/fake_audio_render_callback.h"

#include <string.h>

#include <cmath>

#include "media/base/audio_bus.h"
#include "media/base/audio_timestamp_helper.h"

namespace media {

// The maximum delay and the count of -1 mark that no request has come yet.
FakeAudioRenderCallback::FakeAudioRenderCallback(double step, int sample_rate)
    : half_fill_(false),
      x_(0),
      step_(step),
      last_delay_(base::TimeDelta::Max()),
      last_channel_count_(-1),
      volume_(1),
      sample_rate_(sample_rate) {}

FakeAudioRenderCallback::~FakeAudioRenderCallback() {}

int FakeAudioRenderCallback::Render(base::TimeDelta delay, base::TimeTicks /*delay_timestamp*/,
                                    int /*prior_frames_skipped*/, AudioBus* audio_bus) {
  return RenderInternal(audio_bus, delay, volume_);
}

double FakeAudioRenderCallback::ProvideInput(AudioBus* audio_bus, uint32_t frames_delayed) {
  // The converter applies the returned volume itself.
  RenderInternal(audio_bus, AudioTimestampHelper::FramesToTime(frames_delayed, sample_rate_), 1.0);
  return volume_;
}

int FakeAudioRenderCallback::RenderInternal(AudioBus* audio_bus, base::TimeDelta delay,
                                            double volume) {
  // Integer division rounds down: 9 frames give 4. Frames past that count are left as the caller
  // had them.
  const int number_of_frames = half_fill_ ? audio_bus->frames() / 2 : audio_bus->frames();
  last_delay_ = delay;
  last_channel_count_ = audio_bus->channels();

  // Fill the first channel with a sine wave, continuing the previous call's.
  float* channel0 = audio_bus->channel(0);
  for (int i = 0; i < number_of_frames; ++i)
    channel0[i] = static_cast<float>(std::sin(2 * M_PI * (x_ + step_ * i)) * volume);
  // Advances by the frames filled, not the bus size, so a half fill leaves no jump in the wave. At
  // step 0.01, 64 frames add 0.64 cycles.
  x_ += number_of_frames * step_;

  for (int i = 1; i < audio_bus->channels(); ++i)
    memcpy(audio_bus->channel(i), channel0, number_of_frames * sizeof(*channel0));

  return number_of_frames;
}

}  // namespace media
