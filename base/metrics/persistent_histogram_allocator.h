#ifndef BASE_METRICS_PERSISTENT_HISTOGRAM_ALLOCATOR_H_
#define BASE_METRICS_PERSISTENT_HISTOGRAM_ALLOCATOR_H_

#include <stdint.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/macros.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/persistent_memory_allocator.h"
#include "base/synchronization/lock.h"

namespace base {

class BucketRanges;
class PersistentSampleMapRecords;

// Finds the sample records of every persistent sparse histogram with one
// shared scan of the segment.
class PersistentSparseHistogramDataManager {
 public:
  explicit PersistentSparseHistogramDataManager(PersistentMemoryAllocator* allocator);
  ~PersistentSparseHistogramDataManager();

  // The records of |id|, now used by |user| (which must release them).
  PersistentSampleMapRecords* UseSampleMapRecords(uint64_t id, const void* user);

 private:
  friend class PersistentSampleMapRecords;

  PersistentSampleMapRecords* GetSampleMapRecordsWhileLocked(uint64_t id);
  bool LoadRecords(PersistentSampleMapRecords* sample_map_records);

  PersistentMemoryAllocator* allocator_;
  std::map<uint64_t, std::unique_ptr<PersistentSampleMapRecords>> sample_records_;
  // Guards the map and every records object's found list.
  Lock lock_;
  PersistentMemoryAllocator::Iterator record_iterator_;

  DISALLOW_COPY_AND_ASSIGN(PersistentSparseHistogramDataManager);
};

// The sample records of one sample map.
class PersistentSampleMapRecords {
 public:
  PersistentSampleMapRecords(PersistentSparseHistogramDataManager* data_manager,
                             uint64_t sample_map_id);
  ~PersistentSampleMapRecords();

  void Release(const void* user);
  // The next record of this map, or 0 when there is none yet.
  PersistentMemoryAllocator::Reference GetNext();
  PersistentMemoryAllocator::Reference CreateNew(HistogramBase::Sample value);

 private:
  friend class PersistentSparseHistogramDataManager;

  PersistentSparseHistogramDataManager* const data_manager_;
  const uint64_t sample_map_id_;
  const void* user_ = nullptr;
  size_t seen_ = 0;
  std::vector<PersistentMemoryAllocator::Reference> found_;
  std::vector<PersistentMemoryAllocator::Reference> records_;

  DISALLOW_COPY_AND_ASSIGN(PersistentSampleMapRecords);
};

// Writes histograms into a persistent segment and rebuilds them from it.
class PersistentHistogramAllocator {
 public:
  enum : uint32_t {
    kTypeIdHistogram = 0xF1645913,
    kTypeIdRangesArray = 0xBCEA225B,
    kTypeIdCountsArray = 0x53215531,
  };

  // Outcomes recorded in "UMA.CreatePersistentHistogram.Result".
  enum CreateHistogramResultType {
    CREATE_HISTOGRAM_SUCCESS = 0,
    CREATE_HISTOGRAM_INVALID_METADATA_POINTER = 1,
    CREATE_HISTOGRAM_INVALID_METADATA = 2,
    CREATE_HISTOGRAM_INVALID_RANGES_ARRAY = 3,
    CREATE_HISTOGRAM_INVALID_COUNTS_ARRAY = 4,
    CREATE_HISTOGRAM_ALLOCATOR_CORRUPT = 5,
    CREATE_HISTOGRAM_ALLOCATOR_FULL = 6,
    CREATE_HISTOGRAM_ALLOCATOR_ERROR = 7,
    CREATE_HISTOGRAM_UNKNOWN_TYPE = 8,
    CREATE_HISTOGRAM_ALLOCATOR_NEWLY_CORRUPT = 9,
    CREATE_HISTOGRAM_MAX = 10,
  };

  struct PersistentHistogramData;

  explicit PersistentHistogramAllocator(std::unique_ptr<PersistentMemoryAllocator> memory);
  virtual ~PersistentHistogramAllocator();

  PersistentMemoryAllocator* memory_allocator() { return memory_allocator_.get(); }

  // A histogram over new records, or null (full or corrupt segment);
  // |ref_ptr| gets the histogram record's reference.
  std::unique_ptr<HistogramBase> AllocateHistogram(HistogramType histogram_type,
                                                   const std::string& name,
                                                   int minimum,
                                                   int maximum,
                                                   const BucketRanges* bucket_ranges,
                                                   int32_t flags,
                                                   PersistentMemoryAllocator::Reference* ref_ptr);
  // Queues the record of the histogram that won registration; hides the
  // record of one that lost.
  void FinalizeHistogram(PersistentMemoryAllocator::Reference ref, bool registered);
  // A histogram over an existing record, or null.
  std::unique_ptr<HistogramBase> GetHistogram(PersistentMemoryAllocator::Reference ref);

  PersistentSampleMapRecords* UseSampleMapRecords(uint64_t id, const void* user);

  static HistogramBase* GetCreateHistogramResultHistogram();

 protected:
  // The reference of the last histogram this allocator made.
  PersistentMemoryAllocator::Reference last_created() const {
    return last_created_.load(std::memory_order_relaxed);
  }

 private:
  std::unique_ptr<HistogramBase> CreateHistogram(PersistentHistogramData* histogram_data_ptr);
  static void RecordCreateHistogramResult(CreateHistogramResultType result);

  std::unique_ptr<PersistentMemoryAllocator> memory_allocator_;
  PersistentSparseHistogramDataManager sparse_histogram_data_manager_;
  std::atomic<PersistentMemoryAllocator::Reference> last_created_{0};

  DISALLOW_COPY_AND_ASSIGN(PersistentHistogramAllocator);
};

// The process-wide allocator that the histogram factories use when it is
// installed; none is by default.
class GlobalHistogramAllocator : public PersistentHistogramAllocator {
 public:
  ~GlobalHistogramAllocator() override;

  // Installs an allocator over |memory|'s segment.
  static void CreateWithAllocator(std::unique_ptr<PersistentMemoryAllocator> memory);
  static GlobalHistogramAllocator* Get();
  // Removes the installed allocator and hands it back.
  static std::unique_ptr<GlobalHistogramAllocator> ReleaseForTesting();

  // Registers the histograms that other writers added since the last call.
  void ImportHistogramsToStatisticsRecorder();

 private:
  explicit GlobalHistogramAllocator(std::unique_ptr<PersistentMemoryAllocator> memory);

  PersistentMemoryAllocator::Iterator import_iterator_;

  DISALLOW_COPY_AND_ASSIGN(GlobalHistogramAllocator);
};

}  // namespace base

#endif  // BASE_METRICS_PERSISTENT_HISTOGRAM_ALLOCATOR_H_
