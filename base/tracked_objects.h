#ifndef BASE_TRACKED_OBJECTS_H_
#define BASE_TRACKED_OBJECTS_H_

#include <stdint.h>

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/debug/thread_heap_usage_tracker.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/macros.h"
#include "base/synchronization/lock.h"
#include "base/time/time.h"

// A built-in task profiler: per posting site and thread it counts births
// (posts) and deaths (runs) with their queueing and running times. Tracking
// switches itself on the first time a thread is named.

namespace base {
struct TrackingInfo;
}

namespace tracked_objects {

class ThreadData;

// Milliseconds of the tick clock, truncated to 32 bits; 0 is null.
class TrackedTime;

// A signed count of milliseconds; two tracked times differ by one.
class Duration {
 public:
  Duration() : ms_(0) {}
  static Duration FromMilliseconds(int32_t ms) { return Duration(ms); }
  int32_t InMilliseconds() const { return ms_; }
  Duration& operator+=(const Duration& other) {
    ms_ += other.ms_;
    return *this;
  }
  Duration operator-(const Duration& other) const {
    return Duration(static_cast<int32_t>(static_cast<uint32_t>(ms_) -
                                         static_cast<uint32_t>(other.ms_)));
  }

 private:
  explicit Duration(int32_t ms) : ms_(ms) {}
  int32_t ms_;
};

class TrackedTime {
 public:
  TrackedTime() : ms_(0) {}
  explicit TrackedTime(const base::TimeTicks& time);
  static TrackedTime Now();
  static TrackedTime FromMilliseconds(int32_t ms) { return TrackedTime(ms); }

  Duration operator-(const TrackedTime& other) const {
    return Duration::FromMilliseconds(static_cast<int32_t>(
        static_cast<uint32_t>(ms_) - static_cast<uint32_t>(other.ms_)));
  }
  TrackedTime operator+(const Duration& d) const {
    return TrackedTime(static_cast<int32_t>(static_cast<uint32_t>(ms_) +
                                            static_cast<uint32_t>(d.InMilliseconds())));
  }
  bool is_null() const { return ms_ == 0; }
  int32_t ToMilliseconds() const { return ms_; }

 private:
  explicit TrackedTime(int32_t ms) : ms_(ms) {}
  int32_t ms_;
};

// The births of one posting site on one thread. Never freed.
class Births {
 public:
  Births(const Location& location, const ThreadData& current);

  const Location& location() const { return location_; }
  const ThreadData* birth_thread() const { return birth_thread_; }
  int32_t birth_count() const { return birth_count_; }
  void RecordBirth() { ++birth_count_; }

 private:
  const Location location_;
  const ThreadData* const birth_thread_;
  int32_t birth_count_;

  DISALLOW_COPY_AND_ASSIGN(Births);
};

// What the runs of one posting site on one thread added up to.
class DeathData {
 public:
  DeathData();

  // Counts one run; each run has an equal chance to become the kept sample.
  void RecordDurations(const int32_t queue_duration,
                       const int32_t run_duration,
                       const uint32_t random_number);
  void RecordAllocations(const uint32_t alloc_ops,
                         const uint32_t free_ops,
                         const uint32_t allocated_bytes,
                         const uint32_t freed_bytes,
                         const uint32_t alloc_overhead_bytes,
                         const uint32_t max_allocated_bytes);

  int32_t count() const { return count_; }
  int32_t sample_probability_count() const { return sample_probability_count_; }
  int32_t run_duration_sum() const { return run_duration_sum_; }
  int32_t queue_duration_sum() const { return queue_duration_sum_; }
  int32_t run_duration_max() const { return run_duration_max_; }
  int32_t queue_duration_max() const { return queue_duration_max_; }
  int32_t alloc_ops() const { return alloc_ops_; }
  int32_t free_ops() const { return free_ops_; }
  int32_t allocated_bytes() const { return allocated_bytes_; }
  int32_t freed_bytes() const { return freed_bytes_; }
  int32_t alloc_overhead_bytes() const { return alloc_overhead_bytes_; }
  int32_t max_allocated_bytes() const { return max_allocated_bytes_; }
  int32_t run_duration_sample() const { return run_duration_sample_; }
  int32_t queue_duration_sample() const { return queue_duration_sample_; }

 private:
  int32_t count_;
  int32_t sample_probability_count_;
  int32_t run_duration_sum_;
  int32_t queue_duration_sum_;
  int32_t run_duration_max_;
  int32_t queue_duration_max_;
  int32_t alloc_ops_;
  int32_t free_ops_;
  int32_t allocated_bytes_;
  int32_t freed_bytes_;
  int32_t alloc_overhead_bytes_;
  int32_t max_allocated_bytes_;
  int32_t run_duration_sample_;
  int32_t queue_duration_sample_;
};

class TaskStopwatch;

// The tables of one thread. Never destroyed: a thread that ends retires its
// object, and a later thread of the same (sanitized) name takes it over.
class ThreadData {
 public:
  enum Status { UNINITIALIZED = 0, PROFILING_ACTIVE = 3 };

  // Locations are keyed by file pointer and line.
  struct LocationHash {
    size_t operator()(const Location& location) const;
  };
  struct LocationEqual {
    bool operator()(const Location& a, const Location& b) const {
      return a.file_name() == b.file_name() && a.line_number() == b.line_number();
    }
  };
  using BirthMap = std::unordered_map<Location, Births*, LocationHash, LocationEqual>;
  using DeathMap = std::map<const Births*, DeathData>;

  // Names the calling thread for tracking, switching tracking on.
  static void InitializeThreadContext(const std::string& thread_name);

  // Records a post from `location` on this thread; null when tracking is off.
  // Inline, as the two below: every post and every run asks, and while
  // tracking is off the answer must cost a load and a branch.
  static Births* TallyABirthIfActive(const Location& location) {
    return TrackingStatus() ? TallyABirthIfActiveSlow(location) : nullptr;
  }

  // Records the run of a posted task measured by `stopwatch`.
  static inline void TallyRunOnNamedThreadIfTracking(const base::TrackingInfo& completed_task,
                                                     const TaskStopwatch& stopwatch);
  // The same for a scoped region, which never waited in a queue.
  static void TallyRunInAScopedRegionIfTracking(const Births* births,
                                                const TaskStopwatch& stopwatch);

  static bool TrackingStatus() { return status_.load(std::memory_order_acquire) > 2; }
  // The tracking clock; 0 while tracking or its timing is off.
  static TrackedTime Now() { return TrackingStatus() ? NowIfTimingEnabled() : TrackedTime(); }

  // The slot destructor: retires the ending thread's object.
  static void OnThreadTermination(void* thread_data);

  const std::string& sanitized_thread_name() const { return sanitized_thread_name_; }

  // Copies of the tables, taken under their lock.
  void SnapshotMaps(BirthMap* births, DeathMap* deaths);

  // The list of every ThreadData, newest first (walk under the list lock).
  static ThreadData* first();
  ThreadData* next() const { return next_; }

 private:
  friend class TaskStopwatch;

  explicit ThreadData(const std::string& sanitized_thread_name);
  ~ThreadData() = delete;

  static Births* TallyABirthIfActiveSlow(const Location& location);
  static TrackedTime NowIfTimingEnabled();
  // For a task with a birth record.
  static void TallyRunOnNamedThread(const base::TrackingInfo& completed_task,
                                    const TaskStopwatch& stopwatch);

  static void EnsureTlsInitialization();
  static ThreadData* Get();
  static ThreadData* GetRetiredOrCreateThreadData(const std::string& sanitized_name);
  static bool IsProfilerTimingEnabled();
  void OnThreadTerminationCleanup();

  // Uninitialized, or profiling active (published with release order).
  static std::atomic<int> status_;

  Births* TallyABirth(const Location& location);
  void TallyADeath(const Births& births,
                   int32_t queue_duration,
                   const TaskStopwatch& stopwatch);

  ThreadData* next_;
  ThreadData* next_retired_thread_data_;
  const std::string sanitized_thread_name_;
  BirthMap birth_map_;
  DeathMap death_map_;
  base::Lock tables_lock_;
  int32_t incarnation_;
  TaskStopwatch* current_stopwatch_;
  uint32_t stir_;

  DISALLOW_COPY_AND_ASSIGN(ThreadData);
};

// Times a task (or a region), excluding the time of stopwatches nested in it.
// Inline: every task runs under one, and while tracking and heap tracking
// are off it must cost a few loads and branches.
class TaskStopwatch {
 public:
  TaskStopwatch()
      : wallclock_duration_ms_(0),
        current_thread_data_(nullptr),
        excluded_duration_ms_(0),
        parent_(nullptr),
        heap_tracking_enabled_(base::debug::ThreadHeapUsageTracker::IsHeapTrackingEnabled()),
        state_(CREATED),
        child_(nullptr) {
    if (heap_tracking_enabled_)
      heap_usage_.emplace();
  }
  ~TaskStopwatch() {
    DCHECK(state_ != RUNNING);
    DCHECK(child_ == nullptr);
  }

  void Start() {
    DCHECK(state_ == CREATED);
    state_ = RUNNING;
    start_time_ = ThreadData::Now();
    if (heap_tracking_enabled_)
      heap_usage_->Start();
    // The slot is initialised before the status is published; while
    // tracking is off this skips the thread-local lookup.
    if (ThreadData::TrackingStatus())
      LinkToThread();
  }
  void Stop() {
    const TrackedTime end_time = ThreadData::Now();
    DCHECK(state_ == RUNNING);
    state_ = STOPPED;
    DCHECK(child_ == nullptr);
    if (heap_tracking_enabled_)
      heap_usage_->Stop(true);
    if (!start_time_.is_null() && !end_time.is_null())
      wallclock_duration_ms_ = (end_time - start_time_).InMilliseconds();
    if (current_thread_data_)
      UnlinkFromThread();
  }
  TrackedTime StartTime() const {
    DCHECK(state_ != CREATED);
    return start_time_;
  }
  Duration RunDuration() const;
  // The heap usage of the stopwatch's own scope, children excluded.
  // Only while heap tracking is enabled.
  const base::debug::ThreadHeapUsageTracker& heap_usage() const { return *heap_usage_; }
  bool heap_tracking_enabled() const { return heap_tracking_enabled_; }
  ThreadData* GetThreadData() const {
    DCHECK(state_ != CREATED);
    return current_thread_data_;
  }

 private:
  enum State { CREATED, RUNNING, STOPPED };

  // Takes the thread's ThreadData and becomes its innermost stopwatch.
  void LinkToThread();
  // Hands the innermost place back to the parent, which excludes our time.
  void UnlinkFromThread();

  TrackedTime start_time_;
  int32_t wallclock_duration_ms_;
  ThreadData* current_thread_data_;
  int32_t excluded_duration_ms_;
  TaskStopwatch* parent_;
  // Made only when heap tracking is enabled: a tracker binds a thread
  // checker, which would cost every task.
  std::optional<base::debug::ThreadHeapUsageTracker> heap_usage_;
  bool heap_tracking_enabled_;
  State state_;
  TaskStopwatch* child_;

  DISALLOW_COPY_AND_ASSIGN(TaskStopwatch);
};

}  // namespace tracked_objects

namespace base {

// What a pending task carries for task tracking.
struct TrackingInfo {
  TrackingInfo() : birth(nullptr) {}
  // Inline: made for every post, and free while tracking is off.
  TrackingInfo(const tracked_objects::Location& location, TimeTicks run_at)
      : birth(tracked_objects::ThreadData::TallyABirthIfActive(location)),
        post_time(tracked_objects::ThreadData::Now()),
        run_at(run_at) {}
  ~TrackingInfo() = default;

  // The posting site's births, when tracking was active at the post.
  tracked_objects::Births* birth;
  // When the task was posted, by the tracking clock.
  tracked_objects::TrackedTime post_time;
  // When the task becomes due; null for an immediate task.
  TimeTicks run_at;
};

}  // namespace base

namespace tracked_objects {

// static
inline void ThreadData::TallyRunOnNamedThreadIfTracking(const base::TrackingInfo& completed_task,
                                                        const TaskStopwatch& stopwatch) {
  if (completed_task.birth)
    TallyRunOnNamedThread(completed_task, stopwatch);
}

}  // namespace tracked_objects

#endif  // BASE_TRACKED_OBJECTS_H_
