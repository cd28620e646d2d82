/*
 * Collects trace events from many threads into a buffer of chunks and turns them into JSON when
 * flushed. Trace calls read their category's state byte, which SetEnabled() and SetDisabled()
 * rewrite; a zero byte ends the call at once. Events go to a chunk owned by the thread or, if it
 * cannot have one, to a shared chunk under lock_. A flush needs recording to be off: registered
 * threads return their chunks, then the buffer is swapped out and converted. The generation number
 * tells chunks and tasks of an older buffer from current ones.
 */
#include "base/trace_event/trace_log.h"

#include <string.h>

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/memory/singleton.h"
#include "base/message_loop/message_loop.h"
#include "base/process/process_handle.h"
#include "base/single_thread_task_runner.h"
#include "base/strings/string_split.h"
#include "base/strings/string_tokenizer.h"
#include "base/strings/stringprintf.h"
#include "base/sys_info.h"
#include "base/task_scheduler/post_task.h"
#include "base/task_scheduler/task_scheduler.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread_id_name_manager.h"
#include "base/threading/thread_task_runner_handle.h"
#include "base/trace_event/category_registry.h"
#include "base/trace_event/event_name_filter.h"
#include "base/trace_event/heap_profiler_event_filter.h"
#include "base/trace_event/memory_dump_manager.h"
#include "base/trace_event/trace_buffer.h"
#include "base/trace_event/trace_event_filter.h"
#include "base/trace_event/trace_event_memory_overhead.h"
#include "base/trace_event/trace_event_synthetic_delay.h"

namespace base {
namespace trace_event {

namespace {

// Buffer sizes, in chunks of 64 events.
const size_t kTraceBufferChunks = 4000;
// 1000 chunks hold 64,000 events and the 256 below hold 16,384. Both sizes are for ring buffers.
const size_t kTraceEventRingBufferChunks = 1000;
const size_t kEchoToConsoleTraceEventBufferChunks = 256;
// Allows 8,000,000 * 64 = 512,000,000 events.
const size_t kTraceRecordAsMuchAsPossibleChunks = 8000000;

const size_t kTraceEventBufferSizeInBytes = 100 * 1024;
// A flush waits this long for threads to return their chunks, then goes on without them.
const int kThreadFlushTimeoutMs = 3000;

// A filter takes one bit of a category's 32-bit bitmap, so a higher limit would shift past the end
// of the word.
const int kMaxEventFilters = 32;

using EventFilters = std::vector<std::unique_ptr<TraceEventFilter>>;

// Created on first use, never freed: events may use the filters while a
// recording period ends.
EventFilters& GetCategoryGroupFilters() {
  static EventFilters* filters = new EventFilters;
  return *filters;
}

// The byte may be rewritten by another thread at the same time, so the load is atomic; it puts no
// order on other memory. Callers take one copy and base the whole call on it.
uint8_t LoadState(const unsigned char* category_group_enabled) {
  return __atomic_load_n(category_group_enabled, __ATOMIC_RELAXED);
}

TraceCategory* MutableCategory(const unsigned char* category_group_enabled) {
  return const_cast<TraceCategory*>(
      CategoryRegistry::GetCategoryByStatePtr(category_group_enabled));
}

// Fills a handle by which the event can be found again. The chunk index is a place in the buffer,
// and the sequence number tells whether that place still holds the same chunk. Sequence 0 stands
// for "no event", so a real chunk must not have it.
void MakeHandle(uint32_t chunk_seq,
                size_t chunk_index,
                size_t event_index,
                TraceEventHandle* handle) {
  DCHECK(chunk_seq);
  DCHECK(chunk_index <= TraceBufferChunk::kMaxChunkIndex);
  DCHECK(event_index < TraceBufferChunk::kTraceBufferChunkSize);
  // The whole index fits the handle's field; the largest buffer hands out
  // indices beyond 16 bits.
  handle->chunk_seq = chunk_seq;
  handle->chunk_index = static_cast<unsigned>(chunk_index);
  handle->event_index = static_cast<unsigned>(event_index);
}

// The general form has no body, so a value that is neither int64_t nor std::string fails to link.
// Callers cast integers to int64_t for this reason.
template <typename T>
void InitializeMetadataEvent(TraceEvent* trace_event,
                             int thread_id,
                             const char* metadata_name,
                             const char* arg_name,
                             const T& value);

void InitializeMetadataEventWithArg(TraceEvent* trace_event,
                                    int thread_id,
                                    const char* metadata_name,
                                    const char* arg_name,
                                    unsigned char arg_type,
                                    unsigned long long arg_value) {
  // The event is null when the buffer had no chunk to give; the metadata is then dropped.
  if (!trace_event)
    return;
  // Initialize() takes arrays. With one argument, the addresses of the parameters serve as arrays
  // of length 1.
  trace_event->Initialize(thread_id, TimeTicks(), ThreadTicks(), TRACE_EVENT_PHASE_METADATA,
                          CategoryRegistry::kCategoryMetadata->state_ptr(), metadata_name, nullptr,
                          0, 0, 1, &arg_name, &arg_type, &arg_value, nullptr,
                          TRACE_EVENT_FLAG_NONE);
}

template <>
void InitializeMetadataEvent(TraceEvent* trace_event,
                             int thread_id,
                             const char* metadata_name,
                             const char* arg_name,
                             const int64_t& value) {
  unsigned long long raw;
  memcpy(&raw, &value, sizeof(raw));
  InitializeMetadataEventWithArg(trace_event, thread_id, metadata_name, arg_name,
                                 TRACE_VALUE_TYPE_INT, raw);
}

template <>
void InitializeMetadataEvent(TraceEvent* trace_event,
                             int thread_id,
                             const char* metadata_name,
                             const char* arg_name,
                             const std::string& value) {
  // Copied by the event.
  const char* str = value.c_str();
  // A 32-bit pointer fills 4 of the 8 bytes, so the rest must be zero beforehand.
  unsigned long long raw = 0;
  memcpy(&raw, &str, sizeof(str));
  InitializeMetadataEventWithArg(trace_event, thread_id, metadata_name, arg_name,
                                 TRACE_VALUE_TYPE_COPY_STRING, raw);
}

// Marks the calling thread as inside a trace call for its lifetime.
class AutoThreadLocalBoolean {
 public:
  explicit AutoThreadLocalBoolean(ThreadLocalStorage::Slot* slot) : slot_(slot) {
    // Nesting is not allowed: the inner object would clear the mark while the outer call is still
    // running.
    DCHECK(!slot_->Get());
    slot_->Set(reinterpret_cast<void*>(1));
  }
  ~AutoThreadLocalBoolean() { slot_->Set(nullptr); }

 private:
  ThreadLocalStorage::Slot* slot_;
  DISALLOW_COPY_AND_ASSIGN(AutoThreadLocalBoolean);
};

}  // namespace

// A lock that is taken only when needed.
class TraceLog::OptionalAutoLock {
 public:
  // Starts unlocked. EnsureAcquired() can be called repeatedly, as the first call locks and later
  // ones do nothing; the destructor releases the lock if it was taken.
  explicit OptionalAutoLock(Lock* lock) : lock_(lock), locked_(false) {}
  ~OptionalAutoLock() {
    if (locked_)
      lock_->Release();
  }
  void EnsureAcquired() {
    if (!locked_) {
      lock_->Acquire();
      locked_ = true;
    }
  }

 private:
  Lock* lock_;
  bool locked_;
  DISALLOW_COPY_AND_ASSIGN(OptionalAutoLock);
};

// The runner belongs to the thread that registered the observer. The weak pointer makes a posted
// notification do nothing if the observer is gone by the time it runs.
struct TraceLog::RegisteredAsyncObserver {
  WeakPtr<AsyncEnabledStateObserver> observer;
  scoped_refptr<SingleThreadTaskRunner> task_runner;
};

// The calling thread's private chunk. Touched only by its own thread.
class TraceLog::ThreadLocalEventBuffer : public MessageLoop::DestructionObserver,
                                         public MemoryDumpProvider {
 public:
  explicit ThreadLocalEventBuffer(TraceLog* trace_log);
  ~ThreadLocalEventBuffer() override;

  // Returns null if the buffer has no chunk to give. It takes the log's lock to exchange chunks;
  // the events in between are written without it.
  TraceEvent* AddTraceEvent(TraceEventHandle* handle);

  // Finds an event in the chunk that the thread is still filling. The sequence number is compared
  // as well as the index, since an index can be given to another chunk later. Null sends the
  // caller on to the shared chunk and the buffer.
  TraceEvent* GetEventByHandle(TraceEventHandle handle) {
    if (!chunk_ || handle.chunk_seq != chunk_->seq() || handle.chunk_index != chunk_index_ ||
        handle.event_index >= chunk_->size()) {
      return nullptr;
    }
    return chunk_->GetEventAt(handle.event_index);
  }

  int generation() const { return generation_; }

 private:
  // MessageLoop::DestructionObserver:
  void WillDestroyCurrentMessageLoop() override;

  // MemoryDumpProvider: the current chunk, as "tracing/thread_<tid>".
  bool OnMemoryDump(const MemoryDumpArgs& args, ProcessMemoryDump* pmd) override;

  void FlushWhileLocked();

  // Reads the calling thread's slot, so the check also fails when a thread other than the owner
  // calls.
  void CheckThisIsCurrentBuffer() const {
    DCHECK(trace_log_->thread_local_event_buffer_.Get() == this);
  }

  // A plain pointer is enough, as the leaky singleton is not destroyed.
  TraceLog* trace_log_;
  std::unique_ptr<TraceBufferChunk> chunk_;
  size_t chunk_index_;
  // The log's generation at construction. Once the log has moved on, the chunk held here can no
  // longer be returned.
  int generation_;
  MessageLoop* message_loop_;

  DISALLOW_COPY_AND_ASSIGN(ThreadLocalEventBuffer);
};

TraceLog::ThreadLocalEventBuffer::ThreadLocalEventBuffer(TraceLog* trace_log)
    : trace_log_(trace_log),
      chunk_index_(0),
      generation_(trace_log->generation()),
      message_loop_(MessageLoop::current()) {
  // The constructor needs a current message loop, which
  // InitializeThreadLocalEventBufferIfSupported() checks. The end of the loop deletes this object,
  // and a flush reaches the thread by posting to the loop.
  message_loop_->AddDestructionObserver(this);
  // Its own thread calls it, so the chunk needs no lock.
  MemoryDumpManager::GetInstance()->RegisterDumpProvider(this, "ThreadLocalEventBuffer",
                                                         ThreadTaskRunnerHandle::Get());
  AutoLock lock(trace_log->lock_);
  // From here on a flush counts this thread among those it waits for.
  trace_log->thread_message_loops_.insert(message_loop_);
}

// Runs on the owning thread: when its loop ends, in a flush task, after a generation change, or
// when the thread declares that it blocks its loop. It takes lock_ itself, so the caller must not
// hold it.
TraceLog::ThreadLocalEventBuffer::~ThreadLocalEventBuffer() {
  CheckThisIsCurrentBuffer();
  message_loop_->RemoveDestructionObserver(this);
  MemoryDumpManager::GetInstance()->UnregisterDumpProvider(this);
  {
    AutoLock lock(trace_log_->lock_);
    // The chunk is returned and the loop erased under one lock, so a flush that finds the set
    // empty also has this chunk in the buffer.
    FlushWhileLocked();
    trace_log_->thread_message_loops_.erase(message_loop_);
  }
  // Later events on this thread then build a new object or use the shared chunk instead of
  // reaching a deleted one.
  trace_log_->thread_local_event_buffer_.Set(nullptr);
}

TraceEvent* TraceLog::ThreadLocalEventBuffer::AddTraceEvent(TraceEventHandle* handle) {
  CheckThisIsCurrentBuffer();

  if (chunk_ && chunk_->IsFull()) {
    AutoLock lock(trace_log_->lock_);
    FlushWhileLocked();
    chunk_.reset();
  }
  if (!chunk_) {
    AutoLock lock(trace_log_->lock_);
    chunk_ = trace_log_->logged_events_->GetChunk(&chunk_index_);
    // Taking a chunk can make the buffer full, and the check may then end the recording. The
    // current event still goes into the chunk just obtained.
    trace_log_->CheckIfBufferIsFullWhileLocked();
  }
  if (!chunk_)
    return nullptr;

  size_t event_index;
  TraceEvent* trace_event = chunk_->AddTraceEvent(&event_index);
  if (trace_event && handle)
    MakeHandle(chunk_->seq(), chunk_index_, event_index, handle);
  return trace_event;
}

void TraceLog::ThreadLocalEventBuffer::WillDestroyCurrentMessageLoop() {
  // The chunk reaches the trace buffer before the loop dies.
  delete this;
}

bool TraceLog::ThreadLocalEventBuffer::OnMemoryDump(const MemoryDumpArgs&, ProcessMemoryDump* pmd) {
  if (!chunk_)
    return true;
  TraceEventMemoryOverhead overhead;
  chunk_->EstimateTraceMemoryOverhead(&overhead);
  const std::string dump_base_name =
      StringPrintf("tracing/thread_%d", static_cast<int>(PlatformThread::CurrentId()));
  overhead.DumpInto(dump_base_name.c_str(), pmd);
  return true;
}

void TraceLog::ThreadLocalEventBuffer::FlushWhileLocked() {
  if (!chunk_)
    return;
  trace_log_->lock_.AssertAcquired();
  // A chunk of an older buffer must not reach the new one: it is freed.
  if (trace_log_->CheckGeneration(generation_))
    trace_log_->logged_events_->ReturnChunk(chunk_index_, std::move(chunk_));
  chunk_.reset();
}

// One record mode bit is set at a time, and the argument filter bit can be combined with it. The
// bits are therefore tested with "&", not compared as whole values.
const TraceLog::InternalTraceOptions TraceLog::kInternalNone = 0;
const TraceLog::InternalTraceOptions TraceLog::kInternalRecordUntilFull = 1 << 0;
const TraceLog::InternalTraceOptions TraceLog::kInternalRecordContinuously = 1 << 1;
const TraceLog::InternalTraceOptions TraceLog::kInternalEchoToConsole = 1 << 3;
const TraceLog::InternalTraceOptions TraceLog::kInternalRecordAsMuchAsPossible = 1 << 4;
const TraceLog::InternalTraceOptions TraceLog::kInternalEnableArgumentFilter = 1 << 5;

// static
TraceLog* TraceLog::GetInstance() {
  return Singleton<TraceLog, LeakySingletonTraits<TraceLog>>::get();
}

TraceLog::TraceLog()
    : enabled_modes_(0),
      num_traces_recorded_(0),
      dispatching_to_observer_list_(false),
      process_id_(0),
      process_id_hash_(0),
      trace_options_(kInternalRecordUntilFull),
      thread_shared_chunk_index_(0),
      generation_(0),
      use_worker_thread_(false) {
  CategoryRegistry::Initialize();
  SetProcessID(static_cast<int>(GetCurrentProcId()));
  // Reads trace_options_, which the initializer list has set to record until full, so a buffer of
  // 4000 chunks exists before recording is first enabled.
  logged_events_.reset(CreateTraceBuffer());
  MemoryDumpManager::GetInstance()->RegisterDumpProvider(this, "TraceLog", nullptr);
}

TraceLog::~TraceLog() {}

// static
const unsigned char* TraceLog::GetCategoryGroupEnabled(const char* category_group) {
  TraceLog* tracelog = GetInstance();
  if (!tracelog) {
    DCHECK(!CategoryRegistry::kCategoryAlreadyShutdown->is_enabled());
    return CategoryRegistry::kCategoryAlreadyShutdown->state_ptr();
  }
  // This lookup takes no lock. If it misses, the category is created under lock_, which
  // UpdateCategoryState() asserts and which keeps a configuration change from slipping in between
  // creation and the first state.
  TraceCategory* category = CategoryRegistry::GetCategoryByName(category_group);
  if (!category) {
    AutoLock lock(tracelog->lock_);
    // A new category is born with the state the configuration gives it.
    CategoryRegistry::GetOrCreateCategoryLocked(
        category_group,
        [](TraceCategory* new_category) {
          TraceLog::GetInstance()->UpdateCategoryState(new_category);
        },
        &category);
  }
  DCHECK(category->state_ptr());
  return category->state_ptr();
}

// static
const char* TraceLog::GetCategoryGroupName(const unsigned char* category_group_enabled) {
  const TraceCategory* category = CategoryRegistry::GetCategoryByStatePtr(category_group_enabled);
  DCHECK(category->is_valid());
  return category->name();
}

// Builds the state byte and the filter bitmap from zero, so a category that no longer matches goes
// back to 0. If filters 0 and 2 match, the bitmap is 1 + 4 = 5 and the filtering bit is set.
void TraceLog::UpdateCategoryState(TraceCategory* category) {
  lock_.AssertAcquired();
  DCHECK(category->is_valid());
  unsigned char state_flags = 0;
  if ((enabled_modes_ & RECORDING_MODE) && trace_config_.IsCategoryGroupEnabled(category->name()))
    state_flags |= TraceCategory::ENABLED_FOR_RECORDING;
  // Metadata is recorded whenever recording is on, whatever categories the configuration names.
  if ((enabled_modes_ & RECORDING_MODE) && category == CategoryRegistry::kCategoryMetadata)
    state_flags |= TraceCategory::ENABLED_FOR_RECORDING;

  uint32_t enabled_filters_bitmap = 0;
  // Bit i stands for filter i of the global list, so this loop has to follow the order in which
  // CreateFiltersForTraceConfig() appends them.
  int index = 0;
  for (const auto& event_filter : enabled_event_filters_) {
    if (index >= kMaxEventFilters) {
      NOTREACHED();
      break;
    }
    if (event_filter.IsCategoryGroupEnabled(category->name())) {
      state_flags |= TraceCategory::ENABLED_FOR_FILTERING;
      DCHECK(GetCategoryGroupFilters()[index]);
      enabled_filters_bitmap |= 1u << index;
    }
    index++;
  }
  // Written before the state, because a trace call consults the bitmap once it sees the filtering
  // bit there.
  category->set_enabled_filters(enabled_filters_bitmap);
  category->set_state(state_flags);
}

void TraceLog::UpdateCategoryRegistryLocked() {
  lock_.AssertAcquired();
  // Filters come first: the states set next refer to them by index, and trace calls on other
  // threads may follow as soon as the bits are visible.
  CreateFiltersForTraceConfig();
  for (TraceCategory& category : CategoryRegistry::GetAllCategories())
    UpdateCategoryState(&category);
}

void TraceLog::CreateFiltersForTraceConfig() {
  if (!(enabled_modes_ & FILTERING_MODE))
    return;
  // Filters cannot change while events may be using them.
  if (GetCategoryGroupFilters().size())
    return;

  for (const auto& filter_config : enabled_event_filters_) {
    if (GetCategoryGroupFilters().size() >= static_cast<size_t>(kMaxEventFilters)) {
      NOTREACHED() << "Too many trace event filters installed in the current session";
      break;
    }
    std::unique_ptr<TraceEventFilter> new_filter;
    const std::string& predicate_name = filter_config.predicate_name();
    if (predicate_name == EventNameFilter::kName) {
      auto whitelist = std::make_unique<std::unordered_set<std::string>>();
      // A configuration that names this filter without its argument ends the process here.
      CHECK(filter_config.GetArgAsSet("event_name_whitelist", &*whitelist));
      new_filter.reset(new EventNameFilter(std::move(whitelist)));
    } else if (predicate_name == HeapProfilerEventFilter::kName) {
      new_filter.reset(new HeapProfilerEventFilter());
    } else {
      // new_filter is still null on this branch, so the check ends the process for a name that is
      // neither of the two above.
      CHECK(new_filter) << "Unknown trace filter " << predicate_name;
    }
    GetCategoryGroupFilters().push_back(std::move(new_filter));
  }
}

void TraceLog::UpdateSyntheticDelaysFromTraceConfig() {
  // Clears the old durations, then applies entries such as "x;0.5;oneshot". The first token is the
  // name; each later one is a duration in seconds if a number can be read at its start, otherwise
  // a mode word, and unknown words are skipped. Here 0.5 * 1e6 gives 500,000 microseconds and the
  // mode becomes ONE_SHOT.
  ResetTraceEventSyntheticDelays();
  const TraceConfig::StringList& delays = trace_config_.GetSyntheticDelayValues();
  for (const std::string& delay_spec : delays) {
    StringTokenizer tokens(delay_spec, ";");
    if (!tokens.GetNext())
      continue;
    TraceEventSyntheticDelay* delay = TraceEventSyntheticDelay::Lookup(tokens.token());
    while (tokens.GetNext()) {
      std::string token = tokens.token();
      char* duration_end;
      double target_duration = strtod(token.c_str(), &duration_end);
      // strtod() leaves the end pointer at the start of the token when it reads no number.
      if (duration_end != token.c_str()) {
        delay->SetTargetDuration(
            TimeDelta::FromMicroseconds(static_cast<int64_t>(target_duration * 1e6)));
      } else if (token == "static") {
        delay->SetMode(TraceEventSyntheticDelay::STATIC);
      } else if (token == "oneshot") {
        delay->SetMode(TraceEventSyntheticDelay::ONE_SHOT);
      } else if (token == "alternating") {
        delay->SetMode(TraceEventSyntheticDelay::ALTERNATING);
      }
    }
  }
}

TraceLog::InternalTraceOptions TraceLog::GetInternalOptionsFromTraceConfig(
    const TraceConfig& config) {
  InternalTraceOptions ret =
      config.IsArgumentFilterEnabled() ? kInternalEnableArgumentFilter : kInternalNone;
  switch (config.GetTraceRecordMode()) {
    case RECORD_UNTIL_FULL:
      return ret | kInternalRecordUntilFull;
    case RECORD_CONTINUOUSLY:
      return ret | kInternalRecordContinuously;
    case ECHO_TO_CONSOLE:
      return ret | kInternalEchoToConsole;
    case RECORD_AS_MUCH_AS_POSSIBLE:
      return ret | kInternalRecordAsMuchAsPossible;
  }
  NOTREACHED();
  return kInternalNone;
}

void TraceLog::SetEnabled(const TraceConfig& trace_config, uint8_t modes_to_enable) {
  // Filled under the lock and used after its release, so observers can call into the log and
  // changes to the registered lists do not disturb the loops.
  std::vector<EnabledStateObserver*> observer_list;
  std::map<AsyncEnabledStateObserver*, RegisteredAsyncObserver> observer_map;
  {
    AutoLock lock(lock_);

    // Enabling while a flush runs would mix two recordings.
    DCHECK(!flush_task_runner_);

    InternalTraceOptions new_options = GetInternalOptionsFromTraceConfig(trace_config);
    InternalTraceOptions old_options = trace_options();

    // A switch made while observers are being told of the last one could reach some of them before
    // the change they are still waiting for.
    if (dispatching_to_observer_list_) {
      LOG(ERROR) << "Cannot manipulate TraceLog::Enabled state from an observer.";
      return;
    }

    // The filters of the previous period live until now.
    if (!enabled_modes_)
      GetCategoryGroupFilters().clear();

    if (modes_to_enable & RECORDING_MODE) {
      if (enabled_modes_ & RECORDING_MODE) {
        // The running buffer was built for the old options, so a second enable may add categories
        // but not change the options.
        DCHECK_EQ(new_options, old_options)
            << "Attempting to re-enable tracing with a different set of options.";
        trace_config_.Merge(trace_config);
      } else {
        trace_config_ = trace_config;
      }
    }

    if (modes_to_enable & FILTERING_MODE) {
      DCHECK(!trace_config.event_filters().empty())
          << "Attempting to enable filtering without any filters";
      DCHECK(enabled_event_filters_.empty())
          << "Attempting to re-enable filtering when filters are already enabled.";
      if (enabled_event_filters_.empty())
        enabled_event_filters_ = trace_config.event_filters();
    }
    // The current configuration shows only the filters in force.
    trace_config_.SetEventFilters(enabled_event_filters_);

    // Read before the modes are merged; afterwards the bit could no longer tell a first enable
    // from a second.
    bool is_recording_already_on = enabled_modes_ & RECORDING_MODE;
    enabled_modes_ |= modes_to_enable;
    UpdateCategoryRegistryLocked();

    // Enabling filtering alone, or recording a second time, starts no new recording: buffer,
    // count, delays and observers stay as they are.
    if (!(modes_to_enable & RECORDING_MODE) || is_recording_already_on)
      return;

    if (new_options != old_options) {
      // Stored before the buffer is replaced, since CreateTraceBuffer() picks the kind and size
      // from the options.
      trace_options_.store(new_options, std::memory_order_relaxed);
      UseNextTraceBuffer();
    }

    num_traces_recorded_++;

    UpdateCategoryRegistryLocked();
    UpdateSyntheticDelaysFromTraceConfig();

    // From here until the last block clears it, attempts to enable or disable are refused.
    dispatching_to_observer_list_ = true;
    observer_list = enabled_state_observer_list_;
    observer_map = async_observers_;
  }

  for (EnabledStateObserver* observer : observer_list)
    observer->OnTraceLogEnabled();
  for (const auto& it : observer_map) {
    it.second.task_runner->PostTask(
        FROM_HERE_WITH_EXPLICIT_FUNCTION("SetEnabled"),
        Bind(&AsyncEnabledStateObserver::OnTraceLogEnabled, it.second.observer));
  }

  {
    AutoLock lock(lock_);
    dispatching_to_observer_list_ = false;
  }
}

void TraceLog::SetDisabled() {
  AutoLock lock(lock_);
  SetDisabledWhileLocked(RECORDING_MODE);
}

void TraceLog::SetDisabled(uint8_t modes_to_disable) {
  AutoLock lock(lock_);
  SetDisabledWhileLocked(modes_to_disable);
}

// Ends the given modes. The caller holds lock_, but it is released while observers run, so state
// guarded by it may have changed on return.
void TraceLog::SetDisabledWhileLocked(uint8_t modes_to_disable) {
  lock_.AssertAcquired();

  if (!(enabled_modes_ & modes_to_disable))
    return;

  if (dispatching_to_observer_list_) {
    LOG(ERROR) << "Cannot manipulate TraceLog::Enabled state from an observer.";
    return;
  }

  // Worked out before the bits are cleared, as it would be false afterwards.
  bool is_recording_mode_disabled =
      (enabled_modes_ & RECORDING_MODE) && (modes_to_disable & RECORDING_MODE);
  enabled_modes_ &= ~modes_to_disable;

  if (modes_to_disable & FILTERING_MODE)
    enabled_event_filters_.clear();

  if (modes_to_disable & RECORDING_MODE)
    trace_config_.Clear();

  // States are rewritten before the closing metadata is added, so trace calls that start from now
  // on find recording off. The metadata goes straight to the shared chunk and does not consult the
  // states.
  UpdateCategoryRegistryLocked();

  if (!is_recording_mode_disabled)
    return;

  AddMetadataEventsWhileLocked();

  // Queued metadata belongs to this recording only.
  metadata_events_.clear();

  dispatching_to_observer_list_ = true;
  // Copied because the registered lists may change while the lock is released.
  std::vector<EnabledStateObserver*> observer_list = enabled_state_observer_list_;
  std::map<AsyncEnabledStateObserver*, RegisteredAsyncObserver> observer_map = async_observers_;

  {
    // Observers may use the log, so the lock is released around them.
    AutoUnlock unlock(lock_);
    for (EnabledStateObserver* observer : observer_list)
      observer->OnTraceLogDisabled();
    for (const auto& it : observer_map) {
      it.second.task_runner->PostTask(
          FROM_HERE_WITH_EXPLICIT_FUNCTION("SetDisabledWhileLocked"),
          Bind(&AsyncEnabledStateObserver::OnTraceLogDisabled, it.second.observer));
    }
  }
  dispatching_to_observer_list_ = false;
}

int TraceLog::GetNumTracesRecorded() {
  AutoLock lock(lock_);
  // -1 means "not recording". During the first recording the count is 1, as SetEnabled() has
  // already raised it.
  if (!(enabled_modes_ & RECORDING_MODE))
    return -1;
  return num_traces_recorded_;
}

TraceConfig TraceLog::GetCurrentTraceConfig() const {
  AutoLock lock(lock_);
  return trace_config_;
}

void TraceLog::AddEnabledStateObserver(EnabledStateObserver* listener) {
  AutoLock lock(lock_);
  enabled_state_observer_list_.push_back(listener);
}

void TraceLog::RemoveEnabledStateObserver(EnabledStateObserver* listener) {
  AutoLock lock(lock_);
  auto it =
      std::find(enabled_state_observer_list_.begin(), enabled_state_observer_list_.end(), listener);
  // An unknown listener is ignored. One that was added twice loses one entry per call.
  if (it != enabled_state_observer_list_.end())
    enabled_state_observer_list_.erase(it);
}

bool TraceLog::HasEnabledStateObserver(EnabledStateObserver* listener) const {
  AutoLock lock(lock_);
  return std::find(enabled_state_observer_list_.begin(), enabled_state_observer_list_.end(),
                   listener) != enabled_state_observer_list_.end();
}

void TraceLog::AddAsyncEnabledStateObserver(WeakPtr<AsyncEnabledStateObserver> listener) {
  AutoLock lock(lock_);
  // The address serves as the map key, so removal needs no weak pointer. Adding the same observer
  // again replaces its entry, including the thread it is notified on.
  AsyncEnabledStateObserver* key = listener.get();
  async_observers_[key] = RegisteredAsyncObserver{listener, ThreadTaskRunnerHandle::Get()};
}

void TraceLog::RemoveAsyncEnabledStateObserver(AsyncEnabledStateObserver* listener) {
  AutoLock lock(lock_);
  async_observers_.erase(listener);
}

size_t TraceLog::GetObserverCountForTest() const {
  AutoLock lock(lock_);
  return enabled_state_observer_list_.size();
}

void TraceLog::SetArgumentFilterPredicate(
    const ArgumentFilterPredicate& argument_filter_predicate) {
  AutoLock lock(lock_);
  DCHECK(!argument_filter_predicate.is_null());
  // Must be set before a flush with the argument filter on: FinishFlush() ends the process if it
  // is missing.
  argument_filter_predicate_ = argument_filter_predicate;
}

// The caller owns the result. Without one of the three bits tested here, the buffer is the one
// that records until full.
TraceBuffer* TraceLog::CreateTraceBuffer() {
  InternalTraceOptions options = trace_options();
  if (options & kInternalRecordContinuously)
    return TraceBuffer::CreateTraceBufferRingBuffer(kTraceEventRingBufferChunks);
  if (options & kInternalEchoToConsole)
    return TraceBuffer::CreateTraceBufferRingBuffer(kEchoToConsoleTraceEventBufferChunks);
  if (options & kInternalRecordAsMuchAsPossible)
    return TraceBuffer::CreateTraceBufferVectorOfSize(kTraceRecordAsMuchAsPossibleChunks);
  return TraceBuffer::CreateTraceBufferVectorOfSize(kTraceBufferChunks);
}

void TraceLog::UseNextTraceBuffer() {
  // Discards the buffer still held here, so a flush moves it out first. Callers hold lock_. The
  // raised generation makes thread chunks of the old buffer stale and tells leftover flush tasks
  // to give up. The shared chunk came from the old buffer too, so it is dropped, not returned to
  // the new one.
  logged_events_.reset(CreateTraceBuffer());
  generation_.fetch_add(1, std::memory_order_release);
  thread_shared_chunk_.reset();
  thread_shared_chunk_index_ = 0;
}

// Serves threads without a chunk of their own, and metadata. The metadata writer passes false for
// |check_buffer_is_full|, since the check can call SetDisabledWhileLocked(), which is what writes
// the metadata.
TraceEvent* TraceLog::AddEventToThreadSharedChunkWhileLocked(TraceEventHandle* handle,
                                                             bool check_buffer_is_full) {
  lock_.AssertAcquired();

  if (thread_shared_chunk_ && thread_shared_chunk_->IsFull()) {
    logged_events_->ReturnChunk(thread_shared_chunk_index_, std::move(thread_shared_chunk_));
  }

  if (!thread_shared_chunk_) {
    thread_shared_chunk_ = logged_events_->GetChunk(&thread_shared_chunk_index_);
    if (check_buffer_is_full)
      CheckIfBufferIsFullWhileLocked();
  }
  // The chunk can be missing because the buffer had none to give, or because the check released
  // lock_ while observers ran.
  if (!thread_shared_chunk_)
    return nullptr;

  size_t event_index;
  TraceEvent* trace_event = thread_shared_chunk_->AddTraceEvent(&event_index);
  if (trace_event && handle)
    MakeHandle(thread_shared_chunk_->seq(), thread_shared_chunk_index_, event_index, handle);
  return trace_event;
}

void TraceLog::CheckIfBufferIsFullWhileLocked() {
  lock_.AssertAcquired();
  if (logged_events_->IsFull()) {
    // The first overflow time is kept. It has to be set before recording is disabled, because the
    // metadata written at that point reports it.
    if (buffer_limit_reached_timestamp_.is_null())
      buffer_limit_reached_timestamp_ = OffsetNow();
    SetDisabledWhileLocked(RECORDING_MODE);
  }
}

void TraceLog::Flush(const OutputCallback& cb, bool use_worker_thread) {
  FlushInternal(cb, use_worker_thread);
}

void TraceLog::FlushInternal(const OutputCallback& cb, bool use_worker_thread) {
  use_worker_thread_ = use_worker_thread;
  // The callback still gets an answer, an empty string with false, so a caller that waits for the
  // last piece is not left waiting.
  if (IsEnabled()) {
    // Can't flush while recording: the events are still being written.
    if (!cb.is_null())
      cb.Run(scoped_refptr<RefCountedString>(new RefCountedString), false);
    LOG(WARNING) << "Ignored TraceLog::Flush called when tracing is enabled";
    return;
  }

  // Handed to each task of this flush. A task that runs after the flush has ended finds a newer
  // generation and does nothing.
  int gen = generation();
  std::vector<scoped_refptr<SingleThreadTaskRunner>> thread_message_loop_task_runners;
  scoped_refptr<SingleThreadTaskRunner> flush_task_runner;
  {
    AutoLock lock(lock_);
    DCHECK(!flush_task_runner_);
    flush_task_runner_ = ThreadTaskRunnerHandle::IsSet() ? ThreadTaskRunnerHandle::Get() : nullptr;
    // Waiting for other threads needs a task runner to come back to. Without one, a flush can run
    // only while no thread is registered.
    DCHECK(thread_message_loops_.empty() || flush_task_runner_);
    flush_task_runner = flush_task_runner_;
    flush_output_callback_ = cb;

    // No thread owns the shared chunk, so it is returned here rather than by a posted task.
    if (thread_shared_chunk_) {
      logged_events_->ReturnChunk(thread_shared_chunk_index_, std::move(thread_shared_chunk_));
    }

    // The runners are collected under the lock and posted to after its release, for the reason
    // given in FlushCurrentThread().
    for (MessageLoop* loop : thread_message_loops_)
      thread_message_loop_task_runners.push_back(loop->task_runner());
  }

  // With no thread to wait for, the flush ends at once, and without a worker the callback runs
  // before Flush() returns.
  if (thread_message_loop_task_runners.empty()) {
    FinishFlush(gen);
    return;
  }

  for (const auto& task_runner : thread_message_loop_task_runners) {
    task_runner->PostTask(FROM_HERE_WITH_EXPLICIT_FUNCTION("FlushInternal"),
                          Bind(&TraceLog::FlushCurrentThread, Unretained(this), gen));
  }
  // Keeps a thread that does not answer from holding up the flush. Of this task and the last
  // thread's, the one that runs first finishes; the other sees a new generation.
  flush_task_runner->PostDelayedTask(FROM_HERE_WITH_EXPLICIT_FUNCTION("FlushInternal"),
                                     Bind(&TraceLog::OnFlushTimeout, Unretained(this), gen),
                                     TimeDelta::FromMilliseconds(kThreadFlushTimeoutMs));
}

void TraceLog::FlushCurrentThread(int generation) {
  {
    AutoLock lock(lock_);
    if (!CheckGeneration(generation) || !flush_task_runner_) {
      // The flush is over already.
      return;
    }
  }

  // Gives the chunk back and unregisters the thread's loop.
  delete static_cast<ThreadLocalEventBuffer*>(thread_local_event_buffer_.Get());

  scoped_refptr<SingleThreadTaskRunner> flush_task_runner;
  {
    AutoLock lock(lock_);
    // The lock was released in between, so the flush may be over by now. An empty set means no
    // thread still owes a chunk. Two threads can both see it empty and post; the second
    // FinishFlush() then stops at its generation check.
    if (!CheckGeneration(generation) || !flush_task_runner_ || !thread_message_loops_.empty())
      return;
    flush_task_runner = flush_task_runner_;
  }

  // The last thread to finish ends the flush. Posted without the lock: a post
  // takes the loop's queue lock, and posting threads take the queue lock
  // before this one (their trace sites look categories up under it).
  flush_task_runner->PostTask(FROM_HERE_WITH_EXPLICIT_FUNCTION("FlushCurrentThread"),
                              Bind(&TraceLog::FinishFlush, Unretained(this), generation));
}

void TraceLog::OnFlushTimeout(int generation) {
  {
    AutoLock lock(lock_);
    if (!CheckGeneration(generation) || !flush_task_runner_) {
      // Flush has finished before timeout.
      return;
    }

    LOG(WARNING) << "The following threads haven't finished flush in time. "
                    "If this happens stably for some thread, please call "
                    "TraceLog::GetInstance()->SetCurrentThreadBlocksMessageLoop() from "
                    "the thread to avoid its trace events from being lost.";
    // A loop leaves the set when its thread's buffer is deleted, so those left are the late ones.
    // Leaving needs lock_, which keeps the loops alive while their names are read.
    for (MessageLoop* loop : thread_message_loops_)
      LOG(WARNING) << "Thread: " << loop->GetThreadName();
  }
  FinishFlush(generation);
}

void TraceLog::FinishFlush(int generation) {
  std::unique_ptr<TraceBuffer> previous_logged_events;
  OutputCallback flush_output_callback;
  ArgumentFilterPredicate argument_filter_predicate;

  // A first look without the lock; the check made under it decides.
  if (!CheckGeneration(generation))
    return;

  {
    AutoLock lock(lock_);
    // Another step may have finished this flush meanwhile.
    if (!CheckGeneration(generation))
      return;

    // logged_events_ is empty until the next call fills it, which is why both happen under one
    // lock. The new generation made there marks this flush as finished.
    previous_logged_events.swap(logged_events_);
    UseNextTraceBuffer();
    // Late threads are forgotten. When such a thread next records, it finds its buffer's
    // generation out of date, deletes it along with its chunk and registers again.
    thread_message_loops_.clear();

    flush_task_runner_ = nullptr;
    flush_output_callback = flush_output_callback_;
    flush_output_callback_.Reset();

    if (trace_options() & kInternalEnableArgumentFilter) {
      CHECK(!argument_filter_predicate_.is_null());
      argument_filter_predicate = argument_filter_predicate_;
    }
  }

  // Without a task scheduler there is no worker: convert here instead.
  if (use_worker_thread_ && TaskScheduler::GetInstance()) {
    // Passed() moves the buffer into the task, which then owns it. The conversion is static and
    // uses just its arguments, so it needs no lock and can overlap a new recording.
    PostTaskWithTraits(
        FROM_HERE_WITH_EXPLICIT_FUNCTION("FinishFlush"),
        TaskTraits()
            .MayBlock()
            .WithPriority(TaskPriority::BACKGROUND)
            .WithShutdownBehavior(TaskShutdownBehavior::CONTINUE_ON_SHUTDOWN),
        Bind(&TraceLog::ConvertTraceEventsToTraceFormat, Passed(&previous_logged_events),
             flush_output_callback, argument_filter_predicate));
    return;
  }

  ConvertTraceEventsToTraceFormat(std::move(previous_logged_events), flush_output_callback,
                                  argument_filter_predicate);
}

// static
void TraceLog::ConvertTraceEventsToTraceFormat(
    std::unique_ptr<TraceBuffer> logged_events,
    const OutputCallback& flush_output_callback,
    const ArgumentFilterPredicate& argument_filter_predicate) {
  // With no callback the events are freed together with the buffer.
  if (flush_output_callback.is_null())
    return;

  scoped_refptr<RefCountedString> json_events_str_ptr = new RefCountedString();
  while (const TraceBufferChunk* chunk = logged_events->NextChunk()) {
    for (size_t j = 0; j < chunk->size(); ++j) {
      size_t size = json_events_str_ptr->size();
      // The size is tested before an event is appended, so a piece can run past 102,400 characters
      // by one event. The first event of a new piece gets no ",\n" before it: the receiver has to
      // put the separator in when joining pieces.
      if (size > kTraceEventBufferSizeInBytes) {
        flush_output_callback.Run(json_events_str_ptr, true);
        json_events_str_ptr = new RefCountedString();
      } else if (size) {
        json_events_str_ptr->data().append(",\n");
      }
      chunk->GetEventAt(j)->AppendAsJSON(&(json_events_str_ptr->data()), argument_filter_predicate);
    }
  }
  // Made even when there were no events, then with an empty string, so the receiver always gets a
  // closing call with false.
  flush_output_callback.Run(json_events_str_ptr, false);
}

void TraceLog::InitializeThreadLocalEventBufferIfSupported() {
  // Threads that block their loop, or have none, use the shared chunk.
  if (thread_blocks_message_loop_.Get() || !MessageLoop::current())
    return;
  auto* thread_local_event_buffer =
      static_cast<ThreadLocalEventBuffer*>(thread_local_event_buffer_.Get());
  // The chunk belongs to a buffer that has been replaced. The old object has to go before a new
  // one is built, since its destructor erases the loop from the set and clears the slot, which
  // would undo the new registration.
  if (thread_local_event_buffer && !CheckGeneration(thread_local_event_buffer->generation())) {
    delete thread_local_event_buffer;
    thread_local_event_buffer = nullptr;
  }
  if (!thread_local_event_buffer) {
    thread_local_event_buffer = new ThreadLocalEventBuffer(this);
    thread_local_event_buffer_.Set(thread_local_event_buffer);
  }
}

void TraceLog::SetCurrentThreadBlocksMessageLoop() {
  // Set first, so that later events on this thread use the shared chunk and do not build a new
  // buffer.
  thread_blocks_message_loop_.Set(reinterpret_cast<void*>(1));
  // Give back the chunk the thread holds now, so a flush need not wait for
  // it.
  delete static_cast<ThreadLocalEventBuffer*>(thread_local_event_buffer_.Get());
}

void TraceLog::UpdateThreadNames(int thread_id) {
  // The last name this thread reported; a renamed thread gets a new pointer.
  static thread_local const char* current_thread_name = nullptr;
  const char* new_name = ThreadIdNameManager::GetInstance()->GetName(thread_id);
  if (!new_name || !*new_name || new_name == current_thread_name)
    return;
  current_thread_name = new_name;

  AutoLock thread_info_lock(thread_info_lock_);
  auto existing_name = thread_names_.find(thread_id);
  if (existing_name == thread_names_.end()) {
    thread_names_[thread_id] = new_name;
    return;
  }
  // An id can collect several names: "A" and then "B" give "A,B", and going back to "A" adds
  // nothing. Whole names are compared, so "Worker" is not mistaken for part of "Worker2".
  std::vector<StringPiece> existing_names =
      SplitStringPiece(existing_name->second, ",", kKeepWhitespace, kSplitNonEmpty);
  if (std::find(existing_names.begin(), existing_names.end(), StringPiece(new_name)) !=
      existing_names.end()) {
    return;
  }
  // The entry can be an empty string left by the lookup in EventToConsoleMessage(), and then no
  // comma is wanted.
  if (!existing_names.empty())
    existing_name->second.push_back(',');
  existing_name->second.append(new_name);
}

TraceEventHandle TraceLog::AddTraceEventWithThreadIdAndTimestamp(
    char phase,
    const unsigned char* category_group_enabled,
    const char* name,
    const char* scope,
    unsigned long long id,
    unsigned long long bind_id,
    int thread_id,
    const TimeTicks& timestamp,
    int num_args,
    const char** arg_names,
    const unsigned char* arg_types,
    const unsigned long long* arg_values,
    std::unique_ptr<ConvertableToTraceFormat>* convertable_values,
    unsigned int flags) {
  // All zeros means "not recorded". Looking up such a handle later gives null, so callers can pass
  // it on without a test.
  TraceEventHandle handle = {0, 0, 0};
  uint8_t state = LoadState(category_group_enabled);
  if (!state)
    return handle;

  // An event emitted while handling an event (by the console echo or a
  // filter) would recurse: drop it.
  if (thread_is_in_trace_event_.Get())
    return handle;
  AutoThreadLocalBoolean thread_is_in_trace_event(&thread_is_in_trace_event_);

  DCHECK(name);
  DCHECK(!timestamp.is_null());

  // Mixes a hash of the process id into the ids, so that equal ids from different processes do not
  // meet in one trace. bind_id carries a meaning only with a flow flag, so it is otherwise left
  // alone.
  if (flags & TRACE_EVENT_FLAG_MANGLE_ID) {
    if ((flags & TRACE_EVENT_FLAG_FLOW_IN) || (flags & TRACE_EVENT_FLAG_FLOW_OUT))
      bind_id = MangleEventId(bind_id);
    id = MangleEventId(id);
  }

  ThreadTicks thread_now = ThreadTicks::Now();

  ThreadLocalEventBuffer* thread_local_event_buffer = nullptr;
  if (state & TraceCategory::ENABLED_FOR_RECORDING) {
    // A thread whose events are just filtered gets no chunk, and no flush has to wait for it.
    InitializeThreadLocalEventBufferIfSupported();
    thread_local_event_buffer =
        static_cast<ThreadLocalEventBuffer*>(thread_local_event_buffer_.Get());
  }

  // UpdateThreadNames() remembers the last name per calling thread, so an event filed under
  // another thread's id must not go through it.
  if (thread_id == static_cast<int>(PlatformThread::CurrentId()))
    UpdateThreadNames(thread_id);

  std::unique_ptr<TraceEvent> filtered_trace_event;
  if (state & TraceCategory::ENABLED_FOR_FILTERING) {
    // Filters need a complete event, so it is built outside the buffer. If accepted, it is moved
    // in below: |convertable_values| are unique pointers, which a second Initialize() might find
    // empty.
    std::unique_ptr<TraceEvent> new_trace_event(new TraceEvent);
    new_trace_event->Initialize(thread_id, timestamp, thread_now, phase, category_group_enabled,
                                name, scope, id, bind_id, num_args, arg_names, arg_types,
                                arg_values, convertable_values, flags);

    bool disabled_by_filters = true;
    uint32_t filter_bitmap = MutableCategory(category_group_enabled)->enabled_filters();
    // Every filter sees the event, even after one has accepted it.
    for (int index = 0; index < kMaxEventFilters && filter_bitmap; ++index) {
      if (!(filter_bitmap & (1u << index)))
        continue;
      if (GetCategoryGroupFilters()[index]->FilterTraceEvent(*new_trace_event))
        disabled_by_filters = false;
    }
    // One accepting filter is enough to keep the event. If none accepts, it is not recorded either
    // and the handle stays zero.
    if (disabled_by_filters)
      return handle;
    filtered_trace_event = std::move(new_trace_event);
  }

  std::string console_message;
  if (state & TraceCategory::ENABLED_FOR_RECORDING) {
    OptionalAutoLock lock(&lock_);

    TraceEvent* trace_event = nullptr;
    if (thread_local_event_buffer) {
      trace_event = thread_local_event_buffer->AddTraceEvent(&handle);
    } else {
      // Once taken, the lock is held until the event is filled in and the echo text is built, so a
      // flush cannot carry off a half-written event.
      lock.EnsureAcquired();
      trace_event = AddEventToThreadSharedChunkWhileLocked(&handle, true);
    }

    if (trace_event) {
      if (filtered_trace_event) {
        trace_event->MoveFrom(std::move(filtered_trace_event));
      } else {
        trace_event->Initialize(thread_id, timestamp, thread_now, phase, category_group_enabled,
                                name, scope, id, bind_id, num_args, arg_names, arg_types,
                                arg_values, convertable_values, flags);
      }
    }

    if (trace_options() & kInternalEchoToConsole) {
      // A complete event is added when it starts, so the console shows a begin here;
      // UpdateTraceEventDuration() prints the end.
      console_message = EventToConsoleMessage(
          phase == TRACE_EVENT_PHASE_COMPLETE ? TRACE_EVENT_PHASE_BEGIN : phase, timestamp,
          trace_event);
    }
  }

  // Logged after lock_ has been released, with the thread's mark still set, so a trace event
  // raised by the logging itself is dropped.
  if (!console_message.empty())
    LOG(ERROR) << console_message;

  return handle;
}

void TraceLog::AddMetadataEvent(const unsigned char* category_group_enabled,
                                const char* name,
                                int num_args,
                                const char** arg_names,
                                const unsigned char* arg_types,
                                const unsigned long long* arg_values,
                                std::unique_ptr<ConvertableToTraceFormat>* convertable_values,
                                unsigned int flags) {
  // The event waits in a queue until recording stops, when AddMetadataEventsWhileLocked() moves it
  // into the buffer. It is built before the lock is taken, so the lock covers just the push.
  std::unique_ptr<TraceEvent> trace_event(new TraceEvent);
  int thread_id = static_cast<int>(PlatformThread::CurrentId());
  trace_event->Initialize(thread_id, OffsetNow(), ThreadTicks::Now(), TRACE_EVENT_PHASE_METADATA,
                          category_group_enabled, name, nullptr, 0, 0, num_args, arg_names,
                          arg_types, arg_values, convertable_values, flags);
  AutoLock lock(lock_);
  metadata_events_.push_back(std::move(trace_event));
}

std::string TraceLog::EventToConsoleMessage(unsigned char phase,
                                            const TimeTicks& timestamp,
                                            TraceEvent* trace_event) {
  // If lock_ is held too, it was taken first, as in AddMetadataEventsWhileLocked(). Taking the two
  // in the opposite order could deadlock.
  AutoLock thread_info_lock(thread_info_lock_);

  // A complete event is shown as its begin and its end.
  DCHECK(phase != TRACE_EVENT_PHASE_COMPLETE);

  TimeDelta duration;
  // With no event, because the buffer was full or the handle found nothing, the line is credited
  // to the calling thread.
  int thread_id =
      trace_event ? trace_event->thread_id() : static_cast<int>(PlatformThread::CurrentId());
  std::stack<TimeTicks>& start_times = thread_event_start_times_[thread_id];
  if (phase == TRACE_EVENT_PHASE_END) {
    // Tracing may have started inside the event: then there is no begin
    // time and the duration shows as zero.
    if (!start_times.empty()) {
      duration = timestamp - start_times.top();
      start_times.pop();
    }
  }

  // The lookup adds an empty name for an unknown thread, so other readers of thread_names_ must
  // expect empty strings.
  std::string thread_name = thread_names_[thread_id];
  if (thread_colors_.find(thread_name) == thread_colors_.end()) {
    // Colors follow the order in which names first appear: the first gets 0 % 6 + 1 = 1, the sixth
    // 6 and the seventh 1 again. After the "3" in the escape sequence they make the terminal
    // colors 31 to 36.
    int color = static_cast<int>(thread_colors_.size() % 6) + 1;
    thread_colors_[thread_name] = color;
  }

  std::ostringstream log;
  log << StringPrintf("%s: \x1b[0;3%dm", thread_name.c_str(), thread_colors_[thread_name]);

  // The depth counts the enclosing events. An end has popped its own begin by now, and a begin is
  // pushed after its line is built, so both lines of an event are indented alike.
  size_t depth = start_times.size();
  for (size_t i = 0; i < depth; ++i)
    log << "| ";

  if (trace_event)
    trace_event->AppendPrettyPrinted(&log);
  if (phase == TRACE_EVENT_PHASE_END)
    log << StringPrintf(" (%.3f ms)", duration.InMillisecondsF());

  log << "\x1b[0;m";

  if (phase == TRACE_EVENT_PHASE_BEGIN)
    start_times.push(timestamp);

  return log.str();
}

void TraceLog::EndFilteredEvent(const unsigned char* category_group_enabled, const char* name) {
  uint32_t filter_bitmap = MutableCategory(category_group_enabled)->enabled_filters();
  const char* category_name = GetCategoryGroupName(category_group_enabled);
  // Tells each filter whose bit is set, whether or not it accepted the event at the start.
  for (int index = 0; index < kMaxEventFilters && filter_bitmap; ++index) {
    if (filter_bitmap & (1u << index))
      GetCategoryGroupFilters()[index]->EndEvent(category_name, name);
  }
}

void TraceLog::UpdateTraceEventDuration(const unsigned char* category_group_enabled,
                                        const char* name,
                                        TraceEventHandle handle) {
  uint8_t state = LoadState(category_group_enabled);
  if (!state)
    return;
  if (thread_is_in_trace_event_.Get())
    return;
  AutoThreadLocalBoolean thread_is_in_trace_event(&thread_is_in_trace_event_);

  // Both clocks are read before the lookup and a possible wait for the lock, which would otherwise
  // count as part of the event.
  ThreadTicks thread_now = ThreadTicks::Now();
  TimeTicks now = OffsetNow();

  std::string console_message;
  if (state & TraceCategory::ENABLED_FOR_RECORDING) {
    OptionalAutoLock lock(&lock_);

    // Null if the event was not recorded or its chunk is gone. No duration is stored then, but the
    // echo still prints an end and the filters are still told.
    TraceEvent* trace_event = GetEventByHandleInternal(handle, &lock);
    if (trace_event) {
      DCHECK(trace_event->phase() == TRACE_EVENT_PHASE_COMPLETE);
      if (trace_event->duration().ToInternalValue() != -1) {
        // Ended twice: keep the first end rather than fail.
        if (VLOG_IS_ON(1)) {
          std::string json;
          trace_event->AppendAsJSON(&json, ArgumentFilterPredicate());
          VLOG(1) << "TraceHandle: chunk_seq " << handle.chunk_seq << ", chunk_index "
                  << handle.chunk_index << ", event_index " << handle.event_index;
          VLOG(1) << "TraceEvent: " << json;
        }
      } else {
        trace_event->UpdateDuration(now, thread_now);
      }
    }

    if (trace_options() & kInternalEchoToConsole)
      console_message = EventToConsoleMessage(TRACE_EVENT_PHASE_END, now, trace_event);
  }

  if (!console_message.empty())
    LOG(ERROR) << console_message;

  // Placed after the recording block so that lock_ is not held while filters run.
  if (state & TraceCategory::ENABLED_FOR_FILTERING)
    EndFilteredEvent(category_group_enabled, name);
}

TraceEvent* TraceLog::GetEventByHandle(TraceEventHandle handle) {
  return GetEventByHandleInternal(handle, nullptr);
}

// Looks in the thread's own chunk first, which needs no lock, then in the shared chunk, then in
// the buffer. With |lock| given, lock_ stays held on return and the caller can write to the event;
// with null it covers just the search.
TraceEvent* TraceLog::GetEventByHandleInternal(TraceEventHandle handle, OptionalAutoLock* lock) {
  if (!handle.chunk_seq)
    return nullptr;

  auto* thread_local_event_buffer =
      static_cast<ThreadLocalEventBuffer*>(thread_local_event_buffer_.Get());
  if (thread_local_event_buffer) {
    TraceEvent* trace_event = thread_local_event_buffer->GetEventByHandle(handle);
    if (trace_event)
      return trace_event;
  }

  // The event is in the shared chunk or the buffer: both need the lock.
  std::unique_ptr<AutoLock> own_lock;
  if (lock)
    lock->EnsureAcquired();
  else
    own_lock.reset(new AutoLock(lock_));

  // The index now belongs to the shared chunk, so a different sequence number means the handle's
  // chunk was replaced. The buffer is not asked in that case.
  if (thread_shared_chunk_ && handle.chunk_index == thread_shared_chunk_index_) {
    return handle.chunk_seq == thread_shared_chunk_->seq() &&
                   handle.event_index < thread_shared_chunk_->size()
               ? thread_shared_chunk_->GetEventAt(handle.event_index)
               : nullptr;
  }
  return logged_events_->GetEventByHandle(handle);
}

void TraceLog::AddMetadataEventsWhileLocked() {
  lock_.AssertAcquired();

  // The last queued first.
  while (!metadata_events_.empty()) {
    TraceEvent* event = AddEventToThreadSharedChunkWhileLocked(nullptr, false);
    // Without a slot the event is dropped. The queue shrinks either way, so the loop ends even
    // when the buffer is full.
    if (event)
      event->MoveFrom(std::move(metadata_events_.back()));
    metadata_events_.pop_back();
  }

  InitializeMetadataEvent(AddEventToThreadSharedChunkWhileLocked(nullptr, false), 0, "num_cpus",
                          "number", static_cast<int64_t>(SysInfo::NumberOfProcessors()));

  AutoLock thread_info_lock(thread_info_lock_);
  for (const auto& it : thread_names_) {
    // A console lookup can leave an entry without a name, and there is nothing to report for it.
    if (it.second.empty())
      continue;
    InitializeMetadataEvent(AddEventToThreadSharedChunkWhileLocked(nullptr, false), it.first,
                            "thread_name", "name", it.second);
  }

  if (!buffer_limit_reached_timestamp_.is_null()) {
    InitializeMetadataEvent(
        AddEventToThreadSharedChunkWhileLocked(nullptr, false),
        static_cast<int>(PlatformThread::CurrentId()), "trace_buffer_overflowed",
        "overflowed_at_ts",
        static_cast<int64_t>(buffer_limit_reached_timestamp_.ToInternalValue()));
  }
}

unsigned long long TraceLog::MangleEventId(unsigned long long id) {
  // XOR with a fixed value keeps different ids different within the process, and applying it twice
  // gives back the first id.
  return id ^ process_id_hash_;
}

void TraceLog::SetProcessID(int process_id) {
  process_id_ = process_id;
  // FNV-1a's offset basis and prime, applied to the whole pid at once.
  const unsigned long long kOffsetBasis = 14695981039346656037ull;
  const unsigned long long kFnvPrime = 1099511628211ull;
  // Widening through a signed type extends the sign, so -1 becomes 64 one bits. The product below
  // wraps modulo 2^64, which is well defined for unsigned types.
  unsigned long long pid = static_cast<unsigned long long>(static_cast<long long>(process_id_));
  process_id_hash_ = (kOffsetBasis ^ pid) * kFnvPrime;
}

void TraceLog::EstimateTraceMemoryOverhead(TraceEventMemoryOverhead* overhead) {
  // Covers the log itself, its buffer and the queued metadata. Chunks held by threads are not
  // counted here; their owners report them in dumps of their own.
  overhead->Add("TraceLog", sizeof(*this));
  {
    AutoLock lock(lock_);
    if (logged_events_)
      logged_events_->EstimateTraceMemoryOverhead(overhead);
    for (auto& metadata_event : metadata_events_)
      metadata_event->EstimateTraceMemoryOverhead(overhead);
  }
  overhead->AddSelf();
}

MemoryDumpProvider* TraceLog::GetThreadLocalEventBufferForTesting() {
  return static_cast<ThreadLocalEventBuffer*>(thread_local_event_buffer_.Get());
}

bool TraceLog::OnMemoryDump(const MemoryDumpArgs&, ProcessMemoryDump* pmd) {
  TraceEventMemoryOverhead overhead;
  EstimateTraceMemoryOverhead(&overhead);
  overhead.DumpInto("tracing/main_trace_log", pmd);
  return true;
}

}  // namespace trace_event
}  // namespace base
