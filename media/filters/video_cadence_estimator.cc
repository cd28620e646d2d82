/*
 * Chooses how many render intervals each frame should be shown for and decides when a new choice
 * replaces the one in force. UpdateCadenceEstimate is the entry point: it drops the cadence for
 * variable frame rates, otherwise asks CalculateCadence for a candidate and adopts it once it has
 * held for the hysteresis time. CalculateCadence picks the ratio of intervals to frames, and
 * ConstructCadence spreads it over the pattern. GetCadenceForFrame may only be called while a
 * cadence is in force.
 */
#include "media/filters/video_cadence_estimator.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "base/logging.h"
#include "base/metrics/histogram.h"

namespace media {

namespace {

// The longest pattern considered.
const int kMaxCadenceSize = 5;

void HistogramCadenceChangeCount(int cadence_changes) {
  // Static, so the histogram is looked up once. Each sample is the running count: two changes
  // after the first update add 0, 1 and 2.
  static base::HistogramBase* histogram = base::Histogram::FactoryGet(
      "Media.VideoRenderer.CadenceChanges", 1, 10, 10,
      base::HistogramBase::kFlagUma);
  histogram->Add(cadence_changes);
}

}  // namespace

VideoCadenceEstimator::Cadence ConstructCadence(int k, int n) {
  const int quotient = k / n;
  VideoCadenceEstimator::Cadence output(n, 0);
  // Doubled to keep the half-interval rounding in integers.
  int64_t target = 0;
  int64_t accumulated = 0;
  for (int i = 0; i < n; ++i) {
    target += 2 * static_cast<int64_t>(k);
    // Rounds up when the shortfall against the ideal running total is at least half an interval
    // more than the quotient. For k = 5, n = 2 the first test is 10 >= 10, giving 3; the second is
    // 20 - 12 = 8 >= 10, giving 2, hence [3:2]. When k < n the first entry is forced to 1, so the
    // pattern never opens with a skipped frame.
    const bool round_up = (i == 0 && k < n) ||
                          target - 2 * accumulated >= static_cast<int64_t>(n) * (2 * quotient + 1);
    output[i] = round_up ? quotient + 1 : quotient;
    accumulated += static_cast<int64_t>(output[i]) * n;
  }
  return output;
}

VideoCadenceEstimator::VideoCadenceEstimator(base::TimeDelta minimum_time_until_max_drift)
    : render_intervals_cadence_held_(0),
      cadence_hysteresis_threshold_(base::TimeDelta::FromMilliseconds(100)),
      first_update_call_(true),
      cadence_changes_(0),
      minimum_time_until_max_drift_(minimum_time_until_max_drift),
      is_variable_frame_rate_(false) {}

VideoCadenceEstimator::~VideoCadenceEstimator() {}

void VideoCadenceEstimator::Reset() {
  cadence_.clear();
  pending_cadence_.clear();
  render_intervals_cadence_held_ = 0;
  cadence_changes_ = 0;
  first_update_call_ = true;
}

bool VideoCadenceEstimator::UpdateCadenceEstimate(base::TimeDelta render_interval,
                                                  base::TimeDelta frame_duration,
                                                  base::TimeDelta frame_duration_deviation,
                                                  base::TimeDelta max_acceptable_drift) {
  CHECK(render_interval > base::TimeDelta());
  CHECK(frame_duration > base::TimeDelta());

  // Between the two limits the previous verdict stands, so a deviation hovering around half a
  // render interval doesn't flip it. At a 20 ms interval it turns on above 11 ms and off below 9
  // ms.
  if (frame_duration_deviation > render_interval * 0.55)
    is_variable_frame_rate_ = true;
  else if (frame_duration_deviation < render_interval * 0.45)
    is_variable_frame_rate_ = false;

  if (is_variable_frame_rate_) {
    render_intervals_cadence_held_ = 0;
    const bool had_cadence = has_cadence();
    cadence_.clear();
    return had_cadence;
  }

  base::TimeDelta time_until_max_drift;
  const Cadence new_cadence =
      CalculateCadence(render_interval, frame_duration, max_acceptable_drift, &time_until_max_drift);

  // Records a 0 once after construction or Reset, so that playback without any change is counted
  // too. Updates that return early for a variable frame rate don't use it up.
  if (first_update_call_) {
    CHECK(cadence_changes_ == 0);
    first_update_call_ = false;
    HistogramCadenceChangeCount(0);
  }

  if (new_cadence == cadence_) {
    // Falling back to the cadence in force cancels the candidate's progress. The pending cadence
    // itself stays, but its count starts over from 1 if it returns.
    render_intervals_cadence_held_ = 0;
    return false;
  }

  // A different candidate restarts the count. When one render interval already covers the
  // threshold this is skipped and the switch below happens at once.
  if (new_cadence != pending_cadence_ && cadence_hysteresis_threshold_ > render_interval) {
    pending_cadence_ = new_cadence;
    render_intervals_cadence_held_ = 1;
    DVLOG(2) << "Hysteresis prevented cadence switch: " << CadenceToString(cadence_) << " -> "
             << CadenceToString(new_cadence);
    return false;
  }

  ++render_intervals_cadence_held_;
  // Treats each update as one render interval. With the 100 ms threshold and 20 ms intervals, a
  // candidate takes over on its fifth update in a row; an empty candidate has to wait just as
  // long.
  if (render_interval * render_intervals_cadence_held_ >= cadence_hysteresis_threshold_) {
    DVLOG(1) << "Cadence switch: " << CadenceToString(cadence_) << " -> "
             << CadenceToString(new_cadence)
             << " :: Time until drift exceeded: " << time_until_max_drift;
    cadence_ = new_cadence;
    ++cadence_changes_;
    HistogramCadenceChangeCount(cadence_changes_);
    return true;
  }

  DVLOG(2) << "Hysteresis prevented cadence switch: " << CadenceToString(cadence_) << " -> "
           << CadenceToString(new_cadence);
  return false;
}

int VideoCadenceEstimator::GetCadenceForFrame(uint64_t frame_number) const {
  // Also guards the modulo below, which would divide by zero without a cadence.
  CHECK(has_cadence());
  return cadence_[frame_number % cadence_.size()];
}

VideoCadenceEstimator::Cadence VideoCadenceEstimator::CalculateCadence(
    base::TimeDelta render_interval,
    base::TimeDelta frame_duration,
    base::TimeDelta max_acceptable_drift,
    base::TimeDelta* time_until_max_drift) const {
  // Render intervals per frame: 2.5 for 24 fps on 60 Hz.
  const double perfect_cadence = frame_duration.InSecondsF() / render_interval.InSecondsF();
  // Frames lasting more render intervals than a cadence can count (at a
  // playback rate near zero) have none.
  if (!(perfect_cadence * kMaxCadenceSize < std::numeric_limits<int>::max()))
    return Cadence();

  // The drift can't build up within the required time: any rounding will do.
  if (max_acceptable_drift >= minimum_time_until_max_drift_) {
    int cadence_value = static_cast<int>(std::round(perfect_cadence));
    // A frame much shorter than the render interval rounds to 0, which would be the divisor below;
    // it is shown for one interval instead.
    if (cadence_value == 0)
      cadence_value = 1;
    const double error = std::fabs(1.0 - perfect_cadence / cadence_value);
    *time_until_max_drift = max_acceptable_drift / error;
    return Cadence(1, cadence_value);
  }

  // Below 1 here, because larger values took the branch above; that keeps the divisor 1 - ratio
  // positive.
  const double ratio = max_acceptable_drift.InSecondsF() / minimum_time_until_max_drift_.InSecondsF();
  const double lowest = perfect_cadence / (1.0 + ratio);
  const double highest = perfect_cadence / (1.0 - ratio);

  int best_k = 0;
  int best_n = 0;
  double best_error = 0;
  for (int n = 1; n <= kMaxCadenceSize; ++n) {
    // Skips a length when no whole number of intervals lies in the tolerated range. For 2.5 with a
    // ratio of 0.002, n = 1 spans about 2.495 to 2.505 and fails, while n = 2 spans 4.99 to 5.01
    // and gives k = 5.
    if (std::floor(lowest * n) >= std::floor(highest * n))
      continue;
    const int k = static_cast<int>(std::round(perfect_cadence * n));
    const double error = std::fabs(1.0 - perfect_cadence * n / k);
    // A longer pattern has to earn its length.
    if (best_n == 0 || error < 0.99 * best_error) {
      best_k = k;
      best_n = n;
      best_error = error;
    }
  }

  if (best_n == 0)
    return Cadence();

  *time_until_max_drift = max_acceptable_drift / best_error;
  return ConstructCadence(best_k, best_n);
}

std::string VideoCadenceEstimator::CadenceToString(const Cadence& cadence) const {
  std::ostringstream os;
  os << "[";
  for (size_t i = 0; i < cadence.size(); ++i) {
    if (i)
      os << ":";
    os << cadence[i];
  }
  os << "]";
  return os.str();
}

}  // namespace media
