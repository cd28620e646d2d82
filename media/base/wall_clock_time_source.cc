/*
 * Derives media time from a tick clock by keeping a base media timestamp and the tick at which it
 * held, then adding the elapsed ticks times the rate. Starting, stopping and rate changes reset
 * that pair under one lock, so readers see matching values. The media time may be set only while
 * the clock is stopped.
 */
#include "media/base/wall_clock_time_source.h"

#include "base/logging.h"

namespace media {

WallClockTimeSource::WallClockTimeSource()
    : tick_clock_(&default_tick_clock_), ticking_(false), playback_rate_(1.0) {}

WallClockTimeSource::~WallClockTimeSource() {}

void WallClockTimeSource::StartTicking() {
  DVLOG(1) << __func__;
  base::AutoLock auto_lock(lock_);
  DCHECK(!ticking_);
  ticking_ = true;
  reference_time_ = tick_clock_->NowTicks();
}

void WallClockTimeSource::StopTicking() {
  DVLOG(1) << __func__;
  base::AutoLock auto_lock(lock_);
  DCHECK(ticking_);
  // Must run while |ticking_| is still true; afterwards CurrentMediaTime_Locked() would return the
  // old base and lose the time played since the last start.
  base_timestamp_ = CurrentMediaTime_Locked();
  ticking_ = false;
  reference_time_ = tick_clock_->NowTicks();
}

void WallClockTimeSource::SetPlaybackRate(double playback_rate) {
  DVLOG(1) << __func__ << "(" << playback_rate << ")";
  base::AutoLock auto_lock(lock_);
  // Fold the time reached at the old rate into the base first.
  if (ticking_) {
    base_timestamp_ = CurrentMediaTime_Locked();
    reference_time_ = tick_clock_->NowTicks();
  }
  playback_rate_ = playback_rate;
}

void WallClockTimeSource::SetMediaTime(base::TimeDelta time) {
  DVLOG(1) << __func__ << "(" << time.InMicroseconds() << ")";
  base::AutoLock auto_lock(lock_);
  CHECK(!ticking_);
  base_timestamp_ = time;
  // A null reference marks that no tick belongs to the new time until StartTicking() supplies one.
  reference_time_ = base::TimeTicks();
}

base::TimeDelta WallClockTimeSource::CurrentMediaTime() {
  base::AutoLock auto_lock(lock_);
  return CurrentMediaTime_Locked();
}

bool WallClockTimeSource::GetWallClockTimes(const std::vector<base::TimeDelta>& media_timestamps,
                                            std::vector<base::TimeTicks>* wall_clock_times) {
  base::AutoLock auto_lock(lock_);
  DCHECK(wall_clock_times->empty());

  if (media_timestamps.empty()) {
    wall_clock_times->push_back(reference_time_);
  } else {
    // A stopped clock still converts, as if it ran at its rate (1 when 0).
    const double rate = playback_rate_ == 0.0 ? 1.0 : playback_rate_;
    // With base 10 s, rate 2 and a timestamp of 14 s, the result is the reference plus 2 s.
    wall_clock_times->reserve(media_timestamps.size());
    for (const base::TimeDelta& timestamp : media_timestamps)
      wall_clock_times->push_back(reference_time_ + (timestamp - base_timestamp_) / rate);
  }
  // False tells the caller that the times are not advancing, although they were filled in.
  return ticking_ && playback_rate_ != 0.0;
}

base::TimeDelta WallClockTimeSource::CurrentMediaTime_Locked() {
  lock_.AssertAcquired();
  if (!ticking_ || playback_rate_ == 0.0)
    return base_timestamp_;

  const base::TimeTicks now = tick_clock_->NowTicks();
  // Saturates rather than overflow on absurd rates.
  return base_timestamp_ + base::TimeDelta::FromMicrosecondsD(
                               (now - reference_time_).InMicroseconds() * playback_rate_);
}

}  // namespace media
