#include "media/audio/simple_sources.h"

#include <string.h>

#include <algorithm>
#include <cmath>

#include "base/logging.h"
#include "media/base/audio_bus.h"

namespace media {
namespace {

const double kTwoPi = 6.283185307179586;
const int kBeepFrequencyHz = 400;
const int kBeepDurationMs = 20;
const int kAutomaticBeepIntervalMs = 500;

// Shared by every beeping source of the process; nothing clears the
// automatic flag, so all of them beep on their own.
class BeepContext {
 public:
  bool automatic_beep() {
    base::AutoLock auto_lock(lock_);
    return automatic_beep_;
  }
  bool beep_once() {
    base::AutoLock auto_lock(lock_);
    return beep_once_;
  }
  void set_beep_once(bool beep) {
    base::AutoLock auto_lock(lock_);
    beep_once_ = beep;
  }

 private:
  base::Lock lock_;
  bool beep_once_ = false;
  bool automatic_beep_ = true;
};

BeepContext* GetBeepContext() {
  static BeepContext* context = new BeepContext();
  return context;
}

}  // namespace

// Filling follows the destination's channel count, not |channels|.
SineWaveAudioSource::SineWaveAudioSource(int /*channels*/, double freq, double sample_freq)
    : step_(freq / sample_freq) {}

SineWaveAudioSource::~SineWaveAudioSource() {}

int SineWaveAudioSource::OnMoreData(base::TimeDelta /*delay*/,
                                    base::TimeTicks /*delay_timestamp*/,
                                    int /*prior_frames_skipped*/, AudioBus* dest) {
  base::AutoLock auto_lock(lock_);
  ++callbacks_;
  int frames = dest->frames();
  if (cap_ > 0)
    frames = std::max(0, std::min(frames, cap_ - position_));
  float* channel0 = dest->channel(0);
  for (int i = 0; i < frames; ++i) {
    channel0[i] = static_cast<float>(std::sin(kTwoPi * step_ * position_));
    ++position_;
  }
  for (int ch = 1; ch < dest->channels(); ++ch)
    memcpy(dest->channel(ch), channel0, sizeof(float) * frames);
  return frames;
}

void SineWaveAudioSource::OnError(AudioOutputStream* /*stream*/) {
  ++errors_;
}

void SineWaveAudioSource::CapSamples(int cap) {
  base::AutoLock auto_lock(lock_);
  CHECK_GT(cap, 0);
  cap_ = cap;
}

void SineWaveAudioSource::Reset() {
  base::AutoLock auto_lock(lock_);
  position_ = 0;
}

int SineWaveAudioSource::callbacks() const {
  base::AutoLock auto_lock(lock_);
  return callbacks_;
}

BeepingSource::BeepingSource(const AudioParameters& params)
    : buffer_size_(params.GetBytesPerBuffer()),
      buffer_(new uint8_t[buffer_size_]),
      params_(params),
      last_callback_time_(base::TimeTicks::Now()),
      beep_length_in_buffers_(params.sample_rate() * kBeepDurationMs /
                              params.frames_per_buffer() / 1000),
      beep_period_frames_(params.sample_rate() / kBeepFrequencyHz) {}

BeepingSource::~BeepingSource() {}

int BeepingSource::OnMoreData(base::TimeDelta /*delay*/, base::TimeTicks /*delay_timestamp*/,
                              int /*prior_frames_skipped*/, AudioBus* dest) {
  time_since_last_beep_ += base::TimeTicks::Now() - last_callback_time_;
  memset(buffer_.get(), 0, buffer_size_);

  BeepContext* context = GetBeepContext();
  bool should_beep = false;
  if (context->automatic_beep()) {
    const base::TimeDelta excess =
        time_since_last_beep_ - base::TimeDelta::FromMilliseconds(kAutomaticBeepIntervalMs);
    if (excess > base::TimeDelta()) {
      should_beep = true;
      // Carrying the excess keeps the beeps on a 500 ms average.
      time_since_last_beep_ = excess;
    }
  } else {
    should_beep = context->beep_once();
    context->set_beep_once(false);
  }

  if (should_beep || beep_buffers_done_) {
    const int run = (beep_period_frames_ / 2) * params_.bits_per_sample() *
                    params_.channels() / 8;
    if (run > 0) {
      for (int i = 0; i + run <= buffer_size_; i += 2 * run)
        memset(buffer_.get() + i, 128, run);
    }
    ++beep_buffers_done_;
    if (beep_buffers_done_ >= beep_length_in_buffers_)
      beep_buffers_done_ = 0;
  }

  last_callback_time_ = base::TimeTicks::Now();
  dest->FromInterleaved(buffer_.get(), dest->frames(), params_.bits_per_sample() / 8);
  return dest->frames();
}

void BeepingSource::OnError(AudioOutputStream* /*stream*/) {}

}  // namespace media
