#ifndef BASE_METRICS_HISTOGRAM_H_
#define BASE_METRICS_HISTOGRAM_H_

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/macros.h"
#include "base/metrics/bucket_ranges.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"
#include "base/time/time.h"

namespace base {

class BooleanHistogram;
class CustomHistogram;
class LinearHistogram;
class Pickle;
class PickleIterator;
class SampleVector;

// A histogram with exponentially growing buckets. Factories return
// pointers the caller never frees: registered histograms live until
// process exit.
class Histogram : public HistogramBase {
 public:
  static const uint32_t kBucketCount_MAX;  // 16384

  ~Histogram() override;

  typedef std::vector<Count> Counts;

  static HistogramBase* FactoryGet(const std::string& name,
                                   Sample minimum,
                                   Sample maximum,
                                   uint32_t bucket_count,
                                   int32_t flags);
  static HistogramBase* FactoryTimeGet(const std::string& name,
                                       TimeDelta minimum,
                                       TimeDelta maximum,
                                       uint32_t bucket_count,
                                       int32_t flags);
  static HistogramBase* FactoryGet(const char* name,
                                   Sample minimum,
                                   Sample maximum,
                                   uint32_t bucket_count,
                                   int32_t flags);
  static HistogramBase* FactoryTimeGet(const char* name,
                                       TimeDelta minimum,
                                       TimeDelta maximum,
                                       uint32_t bucket_count,
                                       int32_t flags);

  // A histogram over counters held elsewhere (persistent memory).
  static std::unique_ptr<HistogramBase> PersistentCreate(const std::string& name,
                                                         Sample minimum,
                                                         Sample maximum,
                                                         const BucketRanges* ranges,
                                                         AtomicCount* counts,
                                                         AtomicCount* logged_counts,
                                                         uint32_t counts_size,
                                                         HistogramSamples::Metadata* meta,
                                                         HistogramSamples::Metadata* logged_meta);

  // Fills |ranges| with boundaries growing exponentially from |minimum| to
  // |maximum|.
  static void InitializeBucketRanges(Sample minimum, Sample maximum, BucketRanges* ranges);

  // Clamps the arguments in place; false when they are still unusable.
  static bool InspectConstructionArguments(const std::string& name,
                                           Sample* minimum,
                                           Sample* maximum,
                                           uint32_t* bucket_count);

  uint64_t name_hash() const override;
  HistogramType GetHistogramType() const override;
  bool HasConstructionArguments(Sample expected_minimum,
                                Sample expected_maximum,
                                uint32_t expected_bucket_count) const override;
  void Add(Sample value) override;
  void AddCount(Sample value, int count) override;
  void AddSamples(const HistogramSamples& samples) override;
  bool AddSamplesFromPickle(PickleIterator* iter) override;
  uint32_t FindCorruption(const HistogramSamples& samples) const override;
  std::unique_ptr<HistogramSamples> SnapshotSamples() const override;
  std::unique_ptr<HistogramSamples> SnapshotDelta() override;
  std::unique_ptr<HistogramSamples> SnapshotFinalDelta() const override;
  void WriteHTMLGraph(std::string* output) const override;
  void WriteAscii(std::string* output) const override;
  void GetParameters(DictionaryValue* params) const override;
  void GetCountAndBucketData(Count* count, int64_t* sum, ListValue* buckets) const override;

  const BucketRanges* bucket_ranges() const { return bucket_ranges_; }
  Sample declared_min() const { return declared_min_; }
  Sample declared_max() const { return declared_max_; }
  virtual Sample ranges(uint32_t i) const;
  virtual uint32_t bucket_count() const;

 protected:
  // Builds histograms of every bucketed kind: looks the name up, creates
  // and registers it when absent, and checks that an existing one matches.
  class Factory {
   public:
    Factory(const std::string& name,
            HistogramBase::Sample minimum,
            HistogramBase::Sample maximum,
            uint32_t bucket_count,
            int32_t flags)
        : Factory(name, HISTOGRAM, minimum, maximum, bucket_count, flags) {}
    virtual ~Factory() {}

    HistogramBase* Build();

   protected:
    Factory(const std::string& name,
            HistogramType histogram_type,
            HistogramBase::Sample minimum,
            HistogramBase::Sample maximum,
            uint32_t bucket_count,
            int32_t flags)
        : name_(name),
          histogram_type_(histogram_type),
          minimum_(minimum),
          maximum_(maximum),
          bucket_count_(bucket_count),
          flags_(flags) {}

    virtual BucketRanges* CreateRanges();
    virtual std::unique_ptr<HistogramBase> HeapAlloc(const BucketRanges* ranges);
    virtual void FillHistogram(HistogramBase* /*histogram*/) {}

    const std::string& name_;
    const HistogramType histogram_type_;
    HistogramBase::Sample minimum_;
    HistogramBase::Sample maximum_;
    uint32_t bucket_count_;
    int32_t flags_;

   private:
    DISALLOW_COPY_AND_ASSIGN(Factory);
  };

  Histogram(const std::string& name, Sample minimum, Sample maximum, const BucketRanges* ranges);
  Histogram(const std::string& name,
            Sample minimum,
            Sample maximum,
            const BucketRanges* ranges,
            AtomicCount* counts,
            AtomicCount* logged_counts,
            uint32_t counts_size,
            HistogramSamples::Metadata* meta,
            HistogramSamples::Metadata* logged_meta);

  bool SerializeInfoImpl(Pickle* pickle) const override;

  // Whether an empty bucket gets a line of its own in the text output.
  virtual bool PrintEmptyBucket(uint32_t index) const;
  // The count scaled to the bucket's width, for the bar graph.
  virtual double GetBucketSize(Count current, uint32_t i) const;
  virtual const std::string GetAsciiBucketRange(uint32_t it) const;

 private:
  friend class StatisticsRecorderTest;

  std::unique_ptr<SampleVector> SnapshotAllSamples() const;
  std::unique_ptr<SampleVector> SnapshotUnloggedSamples() const;

  void WriteAsciiImpl(bool graph_it, const std::string& newline, std::string* output) const;
  void WriteAsciiHeader(const SampleVector& samples, Count sample_count, std::string* output) const;

  const BucketRanges* bucket_ranges_;
  Sample declared_min_;
  Sample declared_max_;
  std::unique_ptr<SampleVector> samples_;
  std::unique_ptr<SampleVector> logged_samples_;
  mutable bool final_delta_created_ = false;

  DISALLOW_COPY_AND_ASSIGN(Histogram);
};

// Equal-width buckets between minimum and maximum, with optional labels.
class LinearHistogram : public Histogram {
 public:
  struct DescriptionPair {
    Sample sample;
    const char* description;  // Null ends a table.
  };

  ~LinearHistogram() override;

  static HistogramBase* FactoryGet(const std::string& name,
                                   Sample minimum,
                                   Sample maximum,
                                   uint32_t bucket_count,
                                   int32_t flags);
  static HistogramBase* FactoryTimeGet(const std::string& name,
                                       TimeDelta minimum,
                                       TimeDelta maximum,
                                       uint32_t bucket_count,
                                       int32_t flags);
  static HistogramBase* FactoryGet(const char* name,
                                   Sample minimum,
                                   Sample maximum,
                                   uint32_t bucket_count,
                                   int32_t flags);
  static HistogramBase* FactoryTimeGet(const char* name,
                                       TimeDelta minimum,
                                       TimeDelta maximum,
                                       uint32_t bucket_count,
                                       int32_t flags);

  static std::unique_ptr<HistogramBase> PersistentCreate(const std::string& name,
                                                         Sample minimum,
                                                         Sample maximum,
                                                         const BucketRanges* ranges,
                                                         AtomicCount* counts,
                                                         AtomicCount* logged_counts,
                                                         uint32_t counts_size,
                                                         HistogramSamples::Metadata* meta,
                                                         HistogramSamples::Metadata* logged_meta);

  // |descriptions| may be null.
  static HistogramBase* FactoryGetWithRangeDescription(const std::string& name,
                                                       Sample minimum,
                                                       Sample maximum,
                                                       uint32_t bucket_count,
                                                       int32_t flags,
                                                       const DescriptionPair descriptions[]);

  static void InitializeBucketRanges(Sample minimum, Sample maximum, BucketRanges* ranges);

  HistogramType GetHistogramType() const override;

 protected:
  class Factory;

  using Histogram::Histogram;

  double GetBucketSize(Count current, uint32_t i) const override;
  const std::string GetAsciiBucketRange(uint32_t i) const override;
  bool PrintEmptyBucket(uint32_t index) const override;

 private:
  typedef std::map<Sample, std::string> BucketDescriptionMap;
  BucketDescriptionMap bucket_description_;

  DISALLOW_COPY_AND_ASSIGN(LinearHistogram);
};

// 0 counts as false, 1 as true.
class BooleanHistogram : public LinearHistogram {
 public:
  static HistogramBase* FactoryGet(const std::string& name, int32_t flags);
  static HistogramBase* FactoryGet(const char* name, int32_t flags);

  static std::unique_ptr<HistogramBase> PersistentCreate(const std::string& name,
                                                         const BucketRanges* ranges,
                                                         AtomicCount* counts,
                                                         AtomicCount* logged_counts,
                                                         HistogramSamples::Metadata* meta,
                                                         HistogramSamples::Metadata* logged_meta);

  HistogramType GetHistogramType() const override;

 protected:
  class Factory;

 private:
  BooleanHistogram(const std::string& name, const BucketRanges* ranges);
  BooleanHistogram(const std::string& name,
                   const BucketRanges* ranges,
                   AtomicCount* counts,
                   AtomicCount* logged_counts,
                   HistogramSamples::Metadata* meta,
                   HistogramSamples::Metadata* logged_meta);

  DISALLOW_COPY_AND_ASSIGN(BooleanHistogram);
};

// Buckets at boundaries the caller chooses.
class CustomHistogram : public Histogram {
 public:
  // |custom_ranges| holds the lower bounds; 0 and the maximum are added.
  static HistogramBase* FactoryGet(const std::string& name,
                                   const std::vector<Sample>& custom_ranges,
                                   int32_t flags);
  static HistogramBase* FactoryGet(const char* name,
                                   const std::vector<Sample>& custom_ranges,
                                   int32_t flags);

  static std::unique_ptr<HistogramBase> PersistentCreate(const std::string& name,
                                                         const BucketRanges* ranges,
                                                         AtomicCount* counts,
                                                         AtomicCount* logged_counts,
                                                         uint32_t counts_size,
                                                         HistogramSamples::Metadata* meta,
                                                         HistogramSamples::Metadata* logged_meta);

  HistogramType GetHistogramType() const override;

  // Each value gets a bucket of its own: value and value + 1.
  static std::vector<Sample> ArrayToCustomRanges(const Sample* values, uint32_t num_values);

 protected:
  class Factory;

  CustomHistogram(const std::string& name, const BucketRanges* ranges);
  CustomHistogram(const std::string& name,
                  const BucketRanges* ranges,
                  AtomicCount* counts,
                  AtomicCount* logged_counts,
                  uint32_t counts_size,
                  HistogramSamples::Metadata* meta,
                  HistogramSamples::Metadata* logged_meta);

  bool SerializeInfoImpl(Pickle* pickle) const override;
  double GetBucketSize(Count current, uint32_t i) const override;

 private:
  static bool ValidateCustomRanges(const std::vector<Sample>& custom_ranges);

  DISALLOW_COPY_AND_ASSIGN(CustomHistogram);
};

}  // namespace base

#endif  // BASE_METRICS_HISTOGRAM_H_
