#ifndef MEDIA_FILTERS_VIDEO_CADENCE_ESTIMATOR_H_
#define MEDIA_FILTERS_VIDEO_CADENCE_ESTIMATOR_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/macros.h"
#include "base/time/time.h"

namespace media {

// Finds the repeating pattern of render intervals per frame ("[3:2]" for 24
// fps on 60 Hz) whose drift stays acceptable for long enough, and damps
// changes of it with a hysteresis so a noisy duration estimate can't make it
// oscillate.
class VideoCadenceEstimator {
 public:
  // Entry i is how many render intervals frame i of the pattern is shown.
  typedef std::vector<int> Cadence;

  // A cadence is only accepted when its drift stays within the acceptable
  // drift for at least |minimum_time_until_max_drift|.
  explicit VideoCadenceEstimator(base::TimeDelta minimum_time_until_max_drift);
  ~VideoCadenceEstimator();

  // Forgets the cadence; the variable-frame-rate verdict is kept.
  void Reset();

  // Returns true when the cadence in force changed, also to or from none.
  bool UpdateCadenceEstimate(base::TimeDelta render_interval,
                             base::TimeDelta frame_duration,
                             base::TimeDelta frame_duration_deviation,
                             base::TimeDelta max_acceptable_drift);

  bool has_cadence() const { return !cadence_.empty(); }

  // Ideal render count of |frame_number|; needs a cadence.
  int GetCadenceForFrame(uint64_t frame_number) const;

  // "[3:2]"; "[]" for none.
  std::string CadenceToString(const Cadence& cadence) const;

  size_t cadence_size_for_testing() const { return cadence_.size(); }
  std::string GetCadenceForTesting() const { return CadenceToString(cadence_); }
  void set_cadence_hysteresis_threshold_for_testing(base::TimeDelta threshold) {
    cadence_hysteresis_threshold_ = threshold;
  }

 private:
  Cadence CalculateCadence(base::TimeDelta render_interval,
                           base::TimeDelta frame_duration,
                           base::TimeDelta max_acceptable_drift,
                           base::TimeDelta* time_until_max_drift) const;

  Cadence cadence_;
  Cadence pending_cadence_;
  int render_intervals_cadence_held_;
  base::TimeDelta cadence_hysteresis_threshold_;
  bool first_update_call_;
  int cadence_changes_;
  const base::TimeDelta minimum_time_until_max_drift_;
  bool is_variable_frame_rate_;

  DISALLOW_COPY_AND_ASSIGN(VideoCadenceEstimator);
};

// A cadence of |n| entries summing to |k|, each running sum within half an
// interval of the ideal; the first entry is 1 when k < n.
VideoCadenceEstimator::Cadence ConstructCadence(int k, int n);

}  // namespace media

#endif  // MEDIA_FILTERS_VIDEO_CADENCE_ESTIMATOR_H_
