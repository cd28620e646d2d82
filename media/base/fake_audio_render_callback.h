#ifndef MEDIA_BASE_FAKE_AUDIO_RENDER_CALLBACK_H_
#define MEDIA_BASE_FAKE_AUDIO_RENDER_CALLBACK_H_

#include <stdint.h>

#include "base/macros.h"
#include "base/time/time.h"
#include "gmock/gmock.h"
#include "media/base/audio_converter.h"
#include "media/base/audio_renderer_sink.h"

namespace media {

class AudioBus;

// A render source that produces one continuous sine wave across calls, the
// same on every channel, both as a sink's render callback and as a
// converter input. It records the delay and channel count of the last
// request.
class FakeAudioRenderCallback : public AudioRendererSink::RenderCallback,
                                public AudioConverter::InputCallback {
 public:
  // |step| is the phase advance per frame, in cycles. |sample_rate| turns
  // frame delays into time.
  FakeAudioRenderCallback(double step, int sample_rate);
  ~FakeAudioRenderCallback() override;

  // Fills the first frames of |audio_bus| (half of them with half-filling
  // on), scaled by the volume, and returns how many it filled.
  int Render(base::TimeDelta delay, base::TimeTicks delay_timestamp, int prior_frames_skipped,
             AudioBus* audio_bus) override;

  MOCK_METHOD0(OnRenderError, void());

  // Fills like Render() without scaling; the volume is returned for the
  // converter to apply.
  double ProvideInput(AudioBus* audio_bus, uint32_t frames_delayed) override;

  void set_half_fill(bool half_fill) { half_fill_ = half_fill; }
  void set_volume(double volume) { volume_ = volume; }
  void reset() { x_ = 0; }

  base::TimeDelta last_delay() const { return last_delay_; }
  int last_channel_count() const { return last_channel_count_; }
  int sample_rate() const { return sample_rate_; }

 private:
  int RenderInternal(AudioBus* audio_bus, base::TimeDelta delay, double volume);

  bool half_fill_;
  double x_;
  double step_;
  base::TimeDelta last_delay_;
  int last_channel_count_;
  double volume_;
  int sample_rate_;

  DISALLOW_COPY_AND_ASSIGN(FakeAudioRenderCallback);
};

}  // namespace media

#endif  // MEDIA_BASE_FAKE_AUDIO_RENDER_CALLBACK_H_
