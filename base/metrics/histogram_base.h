#ifndef BASE_METRICS_HISTOGRAM_BASE_H_
#define BASE_METRICS_HISTOGRAM_BASE_H_

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <limits>
#include <memory>
#include <string>

#include "base/macros.h"
#include "base/strings/string_piece.h"
#include "base/time/time.h"

namespace base {

class DictionaryValue;
class HistogramBase;
class HistogramSamples;
class ListValue;
class Pickle;
class PickleIterator;

// The numbers are stored in persistent records; never renumber.
enum HistogramType {
  HISTOGRAM = 0,
  LINEAR_HISTOGRAM = 1,
  BOOLEAN_HISTOGRAM = 2,
  CUSTOM_HISTOGRAM = 3,
  SPARSE_HISTOGRAM = 4,
};

std::string HistogramTypeToString(HistogramType type);

// The interface shared by bucketed and sparse histograms.
class HistogramBase {
 public:
  typedef int32_t Sample;
  typedef int32_t Count;
  typedef std::atomic<int32_t> AtomicCount;

  static const Sample kSampleType_MAX;  // 2147483647

  enum Flags : int32_t {
    kNoFlags = 0x0,
    // Set by every recording site.
    kFlagUma = 0x1,
    kFlagUmaStability = 0x2,
    // The registry holds a per-sample callback for this name.
    kFlagCallbackExists = 0x20,
    // The counters live in persistent memory.
    kFlagPersistent = 0x40,
  };

  enum Inconsistency : uint32_t {
    kNoInconsistencies = 0x0,
    kRangeChecksumError = 0x1,
    kBucketOrderError = 0x2,
    kCountHighError = 0x4,
    kCountLowError = 0x8,
  };

  enum ReportActivity { HISTOGRAM_CREATED = 0, HISTOGRAM_LOOKUP = 1 };

  explicit HistogramBase(const std::string& name);
  virtual ~HistogramBase();

  const std::string& histogram_name() const { return histogram_name_; }

  // Fails a check when |name| is not this histogram's: a recording site
  // whose cached pointer belongs to another name.
  void CheckName(const StringPiece& name) const;

  virtual uint64_t name_hash() const = 0;
  virtual HistogramType GetHistogramType() const = 0;

  // Whether the histogram was built with exactly these arguments.
  virtual bool HasConstructionArguments(Sample expected_minimum,
                                        Sample expected_maximum,
                                        uint32_t expected_bucket_count) const = 0;

  int32_t flags() const { return flags_; }
  void SetFlags(int32_t flags) { flags_ |= flags; }
  void ClearFlags(int32_t flags) { flags_ &= ~flags; }

  virtual void Add(Sample value) = 0;
  virtual void AddCount(Sample value, int count) = 0;
  void AddTime(const TimeDelta& time);
  void AddBoolean(bool value);

  virtual void AddSamples(const HistogramSamples& samples) = 0;
  virtual bool AddSamplesFromPickle(PickleIterator* iter) = 0;

  // The inconsistencies found in |samples| (Inconsistency bits).
  virtual uint32_t FindCorruption(const HistogramSamples& samples) const;

  virtual std::unique_ptr<HistogramSamples> SnapshotSamples() const = 0;
  // The samples since the last delta; refused after the final delta.
  virtual std::unique_ptr<HistogramSamples> SnapshotDelta() = 0;
  virtual std::unique_ptr<HistogramSamples> SnapshotFinalDelta() const = 0;

  virtual void WriteHTMLGraph(std::string* output) const = 0;
  virtual void WriteAscii(std::string* output) const = 0;

  // Writes the name, flags and construction arguments.
  bool SerializeInfo(Pickle* pickle) const { return SerializeInfoImpl(pickle); }

  virtual void GetParameters(DictionaryValue* params) const = 0;
  virtual void GetCountAndBucketData(Count* count, int64_t* sum, ListValue* buckets) const = 0;

  // Adds a creation or lookup of |histogram| to the report histogram, when
  // one is installed.
  static void ReportHistogramActivity(const HistogramBase& histogram, ReportActivity activity);

 protected:
  virtual bool SerializeInfoImpl(Pickle* pickle) const = 0;

  // Runs the registry's per-sample callback for this name, if any.
  void FindAndRunCallback(Sample sample) const;

  // Text output pieces shared by every kind.
  void WriteAsciiBucketGraph(double current_size, double max_size, std::string* output) const;
  const std::string GetSimpleAsciiBucketRange(Sample sample) const;
  void WriteAsciiBucketValue(Count current, double scaled_sum, std::string* output) const;

 private:
  const std::string histogram_name_;
  int32_t flags_;

  static HistogramBase* report_histogram_;

  DISALLOW_COPY_AND_ASSIGN(HistogramBase);
};

}  // namespace base

#endif  // BASE_METRICS_HISTOGRAM_BASE_H_
