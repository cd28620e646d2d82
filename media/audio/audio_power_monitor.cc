/*
 * Folds each rendered buffer into a mean power kept on a linear scale, then copies the result to a
 * second pair of fields that readers take under a lock. Scan() uses the unpublished pair without
 * locking, so scans must not overlap each other or Reset(). A read converts to decibels and
 * consumes the clip flag, but leaves the power in place.
 */
#include "media/audio/audio_power_monitor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/logging.h"
#include "media/base/audio_bus.h"
#include "media/base/vector_math.h"

namespace media {

// At 48000 Hz and 5 ms the weight is 1 - exp(-1/240), about 0.0042 per sample.
AudioPowerMonitor::AudioPowerMonitor(int sample_rate, const base::TimeDelta& time_constant)
    : decay_weight_(1.0f - std::exp(static_cast<float>(
                                -1.0 / (sample_rate * time_constant.InSecondsF())))) {}

AudioPowerMonitor::~AudioPowerMonitor() {}

void AudioPowerMonitor::Reset() {
  mean_power_ = 0.0f;
  clip_seen_ = false;
  base::AutoLock auto_lock(publish_lock_);
  published_power_ = 0.0f;
  published_clip_ = false;
}

void AudioPowerMonitor::Scan(const AudioBus& buffer, int num_frames) {
  CHECK_LE(num_frames, buffer.frames());
  const int num_channels = buffer.channels();
  if (num_frames <= 0 || num_channels <= 0)
    return;

  // Every channel starts from the same average; a channel with NaN or
  // infinite samples contributes the previous average instead.
  float sum_power = 0.0f;
  for (int i = 0; i < num_channels; ++i) {
    const std::pair<float, float> ewma_and_max = vector_math::EWMAAndMaxPower(
        mean_power_, buffer.channel(i), num_frames, decay_weight_);
    if (!std::isfinite(ewma_and_max.first)) {
      sum_power += mean_power_;
    } else {
      sum_power += ewma_and_max.first;
      clip_seen_ |= (ewma_and_max.second > 1.0f);
    }
  }
  // Samples beyond full scale can push the average past 1; the clamp caps readings at 0 dBFS.
  mean_power_ = std::max(0.0f, std::min(1.0f, sum_power / num_channels));

  if (publish_lock_.Try()) {
    published_power_ = mean_power_;
    // Cleared only once published, so a clip found while a reader holds the lock goes out with a
    // later scan.
    if (clip_seen_) {
      published_clip_ = true;
      clip_seen_ = false;
    }
    publish_lock_.Release();
  }
}

std::pair<float, bool> AudioPowerMonitor::ReadCurrentPowerAndClip() {
  base::AutoLock auto_lock(publish_lock_);
  // Below -100 dBFS the logarithm says nothing useful.
  const float power_dbfs = published_power_ < 1e-10f
                               ? -std::numeric_limits<float>::infinity()
                               : 10.0f * std::log10(published_power_);
  const bool clipped = published_clip_;
  published_clip_ = false;
  return std::make_pair(power_dbfs, clipped);
}

}  // namespace media
