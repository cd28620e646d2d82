#ifndef MEDIA_BASE_FEEDBACK_SIGNAL_ACCUMULATOR_H_
#define MEDIA_BASE_FEEDBACK_SIGNAL_ACCUMULATOR_H_

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/logging.h"
#include "base/time/time.h"

namespace media {

// Smooths a feedback signal of timestamped samples into a running average
// whose step response is a hold curve set by |half_life|: each report moves
// the average toward the new value by elapsed / (half_life + elapsed) of the
// remaining distance, so one a half-life after the previous goes halfway.
//
// Samples at one timestamp count as one sample of their largest value;
// samples older than the latest accepted one are refused. Reset() must be
// called before the first Update().
//
// |TimeType| is ordered and its differences are base::TimeDeltas, as with
// base::TimeTicks.
template <typename TimeType>
class FeedbackSignalAccumulator {
 public:
  explicit FeedbackSignalAccumulator(base::TimeDelta half_life)
      : half_life_(half_life),
        reset_time_(),
        average_(std::numeric_limits<double>::quiet_NaN()),
        update_value_(0.0),
        update_time_(),
        prior_average_(0.0),
        prior_update_time_() {}

  // Restarts the signal at |starting_value| as of |timestamp|.
  void Reset(double starting_value, TimeType timestamp) {
    reset_time_ = update_time_ = prior_update_time_ = timestamp;
    average_ = update_value_ = prior_average_ = starting_value;
  }

  // Offers one sample. Returns false when it is older than the latest
  // accepted sample, true otherwise (even when it changes nothing).
  bool Update(double value, TimeType timestamp) {
    CHECK(!std::isnan(average_)) << "Reset() must be called once.";

    if (timestamp < update_time_)
      return false;

    if (timestamp == update_time_) {
      if (timestamp == reset_time_) {
        // No later sample since the reset: a larger one replaces the
        // starting value outright.
        update_value_ = std::max(value, update_value_);
        average_ = update_value_;
        prior_average_ = update_value_;
        return true;
      }
      if (value <= update_value_)
        return true;
      // Recompute from the same prior state, so that rising samples at one
      // timestamp end where one sample of the largest would.
      update_value_ = value;
    } else {
      prior_average_ = average_;
      prior_update_time_ = update_time_;
      update_value_ = value;
      update_time_ = timestamp;
    }

    const double elapsed_us =
        static_cast<double>((update_time_ - prior_update_time_).InMicroseconds());
    const double half_life_us = static_cast<double>(half_life_.InMicroseconds());
    const double weight = elapsed_us / (half_life_us + elapsed_us);
    average_ = (1.0 - weight) * prior_average_ + weight * update_value_;
    CHECK(std::isfinite(average_));
    return true;
  }

  double current() const { return average_; }
  TimeType reset_time() const { return reset_time_; }
  TimeType update_time() const { return update_time_; }

 private:
  const base::TimeDelta half_life_;
  TimeType reset_time_;
  double average_;  // NaN until the first Reset().
  double update_value_;
  TimeType update_time_;
  // The average as it stood before the samples at |update_time_| arrived.
  double prior_average_;
  TimeType prior_update_time_;
};

}  // namespace media

#endif  // MEDIA_BASE_FEEDBACK_SIGNAL_ACCUMULATOR_H_
