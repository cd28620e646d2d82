#ifndef MEDIA_BASE_FAKE_AUDIO_RENDER_CALLBACK_H_
#define MEDIA_BASE_FAKE_AUDIO_RENDER_CALLBACK_H_

#include "base/macros.h"
#include "base/time/time.h"

namespace media {

class AudioBus;

// A render source that produces one continuous sine wave across calls, the
// same on every channel.
class FakeAudioRenderCallback {
 public:
  // |step| is the phase advance per frame.
  FakeAudioRenderCallback(double step, int sample_rate);
  ~FakeAudioRenderCallback();

  // Fills the first frames of |audio_bus| (half of them with half-filling
  // on) and returns how many it filled.
  int Render(base::TimeDelta delay, base::TimeTicks delay_timestamp, int prior_frames_skipped,
             AudioBus* audio_bus);

  void set_half_fill(bool half_fill) { half_fill_ = half_fill; }
  void set_volume(double volume) { volume_ = volume; }
  void reset() { x_ = 0; }

  base::TimeDelta last_delay() const { return last_delay_; }
  int last_channel_count() const { return last_channel_count_; }
  int sample_rate() const { return sample_rate_; }

 private:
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
