#ifndef MEDIA_BASE_TIME_SOURCE_H_
#define MEDIA_BASE_TIME_SOURCE_H_

#include <vector>

#include "base/time/time.h"

namespace media {

// The media clock.
class TimeSource {
 public:
  TimeSource() {}
  virtual ~TimeSource() {}

  // Starts or stops the clock at the current media time.
  virtual void StartTicking() = 0;
  virtual void StopTicking() = 0;

  // A rate of 0 halts the clock.
  virtual void SetPlaybackRate(double playback_rate) = 0;

  virtual void SetMediaTime(base::TimeDelta time) = 0;

  virtual base::TimeDelta CurrentMediaTime() = 0;

  // Converts |media_timestamps| to wall-clock times in |wall_clock_times|.
  virtual bool GetWallClockTimes(const std::vector<base::TimeDelta>& media_timestamps,
                                 std::vector<base::TimeTicks>* wall_clock_times) = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_TIME_SOURCE_H_
