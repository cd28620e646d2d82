/*
 * Keeps the sample counts of a sparse histogram in records inside a shared segment. The in-process
 * map holds pointers to the counters, so an update through it writes straight to the segment.
 * Lookups try that map first and then import further records from the queue; a missing counter is
 * created, queued and then imported like one from another process. Whole-set reads import
 * everything pending before they look at the map.
 */
#include "base/metrics/persistent_sample_map.h"

#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/metrics/persistent_histogram_allocator.h"
#include "base/metrics/sample_map_iterator.h"

namespace base {

typedef HistogramBase::Count Count;
typedef HistogramBase::Sample Sample;

namespace {

const uint32_t kTypeIdSampleRecord = 0x8FE6A6A0;

// One value's counter in the segment.
struct SampleRecord {
  // The fields fill 8 + 4 + 4 bytes without padding. Processes share these records, so order and
  // sizes must stay the same for all of them.
  uint64_t id;
  Sample value;
  Count count;
};
static_assert(sizeof(SampleRecord) == 16, "sample records are 16 bytes");

// Why a subtraction could not be applied as asked.
enum NegativeSampleReason {
  PERSISTENT_SPARSE_HAVE_LOGGED_BUT_NOT_SAMPLE = 0,
  PERSISTENT_SPARSE_SAMPLE_LESS_THAN_LOGGED = 1,
  MAX_NEGATIVE_SAMPLE_REASONS = 2,
};

void RecordNegativeSample(NegativeSampleReason reason) {
  UMA_HISTOGRAM_ENUMERATION("UMA.NegativeSamples.Reason", reason, MAX_NEGATIVE_SAMPLE_REASONS);
}

}  // namespace

PersistentSampleMap::PersistentSampleMap(uint64_t id,
                                         PersistentHistogramAllocator* allocator,
                                         Metadata* meta)
    : HistogramSamples(id, meta), allocator_(allocator) {}

// records_ is fetched on first use, so a map that never needed it has nothing to release.
PersistentSampleMap::~PersistentSampleMap() {
  if (records_)
    records_->Release(this);
}

// The cast comes before the multiplication so that it runs in 64 bits: 100000 samples of value
// 100000 add 10000000000 to the sum, too much for 32 bits.
void PersistentSampleMap::Accumulate(Sample value, Count count) {
  *GetOrCreateSampleCountStorage(value) += count;
  IncreaseSum(static_cast<int64_t>(count) * value);
  IncreaseRedundantCount(count);
}

Count PersistentSampleMap::GetCount(Sample value) const {
  // Reading may import records; the set's logical content does not change.
  Count* count_pointer = const_cast<PersistentSampleMap*>(this)->GetSampleCountStorage(value);
  // A value without a counter reads as 0, and reading creates no record.
  return count_pointer ? *count_pointer : 0;
}

// Importing first brings in counters added by other processes. The -1 only selects the return
// value, which is ignored here. The sum is unsigned so that it wraps instead of overflowing a
// signed type.
Count PersistentSampleMap::TotalCount() const {
  const_cast<PersistentSampleMap*>(this)->ImportSamples(-1, true);
  uint32_t count = 0;
  for (const auto& entry : sample_counts_)
    count += static_cast<uint32_t>(*entry.second);
  return static_cast<Count>(count);
}

std::unique_ptr<SampleCountIterator> PersistentSampleMap::Iterator() const {
  const_cast<PersistentSampleMap*>(this)->ImportSamples(-1, true);
  // The iterator walks this map's own entries and reads counts through the pointers, so it must
  // not outlive the map.
  return std::unique_ptr<SampleCountIterator>(
      new internal::SampleMapIterator<Count*>(sample_counts_));
}

// static
PersistentMemoryAllocator::Reference PersistentSampleMap::GetNextPersistentRecord(
    PersistentMemoryAllocator::Iterator& iterator,
    uint64_t* sample_map_id) {
  PersistentMemoryAllocator::Reference ref = iterator.GetNextOfType(kTypeIdSampleRecord);
  const SampleRecord* record =
      iterator.allocator()->GetAsObject<SampleRecord>(ref, kTypeIdSampleRecord);
  // At the end of the queue ref is 0, which yields no record; sample_map_id is then left
  // unwritten.
  if (!record)
    return 0;
  *sample_map_id = record->id;
  return ref;
}

// static
PersistentMemoryAllocator::Reference PersistentSampleMap::CreatePersistentRecord(
    PersistentMemoryAllocator* allocator,
    uint64_t sample_map_id,
    Sample value) {
  SampleRecord* record = allocator->New<SampleRecord>(kTypeIdSampleRecord);
  if (!record)
    return 0;
  // The fields must be set before MakeIterable, because other processes can find and read the
  // record as soon as it is queued.
  record->id = sample_map_id;
  record->value = value;
  record->count = 0;
  PersistentMemoryAllocator::Reference ref = allocator->GetAsReference(record, kTypeIdSampleRecord);
  allocator->MakeIterable(ref);
  return ref;
}

bool PersistentSampleMap::AddSubtractImpl(SampleCountIterator* iter,
                                          HistogramSamples::Operator op) {
  Sample min;
  Sample max;
  Count count;
  for (; !iter->Done(); iter->Next()) {
    iter->Get(&min, &max, &count);
    if (count == 0)
      continue;
    // Only buckets holding a single value fit: [5, 6) is accepted, [5, 10) is not. Unsigned
    // arithmetic lets the largest value pass, whose max wraps to the smallest. Entries handled
    // before a refusal stay applied.
    if (static_cast<uint32_t>(min) + 1u != static_cast<uint32_t>(max))
      return false;
    if (op == HistogramSamples::ADD) {
      *GetOrCreateSampleCountStorage(min) += count;
    } else {
      // Persistent counters never go below 0.
      Count* count_pointer = GetSampleCountStorage(min);
      // Subtracting 5 from a stored 3 leaves 0 and logs the shortfall; subtracting 3 from 5 leaves
      // 2. With no counter at all, the event is logged and none is created.
      if (!count_pointer) {
        RecordNegativeSample(PERSISTENT_SPARSE_HAVE_LOGGED_BUT_NOT_SAMPLE);
      } else if (*count_pointer < count) {
        *count_pointer = 0;
        RecordNegativeSample(PERSISTENT_SPARSE_SAMPLE_LESS_THAN_LOGGED);
      } else {
        *count_pointer -= count;
      }
    }
  }
  return true;
}

Count* PersistentSampleMap::GetSampleCountStorage(Sample value) {
  auto it = sample_counts_.find(value);
  if (it != sample_counts_.end())
    return it->second;
  return ImportSamples(value, false);
}

Count* PersistentSampleMap::GetOrCreateSampleCountStorage(Sample value) {
  Count* count_pointer = GetSampleCountStorage(value);
  if (count_pointer)
    return count_pointer;

  PersistentMemoryAllocator::Reference ref = GetRecords()->CreateNew(value);
  if (!ref) {
    // No room: this value's counts stay in this process.
    count_pointer = new Count(0);
    sample_counts_[value] = count_pointer;
    return count_pointer;
  }
  // Import it through the queue: the first record of a value in queue order
  // wins in every process.
  count_pointer = ImportSamples(value, false);
  // A record for the value has just been queued, so the import must meet either that one or an
  // earlier one. If two processes both add value 7, both end up with the record queued first.
  CHECK(count_pointer);
  return count_pointer;
}

PersistentSampleMapRecords* PersistentSampleMap::GetRecords() {
  if (!records_)
    records_ = allocator_->UseSampleMapRecords(id(), this);
  return records_;
}

// Relies on GetNext moving past records already read: one met twice would take the duplicate
// branch with its count already set. Stopping at until_value leaves later records for the next
// call, while import_everything drains the queue.
Count* PersistentSampleMap::ImportSamples(Sample until_value, bool import_everything) {
  Count* found_count = nullptr;
  PersistentMemoryAllocator::Reference ref;
  PersistentSampleMapRecords* records = GetRecords();
  while ((ref = records->GetNext()) != 0) {
    SampleRecord* record =
        allocator_->memory_allocator()->GetAsObject<SampleRecord>(ref, kTypeIdSampleRecord);
    if (!record)
      continue;
    DCHECK_EQ(id(), record->id);

    if (sample_counts_.find(record->value) == sample_counts_.end()) {
      // Stores the address of the counter in the segment, not a copy, so later updates are visible
      // to other processes.
      sample_counts_[record->value] = &record->count;
    } else {
      // Two processes raced: the first record is used, this one stays empty.
      DCHECK_EQ(0, record->count);
    }
    if (record->value == until_value) {
      // Taken from the map and not from this record, so a duplicate still yields the counter in
      // use.
      if (!found_count)
        found_count = sample_counts_[record->value];
      if (!import_everything)
        break;
    }
  }
  return found_count;
}

}  // namespace base
