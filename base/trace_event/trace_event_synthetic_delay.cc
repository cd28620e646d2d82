/*
 * Keeps a process-wide table of named delay records that hold a mode, a target duration and a
 * clock. Lookup() asks a singleton registry, which returns the record of that name or fills the
 * next free slot. Searching takes no lock, as a slot is counted after it is complete; creating and
 * resetting hold the registry's lock. Each record guards its settings with a lock of its own.
 */
#include "base/trace_event/trace_event_synthetic_delay.h"

#include <string.h>

#include <atomic>

#include "base/logging.h"
#include "base/memory/singleton.h"

namespace base {
namespace trace_event {

namespace {

const int kMaxSyntheticDelays = 32;

}  // namespace

class TraceEventSyntheticDelayRegistry : public TraceEventSyntheticDelayClock {
 public:
  static TraceEventSyntheticDelayRegistry* GetInstance() {
    // The leaky traits never destroy the registry, so record pointers that callers keep stay valid
    // until the process ends.
    return Singleton<TraceEventSyntheticDelayRegistry,
                     LeakySingletonTraits<TraceEventSyntheticDelayRegistry>>::get();
  }

  TraceEventSyntheticDelay* GetOrCreateDelay(const char* name) {
    // Records below the published count are complete.
    int delay_count = delay_count_.load(std::memory_order_acquire);
    for (int i = 0; i < delay_count; ++i) {
      if (!strcmp(name, delays_[i].name_.c_str()))
        return &delays_[i];
    }

    AutoLock lock(lock_);
    // Another thread may have added the name before the lock was taken. Without this second search
    // two records could share a name.
    delay_count = delay_count_.load(std::memory_order_acquire);
    for (int i = 0; i < delay_count; ++i) {
      if (!strcmp(name, delays_[i].name_.c_str()))
        return &delays_[i];
    }

    if (delay_count >= kMaxSyntheticDelays) {
      LOG(ERROR) << "must increase kMaxSyntheticDelays";
      return &dummy_delay_;
    }

    delays_[delay_count].Initialize(std::string(name), this);
    // Pairs with the acquire load in the search: a thread that sees the new count also sees the
    // finished name.
    delay_count_.store(delay_count + 1, std::memory_order_release);
    return &delays_[delay_count];
  }

  void ResetAllDelays() {
    AutoLock lock(lock_);
    int delay_count = delay_count_.load(std::memory_order_acquire);
    for (int i = 0; i < delay_count; ++i) {
      // Takes the record's lock inside the registry's, so that is the order to keep.
      delays_[i].SetTargetDuration(TimeDelta());
      delays_[i].SetClock(this);
    }
  }

  // TraceEventSyntheticDelayClock:
  TimeTicks Now() override { return TimeTicks::Now(); }

 private:
  friend struct DefaultSingletonTraits<TraceEventSyntheticDelayRegistry>;
  TraceEventSyntheticDelayRegistry() : delay_count_(0) {}

  Lock lock_;
  TraceEventSyntheticDelay delays_[kMaxSyntheticDelays];
  // Shared by every name that did not fit.
  TraceEventSyntheticDelay dummy_delay_;
  std::atomic<int> delay_count_;

  DISALLOW_COPY_AND_ASSIGN(TraceEventSyntheticDelayRegistry);
};

TraceEventSyntheticDelay::TraceEventSyntheticDelay()
    : mode_(STATIC), begin_count_(0), trigger_count_(0), clock_(nullptr) {}

TraceEventSyntheticDelay::~TraceEventSyntheticDelay() {}

// static
TraceEventSyntheticDelay* TraceEventSyntheticDelay::Lookup(const std::string& name) {
  return TraceEventSyntheticDelayRegistry::GetInstance()->GetOrCreateDelay(name.c_str());
}

void TraceEventSyntheticDelay::Initialize(const std::string& name,
                                          TraceEventSyntheticDelayClock* clock) {
  // No lock is needed, as the slot is not published yet. The name does not change afterwards,
  // which lets searches read it unlocked.
  name_ = name;
  clock_ = clock;
}

void TraceEventSyntheticDelay::SetTargetDuration(TimeDelta target_duration) {
  AutoLock lock(lock_);
  target_duration_ = target_duration;
  trigger_count_ = 0;
  begin_count_ = 0;
}

void TraceEventSyntheticDelay::SetMode(Mode mode) {
  AutoLock lock(lock_);
  mode_ = mode;
}

void TraceEventSyntheticDelay::SetClock(TraceEventSyntheticDelayClock* clock) {
  AutoLock lock(lock_);
  clock_ = clock;
}

TimeDelta TraceEventSyntheticDelay::target_duration() const {
  AutoLock lock(lock_);
  return target_duration_;
}

TraceEventSyntheticDelay::Mode TraceEventSyntheticDelay::mode() const {
  AutoLock lock(lock_);
  return mode_;
}

void ResetTraceEventSyntheticDelays() {
  TraceEventSyntheticDelayRegistry::GetInstance()->ResetAllDelays();
}

}  // namespace trace_event
}  // namespace base
