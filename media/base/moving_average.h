#ifndef MEDIA_BASE_MOVING_AVERAGE_H_
#define MEDIA_BASE_MOVING_AVERAGE_H_

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "base/macros.h"
#include "base/time/time.h"

namespace media {

// The mean and standard deviation of the last |depth| samples, in constant
// time per sample.
class MovingAverage {
 public:
  explicit MovingAverage(size_t depth);
  ~MovingAverage();

  void AddSample(base::TimeDelta sample);

  // Both need at least one sample since construction or Reset().
  base::TimeDelta Average() const;
  base::TimeDelta Deviation() const;

  // Forgets every sample; the depth stays.
  void Reset();

  // Samples added since construction or Reset().
  uint64_t count() const { return count_; }

 private:
  // The number of samples in the window.
  uint64_t WindowSize() const;

  const size_t depth_;

  // Keeps growing past |depth_|; sample k lives in slot k % |depth_|.
  uint64_t count_;
  std::vector<base::TimeDelta> samples_;

  // Sums over the window; unwritten slots hold zero and add nothing.
  base::TimeDelta total_;
  uint64_t square_sum_us_;

  DISALLOW_COPY_AND_ASSIGN(MovingAverage);
};

}  // namespace media

#endif  // MEDIA_BASE_MOVING_AVERAGE_H_
