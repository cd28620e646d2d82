/*
 * Counts samples in a fixed row of atomic counters, one per range of a BucketRanges, and merges
 * other sample sets into them. A value goes through GetBucketIndex to find its counter, while the
 * sum and the redundant count are kept through the base class. Iterator hands out a cursor that
 * reads the same counters in place and steps over the zero ones, so the vector must outlive it.
 * Merging runs the other way: AddSubtractImpl consumes a cursor and matches its entries to
 * buckets.
 */
#include "base/metrics/sample_vector.h"

#include "base/logging.h"

namespace base {

typedef HistogramBase::Count Count;
typedef HistogramBase::Sample Sample;

SampleVector::SampleVector(uint64_t id, const BucketRanges* bucket_ranges)
    : HistogramSamples(id),
      local_counts_(bucket_ranges->bucket_count()),
      counts_(local_counts_.data()),
      counts_size_(local_counts_.size()),
      bucket_ranges_(bucket_ranges) {
  CHECK_GE(bucket_ranges_->bucket_count(), 1u);
}

// local_counts_ stays empty here and counts_ points straight at the caller's memory, which must
// stay valid as long as this object and its iterators.
SampleVector::SampleVector(uint64_t id,
                           HistogramBase::AtomicCount* counts,
                           size_t /*counts_size*/,
                           Metadata* meta,
                           const BucketRanges* bucket_ranges)
    : HistogramSamples(id, meta),
      counts_(counts),
      counts_size_(bucket_ranges->bucket_count()),
      bucket_ranges_(bucket_ranges) {
  CHECK_GE(bucket_ranges_->bucket_count(), 1u);
}

SampleVector::~SampleVector() {}

void SampleVector::Accumulate(Sample value, Count count) {
  size_t bucket_index = GetBucketIndex(value);
  counts_[bucket_index].fetch_add(count, std::memory_order_relaxed);
  // Widened before multiplying: two samples of 2147483646 add 4294967292, which does not fit in 32
  // bits.
  IncreaseSum(static_cast<int64_t>(count) * value);
  IncreaseRedundantCount(count);
}

// Gives the count of the whole bucket: with boundaries 3 and 5, asking for 4 also counts the
// samples of 3.
Count SampleVector::GetCount(Sample value) const {
  return counts_[GetBucketIndex(value)].load(std::memory_order_relaxed);
}

Count SampleVector::TotalCount() const {
  // Wraps in 32 bits like the counters themselves.
  uint32_t count = 0;
  for (size_t i = 0; i < counts_size_; i++)
    count += static_cast<uint32_t>(counts_[i].load(std::memory_order_relaxed));
  return static_cast<Count>(count);
}

Count SampleVector::GetCountAtIndex(size_t bucket_index) const {
  CHECK(bucket_index < counts_size_);
  return counts_[bucket_index].load(std::memory_order_relaxed);
}

std::unique_ptr<SampleCountIterator> SampleVector::Iterator() const {
  return std::unique_ptr<SampleCountIterator>(
      new SampleVectorIterator(counts_, counts_size_, bucket_ranges_));
}

// Walks entries and buckets together in one pass, which is why the entries must be ascending. An
// entry must have exactly the boundaries of a bucket; otherwise the result is false, and entries
// merged before it stay merged. An empty iterator gives true.
bool SampleVector::AddSubtractImpl(SampleCountIterator* iter, HistogramSamples::Operator op) {
  Sample min;
  Sample max;
  Count count;
  // Entries come in ascending order; several may fall into one bucket.
  size_t index = 0;
  while (index < counts_size_ && !iter->Done()) {
    iter->Get(&min, &max, &count);
    if (min == bucket_ranges_->range(index) && max == bucket_ranges_->range(index + 1)) {
      // Negated in unsigned arithmetic: the most negative count has no
      // signed opposite, and the counter wraps anyway.
      counts_[index].fetch_add(
          op == HistogramSamples::ADD ? count
                                      : static_cast<Count>(0u - static_cast<uint32_t>(count)),
          std::memory_order_relaxed);
      iter->Next();
    } else if (min > bucket_ranges_->range(index)) {
      index++;
    } else {
      return false;
    }
  }
  return iter->Done();
}

size_t SampleVector::GetBucketIndex(Sample value) const {
  size_t bucket_count = bucket_ranges_->bucket_count();
  CHECK_GE(bucket_count, 1u);
  CHECK_GE(value, bucket_ranges_->range(0));
  CHECK_LT(value, bucket_ranges_->range(bucket_count));

  size_t under = 0;
  size_t over = bucket_count;
  size_t mid;
  // Binary search that keeps range(under) <= value < range(over). For boundaries 0, 1, 2, 3, 5, 9,
  // max and value 6, mid goes 3, 4, 5, then 4 again; that equals under, so bucket 4 (5 to 9) is
  // the answer.
  do {
    mid = under + (over - under) / 2;
    if (mid == under)
      break;
    if (bucket_ranges_->range(mid) <= value)
      under = mid;
    else
      over = mid;
  } while (true);

  CHECK_GT(bucket_ranges_->range(mid + 1), value);
  return mid;
}

SampleVectorIterator::SampleVectorIterator(const HistogramBase::AtomicCount* counts,
                                           size_t counts_size,
                                           const BucketRanges* bucket_ranges)
    : counts_(counts), counts_size_(counts_size), bucket_ranges_(bucket_ranges), index_(0) {
  // Get reads range(index_ + 1), so there must be a boundary above the last counter.
  CHECK_GE(bucket_ranges_->bucket_count(), counts_size_);
  SkipEmptyBuckets();
}

SampleVectorIterator::~SampleVectorIterator() {}

bool SampleVectorIterator::Done() const {
  return index_ >= counts_size_;
}

void SampleVectorIterator::Next() {
  CHECK(!Done());
  index_++;
  SkipEmptyBuckets();
}

void SampleVectorIterator::Get(Sample* min, Sample* max, Count* count) const {
  CHECK(!Done());
  if (min)
    *min = bucket_ranges_->range(index_);
  if (max)
    *max = bucket_ranges_->range(index_ + 1);
  // Read afresh, so a concurrent Accumulate can make it differ from the value seen when the cursor
  // stopped here.
  if (count)
    *count = counts_[index_].load(std::memory_order_relaxed);
}

bool SampleVectorIterator::GetBucketIndex(size_t* index) const {
  CHECK(!Done());
  if (index)
    *index = index_;
  return true;
}

// Leaves index_ on a nonzero counter or at counts_size_, which is what Done tests. The constructor
// and Next both rely on it.
void SampleVectorIterator::SkipEmptyBuckets() {
  while (index_ < counts_size_ && counts_[index_].load(std::memory_order_relaxed) == 0)
    index_++;
}

}  // namespace base
