/*
 * Keeps a ring of samples with running sums of the values and their squares, so the statistics
 * never rescan the window.
 */
#include "media/base/moving_average.h"

#include <algorithm>
#include <cmath>

#include "base/logging.h"

namespace media {

MovingAverage::MovingAverage(size_t depth)
    : depth_(depth), count_(0), samples_(depth_), square_sum_us_(0) {
  DCHECK_GT(depth_, 0u);
}

MovingAverage::~MovingAverage() = default;

void MovingAverage::AddSample(base::TimeDelta sample) {
  base::TimeDelta& slot = samples_[count_++ % depth_];
  // With depth 2, samples of 1, 3 and 5 s give totals of 1, 4 and 4 + 5 - 1 = 8 s.
  total_ += sample - slot;

  // Wrapping arithmetic: the old square always left the sum it entered.
  const uint64_t sample_us = static_cast<uint64_t>(sample.InMicroseconds());
  const uint64_t slot_us = static_cast<uint64_t>(slot.InMicroseconds());
  square_sum_us_ += sample_us * sample_us - slot_us * slot_us;

  // Must come last: |slot| is a reference and holds the outgoing sample until here.
  slot = sample;
}

uint64_t MovingAverage::WindowSize() const {
  return std::min(static_cast<uint64_t>(depth_), count_);
}

base::TimeDelta MovingAverage::Average() const {
  DCHECK_GT(count_, 0u);
  return total_ / static_cast<int64_t>(WindowSize());
}

base::TimeDelta MovingAverage::Deviation() const {
  DCHECK_GT(count_, 0u);
  const double size = static_cast<double>(WindowSize());
  const double average_us = total_.InMicroseconds() / size;
  // Mean of the squares less the square of the mean. Rounding can take it just below zero, where
  // sqrt would give NaN, hence the clamp.
  const double variance = static_cast<double>(square_sum_us_) / size - average_us * average_us;
  return base::TimeDelta::FromMicroseconds(
      static_cast<int64_t>(std::sqrt(std::max(0.0, variance))));
}

void MovingAverage::Reset() {
  count_ = 0;
  total_ = base::TimeDelta();
  square_sum_us_ = 0;
  // Later samples subtract what their slot holds, so stale values would corrupt the zeroed sums.
  std::fill(samples_.begin(), samples_.end(), base::TimeDelta());
}

}  // namespace media
