/*
 * Keeps the registry of memory dump providers and runs the per-session machinery of memory
 * tracing. OnTraceLogEnabled() builds a dump thread, session state and scheduler and publishes
 * them under lock_, and OnTraceLogDisabled() takes them away again. RequestGlobalDump() numbers a
 * request and hands it to the delegate, which must have been set through Initialize() before
 * tracing starts. Providers that support fast polling are also kept in a second set, which the
 * dump thread polls. lock_ is taken to change either set or to swap the session's objects, and the
 * dump thread is stopped only after releasing it.
 */
#include "base/trace_event/memory_dump_manager.h"

#include <atomic>
#include <utility>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/debug/thread_heap_usage_tracker.h"
#include "base/logging.h"
#include "base/memory/singleton.h"
#include "base/threading/thread.h"
#include "base/trace_event/heap_profiler_allocation_context_tracker.h"
#include "base/trace_event/heap_profiler_stack_frame_deduplicator.h"
#include "base/trace_event/heap_profiler_type_name_deduplicator.h"
#include "base/trace_event/memory_dump_scheduler.h"
#include "base/trace_event/memory_dump_session_state.h"
#include "base/trace_event/memory_infra_background_whitelist.h"
#include "base/trace_event/trace_category.h"
#include "base/trace_event/trace_event.h"

namespace base {
namespace trace_event {

namespace {

const char kEnableHeapProfiling[] = "enable-heap-profiling";
const char kEnableHeapProfilingTaskProfiler[] = "task-profiler";

std::atomic<uint64_t> g_next_guid{0};
MemoryDumpManager* g_instance_for_testing = nullptr;

// Providers that may unregister from another thread while memory tracing
// is off: their owners cannot reach the provider's task runner at that
// point, and no dump can be running.
const char* const kStrictThreadCheckBlacklist[] = {
    "TraceLog",
    "ThreadLocalEventBuffer",
    "VpxVideoDecoder",
    "GpuMemoryBufferVideoFramePool",
    "BlacklistTestDumpProvider",
};

// Wraps the caller's callback: closes the trace event of the dump first.
void OnGlobalDumpDone(MemoryDumpCallback wrapped_callback, uint64_t dump_guid, bool success) {
  INTERNAL_TRACE_EVENT_ADD_WITH_ID(TRACE_EVENT_PHASE_NESTABLE_ASYNC_END,
                                   MemoryDumpManager::kTraceCategory, "GlobalMemoryDump",
                                   trace_event_internal::TraceID::DontMangle(dump_guid),
                                   TRACE_EVENT_FLAG_MANGLE_ID, "success", success);
  if (!wrapped_callback.is_null())
    wrapped_callback.Run(dump_guid, success);
}

// Hands a session's deduplicator to the trace when the metadata is written.
template <typename T>
class SessionStateConvertableProxy : public ConvertableToTraceFormat {
 public:
  using GetterFunctPtr = T* (MemoryDumpSessionState::*)() const;

  // The reference keeps the session, and with it the deduplicator, alive after
  // OnTraceLogDisabled() clears session_state_; the metadata may be written later than that.
  SessionStateConvertableProxy(scoped_refptr<MemoryDumpSessionState> session_state,
                               GetterFunctPtr getter_function)
      : session_state_(session_state), getter_function_(getter_function) {}

  // The getter runs at write time, so the output holds what was inserted up to then.
  void AppendAsTraceFormat(std::string* out) const override {
    (session_state_.get()->*getter_function_)()->AppendAsTraceFormat(out);
  }

  void EstimateTraceMemoryOverhead(TraceEventMemoryOverhead* overhead) override {
    (session_state_.get()->*getter_function_)()->EstimateTraceMemoryOverhead(overhead);
  }

 private:
  scoped_refptr<MemoryDumpSessionState> session_state_;
  GetterFunctPtr const getter_function_;
};

void AddMetadataValue(const char* name, std::unique_ptr<ConvertableToTraceFormat> value) {
  const char* arg_names[] = {name};
  const unsigned char arg_types[] = {TRACE_VALUE_TYPE_CONVERTABLE};
  const unsigned long long arg_values[] = {0};
  std::unique_ptr<ConvertableToTraceFormat> convertables[] = {std::move(value), nullptr};
  TraceLog::GetInstance()->AddMetadataEvent(TraceLog::GetCategoryGroupEnabled("__metadata"), name,
                                            1, arg_names, arg_types, arg_values, convertables,
                                            TRACE_EVENT_FLAG_NONE);
}

}  // namespace

const char* const MemoryDumpManager::kTraceCategory = TRACE_DISABLED_BY_DEFAULT("memory-infra");
const char* const MemoryDumpManager::kSystemAllocatorPoolName = "malloc/allocated_objects";

// static
MemoryDumpManager* MemoryDumpManager::GetInstance() {
  if (g_instance_for_testing)
    return g_instance_for_testing;
  // Leaky: the singleton is not destroyed at exit, so late callers on other threads still find it.
  return Singleton<MemoryDumpManager, LeakySingletonTraits<MemoryDumpManager>>::get();
}

// static
void MemoryDumpManager::SetInstanceForTesting(MemoryDumpManager* instance) {
  g_instance_for_testing = instance;
}

MemoryDumpManager::MemoryDumpManager() {
  // The first real identifier is then not 0, which means "no dump".
  g_next_guid.fetch_add(1);
  // The command line may not be set up this early. The call then returns without setting
  // heap_profiling_enabled_, so a later call can still succeed.
  EnableHeapProfilingIfNeeded();
  for (const char* name : kStrictThreadCheckBlacklist)
    strict_thread_check_blacklist_.insert(name);
}

MemoryDumpManager::~MemoryDumpManager() {
  TraceLog::GetInstance()->RemoveEnabledStateObserver(this);
}

void MemoryDumpManager::Initialize(MemoryDumpManagerDelegate* delegate) {
  AutoLock lock(lock_);
  DCHECK(delegate);
  // The delegate is set once and not replaced; RequestGlobalDump() uses it without taking lock_.
  DCHECK(!delegate_);
  delegate_ = delegate;
}

void MemoryDumpManager::EnableHeapProfilingIfNeeded() {
  if (heap_profiling_enabled_)
    return;
  if (!CommandLine::InitializedForCurrentProcess() ||
      !CommandLine::ForCurrentProcess()->HasSwitch(kEnableHeapProfiling)) {
    return;
  }
  std::string profiling_mode =
      CommandLine::ForCurrentProcess()->GetSwitchValueASCII(kEnableHeapProfiling);
  // A switch without a value selects pseudo stacks, "task-profiler" turns on thread heap usage
  // tracking, and any other value ends the process.
  if (profiling_mode == "") {
    AllocationContextTracker::SetCaptureMode(AllocationContextTracker::CaptureMode::PSEUDO_STACK);
  } else if (profiling_mode == kEnableHeapProfilingTaskProfiler) {
    if (!debug::ThreadHeapUsageTracker::IsHeapTrackingEnabled())
      debug::ThreadHeapUsageTracker::EnableHeapTracking();
  } else {
    CHECK(false) << "Invalid mode '" << profiling_mode << "' for " << kEnableHeapProfiling
                 << " flag.";
  }
  // Providers registered before this point learn of it here; later ones are told by
  // RegisterDumpProviderInternal().
  for (auto mdp : dump_providers_)
    mdp->dump_provider->OnHeapProfilingEnabled(true);
  heap_profiling_enabled_ = true;
}

void MemoryDumpManager::RegisterDumpProvider(MemoryDumpProvider* mdp,
                                             const char* name,
                                             scoped_refptr<SingleThreadTaskRunner> task_runner) {
  MemoryDumpProvider::Options options;
  options.dumps_on_single_thread_task_runner = true;
  RegisterDumpProviderInternal(mdp, name, std::move(task_runner), options);
}

void MemoryDumpManager::RegisterDumpProvider(MemoryDumpProvider* mdp,
                                             const char* name,
                                             scoped_refptr<SingleThreadTaskRunner> task_runner,
                                             MemoryDumpProvider::Options options) {
  // Overrides whatever the caller set, because this overload takes a SingleThreadTaskRunner.
  options.dumps_on_single_thread_task_runner = true;
  RegisterDumpProviderInternal(mdp, name, std::move(task_runner), options);
}

void MemoryDumpManager::RegisterDumpProviderInternal(MemoryDumpProvider* mdp,
                                                     const char* name,
                                                     scoped_refptr<SequencedTaskRunner> task_runner,
                                                     const MemoryDumpProvider::Options& options) {
  if (dumper_registrations_ignored_for_testing_)
    return;

  bool whitelisted_for_background_mode = IsMemoryDumpProviderWhitelisted(name);
  scoped_refptr<MemoryDumpProviderInfo> mdpinfo = new MemoryDumpProviderInfo(
      mdp, name, std::move(task_runner), options, whitelisted_for_background_mode);

  if (options.is_fast_polling_supported) {
    // Polling calls the provider directly on the dump thread, so it cannot also be tied to a task
    // runner of its own.
    DCHECK(!mdpinfo->task_runner) << "MemoryDumpProviders capable of fast polling must NOT "
                                     "be thread bound.";
  }

  {
    AutoLock lock(lock_);
    bool already_registered = !dump_providers_.insert(mdpinfo).second;
    // A duplicate changes nothing: the new info is dropped, and the provider is not told about
    // heap profiling a second time.
    if (already_registered)
      return;

    // dump_thread_ is set only during a session. Without one there is nothing to do, since
    // OnTraceLogEnabled() rebuilds the polling set from dump_providers_.
    if (options.is_fast_polling_supported && dump_thread_) {
      dump_thread_->task_runner()->PostTask(
          FROM_HERE,
          Bind(&MemoryDumpManager::RegisterPollingMDPOnDumpThread, Unretained(this), mdpinfo));
    }
  }

  // Called after lock_ is released, so the provider can call back into this manager without
  // deadlock.
  if (heap_profiling_enabled_)
    mdp->OnHeapProfilingEnabled(true);
}

void MemoryDumpManager::UnregisterDumpProvider(MemoryDumpProvider* mdp) {
  UnregisterDumpProviderInternal(mdp, false);
}

void MemoryDumpManager::UnregisterAndDeleteDumpProviderSoon(
    std::unique_ptr<MemoryDumpProvider> mdp) {
  // Ownership passes as a raw pointer plus the true flag; the callee wraps it again at once.
  UnregisterDumpProviderInternal(mdp.release(), true);
}

void MemoryDumpManager::UnregisterDumpProviderInternal(MemoryDumpProvider* mdp,
                                                       bool take_mdp_ownership_and_delete_async) {
  // Declared before the AutoLock so that it is destroyed after it: if the provider is not
  // registered, its destructor runs with lock_ already released.
  std::unique_ptr<MemoryDumpProvider> owned_mdp;
  if (take_mdp_ownership_and_delete_async)
    owned_mdp.reset(mdp);

  AutoLock lock(lock_);

  auto mdp_iter = dump_providers_.begin();
  for (; mdp_iter != dump_providers_.end(); ++mdp_iter) {
    if ((*mdp_iter)->dump_provider == mdp)
      break;
  }
  if (mdp_iter == dump_providers_.end())
    return;  // Not registered (an owned one goes with |owned_mdp|).

  if (take_mdp_ownership_and_delete_async) {
    // Deleted with the info, once no pending dump holds it.
    DCHECK(!(*mdp_iter)->owned_dump_provider);
    (*mdp_iter)->owned_dump_provider = std::move(owned_mdp);
  } else if (strict_thread_check_blacklist_.count((*mdp_iter)->name) == 0 ||
             memory_tracing_enabled_) {
    // Without ownership passing to the manager, the caller may destroy the provider as soon as
    // this returns. It must therefore be on the provider's own task runner, where no dump of that
    // provider can be running at the same time. A provider without a task runner cannot pass this
    // check and has to use UnregisterAndDeleteDumpProviderSoon(). For names on the blacklist the
    // check applies only while tracing is on.
    DCHECK((*mdp_iter)->task_runner && (*mdp_iter)->task_runner->RunsTasksOnCurrentThread())
        << "MemoryDumpProvider \"" << (*mdp_iter)->name << "\" attempted to "
        << "unregister itself in a racy way: unregister it on its own task runner.";
  }

  if ((*mdp_iter)->options.is_fast_polling_supported && dump_thread_) {
    // The dump thread may still be polling the provider, so the caller must have given it up. The
    // posted task holds a reference to the info, which keeps the provider alive until
    // SuspendFastMemoryPolling() has been called.
    DCHECK(take_mdp_ownership_and_delete_async);
    dump_thread_->task_runner()->PostTask(
        FROM_HERE,
        Bind(&MemoryDumpManager::UnregisterPollingMDPOnDumpThread, Unretained(this), *mdp_iter));
  }

  (*mdp_iter)->disabled = true;
  // Other holders of the info, such as a posted task, can still see it, hence the |disabled| mark.
  // If this was the last reference, an owned provider is destroyed right here with lock_ held, so
  // its destructor must not call back into a method that takes lock_.
  dump_providers_.erase(mdp_iter);
}

void MemoryDumpManager::RegisterPollingMDPOnDumpThread(
    scoped_refptr<MemoryDumpProviderInfo> mdpinfo) {
  AutoLock lock(lock_);
  dump_providers_for_polling_.insert(mdpinfo);
  // Polling starts with the first provider that supports it.
  if (dump_providers_for_polling_.size() == 1)
    dump_scheduler_->NotifyPollingSupported();
}

void MemoryDumpManager::UnregisterPollingMDPOnDumpThread(
    scoped_refptr<MemoryDumpProviderInfo> mdpinfo) {
  // Called without lock_, and before the provider leaves the set; the bound |mdpinfo| keeps it
  // alive meanwhile.
  mdpinfo->dump_provider->SuspendFastMemoryPolling();

  AutoLock lock(lock_);
  dump_providers_for_polling_.erase(mdpinfo);
  // At least one polling provider has to remain for the rest of the session.
  DCHECK(!dump_providers_for_polling_.empty()) << "All polling MDPs cannot be unregistered.";
}

bool MemoryDumpManager::IsDumpProviderRegisteredForTesting(MemoryDumpProvider* provider) {
  AutoLock lock(lock_);
  for (const auto& info : dump_providers_) {
    if (info->dump_provider == provider)
      return true;
  }
  return false;
}

void MemoryDumpManager::RequestGlobalDump(MemoryDumpType dump_type,
                                          MemoryDumpLevelOfDetail level_of_detail,
                                          const MemoryDumpCallback& callback) {
  // The session state is cleared when tracing stops, so it is tested before its allowed modes are
  // consulted.
  if (!memory_tracing_enabled_ || !session_state_ ||
      !session_state_->IsDumpModeAllowed(level_of_detail)) {
    VLOG(1) << "Memory-infra dump"
            << " failed because " << kTraceCategory
            << " tracing category is not enabled or the requested dump mode is not allowed "
               "by trace config.";
    // A refused request is still answered, at once and on the calling thread, with guid 0 and
    // false.
    if (!callback.is_null())
      callback.Run(0u, false);
    return;
  }

  const uint64_t guid = TraceLog::GetInstance()->MangleEventId(g_next_guid.fetch_add(1));

  INTERNAL_TRACE_EVENT_ADD_WITH_ID(
      TRACE_EVENT_PHASE_NESTABLE_ASYNC_BEGIN, kTraceCategory, "GlobalMemoryDump",
      trace_event_internal::TraceID::DontMangle(guid), TRACE_EVENT_FLAG_MANGLE_ID);

  // The wrapper is passed on even for a null callback, because it also ends the trace event begun
  // above.
  MemoryDumpCallback wrapped_callback = Bind(&OnGlobalDumpDone, callback);
  MemoryDumpRequestArgs args = {guid, dump_type, level_of_detail};
  delegate_->RequestGlobalMemoryDump(args, wrapped_callback);
}

void MemoryDumpManager::RequestGlobalDump(MemoryDumpType dump_type,
                                          MemoryDumpLevelOfDetail level_of_detail) {
  RequestGlobalDump(dump_type, level_of_detail, MemoryDumpCallback());
}

bool MemoryDumpManager::PollFastMemoryTotal(uint64_t* memory_total) {
#if DCHECK_IS_ON()
  {
    AutoLock lock(lock_);
    if (dump_thread_)
      DCHECK(dump_thread_->task_runner()->BelongsToCurrentThread());
  }
#endif
  // *memory_total is left untouched when there is nothing to poll; false tells the caller not to
  // use it.
  if (dump_providers_for_polling_.empty())
    return false;

  *memory_total = 0;
  // The set changes only on this thread.
  for (const auto& mdpinfo : dump_providers_for_polling_) {
    uint64_t value = 0;
    mdpinfo->dump_provider->PollFastMemoryTotal(&value);
    *memory_total += value;
  }
  return true;
}

void MemoryDumpManager::OnTraceLogEnabled() {
  // Recording or export; filtering alone does not count.
  const unsigned char* category_state = TraceLog::GetCategoryGroupEnabled(kTraceCategory);
  if (!(*category_state & (TraceCategory::ENABLED_FOR_RECORDING | TraceCategory::RESERVED)))
    return;

  // The thread's buffer must exist before this manager's lock is taken: its
  // creation registers a provider.
  TraceLog::GetInstance()->InitializeThreadLocalEventBufferIfSupported();

  // Thread, session and scheduler are built in locals first and published together under lock_
  // below, so a failed start leaves the manager's session fields unchanged.
  std::unique_ptr<Thread> dump_thread(new Thread("MemoryInfra"));
  if (!dump_thread->Start()) {
    LOG(ERROR) << "Failed to start the memory-infra thread for tracing";
    return;
  }

  const TraceConfig trace_config = TraceLog::GetInstance()->GetCurrentTraceConfig();
  const TraceConfig::MemoryDumpConfig& memory_dump_config = trace_config.memory_dump_config();
  scoped_refptr<MemoryDumpSessionState> session_state = new MemoryDumpSessionState;
  std::set<MemoryDumpLevelOfDetail> allowed_modes;
  for (uint32_t mode : memory_dump_config.allowed_dump_modes)
    allowed_modes.insert(static_cast<MemoryDumpLevelOfDetail>(mode));
  session_state->SetAllowedDumpModes(allowed_modes);
  session_state->set_heap_profiler_breakdown_threshold_bytes(
      memory_dump_config.breakdown_threshold_bytes);
  if (heap_profiling_enabled_) {
    // Must be set before the metadata is added: the proxies call the getter and dereference the
    // result whenever the trace log asks.
    session_state->SetStackFrameDeduplicator(
        std::unique_ptr<StackFrameDeduplicator>(new StackFrameDeduplicator));
    session_state->SetTypeNameDeduplicator(
        std::unique_ptr<TypeNameDeduplicator>(new TypeNameDeduplicator));

    AddMetadataValue("stackFrames",
                     std::unique_ptr<ConvertableToTraceFormat>(
                         new SessionStateConvertableProxy<StackFrameDeduplicator>(
                             session_state, &MemoryDumpSessionState::stack_frame_deduplicator)));
    AddMetadataValue("typeNames",
                     std::unique_ptr<ConvertableToTraceFormat>(
                         new SessionStateConvertableProxy<TypeNameDeduplicator>(
                             session_state, &MemoryDumpSessionState::type_name_deduplicator)));
  }

  std::unique_ptr<MemoryDumpScheduler> dump_scheduler(
      new MemoryDumpScheduler(this, dump_thread->task_runner()));
  DCHECK_LE(memory_dump_config.triggers.size(), 3u);
  for (const auto& trigger : memory_dump_config.triggers) {
    MemoryDumpLevelOfDetail level = static_cast<MemoryDumpLevelOfDetail>(trigger.level_of_detail);
    // Where DCHECKs are off, a trigger whose level the session forbids is skipped;
    // RequestGlobalDump() would refuse its dumps anyway.
    if (!session_state->IsDumpModeAllowed(level)) {
      DCHECK(false);
      continue;
    }
    MemoryDumpType type = trigger.trigger_type == 1 ? MemoryDumpType::PEAK_MEMORY_USAGE
                                                    : MemoryDumpType::PERIODIC_INTERVAL;
    dump_scheduler->AddTrigger(type, level, trigger.min_time_between_dumps_ms);
  }

  {
    AutoLock lock(lock_);
    DCHECK(delegate_);
    session_state_ = session_state;

    // A leftover thread would mean that the previous session was not ended by
    // OnTraceLogDisabled().
    DCHECK(!dump_thread_);
    dump_thread_ = std::move(dump_thread);
    dump_scheduler_ = std::move(dump_scheduler);

    // Set after session_state_, because RequestGlobalDump() tests this flag without taking lock_
    // and then uses the session.
    memory_tracing_enabled_ = true;

    // Rebuilt from the full registry, which covers providers registered while no dump thread
    // existed.
    dump_providers_for_polling_.clear();
    for (const auto& mdpinfo : dump_providers_) {
      if (mdpinfo->options.is_fast_polling_supported)
        dump_providers_for_polling_.insert(mdpinfo);
    }
    if (!dump_providers_for_polling_.empty())
      dump_scheduler_->NotifyPollingSupported();

    // Only the coordinator process triggers periodic dumps.
    if (delegate_ && delegate_->IsCoordinator())
      dump_scheduler_->NotifyPeriodicTriggerSupported();
  }
}

void MemoryDumpManager::OnTraceLogDisabled() {
  if (!memory_tracing_enabled_)
    return;
  // Cleared first so that new dump requests are refused while the session is taken down.
  memory_tracing_enabled_ = false;

  std::unique_ptr<Thread> dump_thread;
  std::unique_ptr<MemoryDumpScheduler> scheduler;
  {
    // Moved into locals so that the blocking work happens outside lock_. With dump_thread_ null,
    // later registrations post no more polling tasks.
    AutoLock lock(lock_);
    dump_thread = std::move(dump_thread_);
    session_state_ = nullptr;
    scheduler = std::move(dump_scheduler_);
  }
  // Never under the lock: stopping waits for tasks that take it.
  scheduler->DisableAllTriggers();
  if (dump_thread)
    dump_thread->Stop();

  {
    // Only after the thread has stopped, since PollFastMemoryTotal() walks this set without lock_.
    AutoLock lock(lock_);
    for (const auto& mdpinfo : dump_providers_for_polling_)
      mdpinfo->dump_provider->SuspendFastMemoryPolling();
    dump_providers_for_polling_.clear();
  }
}

MemoryDumpManager::MemoryDumpProviderInfo::MemoryDumpProviderInfo(
    MemoryDumpProvider* dump_provider,
    const char* name,
    scoped_refptr<SequencedTaskRunner> task_runner,
    const MemoryDumpProvider::Options& options,
    bool whitelisted_for_background_mode)
    : dump_provider(dump_provider),
      name(name),
      task_runner(std::move(task_runner)),
      options(options),
      whitelisted_for_background_mode(whitelisted_for_background_mode) {}

MemoryDumpManager::MemoryDumpProviderInfo::~MemoryDumpProviderInfo() {}

// Orders by task runner, then provider, both descending; entries equal in both count as the same,
// whatever their names or options. With runners at 0x2000 and 0x1000 and one null, the order is
// 0x2000, 0x1000, null. The first branch allows null handles to be compared without dereferencing
// them.
bool MemoryDumpManager::MemoryDumpProviderInfo::Comparator::operator()(
    const scoped_refptr<MemoryDumpManager::MemoryDumpProviderInfo>& a,
    const scoped_refptr<MemoryDumpManager::MemoryDumpProviderInfo>& b) const {
  if (!a || !b)
    return a.get() < b.get();
  // Larger task-runner pointers first, so providers without one come last.
  return std::tie(a->task_runner, a->dump_provider) > std::tie(b->task_runner, b->dump_provider);
}

}  // namespace trace_event
}  // namespace base
