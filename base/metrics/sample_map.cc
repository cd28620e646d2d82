/*
 * Implements the sample set kept in ordinary process memory, with one map entry per value. Single
 * samples and merges from another set's iterator both add to the entries with wrapping arithmetic,
 * and lookups and totals read them back.
 */
#include "base/metrics/sample_map.h"

#include "base/logging.h"
#include "base/metrics/sample_map_iterator.h"

namespace base {

typedef HistogramBase::Count Count;
typedef HistogramBase::Sample Sample;

namespace {

// Counts wrap, as the atomic counters of the other sample stores do; counts
// read from a pickle may be anything.
Count WrappingAdd(Count a, Count b) {
  // 2147483647 + 1 gives -2147483648 here; adding the signed values directly would be undefined
  // behaviour.
  return static_cast<Count>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

SampleMap::SampleMap() : SampleMap(0) {}

SampleMap::SampleMap(uint64_t id) : HistogramSamples(id) {}

SampleMap::~SampleMap() {}

void SampleMap::Accumulate(Sample value, Count count) {
  sample_counts_[value] = WrappingAdd(sample_counts_[value], count);
  IncreaseSum(static_cast<int64_t>(count) * value);
  IncreaseRedundantCount(count);
}

Count SampleMap::GetCount(Sample value) const {
  // Uses find because operator[] would insert an entry for a value that is only being read.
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
  return std::unique_ptr<SampleCountIterator>(
      new internal::SampleMapIterator<Count>(sample_counts_));
}

bool SampleMap::AddSubtractImpl(SampleCountIterator* iter, Operator op) {
  Sample min;
  Sample max;
  Count count;
  for (; !iter->Done(); iter->Next()) {
    iter->Get(&min, &max, &count);
    if (static_cast<uint32_t>(min) + 1u != static_cast<uint32_t>(max))
      return false;
    // Negating in unsigned form is defined even for the smallest Count. Unlike the persistent set,
    // this one may go below 0: 3 minus 5 is stored as -2.
    const Count delta = (op == HistogramSamples::ADD)
                            ? count
                            : static_cast<Count>(0u - static_cast<uint32_t>(count));
    sample_counts_[min] = WrappingAdd(sample_counts_[min], delta);
  }
  return true;
}

}  // namespace base
