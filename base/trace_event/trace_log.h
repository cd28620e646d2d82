#ifndef BASE_TRACE_EVENT_TRACE_LOG_H_
#define BASE_TRACE_EVENT_TRACE_LOG_H_

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <map>
#include <memory>
#include <stack>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/memory/ref_counted_memory.h"
#include "base/memory/weak_ptr.h"
#include "base/synchronization/lock.h"
#include "base/threading/thread_local_storage.h"
#include "base/time/time.h"
#include "base/trace_event/memory_dump_provider.h"
#include "base/trace_event/trace_config.h"
#include "base/trace_event/trace_event_impl.h"

namespace base {

class MessageLoop;
class SingleThreadTaskRunner;

template <typename Type>
struct DefaultSingletonTraits;

namespace trace_event {

struct TraceCategory;
class TraceBuffer;
class TraceBufferChunk;
class TraceEventFilter;
class TraceEventMemoryOverhead;

// The process-wide recorder of trace events. While tracing is enabled for a
// category, each event of it is written into the trace buffer; a flush turns
// the buffer into JSON. While tracing is off, a trace site costs one byte
// test.
class TraceLog : public MemoryDumpProvider {
 public:
  // Modes (a byte of bits).
  enum Mode : uint8_t {
    RECORDING_MODE = 1 << 0,
    FILTERING_MODE = 1 << 1,
  };

  // Bits of the internal options word.
  typedef unsigned int InternalTraceOptions;
  static const InternalTraceOptions kInternalNone;
  static const InternalTraceOptions kInternalRecordUntilFull;
  static const InternalTraceOptions kInternalRecordContinuously;
  static const InternalTraceOptions kInternalEchoToConsole;
  static const InternalTraceOptions kInternalRecordAsMuchAsPossible;
  static const InternalTraceOptions kInternalEnableArgumentFilter;

  // Called with no lock held on the thread that changed the state.
  class EnabledStateObserver {
   public:
    virtual ~EnabledStateObserver() = default;
    virtual void OnTraceLogEnabled() = 0;
    virtual void OnTraceLogDisabled() = 0;
  };

  // Told on its own task runner.
  class AsyncEnabledStateObserver {
   public:
    virtual ~AsyncEnabledStateObserver() = default;
    virtual void OnTraceLogEnabled() = 0;
    virtual void OnTraceLogDisabled() = 0;
  };

  // The recorded events as JSON objects joined by ",\n", in fragments; run
  // once with |has_more_events| false at the end.
  using OutputCallback =
      Callback<void(const scoped_refptr<RefCountedString>& events_str, bool has_more_events)>;

  static TraceLog* GetInstance();

  // The category's state byte; never null. Trace sites cache it.
  static const unsigned char* GetCategoryGroupEnabled(const char* category_group);
  static const char* GetCategoryGroupName(const unsigned char* category_group_enabled);

  // Enables |modes_to_enable| with |trace_config|. Enabling recording while
  // it is on merges the configurations (the options must be the same).
  void SetEnabled(const TraceConfig& trace_config, uint8_t modes_to_enable);
  // Turns recording off.
  void SetDisabled();
  void SetDisabled(uint8_t modes_to_disable);

  bool IsEnabled() {
    AutoLock lock(lock_);
    return enabled_modes_ & RECORDING_MODE;
  }
  uint8_t enabled_modes() { return enabled_modes_; }

  int GetNumTracesRecorded();

  TraceConfig GetCurrentTraceConfig() const;

  void AddEnabledStateObserver(EnabledStateObserver* listener);
  void RemoveEnabledStateObserver(EnabledStateObserver* listener);
  bool HasEnabledStateObserver(EnabledStateObserver* listener) const;

  // |listener| is told on the task runner of the calling thread.
  void AddAsyncEnabledStateObserver(WeakPtr<AsyncEnabledStateObserver> listener);
  void RemoveAsyncEnabledStateObserver(AsyncEnabledStateObserver* listener);

  // Used for the JSON form when the argument filter is enabled.
  void SetArgumentFilterPredicate(const ArgumentFilterPredicate& argument_filter_predicate);

  // Hands the recorded events to |cb|; tracing must be disabled first. With
  // |use_worker_thread| the JSON is made on a worker when a task scheduler
  // exists, else on the flushing thread.
  void Flush(const OutputCallback& cb, bool use_worker_thread = false);

  // Records one event; the returned handle has chunk_seq 0 when nothing was
  // recorded. Convertible arguments are taken over only when the event is
  // recorded or filtered.
  TraceEventHandle AddTraceEventWithThreadIdAndTimestamp(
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
      unsigned int flags);

  // Queues a metadata record, written when recording stops.
  void AddMetadataEvent(const unsigned char* category_group_enabled,
                        const char* name,
                        int num_args,
                        const char** arg_names,
                        const unsigned char* arg_types,
                        const unsigned long long* arg_values,
                        std::unique_ptr<ConvertableToTraceFormat>* convertable_values,
                        unsigned int flags);

  // Ends the complete event |handle|.
  void UpdateTraceEventDuration(const unsigned char* category_group_enabled,
                                const char* name,
                                TraceEventHandle handle);

  // For a thread that blocks its message loop: its events go to the shared
  // chunk from now on, so a flush need not wait for it.
  void SetCurrentThreadBlocksMessageLoop();

  unsigned long long MangleEventId(unsigned long long id);

  int process_id() const { return process_id_; }

  // The memory cost of the log, its buffer and pending metadata.
  void EstimateTraceMemoryOverhead(TraceEventMemoryOverhead* overhead);

  // MemoryDumpProvider: the overhead above, as "tracing/main_trace_log".
  bool OnMemoryDump(const MemoryDumpArgs& args, ProcessMemoryDump* pmd) override;

  // Exposed for tests.
  InternalTraceOptions trace_options() const {
    return trace_options_.load(std::memory_order_relaxed);
  }
  size_t GetObserverCountForTest() const;
  TraceEvent* GetEventByHandle(TraceEventHandle handle);
  // The calling thread's event buffer, or null.
  MemoryDumpProvider* GetThreadLocalEventBufferForTesting();
  void SetProcessID(int process_id);
  // Renders the console line the echo logs; |trace_event| may be null.
  std::string EventToConsoleMessage(unsigned char phase,
                                    const TimeTicks& timestamp,
                                    TraceEvent* trace_event);

 private:
  class ThreadLocalEventBuffer;
  class OptionalAutoLock;
  struct RegisteredAsyncObserver;

  friend struct DefaultSingletonTraits<TraceLog>;
  friend class TraceLogTestPeer;
  // Creates the thread's buffer before taking its own lock.
  friend class MemoryDumpManager;

  TraceLog();
  ~TraceLog() override;

  void InitializeThreadLocalEventBufferIfSupported();

  void UpdateCategoryState(TraceCategory* category);
  void CreateFiltersForTraceConfig();
  void UpdateCategoryRegistryLocked();
  void UpdateSyntheticDelaysFromTraceConfig();
  void SetDisabledWhileLocked(uint8_t modes);

  InternalTraceOptions GetInternalOptionsFromTraceConfig(const TraceConfig& config);

  TraceBuffer* CreateTraceBuffer();

  TraceEvent* AddEventToThreadSharedChunkWhileLocked(TraceEventHandle* handle,
                                                     bool check_buffer_is_full);
  void CheckIfBufferIsFullWhileLocked();
  TraceEvent* GetEventByHandleInternal(TraceEventHandle handle, OptionalAutoLock* lock);

  void FlushInternal(const OutputCallback& cb, bool use_worker_thread);
  void FlushCurrentThread(int generation);
  static void ConvertTraceEventsToTraceFormat(
      std::unique_ptr<TraceBuffer> logged_events,
      const OutputCallback& flush_output_callback,
      const ArgumentFilterPredicate& argument_filter_predicate);
  void FinishFlush(int generation);
  void OnFlushTimeout(int generation);

  void UpdateThreadNames(int thread_id);
  void EndFilteredEvent(const unsigned char* category_group_enabled, const char* name);

  int generation() const { return generation_.load(std::memory_order_acquire); }
  bool CheckGeneration(int generation) const { return generation == this->generation(); }
  void UseNextTraceBuffer();

  TimeTicks OffsetNow() const { return TimeTicks::Now(); }

  void AddMetadataEventsWhileLocked();

  // The main lock, and the thread-information lock taken after it.
  mutable Lock lock_;
  Lock thread_info_lock_;
  uint8_t enabled_modes_;
  int num_traces_recorded_;
  std::unique_ptr<TraceBuffer> logged_events_;
  std::vector<std::unique_ptr<TraceEvent>> metadata_events_;
  bool dispatching_to_observer_list_;
  std::vector<EnabledStateObserver*> enabled_state_observer_list_;
  std::map<AsyncEnabledStateObserver*, RegisteredAsyncObserver> async_observers_;

  // Thread id to a comma-separated list of its names.
  std::unordered_map<int, std::string> thread_names_;

  // Console echo: per thread, the begin times of the open events.
  std::unordered_map<int, std::stack<TimeTicks>> thread_event_start_times_;
  std::unordered_map<std::string, int> thread_colors_;

  TimeTicks buffer_limit_reached_timestamp_;

  int process_id_;
  unsigned long long process_id_hash_;

  std::atomic<InternalTraceOptions> trace_options_;

  TraceConfig trace_config_;
  TraceConfig::EventFilters enabled_event_filters_;

  ThreadLocalStorage::Slot thread_local_event_buffer_;
  ThreadLocalStorage::Slot thread_blocks_message_loop_;
  ThreadLocalStorage::Slot thread_is_in_trace_event_;

  // The loops whose threads own a thread-local buffer.
  std::unordered_set<MessageLoop*> thread_message_loops_;

  // For events of threads without a thread-local buffer.
  std::unique_ptr<TraceBufferChunk> thread_shared_chunk_;
  size_t thread_shared_chunk_index_;

  // Set while a flush is in progress.
  scoped_refptr<SingleThreadTaskRunner> flush_task_runner_;
  OutputCallback flush_output_callback_;
  ArgumentFilterPredicate argument_filter_predicate_;
  std::atomic<int> generation_;
  bool use_worker_thread_;

  DISALLOW_COPY_AND_ASSIGN(TraceLog);
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_TRACE_LOG_H_
