#ifndef BASE_TRACE_EVENT_MEMORY_DUMP_MANAGER_H_
#define BASE_TRACE_EVENT_MEMORY_DUMP_MANAGER_H_

#include <stdint.h>

#include <memory>
#include <set>
#include <string>
#include <unordered_set>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/sequenced_task_runner.h"
#include "base/single_thread_task_runner.h"
#include "base/synchronization/lock.h"
#include "base/trace_event/memory_dump_provider.h"
#include "base/trace_event/memory_dump_request_args.h"
#include "base/trace_event/trace_log.h"

namespace base {

class Thread;

namespace trace_event {

class MemoryDumpScheduler;
class MemoryDumpSessionState;

// Coordinates a global dump across processes; implemented outside this
// library.
class MemoryDumpManagerDelegate {
 public:
  virtual void RequestGlobalMemoryDump(const MemoryDumpRequestArgs& args,
                                       const MemoryDumpCallback& callback) = 0;
  virtual bool IsCoordinator() const = 0;

 protected:
  MemoryDumpManagerDelegate() {}
  virtual ~MemoryDumpManagerDelegate() {}

 private:
  DISALLOW_COPY_AND_ASSIGN(MemoryDumpManagerDelegate);
};

// The process-wide registry of memory dump providers. While a trace records
// "disabled-by-default-memory-infra" it runs the "MemoryInfra" thread and a
// scheduler that requests dumps periodically or at memory peaks.
class MemoryDumpManager : public TraceLog::EnabledStateObserver {
 public:
  static const char* const kTraceCategory;
  static const char* const kSystemAllocatorPoolName;

  static MemoryDumpManager* GetInstance();
  // Installs |instance| (owned by the caller) in place of the process-wide
  // one; null restores it.
  static void SetInstanceForTesting(MemoryDumpManager* instance);

  // Installs the coordinator of global dumps (not owned).
  void Initialize(MemoryDumpManagerDelegate* delegate);

  // Providers without a task runner are called on the dump thread.
  void RegisterDumpProvider(MemoryDumpProvider* mdp,
                            const char* name,
                            scoped_refptr<SingleThreadTaskRunner> task_runner);
  void RegisterDumpProvider(MemoryDumpProvider* mdp,
                            const char* name,
                            scoped_refptr<SingleThreadTaskRunner> task_runner,
                            MemoryDumpProvider::Options options);
  // Must come from the provider's own task runner.
  void UnregisterDumpProvider(MemoryDumpProvider* mdp);
  // Takes ownership and deletes |mdp| once no dump uses it.
  void UnregisterAndDeleteDumpProviderSoon(std::unique_ptr<MemoryDumpProvider> mdp);

  void RequestGlobalDump(MemoryDumpType dump_type,
                         MemoryDumpLevelOfDetail level_of_detail,
                         const MemoryDumpCallback& callback);
  void RequestGlobalDump(MemoryDumpType dump_type, MemoryDumpLevelOfDetail level_of_detail);

  // On the dump thread: the sum over the providers that support polling.
  bool PollFastMemoryTotal(uint64_t* memory_total);

  // TraceLog::EnabledStateObserver:
  void OnTraceLogEnabled() override;
  void OnTraceLogDisabled() override;

  // The id shared dumps of this process are named with.
  uint64_t GetTracingProcessId() const { return tracing_process_id_; }

  bool IsDumpProviderRegisteredForTesting(MemoryDumpProvider* provider);
  void set_dumper_registrations_ignored_for_testing(bool ignored) {
    dumper_registrations_ignored_for_testing_ = ignored;
  }
  bool is_heap_profiling_enabled() const { return heap_profiling_enabled_; }
  const scoped_refptr<MemoryDumpSessionState>& session_state_for_testing() const {
    return session_state_;
  }
  MemoryDumpScheduler* scheduler_for_testing() const { return dump_scheduler_.get(); }

  // The handle a provider is kept by.
  struct MemoryDumpProviderInfo : public RefCountedThreadSafe<MemoryDumpProviderInfo> {
    struct Comparator {
      bool operator()(const scoped_refptr<MemoryDumpProviderInfo>& a,
                      const scoped_refptr<MemoryDumpProviderInfo>& b) const;
    };
    typedef std::set<scoped_refptr<MemoryDumpProviderInfo>, Comparator> OrderedSet;

    MemoryDumpProviderInfo(MemoryDumpProvider* dump_provider,
                           const char* name,
                           scoped_refptr<SequencedTaskRunner> task_runner,
                           const MemoryDumpProvider::Options& options,
                           bool whitelisted);

    MemoryDumpProvider* const dump_provider;
    std::unique_ptr<MemoryDumpProvider> owned_dump_provider;
    const char* const name;
    const scoped_refptr<SequencedTaskRunner> task_runner;
    const MemoryDumpProvider::Options options;
    int consecutive_failures = 0;
    bool disabled = false;
    const bool whitelisted_for_background_mode;

   private:
    friend class RefCountedThreadSafe<MemoryDumpProviderInfo>;
    ~MemoryDumpProviderInfo();

    DISALLOW_COPY_AND_ASSIGN(MemoryDumpProviderInfo);
  };

  MemoryDumpManager();
  ~MemoryDumpManager() override;

 private:
  void RegisterDumpProviderInternal(MemoryDumpProvider* mdp,
                                    const char* name,
                                    scoped_refptr<SequencedTaskRunner> task_runner,
                                    const MemoryDumpProvider::Options& options);
  void UnregisterDumpProviderInternal(MemoryDumpProvider* mdp,
                                      bool take_mdp_ownership_and_delete_async);
  void EnableHeapProfilingIfNeeded();
  void RegisterPollingMDPOnDumpThread(scoped_refptr<MemoryDumpProviderInfo> mdpinfo);
  void UnregisterPollingMDPOnDumpThread(scoped_refptr<MemoryDumpProviderInfo> mdpinfo);

  MemoryDumpProviderInfo::OrderedSet dump_providers_;
  MemoryDumpProviderInfo::OrderedSet dump_providers_for_polling_;
  scoped_refptr<MemoryDumpSessionState> session_state_;
  std::unordered_set<std::string> strict_thread_check_blacklist_;
  MemoryDumpManagerDelegate* delegate_ = nullptr;
  // Guards the sets, the session, the dump thread and the scheduler.
  Lock lock_;
  bool memory_tracing_enabled_ = false;
  std::unique_ptr<MemoryDumpScheduler> dump_scheduler_;
  std::unique_ptr<Thread> dump_thread_;
  uint64_t tracing_process_id_ = 0;
  bool dumper_registrations_ignored_for_testing_ = false;
  bool heap_profiling_enabled_ = false;

  DISALLOW_COPY_AND_ASSIGN(MemoryDumpManager);
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_MEMORY_DUMP_MANAGER_H_
