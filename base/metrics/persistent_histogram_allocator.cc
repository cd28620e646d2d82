/*
 * Stores histograms in a memory segment that processes can share, and rebuilds histogram objects
 * from the records found there. AllocateHistogram writes a record with its boundary and counter
 * blocks, then builds the object through the same CreateHistogram that serves records read back by
 * GetHistogram; FinalizeHistogram afterwards publishes or retires the record. Sparse histograms
 * have no such blocks: their samples are single records, which one shared scan sorts by sample map
 * id. The global allocator holds the process-wide instance and imports records into the
 * StatisticsRecorder.
 */
#include "base/metrics/persistent_histogram_allocator.h"

#include <stddef.h>
#include <string.h>

#include <limits>
#include <utility>

#include "base/logging.h"
#include "base/metrics/bucket_ranges.h"
#include "base/metrics/histogram.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"
#include "base/metrics/metrics_hashes.h"
#include "base/metrics/persistent_sample_map.h"
#include "base/metrics/sparse_histogram.h"
#include "base/metrics/statistics_recorder.h"

namespace base {

namespace {

// A sample map takes this many records per scan at least.
const int kMinRecordsPerScan = 10;

// Stored with release and loaded with acquire, so a thread that sees the pointer also sees the
// finished object.
std::atomic<GlobalHistogramAllocator*> g_allocator{nullptr};

// Lets the result histogram itself be made without recording into itself.
std::atomic<bool> g_result_histogram_initialized{false};
// Stays null until the factory call that makes the histogram has returned, so users must test it.
std::atomic<HistogramBase*> g_result_histogram{nullptr};

}  // namespace

// The histogram record, as it lies in the segment.
struct PersistentHistogramAllocator::PersistentHistogramData {
  // A plain integer, because the segment can hold any value here; CreateHistogram refuses types it
  // does not know.
  int32_t histogram_type;
  int32_t flags;
  int32_t minimum;
  int32_t maximum;
  uint32_t bucket_count;
  // Blocks are named by reference and not by pointer, since the segment may be mapped at another
  // address in each process.
  PersistentMemoryAllocator::Reference ranges_ref;
  uint32_t ranges_checksum;
  PersistentMemoryAllocator::Reference counts_ref;
  // Live totals: the histogram object works directly on these two records in the segment, so they
  // are not copied back.
  HistogramSamples::Metadata samples_metadata;
  HistogramSamples::Metadata logged_metadata;
  // Extends past the struct to the end of the block.
  char name[8];
};

// Eight 4-byte fields take 32 bytes, and two 24-byte metadata records bring the name to 32 + 48 =
// 80. Processes sharing a segment must agree on these offsets, so moving a field breaks reading of
// existing records.
static_assert(offsetof(PersistentHistogramAllocator::PersistentHistogramData, samples_metadata) ==
                  32,
              "samples metadata at 32");
static_assert(offsetof(PersistentHistogramAllocator::PersistentHistogramData, name) == 80,
              "name at 80");
static_assert(sizeof(PersistentHistogramAllocator::PersistentHistogramData) == 88,
              "histogram record head is 88 bytes");

PersistentSparseHistogramDataManager::PersistentSparseHistogramDataManager(
    PersistentMemoryAllocator* allocator)
    : allocator_(allocator), record_iterator_(allocator) {}

PersistentSparseHistogramDataManager::~PersistentSparseHistogramDataManager() {}

// Hands out the record list for one id to one user at a time; a second request before Release() is
// fatal. Setting seen_ to 0 lets the new user walk the records already collected from the start.
PersistentSampleMapRecords* PersistentSparseHistogramDataManager::UseSampleMapRecords(
    uint64_t id,
    const void* user) {
  AutoLock auto_lock(lock_);
  PersistentSampleMapRecords* samples = GetSampleMapRecordsWhileLocked(id);
  CHECK(!samples->user_);
  samples->user_ = user;
  samples->seen_ = 0;
  return samples;
}

// Makes the list on first use. The map holds it by unique_ptr, so the returned pointer stays valid
// while other ids are added.
PersistentSampleMapRecords* PersistentSparseHistogramDataManager::GetSampleMapRecordsWhileLocked(
    uint64_t id) {
  lock_.AssertAcquired();
  std::unique_ptr<PersistentSampleMapRecords>& samples = sample_records_[id];
  if (!samples)
    samples.reset(new PersistentSampleMapRecords(this, id));
  return samples.get();
}

// Appends at least one record to the caller's records_ or returns false. The lock covers the
// shared iterator and the found_ lists, which scans made for other maps also fill.
bool PersistentSparseHistogramDataManager::LoadRecords(
    PersistentSampleMapRecords* sample_map_records) {
  AutoLock auto_lock(lock_);
  bool found = false;

  // Records met by earlier scans for other maps.
  if (!sample_map_records->found_.empty()) {
    sample_map_records->records_.insert(sample_map_records->records_.end(),
                                        sample_map_records->found_.begin(),
                                        sample_map_records->found_.end());
    sample_map_records->found_.clear();
    found = true;
  }

  // One scan serves every map: records of other ids go to their lists.
  for (int count = 0; !found || count < kMinRecordsPerScan; ++count) {
    uint64_t found_id;
    PersistentMemoryAllocator::Reference ref =
        PersistentSampleMap::GetNextPersistentRecord(record_iterator_, &found_id);
    if (!ref)
      break;
    if (found_id == sample_map_records->sample_map_id_) {
      found = true;
      sample_map_records->records_.push_back(ref);
    } else {
      // Goes to found_ and not to records_, because the owner of that list reads records_ in
      // GetNext() without the lock. The owner moves it over in its own LoadRecords() call.
      GetSampleMapRecordsWhileLocked(found_id)->found_.push_back(ref);
    }
  }
  return found;
}

PersistentSampleMapRecords::PersistentSampleMapRecords(
    PersistentSparseHistogramDataManager* data_manager,
    uint64_t sample_map_id)
    : data_manager_(data_manager), sample_map_id_(sample_map_id) {}

PersistentSampleMapRecords::~PersistentSampleMapRecords() {}

// Frees the list for another user. The collected records stay, so the next user need not scan the
// segment for them again.
void PersistentSampleMapRecords::Release(const void* user) {
  DCHECK_EQ(user_, user);
  user_ = nullptr;
}

// Returns 0 when no further record exists for now; a later call tries again and can pick up
// records added since.
PersistentMemoryAllocator::Reference PersistentSampleMapRecords::GetNext() {
  DCHECK(user_);
  if (seen_ == records_.size()) {
    if (!data_manager_->LoadRecords(this))
      return 0;
  }
  // Holds because LoadRecords() returns true just when it has appended something.
  DCHECK_LT(seen_, records_.size());
  return records_[seen_++];
}

// Writes the record to the segment but does not append it to records_; LoadRecords() fills that
// list.
PersistentMemoryAllocator::Reference PersistentSampleMapRecords::CreateNew(
    HistogramBase::Sample value) {
  return PersistentSampleMap::CreatePersistentRecord(data_manager_->allocator_, sample_map_id_,
                                                     value);
}

// The manager takes the pointer from the member, since the parameter is empty after the move. That
// requires memory_allocator_ to be declared before the manager.
PersistentHistogramAllocator::PersistentHistogramAllocator(
    std::unique_ptr<PersistentMemoryAllocator> memory)
    : memory_allocator_(std::move(memory)),
      sparse_histogram_data_manager_(memory_allocator_.get()) {}

PersistentHistogramAllocator::~PersistentHistogramAllocator() {}

std::unique_ptr<HistogramBase> PersistentHistogramAllocator::GetHistogram(
    PersistentMemoryAllocator::Reference ref) {
  // The result is null when the reference does not lead to a block of the histogram type and a
  // sufficient size.
  PersistentHistogramData* histogram_data =
      memory_allocator_->GetAsObject<PersistentHistogramData>(ref, kTypeIdHistogram);
  size_t length = memory_allocator_->GetAllocSize(ref);
  // The name must end inside the block; the ids must have been set.
  if (!histogram_data || length < sizeof(PersistentHistogramData) ||
      reinterpret_cast<char*>(histogram_data)[length - 1] != '\0' ||
      histogram_data->name[0] == '\0' || histogram_data->samples_metadata.id == 0 ||
      histogram_data->logged_metadata.id == 0) {
    RecordCreateHistogramResult(CREATE_HISTOGRAM_INVALID_METADATA);
    return nullptr;
  }
  // A record written by another process may carry ids that do not belong to
  // its name; the samples would refuse them with a fatal check, so the
  // record is refused here instead.
  const uint64_t id = HashMetricName(histogram_data->name);
  // The samples of a sparse histogram and its logged samples are both loose records in the same
  // segment, told apart by id alone, so the logged set uses id + 1. Other types keep the two sets
  // in separate halves of one array and can share the id.
  const uint64_t logged_id = histogram_data->histogram_type == SPARSE_HISTOGRAM ? id + 1 : id;
  if (histogram_data->samples_metadata.id != id ||
      histogram_data->logged_metadata.id != logged_id) {
    RecordCreateHistogramResult(CREATE_HISTOGRAM_INVALID_METADATA);
    return nullptr;
  }
  return CreateHistogram(histogram_data);
}

// Returns an object backed by the segment, or null after recording why. The caller passes the
// reference on to FinalizeHistogram(), because until then the record is not visible to iterators.
// ref_ptr may be null.
std::unique_ptr<HistogramBase> PersistentHistogramAllocator::AllocateHistogram(
    HistogramType histogram_type,
    const std::string& name,
    int minimum,
    int maximum,
    const BucketRanges* bucket_ranges,
    int32_t flags,
    PersistentMemoryAllocator::Reference* ref_ptr) {
  if (memory_allocator_->IsCorrupt()) {
    RecordCreateHistogramResult(CREATE_HISTOGRAM_ALLOCATOR_CORRUPT);
    return nullptr;
  }

  // Sized to the name and its terminator: ten characters need 80 + 10 + 1 = 91 bytes. A failure
  // here is not handled at once; the checks below cover it together with the other blocks.
  PersistentHistogramData* histogram_data = memory_allocator_->New<PersistentHistogramData>(
      kTypeIdHistogram, offsetof(PersistentHistogramData, name) + name.size() + 1);
  if (histogram_data) {
    memcpy(histogram_data->name, name.c_str(), name.size() + 1);
    histogram_data->histogram_type = histogram_type;
    histogram_data->flags = flags | HistogramBase::kFlagPersistent;
  }

  if (histogram_type != SPARSE_HISTOGRAM) {
    size_t bucket_count = bucket_ranges->bucket_count();
    // Two counters per bucket, the first half for the samples and the second for what has been
    // logged. Ten buckets need 20 counters and 10 + 1 = 11 boundaries.
    size_t counts_bytes = bucket_count * 2 * sizeof(HistogramBase::AtomicCount);
    if (counts_bytes == 0) {
      CHECK(false);
      return nullptr;
    }
    size_t ranges_count = bucket_count + 1;
    PersistentMemoryAllocator::Reference counts_ref =
        memory_allocator_->Allocate(counts_bytes, kTypeIdCountsArray);
    PersistentMemoryAllocator::Reference ranges_ref = memory_allocator_->Allocate(
        ranges_count * sizeof(HistogramBase::Sample), kTypeIdRangesArray);
    HistogramBase::Sample* ranges_data = memory_allocator_->GetAsArray<HistogramBase::Sample>(
        ranges_ref, kTypeIdRangesArray, ranges_count);

    // The three blocks are needed together. Checking ranges_data also covers ranges_ref, since an
    // invalid reference gives no array.
    if (counts_ref && ranges_data && histogram_data) {
      for (size_t i = 0; i < bucket_ranges->size(); ++i)
        ranges_data[i] = bucket_ranges->range(i);
      histogram_data->minimum = minimum;
      histogram_data->maximum = maximum;
      histogram_data->bucket_count = static_cast<uint32_t>(bucket_count);
      histogram_data->ranges_ref = ranges_ref;
      histogram_data->ranges_checksum = bucket_ranges->checksum();
      histogram_data->counts_ref = counts_ref;
    } else {
      histogram_data = nullptr;  // The blocks stay allocated and unused.
    }
  }

  if (histogram_data) {
    // Building the object also completes the record: HistogramSamples writes its id into metadata
    // whose id is still 0. Without those ids GetHistogram() would refuse the record later.
    std::unique_ptr<HistogramBase> histogram = CreateHistogram(histogram_data);
    // The record was written a moment ago, so failing its own validation means a broken invariant,
    // not bad input.
    CHECK(histogram);
    DCHECK_NE(0U, histogram_data->samples_metadata.id);
    DCHECK_NE(0U, histogram_data->logged_metadata.id);
    PersistentMemoryAllocator::Reference histogram_ref =
        memory_allocator_->GetAsReference(histogram_data, kTypeIdHistogram);
    if (ref_ptr)
      *ref_ptr = histogram_ref;
    // Remembered so that the import loop can skip this record.
    last_created_.store(histogram_ref, std::memory_order_relaxed);
    return histogram;
  }

  CreateHistogramResultType result;
  // The segment passed the corruption test on entry, so the damage came to light during this call.
  // It is recorded twice, as newly corrupt and as corrupt, while later calls record the early-exit
  // result alone.
  if (memory_allocator_->IsCorrupt()) {
    RecordCreateHistogramResult(CREATE_HISTOGRAM_ALLOCATOR_NEWLY_CORRUPT);
    result = CREATE_HISTOGRAM_ALLOCATOR_CORRUPT;
  } else if (memory_allocator_->IsFull()) {
    result = CREATE_HISTOGRAM_ALLOCATOR_FULL;
  } else {
    result = CREATE_HISTOGRAM_ALLOCATOR_ERROR;
  }
  RecordCreateHistogramResult(result);
  return nullptr;
}

void PersistentHistogramAllocator::FinalizeHistogram(PersistentMemoryAllocator::Reference ref,
                                                     bool registered) {
  // A registered histogram becomes visible to iterators, including those of other processes.
  // Otherwise the type is changed to 0, so lookups for the histogram type pass it by; the last
  // argument leaves the contents uncleared.
  if (registered)
    memory_allocator_->MakeIterable(ref);
  else
    memory_allocator_->ChangeType(ref, 0, kTypeIdHistogram, false);
}

PersistentSampleMapRecords* PersistentHistogramAllocator::UseSampleMapRecords(uint64_t id,
                                                                              const void* user) {
  return sparse_histogram_data_manager_.UseSampleMapRecords(id, user);
}

// Turns a record into an object, for new records as well as for those read back. Each exit records
// one result. Boundaries, sizes and type are checked before use, while the metadata and counters
// are used in place.
std::unique_ptr<HistogramBase> PersistentHistogramAllocator::CreateHistogram(
    PersistentHistogramData* histogram_data_ptr) {
  if (!histogram_data_ptr) {
    RecordCreateHistogramResult(CREATE_HISTOGRAM_INVALID_METADATA_POINTER);
    return nullptr;
  }

  // There are no arrays to check here, so the object is built straight from the record, with its
  // totals staying in the segment.
  if (histogram_data_ptr->histogram_type == SPARSE_HISTOGRAM) {
    std::unique_ptr<HistogramBase> histogram = SparseHistogram::PersistentCreate(
        this, histogram_data_ptr->name, &histogram_data_ptr->samples_metadata,
        &histogram_data_ptr->logged_metadata);
    histogram->SetFlags(histogram_data_ptr->flags);
    RecordCreateHistogramResult(CREATE_HISTOGRAM_SUCCESS);
    return histogram;
  }

  // Validate from a copy: another process may change the record meanwhile.
  PersistentHistogramData histogram_data;
  memcpy(reinterpret_cast<void*>(&histogram_data), histogram_data_ptr, sizeof(histogram_data));

  HistogramBase::Sample* ranges_data = memory_allocator_->GetAsArray<HistogramBase::Sample>(
      histogram_data.ranges_ref, kTypeIdRangesArray, 1);
  // With 4-byte samples the limit is 1073741823 buckets. Below it, (bucket_count + 1) * 4 fits in
  // 32 bits, so the size comparison cannot be fooled by a wrapped product.
  const uint32_t max_buckets = std::numeric_limits<uint32_t>::max() / sizeof(HistogramBase::Sample);
  size_t required_bytes = (histogram_data.bucket_count + 1) * sizeof(HistogramBase::Sample);
  size_t allocated_bytes = memory_allocator_->GetAllocSize(histogram_data.ranges_ref);
  if (!ranges_data || histogram_data.bucket_count < 2 ||
      histogram_data.bucket_count >= max_buckets || allocated_bytes < required_bytes) {
    RecordCreateHistogramResult(CREATE_HISTOGRAM_INVALID_RANGES_ARRAY);
    return nullptr;
  }

  std::unique_ptr<BucketRanges> created_ranges(new BucketRanges(histogram_data.bucket_count + 1));
  for (size_t i = 0; i < histogram_data.bucket_count + 1; ++i) {
    // Read once into a local, so the value that is checked is the value that is stored even if the
    // segment changes in between.
    HistogramBase::Sample value = ranges_data[i];
    // Boundaries must start at 0 or above and rise strictly: 0, 5, 5 is refused at the third,
    // since it would make an empty bucket.
    if (value < 0 || (i > 0 && value <= created_ranges->range(i - 1))) {
      RecordCreateHistogramResult(CREATE_HISTOGRAM_INVALID_RANGES_ARRAY);
      return nullptr;
    }
    created_ranges->set_range(i, value);
  }
  created_ranges->ResetChecksum();
  // Catches boundaries that were altered yet still rise, which the loop above accepts.
  if (created_ranges->checksum() != histogram_data.ranges_checksum) {
    RecordCreateHistogramResult(CREATE_HISTOGRAM_INVALID_RANGES_ARRAY);
    return nullptr;
  }
  // The recorder takes ownership and may delete the new object in favour of an equal one, so from
  // here on just the returned pointer may be used.
  const BucketRanges* ranges =
      StatisticsRecorder::RegisterOrDeleteDuplicateRanges(created_ranges.release());

  HistogramBase::AtomicCount* counts_data =
      memory_allocator_->GetAsArray<HistogramBase::AtomicCount>(histogram_data.counts_ref,
                                                                kTypeIdCountsArray, 1);
  // Must match the layout written by AllocateHistogram(), with two counters for each bucket.
  size_t counts_bytes = histogram_data.bucket_count * 2 * sizeof(HistogramBase::AtomicCount);
  if (!counts_data || counts_bytes == 0 ||
      memory_allocator_->GetAllocSize(histogram_data.counts_ref) < counts_bytes) {
    RecordCreateHistogramResult(CREATE_HISTOGRAM_INVALID_COUNTS_ARRAY);
    return nullptr;
  }
  // The logged half follows the live half: with ten buckets, counters 0 to 9 are live and 10 to 19
  // logged.
  HistogramBase::AtomicCount* logged_data = counts_data + histogram_data.bucket_count;

  // The copy holds just the first eight bytes of the name, so the full text is taken from the
  // record. The metadata pointers below also lead to the record, since updates made to the copy
  // would be lost.
  std::string name(histogram_data_ptr->name);
  std::unique_ptr<HistogramBase> histogram;
  switch (histogram_data.histogram_type) {
    case HISTOGRAM:
      histogram = Histogram::PersistentCreate(
          name, histogram_data.minimum, histogram_data.maximum, ranges, counts_data, logged_data,
          histogram_data.bucket_count, &histogram_data_ptr->samples_metadata,
          &histogram_data_ptr->logged_metadata);
      break;
    case LINEAR_HISTOGRAM:
      histogram = LinearHistogram::PersistentCreate(
          name, histogram_data.minimum, histogram_data.maximum, ranges, counts_data, logged_data,
          histogram_data.bucket_count, &histogram_data_ptr->samples_metadata,
          &histogram_data_ptr->logged_metadata);
      break;
    case BOOLEAN_HISTOGRAM:
      histogram = BooleanHistogram::PersistentCreate(name, ranges, counts_data, logged_data,
                                                     &histogram_data_ptr->samples_metadata,
                                                     &histogram_data_ptr->logged_metadata);
      break;
    case CUSTOM_HISTOGRAM:
      histogram = CustomHistogram::PersistentCreate(
          name, ranges, counts_data, logged_data, histogram_data.bucket_count,
          &histogram_data_ptr->samples_metadata, &histogram_data_ptr->logged_metadata);
      break;
    default:
      RecordCreateHistogramResult(CREATE_HISTOGRAM_UNKNOWN_TYPE);
      return nullptr;
  }

  DCHECK_EQ(histogram_data.histogram_type, histogram->GetHistogramType());
  // Restores the stored flags, among them the persistent flag that AllocateHistogram() added.
  histogram->SetFlags(histogram_data.flags);
  RecordCreateHistogramResult(CREATE_HISTOGRAM_SUCCESS);
  return histogram;
}

// static
HistogramBase* PersistentHistogramAllocator::GetCreateHistogramResultHistogram() {
  // exchange() returns the old value, so one caller makes the histogram. Making it can itself
  // allocate a persistent record and come back here; that nested call skips the block and returns
  // null, which ends the recursion.
  if (!g_result_histogram_initialized.exchange(true)) {
    // Calls made while it is being made find no histogram.
    g_result_histogram.store(
        LinearHistogram::FactoryGet("UMA.CreatePersistentHistogram.Result", 1, CREATE_HISTOGRAM_MAX,
                                    CREATE_HISTOGRAM_MAX + 1, HistogramBase::kFlagUma),
        std::memory_order_release);
  }
  return g_result_histogram.load(std::memory_order_acquire);
}

// static
void PersistentHistogramAllocator::RecordCreateHistogramResult(CreateHistogramResultType result) {
  HistogramBase* result_histogram = GetCreateHistogramResultHistogram();
  // Results that arrive while the histogram is still being made are dropped.
  if (result_histogram)
    result_histogram->Add(result);
}

// The base class is constructed first, so memory_allocator() is ready when the iterator is set up.
GlobalHistogramAllocator::GlobalHistogramAllocator(
    std::unique_ptr<PersistentMemoryAllocator> memory)
    : PersistentHistogramAllocator(std::move(memory)), import_iterator_(memory_allocator()) {}

GlobalHistogramAllocator::~GlobalHistogramAllocator() {}

// static
void GlobalHistogramAllocator::CreateWithAllocator(
    std::unique_ptr<PersistentMemoryAllocator> memory) {
  // Replacing an existing instance is fatal, because histograms already handed out may still use
  // its segment.
  CHECK(!g_allocator.load(std::memory_order_relaxed));
  g_allocator.store(new GlobalHistogramAllocator(std::move(memory)), std::memory_order_release);
}

// static
GlobalHistogramAllocator* GlobalHistogramAllocator::Get() {
  return g_allocator.load(std::memory_order_acquire);
}

// static
std::unique_ptr<GlobalHistogramAllocator> GlobalHistogramAllocator::ReleaseForTesting() {
  // Hands ownership to the caller and leaves Get() returning null, so that a new instance can be
  // created.
  return std::unique_ptr<GlobalHistogramAllocator>(
      g_allocator.exchange(nullptr, std::memory_order_acq_rel));
}

void GlobalHistogramAllocator::ImportHistogramsToStatisticsRecorder() {
  // Our own records are registered already.
  PersistentMemoryAllocator::Reference record_to_ignore = last_created();
  while (true) {
    // The iterator is a member and keeps its place, so a repeated call handles the records added
    // since the last one.
    PersistentMemoryAllocator::Reference ref = import_iterator_.GetNextOfType(kTypeIdHistogram);
    if (!ref)
      break;
    if (ref == record_to_ignore)
      continue;
    std::unique_ptr<HistogramBase> histogram = GetHistogram(ref);
    if (!histogram)
      break;
    // The recorder takes ownership; if the name is already registered, it deletes the new object,
    // so it must not be used after this call.
    StatisticsRecorder::RegisterOrDeleteDuplicate(histogram.release());
  }
}

}  // namespace base
