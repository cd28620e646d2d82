/*
 * Declares an in-memory sample set that keeps its counts in an ordered map behind the
 * HistogramSamples interface. Iterators walk that map directly, so the set must outlive them.
 */
#ifndef BASE_METRICS_SAMPLE_MAP_H_
#define BASE_METRICS_SAMPLE_MAP_H_

#include <stdint.h>

#include <map>
#include <memory>

#include "base/macros.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"

namespace base {

// One count per distinct value. Not thread-safe: its owner serialises use.
class SampleMap : public HistogramSamples {
 public:
  SampleMap();
  explicit SampleMap(uint64_t id);
  ~SampleMap() override;

  void Accumulate(HistogramBase::Sample value, HistogramBase::Count count) override;
  HistogramBase::Count GetCount(HistogramBase::Sample value) const override;
  HistogramBase::Count TotalCount() const override;
  std::unique_ptr<SampleCountIterator> Iterator() const override;

 protected:
  bool AddSubtractImpl(SampleCountIterator* iter, HistogramSamples::Operator op) override;

 private:
  // An entry appears when its value is first added or subtracted and stays even if its count
  // returns to 0; iteration skips such entries.
  std::map<HistogramBase::Sample, HistogramBase::Count> sample_counts_;

  DISALLOW_COPY_AND_ASSIGN(SampleMap);
};

}  // namespace base

#endif  // BASE_METRICS_SAMPLE_MAP_H_
