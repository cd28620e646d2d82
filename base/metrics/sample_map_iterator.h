#ifndef BASE_METRICS_SAMPLE_MAP_ITERATOR_H_
#define BASE_METRICS_SAMPLE_MAP_ITERATOR_H_

#include <stdint.h>

#include <map>

#include "base/logging.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"

namespace base {
namespace internal {

inline HistogramBase::Count CountOf(HistogramBase::Count count) {
  return count;
}
inline HistogramBase::Count CountOf(const HistogramBase::Count* count) {
  return *count;
}

// Walks the entries of a value-keyed sample set whose count is not 0, in
// ascending order; each entry covers [value, value + 1), wrapping at the
// largest value. The map holds counts or pointers to them.
template <typename CountType>
class SampleMapIterator : public SampleCountIterator {
 public:
  typedef std::map<HistogramBase::Sample, CountType> SampleToCountMap;

  explicit SampleMapIterator(const SampleToCountMap& sample_counts)
      : iter_(sample_counts.begin()), end_(sample_counts.end()) {
    SkipEmptyBuckets();
  }

  bool Done() const override { return iter_ == end_; }

  void Next() override {
    CHECK(!Done());
    ++iter_;
    SkipEmptyBuckets();
  }

  void Get(HistogramBase::Sample* min,
           HistogramBase::Sample* max,
           HistogramBase::Count* count) const override {
    CHECK(!Done());
    if (min)
      *min = iter_->first;
    if (max)
      *max = static_cast<HistogramBase::Sample>(static_cast<uint32_t>(iter_->first) + 1u);
    if (count)
      *count = CountOf(iter_->second);
  }

 private:
  void SkipEmptyBuckets() {
    while (!Done() && CountOf(iter_->second) == 0)
      ++iter_;
  }

  typename SampleToCountMap::const_iterator iter_;
  const typename SampleToCountMap::const_iterator end_;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_METRICS_SAMPLE_MAP_ITERATOR_H_
