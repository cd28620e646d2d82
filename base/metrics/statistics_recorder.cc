/*
 * Holds the process-wide tables of histograms, bucket ranges and sample callbacks behind one lock.
 * Registration creates the tables if needed, then either adopts the object it is given or deletes
 * it in favour of an equal one already there, so callers must go on with the returned pointer. A
 * callback and its histogram may arrive in either order; whichever comes second brings the
 * histogram's callback flag into line. Initialize and IsActive take the lock themselves and must
 * be called without it.
 */
#include "base/metrics/statistics_recorder.h"

#include "base/lazy_instance.h"
#include "base/logging.h"
#include "base/metrics/bucket_ranges.h"
#include "base/metrics/persistent_histogram_allocator.h"
#include "base/synchronization/lock.h"

namespace base {

namespace {

// Leaky, so it is not destroyed at exit and late users still find a working lock.
LazyInstance<Lock>::Leaky g_lock = LAZY_INSTANCE_INITIALIZER;

}  // namespace

// The three tables are created together under the lock, so checking histograms_ for null covers
// the other two as well.
StatisticsRecorder::HistogramMap* StatisticsRecorder::histograms_ = nullptr;
StatisticsRecorder::RangesMap* StatisticsRecorder::ranges_ = nullptr;
StatisticsRecorder::CallbackMap* StatisticsRecorder::callbacks_ = nullptr;

// static
void StatisticsRecorder::Initialize() {
  AutoLock auto_lock(g_lock.Get());
  if (histograms_)
    return;
  histograms_ = new HistogramMap;
  ranges_ = new RangesMap;
  callbacks_ = new CallbackMap;
}

// static
bool StatisticsRecorder::IsActive() {
  AutoLock auto_lock(g_lock.Get());
  return histograms_ != nullptr;
}

// static
HistogramBase* StatisticsRecorder::RegisterOrDeleteDuplicate(HistogramBase* histogram) {
  Initialize();
  HistogramBase* histogram_to_delete = nullptr;
  HistogramBase* histogram_to_return = nullptr;
  {
    AutoLock auto_lock(g_lock.Get());
    auto it = histograms_->find(histogram->histogram_name());
    // The map key is a StringPiece, which does not own its characters. It relies on the name of
    // the registered histogram staying in place.
    if (it == histograms_->end()) {
      (*histograms_)[histogram->histogram_name()] = histogram;
      // A callback may have been set before its histogram existed; the flag is caught up here. A
      // null entry stands for a callback that was taken away.
      auto callback_it = callbacks_->find(histogram->histogram_name());
      if (callback_it != callbacks_->end()) {
        if (!callback_it->second.is_null())
          histogram->SetFlags(HistogramBase::kFlagCallbackExists);
        else
          histogram->ClearFlags(HistogramBase::kFlagCallbackExists);
      }
      histogram_to_return = histogram;
    } else if (histogram == it->second) {
      histogram_to_return = histogram;
    } else {
      histogram_to_return = it->second;
      histogram_to_delete = histogram;
    }
  }
  // Deleted after the lock is released, so the destructor does not run under it.
  delete histogram_to_delete;
  return histogram_to_return;
}

// static
const BucketRanges* StatisticsRecorder::RegisterOrDeleteDuplicateRanges(
    const BucketRanges* ranges) {
  // The checksum is the key of the table; a stale one would hide equal ranges from each other.
  CHECK(ranges->HasValidChecksum());
  Initialize();
  const BucketRanges* ranges_to_delete = nullptr;
  const BucketRanges* ranges_to_return = ranges;
  {
    AutoLock auto_lock(g_lock.Get());
    // A reference to the map slot, so the new list below is stored in the table. Different ranges
    // can share a checksum, which is why the slot holds a list and Equals has the last word.
    std::list<const BucketRanges*>*& checksum_matching_list = (*ranges_)[ranges->checksum()];
    if (!checksum_matching_list)
      checksum_matching_list = new std::list<const BucketRanges*>;
    bool found = false;
    for (const BucketRanges* existing : *checksum_matching_list) {
      if (existing->Equals(ranges)) {
        if (existing != ranges) {
          ranges_to_delete = ranges;
          ranges_to_return = existing;
        }
        found = true;
        break;
      }
    }
    if (!found)
      checksum_matching_list->push_front(ranges);
  }
  delete ranges_to_delete;
  return ranges_to_return;
}

// static
HistogramBase* StatisticsRecorder::FindHistogram(StringPiece name) {
  // The import registers histograms itself and takes the lock for that.
  GlobalHistogramAllocator* allocator = GlobalHistogramAllocator::Get();
  // IsActive has let go of the lock again by the time the import starts.
  if (allocator && IsActive())
    allocator->ImportHistogramsToStatisticsRecorder();

  AutoLock auto_lock(g_lock.Get());
  if (!histograms_)
    return nullptr;
  auto it = histograms_->find(name);
  return it == histograms_->end() ? nullptr : it->second;
}

// static
StatisticsRecorder::OnSampleCallback StatisticsRecorder::FindCallback(const std::string& name) {
  // The callback is returned by value, so the caller can run it after the lock is released.
  AutoLock auto_lock(g_lock.Get());
  if (!histograms_)
    return OnSampleCallback();
  auto it = callbacks_->find(name);
  return it == callbacks_->end() ? OnSampleCallback() : it->second;
}

// static
void StatisticsRecorder::SetCallbackForTesting(const std::string& name,
                                               const OnSampleCallback& callback) {
  Initialize();
  AutoLock auto_lock(g_lock.Get());
  (*callbacks_)[name] = callback;
  auto it = histograms_->find(name);
  // No histogram of that name yet: the stored callback is picked up when one is registered.
  if (it == histograms_->end())
    return;
  if (callback.is_null())
    it->second->ClearFlags(HistogramBase::kFlagCallbackExists);
  else
    it->second->SetFlags(HistogramBase::kFlagCallbackExists);
}

}  // namespace base
