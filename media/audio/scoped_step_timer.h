#ifndef MEDIA_AUDIO_SCOPED_STEP_TIMER_H_
#define MEDIA_AUDIO_SCOPED_STEP_TIMER_H_

#include "base/macros.h"
#include "base/time/time.h"

namespace media {

// Records the elapsed time of one step when it goes out of scope; the
// controllers time their audio-thread steps into histograms with it.
class ScopedStepTimer {
 public:
  explicit ScopedStepTimer(void (*record)(base::TimeDelta))
      : record_(record), start_(base::TimeTicks::Now()) {}
  ~ScopedStepTimer() { record_(base::TimeTicks::Now() - start_); }

 private:
  void (*const record_)(base::TimeDelta);
  const base::TimeTicks start_;

  DISALLOW_COPY_AND_ASSIGN(ScopedStepTimer);
};

}  // namespace media

#endif  // MEDIA_AUDIO_SCOPED_STEP_TIMER_H_
