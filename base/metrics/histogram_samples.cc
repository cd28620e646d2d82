/*
 * Keeps the running totals of a sample set and moves whole sets between objects and pickles.
 * Adding and subtracting first adjust the sum and redundant count through meta_, then pass an
 * iterator to the subclass's AddSubtractImpl, which applies the separate counts. Serialized
 * triples have no length in front, so their reader stops when the data runs out.
 */
#include "base/metrics/histogram_samples.h"

#include "base/logging.h"
#include "base/pickle.h"

namespace base {

namespace {

// The (min, max, count) triples that follow the sums of a serialized set;
// the first incomplete triple ends them.
class SampleCountPickleIterator : public SampleCountIterator {
 public:
  // Loads the first triple at once, so Done() answers correctly before the first Next().
  explicit SampleCountPickleIterator(PickleIterator* iter) : iter_(iter) { Next(); }

  bool Done() const override { return is_done_; }

  void Next() override {
    CHECK(!Done());
    // One or two leftover ints also end the walk; the half-filled fields stay unreadable because
    // Get() checks Done().
    if (!iter_->ReadInt(&min_) || !iter_->ReadInt(&max_) || !iter_->ReadInt(&count_))
      is_done_ = true;
  }

  void Get(HistogramBase::Sample* min,
           HistogramBase::Sample* max,
           HistogramBase::Count* count) const override {
    CHECK(!Done());
    if (min)
      *min = min_;
    if (max)
      *max = max_;
    if (count)
      *count = count_;
  }

 private:
  PickleIterator* const iter_;
  HistogramBase::Sample min_ = 0;
  HistogramBase::Sample max_ = 0;
  HistogramBase::Count count_ = 0;
  bool is_done_ = false;
};

}  // namespace

// Without an outside record the totals live in the object, and meta_ hides the difference from the
// other methods.
HistogramSamples::HistogramSamples(uint64_t id) : meta_(&local_meta_) {
  meta_->id = id;
}

// The record is not owned or freed here, so it must outlive this object.
HistogramSamples::HistogramSamples(uint64_t id, Metadata* meta) : meta_(meta) {
  CHECK(meta_->id == 0 || meta_->id == id);
  // A record met for the first time gets its owner's id.
  if (!meta_->id)
    meta_->id = id;
}

HistogramSamples::~HistogramSamples() {}

void HistogramSamples::Add(const HistogramSamples& other) {
  IncreaseSum(other.sum());
  IncreaseRedundantCount(other.redundant_count());
  bool success = AddSubtractImpl(other.Iterator().get(), ADD);
  CHECK(success);
}

bool HistogramSamples::AddFromPickle(PickleIterator* iter) {
  int64_t sum;
  HistogramBase::Count redundant_count;
  if (!iter->ReadInt64(&sum) || !iter->ReadInt(&redundant_count))
    return false;
  IncreaseSum(sum);
  IncreaseRedundantCount(redundant_count);
  SampleCountPickleIterator pickle_iter(iter);
  return AddSubtractImpl(&pickle_iter, ADD);
}

void HistogramSamples::Subtract(const HistogramSamples& other) {
  IncreaseSum(-other.sum());
  IncreaseRedundantCount(-other.redundant_count());
  bool success = AddSubtractImpl(other.Iterator().get(), SUBTRACT);
  CHECK(success);
}

bool HistogramSamples::Serialize(Pickle* pickle) const {
  pickle->WriteInt64(sum());
  pickle->WriteInt(redundant_count());
  HistogramBase::Sample min;
  HistogramBase::Sample max;
  HistogramBase::Count count;
  for (std::unique_ptr<SampleCountIterator> it = Iterator(); !it->Done(); it->Next()) {
    it->Get(&min, &max, &count);
    pickle->WriteInt(min);
    pickle->WriteInt(max);
    pickle->WriteInt(count);
  }
  return true;
}

void HistogramSamples::IncreaseSum(int64_t diff) {
  // Relaxed order makes each total atomic by itself; a concurrent reader may see the new sum with
  // the old counts.
  meta_->sum.fetch_add(diff, std::memory_order_relaxed);
}

void HistogramSamples::IncreaseRedundantCount(HistogramBase::Count diff) {
  meta_->redundant_count.fetch_add(diff, std::memory_order_relaxed);
}

SampleCountIterator::~SampleCountIterator() {}

bool SampleCountIterator::GetBucketIndex(size_t* /*index*/) const {
  CHECK(!Done());
  return false;
}

}  // namespace base
