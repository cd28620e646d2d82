/*
 * Keeps a histogram with one count per distinct value and reports it as snapshots, deltas or text.
 * FactoryGet looks a name up in StatisticsRecorder and, if it is new, builds a histogram in
 * persistent memory when there is a global allocator, or else on the heap. Samples go into
 * samples_, and logged_samples_ remembers what SnapshotDelta has already handed out. Both sets are
 * touched under lock_, and callers get separate SampleMap copies, so they can read a snapshot
 * without the lock. SnapshotFinalDelta ends the series of deltas.
 */
#include "base/metrics/sparse_histogram.h"

#include <utility>

#include "base/logging.h"
#include "base/metrics/metrics_hashes.h"
#include "base/metrics/persistent_histogram_allocator.h"
#include "base/metrics/persistent_sample_map.h"
#include "base/metrics/sample_map.h"
#include "base/metrics/statistics_recorder.h"
#include "base/pickle.h"
#include "base/strings/stringprintf.h"

namespace base {

typedef HistogramBase::Count Count;
typedef HistogramBase::Sample Sample;

// static
HistogramBase* SparseHistogram::FactoryGet(const std::string& name, int32_t flags) {
  // Nothing is locked between this lookup and the registration below, so two threads can both
  // build a histogram for one name. RegisterOrDeleteDuplicate then picks the one that stays.
  HistogramBase* histogram = StatisticsRecorder::FindHistogram(name);
  if (!histogram) {
    std::unique_ptr<HistogramBase> tentative_histogram;
    PersistentMemoryAllocator::Reference histogram_ref = 0;
    PersistentHistogramAllocator* allocator = GlobalHistogramAllocator::Get();
    if (allocator) {
      tentative_histogram = allocator->AllocateHistogram(SPARSE_HISTOGRAM, name, 0, 0, nullptr,
                                                         flags, &histogram_ref);
    }
    if (!tentative_histogram) {
      DCHECK(!histogram_ref);
      // Reached without an allocator or when it returned no histogram. The object lives on the
      // heap, so it must not carry the persistent flag.
      flags &= ~HistogramBase::kFlagPersistent;
      tentative_histogram.reset(new SparseHistogram(name));
      tentative_histogram->SetFlags(flags);
    }
    // Registration may delete the object, so its address is noted first. It is only compared
    // afterwards, never dereferenced, to tell the allocator whether its histogram was the one
    // kept.
    const void* tentative_histogram_ptr = tentative_histogram.get();
    histogram = StatisticsRecorder::RegisterOrDeleteDuplicate(tentative_histogram.release());
    if (histogram_ref)
      allocator->FinalizeHistogram(histogram_ref, histogram == tentative_histogram_ptr);
    ReportHistogramActivity(*histogram, HISTOGRAM_CREATED);
  } else {
    ReportHistogramActivity(*histogram, HISTOGRAM_LOOKUP);
  }
  // The name may already belong to a histogram of another kind, which must not be returned as a
  // sparse one.
  CHECK_EQ(SPARSE_HISTOGRAM, histogram->GetHistogramType());
  return histogram;
}

// static
std::unique_ptr<HistogramBase> SparseHistogram::PersistentCreate(
    PersistentHistogramAllocator* allocator,
    const std::string& name,
    HistogramSamples::Metadata* meta,
    HistogramSamples::Metadata* logged_meta) {
  return std::unique_ptr<HistogramBase>(new SparseHistogram(allocator, name, meta, logged_meta));
}

// The logged set gets an id of its own: both sets' records share the
// segment's queue.
SparseHistogram::SparseHistogram(PersistentHistogramAllocator* allocator,
                                 const std::string& name,
                                 HistogramSamples::Metadata* meta,
                                 HistogramSamples::Metadata* logged_meta)
    : HistogramBase(name),
      samples_(new PersistentSampleMap(HashMetricName(name), allocator, meta)),
      logged_samples_(new PersistentSampleMap(samples_->id() + 1, allocator, logged_meta)) {}

// On the heap both sets can have the same id. samples_ is declared first in the class, so its id
// can be read while logged_samples_ is being initialized.
SparseHistogram::SparseHistogram(const std::string& name)
    : HistogramBase(name),
      samples_(new SampleMap(HashMetricName(name))),
      logged_samples_(new SampleMap(samples_->id())) {}

SparseHistogram::~SparseHistogram() {}

// The id of samples_ was set to the hash of the name in both constructors.
uint64_t SparseHistogram::name_hash() const {
  return samples_->id();
}

HistogramType SparseHistogram::GetHistogramType() const {
  return SPARSE_HISTOGRAM;
}

// There are no bounds or bucket count to compare, so no arguments ever match.
bool SparseHistogram::HasConstructionArguments(Sample /*expected_minimum*/,
                                               Sample /*expected_maximum*/,
                                               uint32_t /*expected_bucket_count*/) const {
  return false;
}

void SparseHistogram::Add(Sample value) {
  AddCount(value, 1);
}

// A count of zero or less is a fatal error in the caller, not a request to remove samples.
void SparseHistogram::AddCount(Sample value, int count) {
  if (count <= 0) {
    CHECK(false);
    return;
  }
  {
    // The lock ends with this block, before the callback runs. A callback that adds to this
    // histogram or takes a snapshot needs the same lock and would otherwise deadlock.
    AutoLock auto_lock(lock_);
    samples_->Accumulate(value, count);
  }
  FindAndRunCallback(value);
}

std::unique_ptr<HistogramSamples> SparseHistogram::SnapshotSamples() const {
  std::unique_ptr<SampleMap> snapshot(new SampleMap(name_hash()));
  AutoLock auto_lock(lock_);
  snapshot->Add(*samples_);
  return snapshot;
}

// Returns what was added since the previous call. With samples {7: 1, 9: 1} and logged {7: 1}, the
// snapshot is {9: 1}, and adding it to the logged set makes the two sets equal again. All three
// steps share one hold of the lock, so no sample falls between them.
std::unique_ptr<HistogramSamples> SparseHistogram::SnapshotDelta() {
  CHECK(!final_delta_created_);
  std::unique_ptr<SampleMap> snapshot(new SampleMap(name_hash()));
  AutoLock auto_lock(lock_);
  snapshot->Add(*samples_);
  snapshot->Subtract(*logged_samples_);
  logged_samples_->Add(*snapshot);
  return snapshot;
}

std::unique_ptr<HistogramSamples> SparseHistogram::SnapshotFinalDelta() const {
  CHECK(!final_delta_created_);
  // From here on both delta methods fail their CHECK, so logged_samples_ need not be brought up to
  // date below.
  final_delta_created_ = true;
  std::unique_ptr<SampleMap> snapshot(new SampleMap(name_hash()));
  AutoLock auto_lock(lock_);
  snapshot->Add(*samples_);
  snapshot->Subtract(*logged_samples_);
  return snapshot;
}

void SparseHistogram::AddSamples(const HistogramSamples& samples) {
  AutoLock auto_lock(lock_);
  samples_->Add(samples);
}

// A false result does not by itself mean that samples_ is unchanged.
bool SparseHistogram::AddSamplesFromPickle(PickleIterator* iter) {
  AutoLock auto_lock(lock_);
  return samples_->AddFromPickle(iter);
}

void SparseHistogram::WriteHTMLGraph(std::string* output) const {
  output->append("<PRE>");
  WriteAsciiImpl(true, "<br>", output);
  output->append("</PRE>");
}

void SparseHistogram::WriteAscii(std::string* output) const {
  WriteAsciiImpl(true, "\n", output);
}

// The name goes first, then the flags; a reader must take them in this order.
bool SparseHistogram::SerializeInfoImpl(Pickle* pickle) const {
  return pickle->WriteString(histogram_name()) && pickle->WriteInt(flags());
}

void SparseHistogram::GetParameters(DictionaryValue* /*params*/) const {}

void SparseHistogram::GetCountAndBucketData(Count* /*count*/,
                                            int64_t* /*sum*/,
                                            ListValue* /*buckets*/) const {}

void SparseHistogram::WriteAsciiImpl(bool graph_it,
                                     const std::string& newline,
                                     std::string* output) const {
  // All the output comes from this one copy, so the header and the rows agree even if samples
  // arrive meanwhile.
  std::unique_ptr<HistogramSamples> snapshot = SnapshotSamples();
  Count total_count = snapshot->TotalCount();
  // Dividing a count by a hundredth of the total gives a percentage: 1 of 4 is 1 / 0.04 = 25.
  double scaled_total_count = total_count / 100.0;

  WriteAsciiHeader(total_count, output);
  output->append(newline);

  // The first pass finds the longest bar, which sets the scale, and the largest value, which sets
  // the column width.
  Count largest_count = 0;
  Sample largest_sample = 0;
  std::unique_ptr<SampleCountIterator> it = snapshot->Iterator();
  while (!it->Done()) {
    Sample min;
    Sample max;
    Count count;
    it->Get(&min, &max, &count);
    if (min > largest_sample)
      largest_sample = min;
    if (count > largest_count)
      largest_count = count;
    it->Next();
  }
  size_t print_width = GetSimpleAsciiBucketRange(largest_sample).size() + 1;

  // The first iterator is used up, so the second pass needs a new one.
  it = snapshot->Iterator();
  while (!it->Done()) {
    Sample min;
    Sample max;
    Count count;
    it->Get(&min, &max, &count);
    std::string range = GetSimpleAsciiBucketRange(min);
    output->append(range);
    // Pads to print_width + 1 columns. If the largest value is 2147483647, print_width is 11 and
    // rows are padded to 12 columns: -5 gets ten spaces.
    for (size_t j = 0; range.size() + j < print_width + 1; ++j)
      output->push_back(' ');
    if (graph_it)
      WriteAsciiBucketGraph(count, largest_count, output);
    WriteAsciiBucketValue(count, scaled_total_count, output);
    output->append(newline);
    it->Next();
  }
}

void SparseHistogram::WriteAsciiHeader(const Count total_count, std::string* output) const {
  StringAppendF(output, "Histogram: %s recorded %d samples", histogram_name().c_str(), total_count);
  // Flags are shown in hex, and left out when none are set.
  if (flags())
    StringAppendF(output, " (flags = 0x%x)", flags());
}

}  // namespace base
