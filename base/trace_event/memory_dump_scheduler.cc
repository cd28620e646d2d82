/*
 * Decides when memory dumps are due and asks the manager for them, either from a periodic timer or
 * from a polling loop that watches for growth of the memory total. AddTrigger only stores the
 * configuration; the matching Notify method starts the timer or the loop. DisableAllTriggers has
 * to take effect before destruction. Polling state is set up before the first poll is posted and
 * from then on is used on the polling thread.
 */
#include "base/trace_event/memory_dump_scheduler.h"

#include <limits>

#include "base/bind.h"
#include "base/logging.h"
#include "base/threading/thread_task_runner_handle.h"
#include "base/trace_event/memory_dump_manager.h"
#include "base/trace_event/trace_event.h"

namespace base {
namespace trace_event {

namespace {

// Polling at this interval catches peaks before they are gone.
const uint32_t kMemoryTotalsPollingInterval = 25;
// Zero selects the default interval. The value is read when a scheduler is constructed, so a later
// change does not affect existing ones.
uint32_t g_polling_interval_ms_for_testing = 0;

// Growth that counts as a new peak.
const int64_t kPeakDumpThresholdBytes = 50 * 1024 * 1024;

}  // namespace

// The runner may be null if polling is never started, since NotifyPollingSupported is what posts
// to it.
MemoryDumpScheduler::MemoryDumpScheduler(MemoryDumpManager* mdm,
                                         scoped_refptr<SingleThreadTaskRunner> polling_task_runner)
    : mdm_(mdm), polling_state_(polling_task_runner) {}

// A null runner shows that DisablePolling ran to its end. Poll tasks hold a raw pointer to this
// object, so it must also outlive any that can still run.
MemoryDumpScheduler::~MemoryDumpScheduler() {
  DCHECK(!polling_state_.polling_task_runner);
  DCHECK(!periodic_state_.timer.IsRunning());
}

// The two trigger kinds exclude each other: a peak trigger must be the only one, while periodic
// triggers may be combined, with at most one light and one detailed period.
void MemoryDumpScheduler::AddTrigger(MemoryDumpType trigger_type,
                                     MemoryDumpLevelOfDetail level_of_detail,
                                     uint32_t min_time_between_dumps_ms) {
  if (trigger_type == MemoryDumpType::PEAK_MEMORY_USAGE) {
    DCHECK(!periodic_state_.is_configured);
    DCHECK(!polling_state_.is_configured);
    DCHECK_NE(0u, min_time_between_dumps_ms);

    polling_state_.level_of_detail = level_of_detail;
    // Rounds up so that dumps are never closer than asked: at 25 ms per poll, 1000 ms gives 40
    // polls and 1010 ms gives 41.
    polling_state_.min_polls_between_dumps =
        (min_time_between_dumps_ms + polling_state_.polling_interval_ms - 1) /
        polling_state_.polling_interval_ms;
    polling_state_.is_configured = true;
  } else if (trigger_type == MemoryDumpType::PERIODIC_INTERVAL) {
    DCHECK(!polling_state_.is_configured);
    periodic_state_.is_configured = true;
    DCHECK_NE(0u, min_time_between_dumps_ms);
    switch (level_of_detail) {
      // Has no period of its own to store; it only takes part in the timer minimum below, and
      // ticks that match no other level use it.
      case MemoryDumpLevelOfDetail::BACKGROUND:
        break;
      case MemoryDumpLevelOfDetail::LIGHT:
        DCHECK_EQ(0u, periodic_state_.light_dump_period_ms);
        periodic_state_.light_dump_period_ms = min_time_between_dumps_ms;
        break;
      case MemoryDumpLevelOfDetail::DETAILED:
        DCHECK_EQ(0u, periodic_state_.heavy_dump_period_ms);
        periodic_state_.heavy_dump_period_ms = min_time_between_dumps_ms;
        break;
    }
    periodic_state_.min_timer_period_ms =
        std::min(periodic_state_.min_timer_period_ms, min_time_between_dumps_ms);
    // Each period must be a whole number of ticks: 2000 with 250 passes, 1000 with 300 would not.
    // A level not configured yet is 0 and passes.
    DCHECK_EQ(0u, periodic_state_.light_dump_period_ms % periodic_state_.min_timer_period_ms);
    DCHECK_EQ(0u, periodic_state_.heavy_dump_period_ms % periodic_state_.min_timer_period_ms);
  }
}

void MemoryDumpScheduler::NotifyPeriodicTriggerSupported() {
  if (!periodic_state_.is_configured || periodic_state_.timer.IsRunning())
    return;
  // Rates are in ticks, and 0 means that the level is not configured.
  periodic_state_.light_dumps_rate =
      periodic_state_.light_dump_period_ms / periodic_state_.min_timer_period_ms;
  periodic_state_.heavy_dumps_rate =
      periodic_state_.heavy_dump_period_ms / periodic_state_.min_timer_period_ms;

  // Counting from 0 makes the first tick match every configured rate, so it takes the highest
  // configured level.
  periodic_state_.dump_count = 0;
  periodic_state_.timer.Start(
      FROM_HERE, TimeDelta::FromMilliseconds(periodic_state_.min_timer_period_ms),
      Bind(&MemoryDumpScheduler::RequestPeriodicGlobalDump, Unretained(this)));
}

void MemoryDumpScheduler::NotifyPollingSupported() {
  if (!polling_state_.is_configured || polling_state_.is_polling_enabled)
    return;
  polling_state_.is_polling_enabled = true;
  // Reset before the task is posted, so the first poll sees them. A last total of 0 marks that no
  // dump has happened yet.
  polling_state_.num_polls_from_last_dump = 0;
  polling_state_.last_dump_memory_total = 0;
  polling_state_.polling_task_runner->PostTask(
      FROM_HERE, Bind(&MemoryDumpScheduler::PollMemoryOnPollingThread, Unretained(this)));
}

// The timer stops at once, but polling may end later, when the task posted by DisablePolling runs.
void MemoryDumpScheduler::DisableAllTriggers() {
  if (periodic_state_.timer.IsRunning())
    periodic_state_.timer.Stop();
  DisablePolling();
}

void MemoryDumpScheduler::DisablePolling() {
  // Hops to the polling thread so the state does not change in the middle of a poll. If the post
  // fails, the state is cleared on the calling thread instead.
  if (polling_state_.polling_task_runner &&
      !polling_state_.polling_task_runner->BelongsToCurrentThread()) {
    if (polling_state_.polling_task_runner->PostTask(
            FROM_HERE, Bind(&MemoryDumpScheduler::DisablePolling, Unretained(this)))) {
      return;
    }
  }
  polling_state_.is_polling_enabled = false;
  // Ends the loop: a poll already queued sees this and returns without posting another.
  polling_state_.is_configured = false;
  polling_state_.polling_task_runner = nullptr;
}

// static
void MemoryDumpScheduler::SetPollingIntervalForTesting(uint32_t interval) {
  g_polling_interval_ms_for_testing = interval;
}

void MemoryDumpScheduler::RequestPeriodicGlobalDump() {
  MemoryDumpLevelOfDetail level_of_detail = MemoryDumpLevelOfDetail::BACKGROUND;
  if (periodic_state_.light_dumps_rate > 0 &&
      periodic_state_.dump_count % periodic_state_.light_dumps_rate == 0) {
    level_of_detail = MemoryDumpLevelOfDetail::LIGHT;
  }
  // Checked last so that detailed wins when both match. With rates 1 and 8, tick 0 is detailed, 1
  // to 7 are light and 8 is detailed.
  if (periodic_state_.heavy_dumps_rate > 0 &&
      periodic_state_.dump_count % periodic_state_.heavy_dumps_rate == 0) {
    level_of_detail = MemoryDumpLevelOfDetail::DETAILED;
  }
  ++periodic_state_.dump_count;
  mdm_->RequestGlobalDump(MemoryDumpType::PERIODIC_INTERVAL, level_of_detail);
}

void MemoryDumpScheduler::PollMemoryOnPollingThread() {
  if (!polling_state_.is_configured)
    return;

  uint64_t polled_memory = 0;
  bool res = mdm_->PollFastMemoryTotal(&polled_memory);
  DCHECK(res);
  if (polling_state_.level_of_detail == MemoryDumpLevelOfDetail::DETAILED) {
    TRACE_COUNTER1(MemoryDumpManager::kTraceCategory, "PolledMemoryMB",
                   polled_memory / 1024 / 1024);
  }

  // Call this once per poll, as it also advances the poll count and the baseline.
  if (ShouldTriggerDump(polled_memory)) {
    TRACE_EVENT_INSTANT1(MemoryDumpManager::kTraceCategory, "Peak memory dump Triggered",
                         TRACE_EVENT_SCOPE_PROCESS, "total_usage_MB", polled_memory / 1024 / 1024);
    mdm_->RequestGlobalDump(MemoryDumpType::PEAK_MEMORY_USAGE, polling_state_.level_of_detail);
  }

  // Posted only after this poll has finished, so polls do not overlap and the real period is the
  // interval plus the time the poll took.
  ThreadTaskRunnerHandle::Get()->PostDelayedTask(
      FROM_HERE, Bind(&MemoryDumpScheduler::PollMemoryOnPollingThread, Unretained(this)),
      TimeDelta::FromMilliseconds(polling_state_.polling_interval_ms));
}

bool MemoryDumpScheduler::ShouldTriggerDump(uint64_t current_memory_total) {
  // A provider that could not tell gives 0: never a peak.
  if (current_memory_total == 0)
    return false;

  bool should_dump = false;
  ++polling_state_.num_polls_from_last_dump;
  // The first non-zero total triggers a dump whatever the minimum number of polls, and becomes the
  // baseline.
  if (polling_state_.last_dump_memory_total == 0) {
    should_dump = true;
  } else if (polling_state_.num_polls_from_last_dump < polling_state_.min_polls_between_dumps) {
    return false;
  } else {
    // Signed, so a drop from 150 to 120 MiB gives -30 MiB; an unsigned difference would wrap to a
    // huge increase.
    int64_t increase_from_last_dump = static_cast<int64_t>(current_memory_total) -
                                      static_cast<int64_t>(polling_state_.last_dump_memory_total);
    should_dump = increase_from_last_dump > kPeakDumpThresholdBytes;
  }

  // The baseline moves only on a dump, so slow growth adds up: from 100 MiB, 130 does not trigger
  // but 155 does, once enough polls have passed. After a drop it stays at the old peak.
  if (should_dump) {
    polling_state_.last_dump_memory_total = current_memory_total;
    polling_state_.num_polls_from_last_dump = 0;
  }
  return should_dump;
}

// Starts at the maximum so that the first periodic trigger sets the period through std::min.
MemoryDumpScheduler::PeriodicTriggerState::PeriodicTriggerState()
    : min_timer_period_ms(std::numeric_limits<uint32_t>::max()) {}

MemoryDumpScheduler::PeriodicTriggerState::~PeriodicTriggerState() {
  DCHECK(!timer.IsRunning());
}

MemoryDumpScheduler::PollingTriggerState::PollingTriggerState(
    scoped_refptr<SingleThreadTaskRunner> polling_task_runner)
    : polling_task_runner(polling_task_runner),
      polling_interval_ms(g_polling_interval_ms_for_testing ? g_polling_interval_ms_for_testing
                                                            : kMemoryTotalsPollingInterval) {}

MemoryDumpScheduler::PollingTriggerState::~PollingTriggerState() {}

}  // namespace trace_event
}  // namespace base
