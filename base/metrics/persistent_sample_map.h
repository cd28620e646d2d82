#ifndef BASE_METRICS_PERSISTENT_SAMPLE_MAP_H_
#define BASE_METRICS_PERSISTENT_SAMPLE_MAP_H_

#include <stdint.h>

#include <map>
#include <memory>

#include "base/macros.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"
#include "base/metrics/persistent_memory_allocator.h"

namespace base {

class PersistentHistogramAllocator;
class PersistentSampleMapRecords;

// The value-keyed sample set of a persistent sparse histogram: each value's
// counter is a small record in the segment, found through the segment's
// queue so that every process uses the first record made for a value.
// Not thread-safe: its histogram serialises use.
class PersistentSampleMap : public HistogramSamples {
 public:
  PersistentSampleMap(uint64_t id, PersistentHistogramAllocator* allocator, Metadata* meta);
  ~PersistentSampleMap() override;

  void Accumulate(HistogramBase::Sample value, HistogramBase::Count count) override;
  HistogramBase::Count GetCount(HistogramBase::Sample value) const override;
  HistogramBase::Count TotalCount() const override;
  std::unique_ptr<SampleCountIterator> Iterator() const override;

  // The next sample record in the segment's queue and its owner's id, or 0.
  static PersistentMemoryAllocator::Reference GetNextPersistentRecord(
      PersistentMemoryAllocator::Iterator& iterator,
      uint64_t* sample_map_id);
  // A new queued record of |value| for the map |sample_map_id|, or 0.
  static PersistentMemoryAllocator::Reference CreatePersistentRecord(
      PersistentMemoryAllocator* allocator,
      uint64_t sample_map_id,
      HistogramBase::Sample value);

 protected:
  bool AddSubtractImpl(SampleCountIterator* iter, HistogramSamples::Operator op) override;

  HistogramBase::Count* GetSampleCountStorage(HistogramBase::Sample value);
  HistogramBase::Count* GetOrCreateSampleCountStorage(HistogramBase::Sample value);

 private:
  PersistentSampleMapRecords* GetRecords();
  // Reads new records; returns the counter of |until_value| if met.
  HistogramBase::Count* ImportSamples(HistogramBase::Sample until_value, bool import_everything);

  std::map<HistogramBase::Sample, HistogramBase::Count*> sample_counts_;
  PersistentHistogramAllocator* allocator_;
  PersistentSampleMapRecords* records_ = nullptr;

  DISALLOW_COPY_AND_ASSIGN(PersistentSampleMap);
};

}  // namespace base

#endif  // BASE_METRICS_PERSISTENT_SAMPLE_MAP_H_
