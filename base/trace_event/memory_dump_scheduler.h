/*
 * Declares a scheduler with two independent triggers, a repeating timer and a polling loop on a
 * task runner. Each keeps its own state struct with an is_configured flag that starts false, so
 * one can be set up without the other. AddTrigger supplies a type, a detail level and a minimum
 * spacing, while the two Notify calls are what start the work.
 */
#ifndef BASE_TRACE_EVENT_MEMORY_DUMP_SCHEDULER_H_
#define BASE_TRACE_EVENT_MEMORY_DUMP_SCHEDULER_H_

#include <stdint.h>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/timer/timer.h"
#include "base/trace_event/memory_dump_request_args.h"

namespace base {
namespace trace_event {

class MemoryDumpManager;

// Triggers global dumps: periodically from a timer, and at memory peaks
// found by polling the providers that support fast polling.
class MemoryDumpScheduler {
 public:
  MemoryDumpScheduler(MemoryDumpManager* mdm,
                      scoped_refptr<SingleThreadTaskRunner> polling_task_runner);
  ~MemoryDumpScheduler();

  // The spacing is a 32-bit count of milliseconds, so the longest one that fits is about 49.7
  // days.
  void AddTrigger(MemoryDumpType trigger_type,
                  MemoryDumpLevelOfDetail level_of_detail,
                  uint32_t min_time_between_dumps_ms);

  // Starts the timer on the calling thread.
  void NotifyPeriodicTriggerSupported();
  // Starts polling on the polling task runner.
  void NotifyPollingSupported();

  void DisableAllTriggers();

  static void SetPollingIntervalForTesting(uint32_t interval);

  bool IsPeriodicTimerRunningForTesting() const { return periodic_state_.timer.IsRunning(); }
  uint32_t timer_period_ms_for_testing() const { return periodic_state_.min_timer_period_ms; }
  uint32_t light_dump_rate_for_testing() const { return periodic_state_.light_dumps_rate; }
  uint32_t heavy_dump_rate_for_testing() const { return periodic_state_.heavy_dumps_rate; }
  int min_polls_between_dumps_for_testing() const { return polling_state_.min_polls_between_dumps; }

 private:
  friend class MemoryDumpManagerTest;

  void RequestPeriodicGlobalDump();
  void PollMemoryOnPollingThread();
  // Whether the polled total is a new peak worth a dump.
  bool ShouldTriggerDump(uint64_t current_memory_total);
  void DisablePolling();

  struct PeriodicTriggerState {
    PeriodicTriggerState();
    ~PeriodicTriggerState();

    bool is_configured = false;
    // Held by value, so destroying the scheduler also destroys the timer, which cancels its
    // pending task.
    RepeatingTimer timer;
    uint32_t dump_count = 0;
    // Has no initialiser here, unlike its neighbours; a starting value has to come from the
    // constructor.
    uint32_t min_timer_period_ms;
    uint32_t light_dumps_rate = 0;
    uint32_t heavy_dumps_rate = 0;
    uint32_t light_dump_period_ms = 0;
    uint32_t heavy_dump_period_ms = 0;

    DISALLOW_COPY_AND_ASSIGN(PeriodicTriggerState);
  };

  struct PollingTriggerState {
    explicit PollingTriggerState(scoped_refptr<SingleThreadTaskRunner> polling_task_runner);
    ~PollingTriggerState();

    bool is_configured = false;
    bool is_polling_enabled = false;
    MemoryDumpLevelOfDetail level_of_detail = MemoryDumpLevelOfDetail::LIGHT;
    // This reference keeps the task runner alive for as long as the polling state exists.
    scoped_refptr<SingleThreadTaskRunner> polling_task_runner;
    uint32_t polling_interval_ms;
    int min_polls_between_dumps = 0;
    int num_polls_from_last_dump = 0;
    // As wide as the total passed to ShouldTriggerDump, so the two can be compared without
    // narrowing.
    uint64_t last_dump_memory_total = 0;

    DISALLOW_COPY_AND_ASSIGN(PollingTriggerState);
  };

  // The pointer is const, so a scheduler serves the same manager for its whole life.
  MemoryDumpManager* const mdm_;
  PeriodicTriggerState periodic_state_;
  PollingTriggerState polling_state_;

  DISALLOW_COPY_AND_ASSIGN(MemoryDumpScheduler);
};

}  // namespace trace_event
}  // namespace base

#endif  // BASE_TRACE_EVENT_MEMORY_DUMP_SCHEDULER_H_
