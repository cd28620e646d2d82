#ifndef MEDIA_AUDIO_AUDIO_POWER_MONITOR_H_
#define MEDIA_AUDIO_AUDIO_POWER_MONITOR_H_

#include <utility>

#include "base/macros.h"
#include "base/synchronization/lock.h"
#include "base/time/time.h"

namespace media {

class AudioBus;

// Tracks how loud rendered audio is: a moving average of the power over
// all channels, and whether any sample went beyond full scale. The
// rendering thread scans; any thread reads.
class AudioPowerMonitor {
 public:
  // |time_constant| is how fast the average follows the signal.
  AudioPowerMonitor(int sample_rate, const base::TimeDelta& time_constant);
  ~AudioPowerMonitor();

  // Forgets all history. Not while a Scan() runs.
  void Reset();

  // Never blocks: when a reader holds the result, this buffer publishes
  // nothing and the next one does.
  void Scan(const AudioBus& buffer, int num_frames);

  // The power in dBFS (negative infinity below -100 dBFS) and whether
  // clipping was seen since the previous read.
  std::pair<float, bool> ReadCurrentPowerAndClip();

 private:
  const float decay_weight_;
  float mean_power_ = 0.0f;
  bool clip_seen_ = false;

  base::Lock publish_lock_;
  float published_power_ = 0.0f;
  bool published_clip_ = false;

  DISALLOW_COPY_AND_ASSIGN(AudioPowerMonitor);
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_POWER_MONITOR_H_
