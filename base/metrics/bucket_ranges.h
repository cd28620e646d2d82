#ifndef BASE_METRICS_BUCKET_RANGES_H_
#define BASE_METRICS_BUCKET_RANGES_H_

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "base/macros.h"
#include "base/metrics/histogram_base.h"

namespace base {

// The boundaries of a bucketed histogram: bucket i holds the samples at
// least range(i) and below range(i + 1). Shared by every histogram with the
// same boundaries and never changed once registered.
class BucketRanges {
 public:
  typedef std::vector<HistogramBase::Sample> Ranges;

  explicit BucketRanges(size_t num_ranges);
  ~BucketRanges();

  size_t size() const { return ranges_.size(); }
  HistogramBase::Sample range(size_t i) const { return ranges_[i]; }
  void set_range(size_t i, HistogramBase::Sample value);
  uint32_t checksum() const { return checksum_; }
  void set_checksum(uint32_t checksum) { checksum_ = checksum; }

  size_t bucket_count() const { return ranges_.size() - 1; }

  // CRC-32 of the entries, seeded with their number.
  uint32_t CalculateChecksum() const;
  bool HasValidChecksum() const;
  void ResetChecksum();

  bool Equals(const BucketRanges* other) const;

 private:
  Ranges ranges_;
  uint32_t checksum_ = 0;

  DISALLOW_COPY_AND_ASSIGN(BucketRanges);
};

}  // namespace base

#endif  // BASE_METRICS_BUCKET_RANGES_H_
