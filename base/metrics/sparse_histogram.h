/*
 * Declares a histogram that stores exact values in two sample sets, one with everything recorded
 * and one with what has been reported as deltas. The constructors are private, so objects come
 * from FactoryGet, which registers them, or from PersistentCreate, which leaves that to its
 * caller. The snapshot methods return sets that the caller owns.
 */
#ifndef BASE_METRICS_SPARSE_HISTOGRAM_H_
#define BASE_METRICS_SPARSE_HISTOGRAM_H_

#include <stdint.h>

#include <memory>
#include <string>

#include "base/macros.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"
#include "base/synchronization/lock.h"

namespace base {

class PersistentHistogramAllocator;
class SampleMap;

// One count per distinct value, for values with no useful bucketing (error
// numbers, enumerations with gaps). Every value is kept as it is.
class SparseHistogram : public HistogramBase {
 public:
  // Never null; the caller never frees it.
  static HistogramBase* FactoryGet(const std::string& name, int32_t flags);

  // A histogram whose two sample sets live in |allocator|'s segment.
  static std::unique_ptr<HistogramBase> PersistentCreate(PersistentHistogramAllocator* allocator,
                                                         const std::string& name,
                                                         HistogramSamples::Metadata* meta,
                                                         HistogramSamples::Metadata* logged_meta);

  ~SparseHistogram() override;

  uint64_t name_hash() const override;
  HistogramType GetHistogramType() const override;
  bool HasConstructionArguments(Sample expected_minimum,
                                Sample expected_maximum,
                                uint32_t expected_bucket_count) const override;
  void Add(Sample value) override;
  // |count| must be positive; anything else is fatal.
  void AddCount(Sample value, int count) override;
  void AddSamples(const HistogramSamples& samples) override;
  bool AddSamplesFromPickle(PickleIterator* iter) override;
  std::unique_ptr<HistogramSamples> SnapshotSamples() const override;
  // Moves the reported state forward, so each sample appears in one delta. Not allowed after
  // SnapshotFinalDelta.
  std::unique_ptr<HistogramSamples> SnapshotDelta() override;
  // May be called once, and is const although it closes the series of deltas.
  std::unique_ptr<HistogramSamples> SnapshotFinalDelta() const override;
  void WriteHTMLGraph(std::string* output) const override;
  void WriteAscii(std::string* output) const override;
  void GetParameters(DictionaryValue* params) const override;
  void GetCountAndBucketData(Count* count, int64_t* sum, ListValue* buckets) const override;

 protected:
  bool SerializeInfoImpl(Pickle* pickle) const override;

 private:
  // Builds both sets on the heap.
  explicit SparseHistogram(const std::string& name);
  SparseHistogram(PersistentHistogramAllocator* allocator,
                  const std::string& name,
                  HistogramSamples::Metadata* meta,
                  HistogramSamples::Metadata* logged_meta);

  void WriteAsciiImpl(bool graph_it, const std::string& newline, std::string* output) const;
  void WriteAsciiHeader(const Count total_count, std::string* output) const;

  // Guards both sample sets.
  mutable Lock lock_;
  // Everything recorded so far: a SampleMap on the heap or a PersistentSampleMap, depending on the
  // constructor.
  std::unique_ptr<HistogramSamples> samples_;
  // The part of samples_ that earlier SnapshotDelta calls returned; the next delta is the
  // difference between the two.
  std::unique_ptr<HistogramSamples> logged_samples_;
  // Mutable because the const SnapshotFinalDelta sets it.
  mutable bool final_delta_created_ = false;

  DISALLOW_COPY_AND_ASSIGN(SparseHistogram);
};

}  // namespace base

#endif  // BASE_METRICS_SPARSE_HISTOGRAM_H_
