/*
 * Declares a bucketed sample set and the cursor that walks its nonempty buckets. Both reach the
 * counters through a raw pointer and take the bucket boundaries from a shared BucketRanges that
 * neither owns. The counters must therefore stay put and the ranges must stay alive while either
 * object is in use.
 */
#ifndef BASE_METRICS_SAMPLE_VECTOR_H_
#define BASE_METRICS_SAMPLE_VECTOR_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include "base/macros.h"
#include "base/metrics/bucket_ranges.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"

namespace base {

// One atomic counter per bucket, on the heap or in persistent memory.
class SampleVector : public HistogramSamples {
 public:
  SampleVector(uint64_t id, const BucketRanges* bucket_ranges);
  // Counts into |counts|, which must hold bucket_count() counters; |counts|
  // and |meta| are not owned.
  SampleVector(uint64_t id,
               HistogramBase::AtomicCount* counts,
               size_t counts_size,
               Metadata* meta,
               const BucketRanges* bucket_ranges);
  ~SampleVector() override;

  void Accumulate(HistogramBase::Sample value, HistogramBase::Count count) override;
  HistogramBase::Count GetCount(HistogramBase::Sample value) const override;
  HistogramBase::Count TotalCount() const override;
  std::unique_ptr<SampleCountIterator> Iterator() const override;

  HistogramBase::Count GetCountAtIndex(size_t bucket_index) const;

 protected:
  bool AddSubtractImpl(SampleCountIterator* iter, HistogramSamples::Operator op) override;

  virtual size_t GetBucketIndex(HistogramBase::Sample value) const;

 private:
  // Backing store for the heap case, empty when the counters are supplied by the caller. It is
  // declared before counts_ and counts_size_ because their initializers read it, and is not
  // resized later, since counts_ points into it.
  std::vector<HistogramBase::AtomicCount> local_counts_;
  HistogramBase::AtomicCount* counts_;
  // Equal to the bucket count of bucket_ranges_ in both constructors, so range(i + 1) exists for
  // every valid index i.
  const size_t counts_size_;
  const BucketRanges* const bucket_ranges_;

  DISALLOW_COPY_AND_ASSIGN(SampleVector);
};

class SampleVectorIterator : public SampleCountIterator {
 public:
  SampleVectorIterator(const HistogramBase::AtomicCount* counts,
                       size_t counts_size,
                       const BucketRanges* bucket_ranges);
  ~SampleVectorIterator() override;

  bool Done() const override;
  void Next() override;
  void Get(HistogramBase::Sample* min,
           HistogramBase::Sample* max,
           HistogramBase::Count* count) const override;
  bool GetBucketIndex(size_t* index) const override;

 private:
  void SkipEmptyBuckets();

  // Borrowed from the vector, not copied: samples added during a walk can show up in it.
  const HistogramBase::AtomicCount* counts_;
  size_t counts_size_;
  const BucketRanges* bucket_ranges_;
  // Bucket under the cursor; counts_size_ means the walk is over.
  size_t index_;
};

}  // namespace base

#endif  // BASE_METRICS_SAMPLE_VECTOR_H_
