/*
 * Implements bucketed histograms whose boundaries are spaced exponentially, linearly, as a boolean
 * or by a caller's list. The static FactoryGet functions set up a Factory, and its Build() returns
 * the histogram already registered under the name or creates one, in persistent memory if possible
 * and otherwise on the heap. Subclass factories change only the steps Build() calls, such as
 * computing the boundaries. Recorded samples accumulate in samples_, while logged_samples_ holds
 * what earlier deltas have handed out, so SnapshotDelta() can return just the difference.
 * Reporting and graphing work on a copied snapshot, not on the live counts.
 */
#include "base/metrics/histogram.h"

#include <math.h>

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "base/memory/ptr_util.h"
#include "base/metrics/histogram_macros.h"
#include "base/metrics/metrics_hashes.h"
#include "base/metrics/persistent_histogram_allocator.h"
#include "base/metrics/sample_vector.h"
#include "base/metrics/statistics_recorder.h"
#include "base/pickle.h"
#include "base/strings/stringprintf.h"
#include "base/values.h"

namespace base {

typedef HistogramBase::Count Count;
typedef HistogramBase::Sample Sample;

// Exclusive limit: InspectConstructionArguments() lowers larger requests to 16383.
const uint32_t Histogram::kBucketCount_MAX = 16384u;

// Looks the name up first, so boundaries are computed and storage is allocated only for a new
// name. Two threads may both miss the lookup and both build a histogram; registration then picks
// one, and both callers get that same object.
HistogramBase* Histogram::Factory::Build() {
  HistogramBase* histogram = StatisticsRecorder::FindHistogram(name_);
  if (!histogram) {
    const BucketRanges* registered_ranges =
        StatisticsRecorder::RegisterOrDeleteDuplicateRanges(CreateRanges());

    // Custom histograms take their arguments from the ranges.
    if (bucket_count_ == 0) {
      // Custom factories start with all three arguments at 0. With boundaries 0, 5, 10, MAX this
      // gives 3 buckets, minimum 5 and maximum 10, the same values the CustomHistogram constructor
      // derives, so the argument check at the end passes.
      bucket_count_ = static_cast<uint32_t>(registered_ranges->bucket_count());
      minimum_ = registered_ranges->range(1);
      maximum_ = registered_ranges->range(bucket_count_ - 1);
    }

    std::unique_ptr<HistogramBase> tentative_histogram;
    // Stays 0 unless the allocator hands out a persistent block, which makes it the later test for
    // whether there is anything to finalize.
    PersistentMemoryAllocator::Reference histogram_ref = 0;
    PersistentHistogramAllocator* allocator = GlobalHistogramAllocator::Get();
    if (allocator) {
      tentative_histogram = allocator->AllocateHistogram(histogram_type_, name_, minimum_, maximum_,
                                                         registered_ranges, flags_, &histogram_ref);
    }
    // No room in persistent memory (or none at all): the heap.
    if (!tentative_histogram) {
      DCHECK(!histogram_ref);
      // The persistent flag must not survive on a histogram that lives on the heap.
      flags_ &= ~HistogramBase::kFlagPersistent;
      tentative_histogram = HeapAlloc(registered_ranges);
      tentative_histogram->SetFlags(flags_);
    }
    // Runs before registration, so other threads cannot find the histogram while it is still being
    // filled in.
    FillHistogram(tentative_histogram.get());

    // Kept for its address only. Registration may delete the tentative object in favour of one
    // already registered, so this pointer must be compared and never dereferenced afterwards.
    const void* tentative_histogram_ptr = tentative_histogram.get();
    histogram = StatisticsRecorder::RegisterOrDeleteDuplicate(tentative_histogram.release());
    // A nonzero reference implies that allocator is not null. The second argument tells the
    // allocator whether its histogram won registration or lost to an existing one of the same
    // name.
    if (histogram_ref)
      allocator->FinalizeHistogram(histogram_ref, histogram == tentative_histogram_ptr);
    ReportHistogramActivity(*histogram, HISTOGRAM_CREATED);
  } else {
    ReportHistogramActivity(*histogram, HISTOGRAM_LOOKUP);
  }

  // Reusing a name with another histogram type is fatal, whereas differing arguments below only
  // log an error and give the caller null.
  CHECK_EQ(histogram_type_, histogram->GetHistogramType()) << name_;
  // bucket_count_ is still 0 when a custom histogram was found by lookup, so its ranges are not
  // compared and the existing histogram is returned as it is.
  if (bucket_count_ != 0 &&
      !histogram->HasConstructionArguments(minimum_, maximum_, bucket_count_)) {
    LOG(ERROR) << "Histogram " << name_ << " has bad construction arguments";
    return nullptr;
  }
  return histogram;
}

// A histogram with n buckets needs n + 1 boundaries, the last one being the upper end of the
// overflow bucket. Build() passes the new object straight to the recorder, which keeps it or
// deletes it as a duplicate.
BucketRanges* Histogram::Factory::CreateRanges() {
  BucketRanges* ranges = new BucketRanges(bucket_count_ + 1);
  Histogram::InitializeBucketRanges(minimum_, maximum_, ranges);
  return ranges;
}

std::unique_ptr<HistogramBase> Histogram::Factory::HeapAlloc(const BucketRanges* ranges) {
  return WrapUnique(new Histogram(name_, minimum_, maximum_, ranges));
}

// static
HistogramBase* Histogram::FactoryGet(const std::string& name,
                                     Sample minimum,
                                     Sample maximum,
                                     uint32_t bucket_count,
                                     int32_t flags) {
  // May adjust the local copies of the arguments. Build() therefore compares the corrected values,
  // and requests with minimum 0 and minimum 1 refer to the same histogram.
  bool valid_arguments = InspectConstructionArguments(name, &minimum, &maximum, &bucket_count);
  CHECK(valid_arguments);
  return Factory(name, minimum, maximum, bucket_count, flags).Build();
}

// static
HistogramBase* Histogram::FactoryTimeGet(const std::string& name,
                                         TimeDelta minimum,
                                         TimeDelta maximum,
                                         uint32_t bucket_count,
                                         int32_t flags) {
  // Boundaries are whole milliseconds. A minimum below one millisecond becomes 0 here and is then
  // raised to 1 by the argument check.
  return FactoryGet(name, static_cast<Sample>(minimum.InMilliseconds()),
                    static_cast<Sample>(maximum.InMilliseconds()), bucket_count, flags);
}

// static
HistogramBase* Histogram::FactoryGet(const char* name,
                                     Sample minimum,
                                     Sample maximum,
                                     uint32_t bucket_count,
                                     int32_t flags) {
  return FactoryGet(std::string(name), minimum, maximum, bucket_count, flags);
}

// static
HistogramBase* Histogram::FactoryTimeGet(const char* name,
                                         TimeDelta minimum,
                                         TimeDelta maximum,
                                         uint32_t bucket_count,
                                         int32_t flags) {
  return FactoryTimeGet(std::string(name), minimum, maximum, bucket_count, flags);
}

// static
std::unique_ptr<HistogramBase> Histogram::PersistentCreate(
    const std::string& name,
    Sample minimum,
    Sample maximum,
    const BucketRanges* ranges,
    AtomicCount* counts,
    AtomicCount* logged_counts,
    uint32_t counts_size,
    HistogramSamples::Metadata* meta,
    HistogramSamples::Metadata* logged_meta) {
  return WrapUnique(new Histogram(name, minimum, maximum, ranges, counts, logged_counts,
                                  counts_size, meta, logged_meta));
}

// static
void Histogram::InitializeBucketRanges(Sample minimum, Sample maximum, BucketRanges* ranges) {
  // Fills boundaries 1 to bucket_count(); index 0 is not written, and AddCount() relies on it
  // being 0. With minimum 1, maximum 64 and 8 buckets, each step multiplies by 2, so the
  // boundaries are 0, 1, 2, 4, 8, 16, 32, 64, MAX. The minimum must be at least 1, because its
  // logarithm is taken.
  double log_max = log(static_cast<double>(maximum));
  double log_ratio;
  double log_next;
  size_t bucket_index = 1;
  Sample current = minimum;
  ranges->set_range(bucket_index, current);
  size_t bucket_count = ranges->bucket_count();
  while (bucket_count > ++bucket_index) {
    // The ratio is recomputed from the boundary actually stored, so rounding in the narrow low
    // buckets is made up for by the later ones and the last computed boundary still lands on the
    // maximum.
    double log_current = log(static_cast<double>(current));
    // Spread the remaining span evenly (in log space) over the remaining
    // buckets.
    log_ratio = (log_max - log_current) / (bucket_count - bucket_index);
    log_next = log_current + log_ratio;
    Sample next = static_cast<Sample>(floor(exp(log_next) + 0.5));
    // Small values can round back to the same integer. From 1 to 10 in 8 buckets, the first step
    // gives about 1.47, which rounds to 1, so the boundary is forced to 2.
    if (next > current)
      current = next;
    else
      ++current;  // Keep boundaries strictly increasing.
    ranges->set_range(bucket_index, current);
  }
  ranges->set_range(ranges->bucket_count(), HistogramBase::kSampleType_MAX);
  // Must follow the last set_range(), since FindCorruption() and SerializeInfoImpl() check the
  // boundaries against this checksum.
  ranges->ResetChecksum();
}

// static
bool Histogram::InspectConstructionArguments(const std::string& name,
                                             Sample* minimum,
                                             Sample* maximum,
                                             uint32_t* bucket_count) {
  // Out-of-range values are corrected in place through the pointers, while combinations that
  // cannot form a histogram return false. The corrections come first because the checks below
  // depend on them. Minimum 1 is the lowest allowed because bucket 0 is reserved for samples below
  // the minimum.
  if (*minimum < 1) {
    VLOG(1) << "Histogram: " << name << " has bad minimum: " << *minimum;
    *minimum = 1;
  }
  if (*maximum >= kSampleType_MAX) {
    VLOG(1) << "Histogram: " << name << " has bad maximum: " << *maximum;
    *maximum = kSampleType_MAX - 1;
  }
  if (*bucket_count >= kBucketCount_MAX) {
    VLOG(1) << "Histogram: " << name << " has bad bucket_count: " << *bucket_count;
    *bucket_count = kBucketCount_MAX - 1;
  }
  if (*minimum >= *maximum)
    return false;
  // The least possible is an underflow bucket, one regular bucket and an overflow bucket.
  // LinearHistogram also divides by bucket_count - 2.
  if (*bucket_count < 3)
    return false;
  // More buckets than this could not have distinct integer boundaries. From 1 to 10 the limit is
  // 11: one for 0, nine for 1 to 9, and one for 10 and up. The clamping above keeps the sum within
  // the range of Sample.
  if (*bucket_count > static_cast<uint32_t>(*maximum - *minimum + 2))
    return false;
  return true;
}

Histogram::Histogram(const std::string& name,
                     Sample minimum,
                     Sample maximum,
                     const BucketRanges* ranges)
    : HistogramBase(name), bucket_ranges_(ranges), declared_min_(minimum), declared_max_(maximum) {
  // Without ranges no sample storage is created, and the methods that go through samples_ must not
  // be called.
  if (ranges)
    samples_.reset(new SampleVector(HashMetricName(name), ranges));
}

Histogram::Histogram(const std::string& name,
                     Sample minimum,
                     Sample maximum,
                     const BucketRanges* ranges,
                     AtomicCount* counts,
                     AtomicCount* logged_counts,
                     uint32_t counts_size,
                     HistogramSamples::Metadata* meta,
                     HistogramSamples::Metadata* logged_meta)
    : HistogramBase(name), bucket_ranges_(ranges), declared_min_(minimum), declared_max_(maximum) {
  // Here both sample sets work on counts and metadata supplied by the caller. Since
  // logged_samples_ exists from the start, SnapshotDelta() always subtracts and never takes its
  // first-call path.
  if (ranges) {
    samples_.reset(new SampleVector(HashMetricName(name), counts, counts_size, meta, ranges));
    logged_samples_.reset(
        new SampleVector(samples_->id(), logged_counts, counts_size, logged_meta, ranges));
  }
}

Histogram::~Histogram() {}

uint64_t Histogram::name_hash() const {
  // The hash is not stored separately: the sample set was given the hashed name as its id.
  return samples_->id();
}

HistogramType Histogram::GetHistogramType() const {
  return HISTOGRAM;
}

// Compares against the declared limits, which are the values after correction by
// InspectConstructionArguments().
bool Histogram::HasConstructionArguments(Sample expected_minimum,
                                         Sample expected_maximum,
                                         uint32_t expected_bucket_count) const {
  return expected_minimum == declared_min_ && expected_maximum == declared_max_ &&
         expected_bucket_count == bucket_count();
}

Sample Histogram::ranges(uint32_t i) const {
  return bucket_ranges_->range(i);
}

uint32_t Histogram::bucket_count() const {
  return static_cast<uint32_t>(bucket_ranges_->bucket_count());
}

void Histogram::Add(Sample value) {
  AddCount(value, 1);
}

void Histogram::AddCount(Sample value, int count) {
  // The clamping below only guarantees a bucket for each value if the boundaries span 0 to
  // kSampleType_MAX.
  DCHECK_EQ(0, ranges(0));
  DCHECK_EQ(kSampleType_MAX, ranges(bucket_count()));

  // The last boundary is exclusive, so kSampleType_MAX itself would belong to no bucket. Larger
  // values go to the overflow bucket and negative ones to the bucket that starts at 0.
  if (value > kSampleType_MAX - 1)
    value = kSampleType_MAX - 1;
  if (value < 0)
    value = 0;
  if (count <= 0) {
    CHECK(false);
    return;
  }
  samples_->Accumulate(value, count);
  // The callback sees the clamped value, and runs after the sample has been counted.
  FindAndRunCallback(value);
}

void Histogram::AddSamples(const HistogramSamples& samples) {
  samples_->Add(samples);
}

bool Histogram::AddSamplesFromPickle(PickleIterator* iter) {
  return samples_->AddFromPickle(iter);
}

// Returns a bit mask, so several kinds of damage can be reported at once. The boundaries checked
// are this histogram's own, while the counts come from the samples passed in.
uint32_t Histogram::FindCorruption(const HistogramSamples& samples) const {
  uint32_t inconsistencies = kNoInconsistencies;
  // Starting below zero lets a first boundary of 0 pass the strictly-increasing test.
  Sample previous_range = -1;
  for (uint32_t index = 0; index < bucket_count(); ++index) {
    int new_range = ranges(index);
    if (previous_range >= new_range)
      inconsistencies |= kBucketOrderError;
    previous_range = new_range;
  }

  if (!bucket_ranges()->HasValidChecksum())
    inconsistencies |= kRangeChecksumError;

  // The total is kept in two ways, as a redundant counter and as the sum of the buckets. Every
  // mismatch is recorded in a histogram, but only a difference above 5 is flagged: 12 against 10
  // is recorded as 2 and tolerated.
  int64_t delta64 = samples.redundant_count() - samples.TotalCount();
  if (delta64 != 0) {
    int delta = static_cast<int>(delta64);
    if (delta > 0) {
      UMA_HISTOGRAM_COUNTS("Histogram.InconsistentCountHigh", delta);
      if (delta > 5)
        inconsistencies |= kCountHighError;
    } else {
      UMA_HISTOGRAM_COUNTS("Histogram.InconsistentCountLow", -delta);
      if (-delta > 5)
        inconsistencies |= kCountLowError;
    }
  }
  return inconsistencies;
}

// Leaves logged_samples_ untouched, so taking a full snapshot does not affect the next delta.
std::unique_ptr<HistogramSamples> Histogram::SnapshotSamples() const {
  return SnapshotAllSamples();
}

std::unique_ptr<HistogramSamples> Histogram::SnapshotDelta() {
  // The final delta closes the sequence; asking for another one afterwards is fatal.
  CHECK(!final_delta_created_);
  std::unique_ptr<SampleVector> snapshot = SnapshotAllSamples();
  if (!logged_samples_) {
    // The first delta is everything so far.
    logged_samples_.swap(snapshot);
    return SnapshotAllSamples();
  }
  // With 10 samples recorded and 7 already logged, the snapshot shrinks to 3 and the logged set
  // grows to 10.
  snapshot->Subtract(*logged_samples_);
  // Adds the copy being returned, not the live samples, so anything recorded since the copy was
  // taken is left for the next delta.
  logged_samples_->Add(*snapshot);
  return snapshot;
}

// Being const, it does not add the result to logged_samples_. The flag it sets instead makes any
// later delta request fail, which prevents the same samples from being handed out twice.
std::unique_ptr<HistogramSamples> Histogram::SnapshotFinalDelta() const {
  CHECK(!final_delta_created_);
  final_delta_created_ = true;
  return SnapshotUnloggedSamples();
}

std::unique_ptr<SampleVector> Histogram::SnapshotAllSamples() const {
  // Builds a separate sample set over the same boundaries, so callers can subtract from it or
  // iterate over it without disturbing samples_.
  std::unique_ptr<SampleVector> samples(new SampleVector(samples_->id(), bucket_ranges()));
  samples->Add(*samples_);
  return samples;
}

std::unique_ptr<SampleVector> Histogram::SnapshotUnloggedSamples() const {
  std::unique_ptr<SampleVector> samples = SnapshotAllSamples();
  // No logged set means that no delta has been taken yet, so everything counts as unlogged.
  if (logged_samples_)
    samples->Subtract(*logged_samples_);
  return samples;
}

void Histogram::WriteHTMLGraph(std::string* output) const {
  output->append("<PRE>");
  WriteAsciiImpl(true, "<br>", output);
  output->append("</PRE>");
}

void Histogram::WriteAscii(std::string* output) const {
  WriteAsciiImpl(true, "\n", output);
}

bool Histogram::SerializeInfoImpl(Pickle* pickle) const {
  // Damaged boundaries must not be written out, as a reader would rebuild the wrong buckets from
  // them.
  CHECK(bucket_ranges()->HasValidChecksum());
  // The order of the fields is the format: a reader has to take them back in this sequence. The
  // chain stops at the first write that fails.
  return pickle->WriteString(histogram_name()) && pickle->WriteInt(flags()) &&
         pickle->WriteInt(declared_min()) && pickle->WriteInt(declared_max()) &&
         pickle->WriteUInt32(bucket_count()) && pickle->WriteUInt32(bucket_ranges()->checksum());
}

bool Histogram::PrintEmptyBucket(uint32_t /*index*/) const {
  return true;
}

// Turns a count into a bar height by dividing by the bucket width, capped at 5, so that wide
// buckets do not look overfull. A count of 20 gives 20 for the bucket 1 to 2, but 4 for the bucket
// 8 to 16.
double Histogram::GetBucketSize(Count current, uint32_t i) const {
  CHECK_GT(ranges(i + 1), ranges(i));
  static const double kTransitionWidth = 5;
  double denominator = ranges(i + 1) - ranges(i);
  if (denominator > kTransitionWidth)
    denominator = kTransitionWidth;  // Wide buckets are not shrunk further.
  return current / denominator;
}

const std::string Histogram::GetAsciiBucketRange(uint32_t i) const {
  return GetSimpleAsciiBucketRange(ranges(i));
}

void Histogram::WriteAsciiImpl(bool graph_it,
                               const std::string& newline,
                               std::string* output) const {
  // All passes below read this one copy, so the scale, the column width and the percentages agree
  // even if samples arrive meanwhile.
  std::unique_ptr<SampleVector> snapshot = SnapshotAllSamples();
  Count sample_count = snapshot->TotalCount();

  WriteAsciiHeader(*snapshot, sample_count, output);
  output->append(newline);

  // The tallest bar sets the scale of the graph. It is measured with GetBucketSize(), the same
  // unit in which each bar is drawn.
  double max_size = 0;
  if (graph_it) {
    for (uint32_t i = 0; i < bucket_count(); ++i) {
      double current_size = GetBucketSize(snapshot->GetCountAtIndex(i), i);
      if (current_size > max_size)
        max_size = current_size;
    }
  }

  // Only buckets with samples determine the label column, so a long label on an empty bucket does
  // not widen it.
  size_t print_width = 1;
  for (uint32_t i = 0; i < bucket_count(); ++i) {
    if (snapshot->GetCountAtIndex(i)) {
      size_t width = GetAsciiBucketRange(i).size() + 1;
      if (width > print_width)
        print_width = width;
    }
  }

  // Counts the samples in the buckets already printed, which yields the cumulative percentage on
  // each row.
  int64_t past = 0;
  for (uint32_t i = 0; i < bucket_count(); ++i) {
    Count current = snapshot->GetCountAtIndex(i);
    if (!current && !PrintEmptyBucket(i))
      continue;
    std::string range = GetAsciiBucketRange(i);
    output->append(range);
    for (size_t j = 0; range.size() + j < print_width + 1; ++j)
      output->push_back(' ');
    // Two or more empty buckets in a row collapse into a single "... " line labelled with the
    // first of them. A lone empty bucket gets an ordinary row.
    if (0 == current && i < bucket_count() - 1 && 0 == snapshot->GetCountAtIndex(i + 1)) {
      while (i < bucket_count() - 1 && 0 == snapshot->GetCountAtIndex(i + 1))
        ++i;
      output->append("... ");
      output->append(newline);
      continue;
    }
    // One percent of the total: with 200 samples this is 2.0, so 50 samples in earlier buckets
    // print as 25.0%.
    double scaled_sum = sample_count / 100.0;
    if (graph_it)
      WriteAsciiBucketGraph(GetBucketSize(current, i), max_size, output);
    WriteAsciiBucketValue(current, scaled_sum, output);
    if (i > 0)
      StringAppendF(output, " {%3.1f%%}", past / scaled_sum);
    output->append(newline);
    past += current;
  }
}

void Histogram::WriteAsciiHeader(const SampleVector& samples,
                                 Count sample_count,
                                 std::string* output) const {
  StringAppendF(output, "Histogram: %s recorded %d samples", histogram_name().c_str(),
                sample_count);
  // Guards the division for the mean when nothing has been recorded.
  if (sample_count != 0) {
    float mean = static_cast<float>(samples.sum()) / sample_count;
    StringAppendF(output, ", mean = %.1f", mean);
  }
  if (flags())
    StringAppendF(output, " (flags = 0x%x)", flags());
}

void Histogram::GetParameters(DictionaryValue* params) const {
  params->SetString("type", HistogramTypeToString(GetHistogramType()));
  params->SetInteger("min", declared_min());
  params->SetInteger("max", declared_max());
  params->SetInteger("bucket_count", static_cast<int>(bucket_count()));
}

void Histogram::GetCountAndBucketData(Count* count, int64_t* sum, ListValue* buckets) const {
  std::unique_ptr<SampleVector> snapshot = SnapshotAllSamples();
  *count = snapshot->TotalCount();
  *sum = snapshot->sum();
  for (uint32_t index = 0; index < bucket_count(); ++index) {
    Sample count_at_index = snapshot->GetCountAtIndex(index);
    // Empty buckets are left out, so a reader has to use "low" and not the list position to
    // identify a bucket.
    if (count_at_index > 0) {
      std::unique_ptr<DictionaryValue> bucket_value(new DictionaryValue());
      bucket_value->SetInteger("low", ranges(index));
      // The overflow bucket has no "high" entry, since its upper end is just the largest sample
      // value.
      if (index != bucket_count() - 1)
        bucket_value->SetInteger("high", ranges(index + 1));
      bucket_value->SetInteger("count", count_at_index);
      buckets->Append(std::move(bucket_value));
    }
  }
}

//------------------------------------------------------------------------------

class LinearHistogram::Factory : public Histogram::Factory {
 public:
  Factory(const std::string& name,
          HistogramBase::Sample minimum,
          HistogramBase::Sample maximum,
          uint32_t bucket_count,
          int32_t flags,
          const DescriptionPair* descriptions)
      : Factory(name, LINEAR_HISTOGRAM, minimum, maximum, bucket_count, flags, descriptions) {}

 protected:
  // Lets a derived factory pass its own type, which Build() later compares with
  // GetHistogramType().
  Factory(const std::string& name,
          HistogramType histogram_type,
          HistogramBase::Sample minimum,
          HistogramBase::Sample maximum,
          uint32_t bucket_count,
          int32_t flags,
          const DescriptionPair* descriptions)
      : Histogram::Factory(name, histogram_type, minimum, maximum, bucket_count, flags),
        descriptions_(descriptions) {}

  BucketRanges* CreateRanges() override {
    BucketRanges* ranges = new BucketRanges(bucket_count_ + 1);
    LinearHistogram::InitializeBucketRanges(minimum_, maximum_, ranges);
    return ranges;
  }

  std::unique_ptr<HistogramBase> HeapAlloc(const BucketRanges* ranges) override {
    return WrapUnique(new LinearHistogram(name_, minimum_, maximum_, ranges));
  }

  // Build() calls this only for a newly created histogram, so descriptions passed along with an
  // already registered name have no effect. The cast relies on the allocation steps producing a
  // LinearHistogram or a subclass of it.
  void FillHistogram(HistogramBase* base_histogram) override {
    Histogram::Factory::FillHistogram(base_histogram);
    LinearHistogram* histogram = static_cast<LinearHistogram*>(base_histogram);
    if (descriptions_) {
      // The array ends with an entry whose description is null. Entries are keyed by sample value
      // but looked up by a bucket's lower boundary, so one for a value inside a wider bucket is
      // never shown.
      for (int i = 0; descriptions_[i].description; ++i)
        histogram->bucket_description_[descriptions_[i].sample] = descriptions_[i].description;
    }
  }

 private:
  // Borrowed from the caller, and null when there are no descriptions.
  const DescriptionPair* descriptions_;

  DISALLOW_COPY_AND_ASSIGN(Factory);
};

LinearHistogram::~LinearHistogram() {}

// static
HistogramBase* LinearHistogram::FactoryGet(const std::string& name,
                                           Sample minimum,
                                           Sample maximum,
                                           uint32_t bucket_count,
                                           int32_t flags) {
  return FactoryGetWithRangeDescription(name, minimum, maximum, bucket_count, flags, nullptr);
}

// static
HistogramBase* LinearHistogram::FactoryTimeGet(const std::string& name,
                                               TimeDelta minimum,
                                               TimeDelta maximum,
                                               uint32_t bucket_count,
                                               int32_t flags) {
  return FactoryGet(name, static_cast<Sample>(minimum.InMilliseconds()),
                    static_cast<Sample>(maximum.InMilliseconds()), bucket_count, flags);
}

// static
HistogramBase* LinearHistogram::FactoryGet(const char* name,
                                           Sample minimum,
                                           Sample maximum,
                                           uint32_t bucket_count,
                                           int32_t flags) {
  return FactoryGet(std::string(name), minimum, maximum, bucket_count, flags);
}

// static
HistogramBase* LinearHistogram::FactoryTimeGet(const char* name,
                                               TimeDelta minimum,
                                               TimeDelta maximum,
                                               uint32_t bucket_count,
                                               int32_t flags) {
  return FactoryTimeGet(std::string(name), minimum, maximum, bucket_count, flags);
}

// static
std::unique_ptr<HistogramBase> LinearHistogram::PersistentCreate(
    const std::string& name,
    Sample minimum,
    Sample maximum,
    const BucketRanges* ranges,
    AtomicCount* counts,
    AtomicCount* logged_counts,
    uint32_t counts_size,
    HistogramSamples::Metadata* meta,
    HistogramSamples::Metadata* logged_meta) {
  return WrapUnique(new LinearHistogram(name, minimum, maximum, ranges, counts, logged_counts,
                                        counts_size, meta, logged_meta));
}

// static
HistogramBase* LinearHistogram::FactoryGetWithRangeDescription(
    const std::string& name,
    Sample minimum,
    Sample maximum,
    uint32_t bucket_count,
    int32_t flags,
    const DescriptionPair descriptions[]) {
  bool valid_arguments =
      Histogram::InspectConstructionArguments(name, &minimum, &maximum, &bucket_count);
  CHECK(valid_arguments);
  return Factory(name, minimum, maximum, bucket_count, flags, descriptions).Build();
}

HistogramType LinearHistogram::GetHistogramType() const {
  return LINEAR_HISTOGRAM;
}

// Unlike the base class, divides by the full width with no cap.
double LinearHistogram::GetBucketSize(Count current, uint32_t i) const {
  CHECK_GT(ranges(i + 1), ranges(i));
  double denominator = ranges(i + 1) - ranges(i);
  return current / denominator;
}

const std::string LinearHistogram::GetAsciiBucketRange(uint32_t i) const {
  // A described bucket shows its text in place of the numeric lower boundary.
  int range = ranges(i);
  auto it = bucket_description_.find(range);
  if (it == bucket_description_.end())
    return Histogram::GetAsciiBucketRange(i);
  return it->second;
}

bool LinearHistogram::PrintEmptyBucket(uint32_t index) const {
  // Described buckets disappear from the output when empty, while undescribed ones are still
  // printed.
  return bucket_description_.find(ranges(index)) == bucket_description_.end();
}

// static
void LinearHistogram::InitializeBucketRanges(Sample minimum, Sample maximum, BucketRanges* ranges) {
  // Interpolates evenly between the limits. From 1 to 10 in 5 buckets the boundaries are 0, 1, 4,
  // 7, 10, MAX. The bucket count must be at least 3, or the divisor would not be positive.
  double min = minimum;
  double max = maximum;
  size_t bucket_count = ranges->bucket_count();
  for (size_t i = 1; i < bucket_count; ++i) {
    double linear_range = (min * (bucket_count - 1 - i) + max * (i - 1)) / (bucket_count - 2);
    // Adding 0.5 before the cast rounds to the nearest integer, as the values are positive.
    ranges->set_range(i, static_cast<Sample>(linear_range + 0.5));
  }
  ranges->set_range(ranges->bucket_count(), HistogramBase::kSampleType_MAX);
  ranges->ResetChecksum();
}

//------------------------------------------------------------------------------

// A linear histogram from 1 to 2 in 3 buckets, without descriptions.
class BooleanHistogram::Factory : public LinearHistogram::Factory {
 public:
  Factory(const std::string& name, int32_t flags)
      : LinearHistogram::Factory(name, BOOLEAN_HISTOGRAM, 1, 2, 3, flags, nullptr) {}

 protected:
  std::unique_ptr<HistogramBase> HeapAlloc(const BucketRanges* ranges) override {
    return WrapUnique(new BooleanHistogram(name_, ranges));
  }

 private:
  DISALLOW_COPY_AND_ASSIGN(Factory);
};

// static
HistogramBase* BooleanHistogram::FactoryGet(const std::string& name, int32_t flags) {
  // The arguments are fixed and valid, so InspectConstructionArguments() is not needed.
  return Factory(name, flags).Build();
}

// static
HistogramBase* BooleanHistogram::FactoryGet(const char* name, int32_t flags) {
  return FactoryGet(std::string(name), flags);
}

// static
std::unique_ptr<HistogramBase> BooleanHistogram::PersistentCreate(
    const std::string& name,
    const BucketRanges* ranges,
    AtomicCount* counts,
    AtomicCount* logged_counts,
    HistogramSamples::Metadata* meta,
    HistogramSamples::Metadata* logged_meta) {
  return WrapUnique(new BooleanHistogram(name, ranges, counts, logged_counts, meta, logged_meta));
}

HistogramType BooleanHistogram::GetHistogramType() const {
  return BOOLEAN_HISTOGRAM;
}

// The limits must match the 1 and 2 given by the factory, because Build() compares them. The
// boundaries come out as 0, 1, 2, MAX, so false (0) falls in bucket 0 and true (1) in bucket 1.
BooleanHistogram::BooleanHistogram(const std::string& name, const BucketRanges* ranges)
    : LinearHistogram(name, 1, 2, ranges) {}

BooleanHistogram::BooleanHistogram(const std::string& name,
                                   const BucketRanges* ranges,
                                   AtomicCount* counts,
                                   AtomicCount* logged_counts,
                                   HistogramSamples::Metadata* meta,
                                   HistogramSamples::Metadata* logged_meta)
    : LinearHistogram(name, 1, 2, ranges, counts, logged_counts, 2, meta, logged_meta) {}

//------------------------------------------------------------------------------

class CustomHistogram::Factory : public Histogram::Factory {
 public:
  // Zeros stand for arguments not known yet; Build() fills them in once the boundaries exist.
  Factory(const std::string& name, const std::vector<Sample>* custom_ranges, int32_t flags)
      : Histogram::Factory(name, CUSTOM_HISTOGRAM, 0, 0, 0, flags) {
    custom_ranges_ = custom_ranges;
  }

 protected:
  BucketRanges* CreateRanges() override {
    // Works on a copy, because the caller's list is const and may be unsorted or contain
    // duplicates. A list of 10, 5, 5 becomes 0, 5, 10, MAX, which is 4 boundaries and 3 buckets.
    std::vector<Sample> ranges = *custom_ranges_;
    ranges.push_back(0);
    ranges.push_back(HistogramBase::kSampleType_MAX);
    std::sort(ranges.begin(), ranges.end());
    // std::unique only removes adjacent duplicates, hence the sort before it. Duplicates would
    // break the strictly increasing order that FindCorruption() expects.
    ranges.erase(std::unique(ranges.begin(), ranges.end()), ranges.end());

    BucketRanges* bucket_ranges = new BucketRanges(ranges.size());
    for (size_t i = 0; i < ranges.size(); i++)
      bucket_ranges->set_range(i, ranges[i]);
    bucket_ranges->ResetChecksum();
    return bucket_ranges;
  }

  std::unique_ptr<HistogramBase> HeapAlloc(const BucketRanges* ranges) override {
    return WrapUnique(new CustomHistogram(name_, ranges));
  }

 private:
  // Borrowed: the vector must outlive the factory, which holds in FactoryGet(), where the factory
  // is a temporary.
  const std::vector<Sample>* custom_ranges_;

  DISALLOW_COPY_AND_ASSIGN(Factory);
};

// static
HistogramBase* CustomHistogram::FactoryGet(const std::string& name,
                                           const std::vector<Sample>& custom_ranges,
                                           int32_t flags) {
  // Invalid lists are fatal here, before they can reach CreateRanges().
  CHECK(ValidateCustomRanges(custom_ranges));
  return Factory(name, &custom_ranges, flags).Build();
}

// static
HistogramBase* CustomHistogram::FactoryGet(const char* name,
                                           const std::vector<Sample>& custom_ranges,
                                           int32_t flags) {
  return FactoryGet(std::string(name), custom_ranges, flags);
}

// static
std::unique_ptr<HistogramBase> CustomHistogram::PersistentCreate(
    const std::string& name,
    const BucketRanges* ranges,
    AtomicCount* counts,
    AtomicCount* logged_counts,
    uint32_t counts_size,
    HistogramSamples::Metadata* meta,
    HistogramSamples::Metadata* logged_meta) {
  return WrapUnique(
      new CustomHistogram(name, ranges, counts, logged_counts, counts_size, meta, logged_meta));
}

HistogramType CustomHistogram::GetHistogramType() const {
  return CUSTOM_HISTOGRAM;
}

// static
std::vector<Sample> CustomHistogram::ArrayToCustomRanges(const Sample* values,
                                                         uint32_t num_values) {
  // The values 1 and 3 give 1, 2, 3, 4, so each has a bucket of width one. Neighbouring values
  // produce repeated boundaries, which CreateRanges() removes. A value of kSampleType_MAX - 1
  // would add a boundary that ValidateCustomRanges() rejects.
  std::vector<Sample> all_values;
  for (uint32_t i = 0; i < num_values; ++i) {
    Sample value = values[i];
    all_values.push_back(value);
    // Ensure that a guard bucket is added: the value gets a bucket of its
    // own.
    all_values.push_back(value + 1);
  }
  return all_values;
}

// The declared limits are the first boundary above 0 and the last one below kSampleType_MAX. The
// ranges are read here, so unlike in the base class they must not be null.
CustomHistogram::CustomHistogram(const std::string& name, const BucketRanges* ranges)
    : Histogram(name, ranges->range(1), ranges->range(ranges->bucket_count() - 1), ranges) {}

CustomHistogram::CustomHistogram(const std::string& name,
                                 const BucketRanges* ranges,
                                 AtomicCount* counts,
                                 AtomicCount* logged_counts,
                                 uint32_t counts_size,
                                 HistogramSamples::Metadata* meta,
                                 HistogramSamples::Metadata* logged_meta)
    : Histogram(name,
                ranges->range(1),
                ranges->range(ranges->bucket_count() - 1),
                ranges,
                counts,
                logged_counts,
                counts_size,
                meta,
                logged_meta) {}

// Appends the inner boundaries after the common fields, because they cannot be recomputed from
// minimum, maximum and bucket count as in the other types.
bool CustomHistogram::SerializeInfoImpl(Pickle* pickle) const {
  if (!Histogram::SerializeInfoImpl(pickle))
    return false;
  // The first and last boundaries are implied.
  for (uint32_t i = 1; i < bucket_ranges()->bucket_count(); ++i) {
    if (!pickle->WriteInt(bucket_ranges()->range(i)))
      return false;
  }
  return true;
}

// Bars show the plain count, whatever the width of the bucket.
double CustomHistogram::GetBucketSize(Count current, uint32_t /*i*/) const {
  return current;
}

// static
bool CustomHistogram::ValidateCustomRanges(const std::vector<Sample>& custom_ranges) {
  // At least one nonzero boundary is required; an empty list or one holding only zeros would leave
  // nothing between the implied 0 and kSampleType_MAX. A zero in the list is accepted, as
  // CreateRanges() merges it with the implied one.
  bool has_valid_range = false;
  for (Sample sample : custom_ranges) {
    if (sample < 0 || sample > HistogramBase::kSampleType_MAX - 1)
      return false;
    if (sample != 0)
      has_valid_range = true;
  }
  return has_valid_range;
}

}  // namespace base
