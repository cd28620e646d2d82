/*
 * Keeps per-thread tallies of where tasks are posted and how long they wait and run. A post finds
 * the calling thread's ThreadData through a thread-local slot and counts a birth; once the task
 * has run under a TaskStopwatch, the running thread adds to the death entry keyed by that birth
 * record. A thread inserts only into its own tables, under tables_lock_, while ListLock guards the
 * global lists of thread objects. InitializeThreadContext has to come first, because it sets up
 * the slot and turns tracking on. A stopwatch must be stopped before its run is tallied.
 */
#include "base/tracked_objects.h"

#include <ctype.h>
#include <limits.h>

#include <algorithm>
#include <atomic>

#include "base/command_line.h"
#include "base/hot_flags.h"
#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/threading/thread_local_storage.h"
#include "base/threading/worker_pool.h"

namespace tracked_objects {

namespace {

// The reserved name of threads that tracked something before being named.
const char kWorkerThreadSanitizedName[] = "WorkerThread-*";

enum TimingState { UNDETERMINED_TIMING = 0, ENABLED_TIMING = 1, DISABLED_TIMING = 2 };
std::atomic<int> g_profiler_timing_enabled{UNDETERMINED_TIMING};


base::ThreadLocalStorage::StaticSlot tls_index_ = {};

// Guards the lists and counters below; never destroyed, so threads ending
// during process exit can still retire.
base::Lock& ListLock() {
  static base::Lock* lock = new base::Lock;
  return *lock;
}
// Both lists are linked through the ThreadData objects themselves, so an object can be on the full
// list and the retired list at once, and linking allocates nothing.
ThreadData* g_all_thread_data_list_head = nullptr;
ThreadData* g_first_retired_thread_data = nullptr;
int32_t g_incarnation_counter = 0;
int32_t g_cleanup_count = 0;

// Strips a trailing run of digits, marking the cut with "*".
std::string SanitizeThreadName(const std::string& name) {
  // "Pool-17" becomes "Pool-*", which lets numbered threads of one kind take over each other's
  // retired tables.
  size_t end = name.size();
  while (end > 0 && isdigit(static_cast<unsigned char>(name[end - 1])))
    --end;
  if (end == name.size())
    return name;
  return name.substr(0, end) + "*";
}

// Stops at INT_MAX instead of wrapping. The sum is formed in 64 bits, where two values of at most
// INT_MAX cannot overflow: INT_MAX - 5 plus 10 gives INT_MAX.
int32_t SaturatingAdd(int32_t sum, uint32_t addend) {
  if (addend == 0 || sum == INT_MAX)
    return sum;
  int64_t result = static_cast<int64_t>(sum) + std::min<uint32_t>(addend, INT_MAX);
  return static_cast<int32_t>(std::min<int64_t>(result, INT_MAX));
}

}  // namespace

// Keeps the low 32 bits, so tick 4294967301 is stored as 5 and tick 4294967290 as -6. Their
// difference is still 11, which is why times are compared by subtraction.
TrackedTime::TrackedTime(const base::TimeTicks& time)
    : ms_(static_cast<int32_t>((time - base::TimeTicks()).InMilliseconds())) {}

TrackedTime TrackedTime::Now() {
  return TrackedTime(base::TimeTicks::Now());
}

// The count starts at 1 because the object is made for a post that is being tallied.
Births::Births(const Location& location, const ThreadData& current)
    : location_(location), birth_thread_(&current), birth_count_(1) {}

DeathData::DeathData()
    : count_(0),
      sample_probability_count_(0),
      run_duration_sum_(0),
      queue_duration_sum_(0),
      run_duration_max_(0),
      queue_duration_max_(0),
      alloc_ops_(0),
      free_ops_(0),
      allocated_bytes_(0),
      freed_bytes_(0),
      alloc_overhead_bytes_(0),
      max_allocated_bytes_(0),
      run_duration_sample_(0),
      queue_duration_sample_(0) {}

void DeathData::RecordDurations(const int32_t queue_duration,
                                const int32_t run_duration,
                                const uint32_t random_number) {
  if (count_ < INT_MAX)
    ++count_;
  if (sample_probability_count_ < INT_MAX)
    ++sample_probability_count_;
  queue_duration_sum_ += queue_duration;
  run_duration_sum_ += run_duration;
  queue_duration_max_ = std::max(queue_duration_max_, queue_duration);
  run_duration_max_ = std::max(run_duration_max_, run_duration);

  CHECK_GT(sample_probability_count_, 0);
  // Run n replaces the sample with a chance of about 1/n. On the fifth run, 10 % 5 is 0 and
  // replaces it, while 12 % 5 is 2 and does not; the first run is always taken, since any number
  // modulo 1 is 0. The count was raised above, so the divisor is at least 1.
  if (random_number % static_cast<uint32_t>(sample_probability_count_) == 0) {
    queue_duration_sample_ = queue_duration;
    run_duration_sample_ = run_duration;
  }
}

void DeathData::RecordAllocations(const uint32_t alloc_ops,
                                  const uint32_t free_ops,
                                  const uint32_t allocated_bytes,
                                  const uint32_t freed_bytes,
                                  const uint32_t alloc_overhead_bytes,
                                  const uint32_t max_allocated_bytes) {
  alloc_ops_ = SaturatingAdd(alloc_ops_, alloc_ops);
  free_ops_ = SaturatingAdd(free_ops_, free_ops);
  allocated_bytes_ = SaturatingAdd(allocated_bytes_, allocated_bytes);
  freed_bytes_ = SaturatingAdd(freed_bytes_, freed_bytes);
  alloc_overhead_bytes_ = SaturatingAdd(alloc_overhead_bytes_, alloc_overhead_bytes);
  // Peaks are compared, not added: after 300 and then 200 the field stays 300.
  int32_t max_allocated = static_cast<int32_t>(std::min<uint32_t>(max_allocated_bytes, INT_MAX));
  max_allocated_bytes_ = std::max(max_allocated_bytes_, max_allocated);
}

// Must agree with LocationEqual, which also compares the file name by pointer and not by text. The
// products wrap modulo 2^64.
size_t ThreadData::LocationHash::operator()(const Location& location) const {
  // The compound integer hash of the file pointer and the line.
  uint64_t file = reinterpret_cast<uintptr_t>(location.file_name());
  uint64_t line = static_cast<uint64_t>(static_cast<int64_t>(location.line_number()));
  uint64_t hash = (file & 0xffffffffu) * 842304669u + (file >> 32) * 619063811u +
                  (line & 0xffffffffu) * 937041849u + (line >> 32) * 3309708029u;
  return static_cast<size_t>(hash);
}

ThreadData::ThreadData(const std::string& sanitized_thread_name)
    : next_(nullptr),
      next_retired_thread_data_(nullptr),
      sanitized_thread_name_(sanitized_thread_name),
      incarnation_(-1),
      current_stopwatch_(nullptr),
      stir_(0) {
  DCHECK(sanitized_thread_name_.empty() ||
         !isdigit(static_cast<unsigned char>(sanitized_thread_name_.back())));
  stir_ += static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this) / sizeof(*this));
  stir_ ^= static_cast<uint32_t>(Now().ToMilliseconds());

  base::AutoLock lock(ListLock());
  incarnation_ = g_incarnation_counter;
  DCHECK(!next_);
  next_ = g_all_thread_data_list_head;
  g_all_thread_data_list_head = this;
}

// static
void ThreadData::InitializeThreadContext(const std::string& thread_name) {
  if (base::WorkerPool::RunsTasksOnCurrentThread())
    return;
  DCHECK_NE(thread_name, kWorkerThreadSanitizedName);
  EnsureTlsInitialization();
  // A thread keeps the first object it gets: naming it again, or after it has tracked under the
  // reserved name, changes nothing.
  if (tls_index_.Get())
    return;
  tls_index_.Set(GetRetiredOrCreateThreadData(SanitizeThreadName(thread_name)));
}

// static
ThreadData* ThreadData::Get() {
  if (!tls_index_.initialized())
    return nullptr;
  auto* registered = static_cast<ThreadData*>(tls_index_.Get());
  if (registered)
    return registered;
  // A thread that was never named tracks under the reserved worker name.
  ThreadData* worker = GetRetiredOrCreateThreadData(kWorkerThreadSanitizedName);
  tls_index_.Set(worker);
  return worker;
}

// static
ThreadData* ThreadData::GetRetiredOrCreateThreadData(const std::string& sanitized_name) {
  base::TimeTicks start = base::TimeTicks::Now();
  {
    base::AutoLock lock(ListLock());
    // link is the address of the pointer that leads to data, so unlinking works the same at the
    // head and in the middle.
    ThreadData** link = &g_first_retired_thread_data;
    for (ThreadData* data = *link; data; data = *link) {
      if (data->sanitized_thread_name_ == sanitized_name) {
        *link = data->next_retired_thread_data_;
        data->next_retired_thread_data_ = nullptr;
        return data;
      }
      link = &data->next_retired_thread_data_;
    }
  }
  // Constructed outside the lock scope, because the constructor takes ListLock itself and
  // base::Lock is not recursive.
  ThreadData* data = new ThreadData(sanitized_name);
  UMA_HISTOGRAM_TIMES("TrackedObjects.GetRetiredOrCreateThreadData",
                      base::TimeTicks::Now() - start);
  return data;
}

// static
void ThreadData::OnThreadTermination(void* thread_data) {
  DCHECK(thread_data);
  static_cast<ThreadData*>(thread_data)->OnThreadTerminationCleanup();
}

void ThreadData::OnThreadTerminationCleanup() {
  // Runs at thread exit: must not allocate.
  base::AutoLock lock(ListLock());
  if (incarnation_ != g_incarnation_counter)
    return;
  ++g_cleanup_count;
  DCHECK(!next_retired_thread_data_);
  next_retired_thread_data_ = g_first_retired_thread_data;
  g_first_retired_thread_data = this;
}

// static
void ThreadData::EnsureTlsInitialization() {
  // The first test avoids the lock once tracking is on; the second, under the lock, stops two
  // racing threads from both initialising.
  if (status_.load(std::memory_order_acquire) > 1)
    return;
  base::AutoLock lock(ListLock());
  if (status_.load(std::memory_order_acquire) > 1)
    return;
  if (!tls_index_.initialized())
    tls_index_.Initialize(&ThreadData::OnThreadTermination);
  DCHECK(tls_index_.initialized());
  ++g_incarnation_counter;
  // Published last, with release order, so that a thread reading the status with acquire order
  // also sees the initialised slot.
  status_.store(PROFILING_ACTIVE, std::memory_order_release);
}

HOT_FLAG std::atomic<int> ThreadData::status_{ThreadData::UNINITIALIZED};

// static
bool ThreadData::IsProfilerTimingEnabled() {
  int state = g_profiler_timing_enabled.load(std::memory_order_relaxed);
  if (state != UNDETERMINED_TIMING)
    return state == ENABLED_TIMING;
  // Until the command line exists, time everything and decide later.
  if (!base::CommandLine::InitializedForCurrentProcess())
    return true;
  // Only the value "0" turns timing off. The answer is then cached, so later changes to the switch
  // have no effect.
  bool disabled = base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(
                      "profiler-timing") == "0";
  g_profiler_timing_enabled.store(disabled ? DISABLED_TIMING : ENABLED_TIMING,
                                  std::memory_order_relaxed);
  return !disabled;
}

// static
TrackedTime ThreadData::NowIfTimingEnabled() {
  // Asked only while tracking is active: the timing switch may have to ask
  // the command line.
  if (IsProfilerTimingEnabled())
    return TrackedTime::Now();
  // With a null time, waits and runs are recorded as 0 ms, but births and deaths are still
  // counted.
  return TrackedTime();
}

// static
Births* ThreadData::TallyABirthIfActiveSlow(const Location& location) {
  ThreadData* current = Get();
  return current ? current->TallyABirth(location) : nullptr;
}

Births* ThreadData::TallyABirth(const Location& location) {
  // Only this thread writes the map, so the lookup needs no lock.
  auto it = birth_map_.find(location);
  if (it != birth_map_.end()) {
    it->second->RecordBirth();
    return it->second;
  }
  // Allocated before the lock is taken, to keep the locked section short. The insertion needs the
  // lock because SnapshotMaps may be copying the map from another thread.
  Births* births = new Births(location, *this);
  base::AutoLock lock(tables_lock_);
  birth_map_[location] = births;
  return births;
}

// static
void ThreadData::TallyRunOnNamedThread(const base::TrackingInfo& completed_task,
                                       const TaskStopwatch& stopwatch) {
  const Births* births = completed_task.birth;
  TrackedTime start_time = stopwatch.StartTime();
  ThreadData* current = stopwatch.GetThreadData();
  if (!current)
    return;
  int32_t queue_duration = 0;
  if (!start_time.is_null()) {
    // A delayed task waits from its due time: posted at 1000, due at 1500 and started at 1520, it
    // waited 20 ms, not 520.
    TrackedTime effective_post_time = completed_task.run_at.is_null()
                                          ? completed_task.post_time
                                          : TrackedTime(completed_task.run_at);
    queue_duration = (start_time - effective_post_time).InMilliseconds();
  }
  current->TallyADeath(*births, queue_duration, stopwatch);
}

// static
void ThreadData::TallyRunInAScopedRegionIfTracking(const Births* births,
                                                   const TaskStopwatch& stopwatch) {
  if (!births)
    return;
  stopwatch.StartTime();  // Checks that the stopwatch was started.
  ThreadData* current = stopwatch.GetThreadData();
  if (current)
    current->TallyADeath(*births, 0, stopwatch);
}

void ThreadData::TallyADeath(const Births& births,
                             int32_t queue_duration,
                             const TaskStopwatch& stopwatch) {
  int32_t run_duration = stopwatch.RunDuration().InMilliseconds();
  stir_ += static_cast<uint32_t>(queue_duration) + static_cast<uint32_t>(run_duration) +
           2147483647u;
  stir_ ^= static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&births) / sizeof(Births));

  DeathData* death_data;
  // The birth record may belong to another thread; its address can serve as a key because Births
  // are never freed. Entries of a std::map do not move, so death_data stays valid after the lock
  // is released.
  auto it = death_map_.find(&births);
  if (it != death_map_.end()) {
    death_data = &it->second;
  } else {
    base::AutoLock lock(tables_lock_);
    death_data = &death_map_[&births];
  }
  death_data->RecordDurations(queue_duration, run_duration, stir_);

  if (stopwatch.heap_tracking_enabled()) {
    const base::debug::ThreadHeapUsage& usage = stopwatch.heap_usage().usage();
    // Caps before narrowing; a plain cast would turn 4294967297 into 1.
    auto clamp = [](uint64_t v) {
      return static_cast<uint32_t>(std::min<uint64_t>(v, INT_MAX));
    };
    death_data->RecordAllocations(clamp(usage.alloc_ops), clamp(usage.free_ops),
                                  clamp(usage.alloc_bytes), clamp(usage.free_bytes),
                                  clamp(usage.alloc_overhead_bytes),
                                  clamp(usage.max_allocated_bytes));
  }
}

// Deaths are copied by value, but births holds pointers to the live records, whose counts can go
// on rising after the snapshot.
void ThreadData::SnapshotMaps(BirthMap* births, DeathMap* deaths) {
  base::AutoLock lock(tables_lock_);
  *births = birth_map_;
  *deaths = death_map_;
}

// static
ThreadData* ThreadData::first() {
  base::AutoLock lock(ListLock());
  return g_all_thread_data_list_head;
}

void TaskStopwatch::LinkToThread() {
  current_thread_data_ = ThreadData::Get();
  if (!current_thread_data_)
    return;
  // The running stopwatches of a thread form a stack through parent_, with the innermost in
  // current_stopwatch_. Each has at most one running child.
  parent_ = current_thread_data_->current_stopwatch_;
  if (parent_) {
    DCHECK(parent_->state_ == RUNNING);
    DCHECK(parent_->child_ == nullptr);
    parent_->child_ = this;
  }
  current_thread_data_->current_stopwatch_ = this;
}

void TaskStopwatch::UnlinkFromThread() {
  // Nested stopwatches must stop in the reverse order of their starts.
  DCHECK(current_thread_data_->current_stopwatch_ == this);
  current_thread_data_->current_stopwatch_ = parent_;
  if (!parent_)
    return;
  DCHECK(parent_->state_ == RUNNING);
  DCHECK(parent_->child_ == this);
  parent_->child_ = nullptr;
  // The parent excludes the child's whole wall time, including what the child itself excludes. If
  // A takes 100 ms, B inside it 60 and C inside B 25, then A reports 40, B 35 and C 25, which add
  // up to 100 with nothing counted twice.
  parent_->excluded_duration_ms_ += wallclock_duration_ms_;
  parent_ = nullptr;
}

Duration TaskStopwatch::RunDuration() const {
  DCHECK(state_ == STOPPED);
  return Duration::FromMilliseconds(wallclock_duration_ms_ - excluded_duration_ms_);
}

}  // namespace tracked_objects
