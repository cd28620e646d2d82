/*
 * Tests the manager and its scheduler on one thread, with a delegate that records global dump
 * requests and answers them at once. The fixture builds a fresh manager for each test and hooks it
 * to the process-wide TraceLog, so switching tracing on and off creates and destroys the
 * scheduler. No test runs the message loop: ticks and polls are direct calls, which keeps the
 * request counts exact.
 */
#include "base/trace_event/memory_dump_manager.h"

#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread_task_runner_handle.h"
#include "base/trace_event/memory_dump_scheduler.h"
#include "base/trace_event/memory_dump_session_state.h"
#include "base/trace_event/trace_config.h"
#include "base/trace_event/trace_log.h"
#include "gtest/gtest.h"

namespace base {
namespace trace_event {

namespace {

// Runs the callback before returning, so a test can check the result right after RequestGlobalDump
// without spinning a loop.
class RecordingDelegate : public MemoryDumpManagerDelegate {
 public:
  void RequestGlobalMemoryDump(const MemoryDumpRequestArgs& args,
                               const MemoryDumpCallback& callback) override {
    requests.push_back(args);
    callback.Run(args.dump_guid, true);
  }
  bool IsCoordinator() const override { return true; }

  std::vector<MemoryDumpRequestArgs> requests;
};

class TestProvider : public MemoryDumpProvider {
 public:
  bool OnMemoryDump(const MemoryDumpArgs&, ProcessMemoryDump*) override { return true; }
  void PollFastMemoryTotal(uint64_t* memory_total) override { *memory_total = total; }

  uint64_t total = 0;
};

// The two pointers are bound in advance and the callback supplies the rest. They point at a test's
// locals, so the callback has to run before that test returns.
void RecordResult(uint64_t* guid_out, bool* success_out, uint64_t guid, bool success) {
  *guid_out = guid;
  *success_out = success;
}

}  // namespace

class MemoryDumpManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    mdm_.reset(new MemoryDumpManager);
    mdm_->Initialize(&delegate_);
    // Tracing state reaches the manager through this registration. The delegate is installed
    // first, so it is in place before tracing can cause a request.
    TraceLog::GetInstance()->AddEnabledStateObserver(mdm_.get());
  }
  void TearDown() override {
    // TraceLog outlives the test, so tracing left on would leak into the next one. It is stopped
    // while the manager still exists to receive the notification.
    if (TraceLog::GetInstance()->IsEnabled())
      TraceLog::GetInstance()->SetDisabled();
    mdm_.reset();
  }

  void EnableMemoryTracing() {
    TraceLog::GetInstance()->SetEnabled(TraceConfig(MemoryDumpManager::kTraceCategory, ""),
                                        TraceLog::RECORDING_MODE);
  }

  // The scheduler's timer tick, without waiting for the timer.
  void TickPeriodicTimer() { mdm_->scheduler_for_testing()->RequestPeriodicGlobalDump(); }
  bool ShouldTriggerDump(uint64_t total) {
    return ShouldTriggerDump(mdm_->scheduler_for_testing(), total);
  }
  static bool ShouldTriggerDump(MemoryDumpScheduler* scheduler, uint64_t total) {
    return scheduler->ShouldTriggerDump(total);
  }

  // Declared first and so destroyed last; it also backs ThreadTaskRunnerHandle::Get() in the
  // tests. The delegate likewise outlives the manager, which does not own it.
  MessageLoop message_loop_;
  RecordingDelegate delegate_;
  std::unique_ptr<MemoryDumpManager> mdm_;
};

TEST_F(MemoryDumpManagerTest, Registration) {
  TestProvider provider;
  mdm_->RegisterDumpProvider(&provider, "Test", ThreadTaskRunnerHandle::Get());
  mdm_->RegisterDumpProvider(&provider, "Test", ThreadTaskRunnerHandle::Get());
  EXPECT_TRUE(mdm_->IsDumpProviderRegisteredForTesting(&provider));
  mdm_->UnregisterDumpProvider(&provider);
  EXPECT_FALSE(mdm_->IsDumpProviderRegisteredForTesting(&provider));
  // Once only: the second registration was ignored.
  mdm_->UnregisterDumpProvider(&provider);

  mdm_->set_dumper_registrations_ignored_for_testing(true);
  mdm_->RegisterDumpProvider(&provider, "Test", ThreadTaskRunnerHandle::Get());
  EXPECT_FALSE(mdm_->IsDumpProviderRegisteredForTesting(&provider));
}

TEST_F(MemoryDumpManagerTest, ForeignThreadUnregistrationIsFatal) {
  TestProvider provider;
  MemoryDumpProvider::Options options;
  // With no task runner the provider belongs to the dump thread, so the test thread counts as
  // foreign.
  mdm_->RegisterDumpProvider(&provider, "Strict", nullptr, options);
  // EXPECT_DEATH runs the call in a child process, so the crash does not end the test and the
  // registration here stays in place.
  EXPECT_DEATH(mdm_->UnregisterDumpProvider(&provider), "attempted to unregister itself");
  // Blacklisted names may, while memory tracing is off.
  TestProvider lenient;
  mdm_->RegisterDumpProvider(&lenient, "BlacklistTestDumpProvider", nullptr, options);
  mdm_->UnregisterDumpProvider(&lenient);
  EXPECT_FALSE(mdm_->IsDumpProviderRegisteredForTesting(&lenient));
  // This provider was never registered. The call still takes ownership, and the test asks only
  // that it returns.
  mdm_->UnregisterAndDeleteDumpProviderSoon(std::unique_ptr<MemoryDumpProvider>(new TestProvider));
}

TEST_F(MemoryDumpManagerTest, RequestWhileOffFails) {
  // Both start at the opposite of the expected result, so the checks also prove that the callback
  // ran.
  uint64_t guid = 1;
  bool success = true;
  mdm_->RequestGlobalDump(MemoryDumpType::EXPLICITLY_TRIGGERED, MemoryDumpLevelOfDetail::DETAILED,
                          Bind(&RecordResult, &guid, &success));
  EXPECT_EQ(0u, guid);
  EXPECT_FALSE(success);
  EXPECT_TRUE(delegate_.requests.empty());
}

TEST_F(MemoryDumpManagerTest, PeriodicDumpLevels) {
  EnableMemoryTracing();
  MemoryDumpScheduler* scheduler = mdm_->scheduler_for_testing();
  ASSERT_TRUE(scheduler);
  // Light every 250 ms, detailed every 2000 ms.
  EXPECT_TRUE(scheduler->IsPeriodicTimerRunningForTesting());
  // The timer runs at the shorter period and the rates count its ticks: 250 / 250 = 1 and 2000 /
  // 250 = 8.
  EXPECT_EQ(250u, scheduler->timer_period_ms_for_testing());
  EXPECT_EQ(1u, scheduler->light_dump_rate_for_testing());
  EXPECT_EQ(8u, scheduler->heavy_dump_rate_for_testing());

  // Nine ticks are enough to reach the second detailed dump: 0 and 8 are multiples of 8, while 1
  // to 7 stay light.
  for (int i = 0; i < 9; ++i)
    TickPeriodicTimer();
  ASSERT_EQ(9u, delegate_.requests.size());
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(MemoryDumpType::PERIODIC_INTERVAL, delegate_.requests[i].dump_type);
    EXPECT_EQ(i % 8 == 0 ? MemoryDumpLevelOfDetail::DETAILED : MemoryDumpLevelOfDetail::LIGHT,
              delegate_.requests[i].level_of_detail)
        << i;
    EXPECT_NE(0u, delegate_.requests[i].dump_guid);
  }
  EXPECT_NE(delegate_.requests[0].dump_guid, delegate_.requests[1].dump_guid);

  uint64_t guid = 0;
  bool success = false;
  mdm_->RequestGlobalDump(MemoryDumpType::EXPLICITLY_TRIGGERED, MemoryDumpLevelOfDetail::LIGHT,
                          Bind(&RecordResult, &guid, &success));
  EXPECT_TRUE(success);
  EXPECT_EQ(delegate_.requests.back().dump_guid, guid);

  TraceLog::GetInstance()->SetDisabled();
  // Fetched again because disabling destroys the scheduler, so the local pointer is no longer
  // valid.
  EXPECT_FALSE(mdm_->scheduler_for_testing());
  EXPECT_FALSE(mdm_->session_state_for_testing());
}

TEST_F(MemoryDumpManagerTest, PeakDetection) {
  MemoryDumpScheduler scheduler(mdm_.get(), nullptr);
  scheduler.AddTrigger(MemoryDumpType::PEAK_MEMORY_USAGE, MemoryDumpLevelOfDetail::LIGHT, 1000);
  // 1000 ms at one poll every 25 ms makes 40 polls.
  EXPECT_EQ(40, scheduler.min_polls_between_dumps_for_testing());
  const uint64_t kGiB = 1024 * 1024 * 1024;
  EXPECT_TRUE(ShouldTriggerDump(&scheduler, 1));
  // The growth is far above 50 MiB, but polls 1 to 39 fall short of the minimum of 40. The next
  // one reaches it.
  for (int poll = 1; poll < 40; ++poll)
    EXPECT_FALSE(ShouldTriggerDump(&scheduler, kGiB)) << poll;
  EXPECT_TRUE(ShouldTriggerDump(&scheduler, kGiB));
  scheduler.DisableAllTriggers();
}

TEST_F(MemoryDumpManagerTest, PeakThreshold) {
  // A polling provider and a peak trigger: the scheduler exists while
  // memory tracing is on.
  EnableMemoryTracing();
  MemoryDumpScheduler* scheduler = mdm_->scheduler_for_testing();
  ASSERT_TRUE(scheduler);
  const uint64_t kMiB = 1024 * 1024;
  EXPECT_FALSE(ShouldTriggerDump(0));
  EXPECT_TRUE(ShouldTriggerDump(100 * kMiB));  // The first non-zero poll.
  // Growth before the minimum number of polls (0 here: no peak trigger
  // configured) or of at most 50 MiB does not dump.
  EXPECT_FALSE(ShouldTriggerDump(150 * kMiB));
  // The refused poll did not move the baseline from 100 MiB, so this is growth of 50 MiB plus one
  // byte.
  EXPECT_TRUE(ShouldTriggerDump(150 * kMiB + 1));
  EXPECT_FALSE(ShouldTriggerDump(120 * kMiB));
}

}  // namespace trace_event
}  // namespace base
