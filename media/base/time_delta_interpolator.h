#ifndef MEDIA_BASE_TIME_DELTA_INTERPOLATOR_H_
#define MEDIA_BASE_TIME_DELTA_INTERPOLATOR_H_

#include "base/macros.h"
#include "base/time/time.h"

namespace base {
class TickClock;
}

namespace media {

// Interpolates media time from tick-clock time at a playback rate, between
// a lower bound and an optional upper bound. Single-threaded.
class TimeDeltaInterpolator {
 public:
  // |tick_clock| is not owned and must outlive the interpolator.
  explicit TimeDeltaInterpolator(base::TickClock* tick_clock);
  ~TimeDeltaInterpolator();

  bool interpolating() const { return interpolating_; }

  // Both return the time at which interpolation starts or stops.
  base::TimeDelta StartInterpolating();
  base::TimeDelta StopInterpolating();

  void SetPlaybackRate(double playback_rate);

  // Bounds observed at |capture_time|; negative values clamp to 0.
  void SetBounds(base::TimeDelta lower_bound,
                 base::TimeDelta upper_bound,
                 base::TimeTicks capture_time);

  // Caps the interpolated time from now on; the time reached so far stays.
  void SetUpperBound(base::TimeDelta upper_bound);

  base::TimeDelta GetInterpolatedTime();

 private:
  base::TickClock* const tick_clock_;

  bool interpolating_;
  base::TimeDelta lower_bound_;
  // kNoTimestamp: no cap.
  base::TimeDelta upper_bound_;
  base::TimeTicks reference_;
  double playback_rate_;

  DISALLOW_COPY_AND_ASSIGN(TimeDeltaInterpolator);
};

}  // namespace media

#endif  // MEDIA_BASE_TIME_DELTA_INTERPOLATOR_H_
