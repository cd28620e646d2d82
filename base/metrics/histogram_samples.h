#ifndef BASE_METRICS_HISTOGRAM_SAMPLES_H_
#define BASE_METRICS_HISTOGRAM_SAMPLES_H_

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <memory>

#include "base/macros.h"
#include "base/metrics/histogram_base.h"

namespace base {

class Pickle;
class PickleIterator;
class SampleCountIterator;

// A histogram's data: an id (the name hash), the running sum, a redundant
// sample count kept apart from the counters so the two can be compared, and
// the per-bucket or per-value counts of a subclass.
class HistogramSamples {
 public:
  // Lies in the shared segment for persistent histograms: 24 bytes, in this
  // order, 8-byte aligned.
  struct Metadata {
    uint64_t id = 0;
    std::atomic<int64_t> sum{0};
    std::atomic<int32_t> redundant_count{0};
  };

  enum Operator { ADD = 0, SUBTRACT = 1 };

  explicit HistogramSamples(uint64_t id);
  HistogramSamples(uint64_t id, Metadata* meta);
  virtual ~HistogramSamples();

  virtual void Accumulate(HistogramBase::Sample value, HistogramBase::Count count) = 0;
  virtual HistogramBase::Count GetCount(HistogramBase::Sample value) const = 0;
  virtual HistogramBase::Count TotalCount() const = 0;

  virtual void Add(const HistogramSamples& other);
  // Reads what Serialize wrote; false when the sums are missing or a
  // triple fits no bucket (what came before it is already applied).
  virtual bool AddFromPickle(PickleIterator* iter);
  virtual void Subtract(const HistogramSamples& other);

  virtual std::unique_ptr<SampleCountIterator> Iterator() const = 0;
  // Sum, redundant count, then (min, max, count) per non-empty entry.
  virtual bool Serialize(Pickle* pickle) const;

  uint64_t id() const { return meta_->id; }
  int64_t sum() const { return meta_->sum.load(std::memory_order_relaxed); }
  HistogramBase::Count redundant_count() const {
    return meta_->redundant_count.load(std::memory_order_relaxed);
  }

 protected:
  virtual bool AddSubtractImpl(SampleCountIterator* iter, Operator op) = 0;

  void IncreaseSum(int64_t diff);
  void IncreaseRedundantCount(HistogramBase::Count diff);

 private:
  Metadata local_meta_;
  Metadata* meta_;

  DISALLOW_COPY_AND_ASSIGN(HistogramSamples);
};

// Walks the non-empty entries of a sample set in ascending order.
class SampleCountIterator {
 public:
  virtual ~SampleCountIterator();

  virtual bool Done() const = 0;
  virtual void Next() = 0;
  // Any pointer may be null.
  virtual void Get(HistogramBase::Sample* min,
                   HistogramBase::Sample* max,
                   HistogramBase::Count* count) const = 0;
  // Only an iterator over a bucket array knows its index.
  virtual bool GetBucketIndex(size_t* index) const;
};

}  // namespace base

#endif  // BASE_METRICS_HISTOGRAM_SAMPLES_H_
