#include "base/metrics/sample_map.h"

#include "base/logging.h"

namespace base {

typedef HistogramBase::Count Count;
typedef HistogramBase::Sample Sample;

namespace {

// Walks the entries with a non-zero count; each covers [value, value + 1).
class SampleMapIterator : public SampleCountIterator {
 public:
  typedef std::map<Sample, Count> SampleToCountMap;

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

  void Get(Sample* min, Sample* max, Count* count) const override {
    CHECK(!Done());
    if (min)
      *min = iter_->first;
    if (max)
      *max = static_cast<Sample>(static_cast<uint32_t>(iter_->first) + 1u);
    if (count)
      *count = iter_->second;
  }

 private:
  void SkipEmptyBuckets() {
    while (!Done() && iter_->second == 0)
      ++iter_;
  }

  SampleToCountMap::const_iterator iter_;
  const SampleToCountMap::const_iterator end_;
};

}  // namespace

SampleMap::SampleMap() : SampleMap(0) {}

SampleMap::SampleMap(uint64_t id) : HistogramSamples(id) {}

SampleMap::~SampleMap() {}

void SampleMap::Accumulate(Sample value, Count count) {
  sample_counts_[value] += count;
  IncreaseSum(static_cast<int64_t>(count) * value);
  IncreaseRedundantCount(count);
}

Count SampleMap::GetCount(Sample value) const {
  auto it = sample_counts_.find(value);
  return it == sample_counts_.end() ? 0 : it->second;
}

Count SampleMap::TotalCount() const {
  uint32_t count = 0;
  for (const auto& entry : sample_counts_)
    count += static_cast<uint32_t>(entry.second);
  return static_cast<Count>(count);
}

std::unique_ptr<SampleCountIterator> SampleMap::Iterator() const {
  return std::unique_ptr<SampleCountIterator>(new SampleMapIterator(sample_counts_));
}

bool SampleMap::AddSubtractImpl(SampleCountIterator* iter, Operator op) {
  Sample min;
  Sample max;
  Count count;
  for (; !iter->Done(); iter->Next()) {
    iter->Get(&min, &max, &count);
    if (static_cast<uint32_t>(min) + 1u != static_cast<uint32_t>(max))
      return false;
    sample_counts_[min] += (op == HistogramSamples::ADD) ? count : -count;
  }
  return true;
}

}  // namespace base
