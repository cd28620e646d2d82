/*
 * Checks the activity stacks at two levels: a bare ThreadActivityTracker over a heap buffer, and
 * scoped activities that go through an installed global tracker into a shared memory segment.
 * Results are read back through the current thread's tracker or, as another process would, by
 * walking the segment's records. The installed tracker is process-wide state, so a test that needs
 * one calls Install() first and the fixture's destructor uninstalls it again.
 */
#include "base/debug/activity_tracker.h"

#include <string.h>

#include <memory>

#include "base/bind.h"
#include "base/location.h"
#include "base/message_loop/message_loop.h"
#include "base/metrics/field_trial.h"
#include "base/pending_task.h"
#include "base/run_loop.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/simple_thread.h"
#include "gtest/gtest.h"

namespace base {
namespace debug {

namespace {

// 65536 bytes. A thread's tracker at the depth below takes 80 + 4 * 128 = 592 of them, plus what
// the allocator adds per record.
const size_t kSegmentSize = 64 << 10;
const int kStackDepth = 4;

}  // namespace

class ActivityTrackerTest : public testing::Test {
 protected:
  // Also runs for tests that installed nothing. Without it a tracker would stay installed into the
  // next test, and NothingRecordedWithoutGlobalTracker asserts that there is none.
  ~ActivityTrackerTest() override { GlobalActivityTracker::ReleaseForTesting(); }

  static void Install() {
    // Never freed: an uninstalled tracker keeps using it.
    void* memory = new uint64_t[kSegmentSize / 8]();
    GlobalActivityTracker::CreateWithAllocator(
        std::unique_ptr<PersistentMemoryAllocator>(
            new PersistentMemoryAllocator(memory, kSegmentSize, 0, "ActivityTest", false)),
        kStackDepth);
  }
};

TEST_F(ActivityTrackerTest, SlotCounts) {
  const struct {
    size_t size;
    // Slots are the whole 128-byte entries left after the 80-byte head: (336 - 80) / 128 = 2. One
    // byte short of five entries leaves 639 bytes, which rounds down to 4.
    uint32_t slots;
  } kCases[] = {{336, 2}, {80 + 128 * 5, 5}, {80 + 128 * 5 - 1, 4}};
  for (const auto& c : kCases) {
    // The extra word covers sizes that are not a multiple of 8: 719 / 8 + 1 = 90 words, or 720
    // bytes. The trailing parentheses zero the buffer, which marks it as a new tracker.
    std::unique_ptr<uint64_t[]> memory(new uint64_t[c.size / 8 + 1]());
    ThreadActivityTracker tracker(memory.get(), c.size);
    EXPECT_TRUE(tracker.IsValid()) << c.size;
    EXPECT_EQ(c.slots, tracker.stack_slots()) << c.size;
  }
}

TEST_F(ActivityTrackerTest, PushAndPopBeyondTheStack) {
  std::unique_ptr<uint64_t[]> memory(new uint64_t[336 / 8]());
  ThreadActivityTracker tracker(memory.get(), 336);
  ThreadActivityTracker::ActivityId a =
      tracker.PushActivity(nullptr, nullptr, Activity::ACT_TASK_RUN, ActivityData::ForTask(7));
  ThreadActivityTracker::ActivityId b = tracker.PushActivity(
      nullptr, nullptr, Activity::ACT_EVENT_WAIT, ActivityData::ForEvent(&tracker));
  // The buffer has two slots, so this push raises the depth to 3 without storing an entry. Only
  // indexes 0 and 1 may be read afterwards.
  ThreadActivityTracker::ActivityId c = tracker.PushActivity(
      nullptr, nullptr, Activity::ACT_LOCK_ACQUIRE, ActivityData::ForLock(&tracker));
  EXPECT_EQ(3u, tracker.current_depth());
  EXPECT_EQ(Activity::ACT_TASK_RUN, tracker.activity(0).activity_type);
  EXPECT_EQ(7u, tracker.activity(0).data.task.sequence_id);
  EXPECT_EQ(Activity::ACT_EVENT_WAIT, tracker.activity(1).activity_type);
  // The third went nowhere: the memory beyond the stack is untouched.
  EXPECT_DEATH(tracker.PopActivity(b), "id == depth");
  // The death test popped in a child process, so the depth here is still 3. Ids must come back in
  // reverse order of pushing, including that of the activity that was merely counted.
  tracker.PopActivity(c);
  tracker.PopActivity(b);
  tracker.PopActivity(a);
  EXPECT_EQ(0u, tracker.current_depth());
}

TEST_F(ActivityTrackerTest, ExistingMemoryIsRevalidated) {
  std::unique_ptr<uint64_t[]> memory(new uint64_t[336 / 8]());
  {
    ThreadActivityTracker writer(memory.get(), 336);
    ASSERT_TRUE(writer.IsValid());
  }
  // The buffer is no longer zero, so it is taken as an existing tracker and its contents are
  // checked instead of being set up afresh.
  EXPECT_TRUE(ThreadActivityTracker(memory.get(), 336).IsValid());
  // Thread name at offset 48, 32 bytes: drop its terminating zero.
  memset(reinterpret_cast<char*>(memory.get()) + 48, 'x', 32);
  EXPECT_FALSE(ThreadActivityTracker(memory.get(), 336).IsValid());
}

TEST_F(ActivityTrackerTest, NothingRecordedWithoutGlobalTracker) {
  ASSERT_FALSE(GlobalActivityTracker::Get());
  Lock lock;
  {
    // Null will do for the event, since an activity keeps just its address and never reads through
    // it.
    ScopedEventWaitActivity wait(nullptr, nullptr);
    AutoLock auto_lock(lock);
  }
  EXPECT_FALSE(GlobalActivityTracker::Get());
}

TEST_F(ActivityTrackerTest, NestedActivitiesOfAnInstalledTracker) {
  Install();
  GlobalActivityTracker* global = GlobalActivityTracker::Get();
  ASSERT_TRUE(global);
  // Installing gives the calling thread no tracker yet; the task scope below creates it, because
  // it passes true for lock_allowed.
  EXPECT_FALSE(global->GetTrackerForCurrentThread());

  PendingTask task(FROM_HERE, OnceClosure());
  task.sequence_number = 42;
  WaitableEvent event(WaitableEvent::ResetPolicy::MANUAL,
                      WaitableEvent::InitialState::NOT_SIGNALED);
  Lock lock;
  {
    ScopedTaskRunActivity run(tracked_objects::GetProgramCounter(), task);
    ThreadActivityTracker* tracker = global->GetTrackerForCurrentThread();
    ASSERT_TRUE(tracker);
    EXPECT_EQ(1, global->thread_tracker_count());
    {
      ScopedEventWaitActivity wait(nullptr, &event);
      {
        // A lock scope may not create a tracker, but it does use the one that the task scope has
        // already made.
        ScopedLockAcquireActivity acquire(nullptr, nullptr);
        EXPECT_EQ(3u, tracker->current_depth());
        EXPECT_EQ(Activity::ACT_LOCK_ACQUIRE, tracker->activity(2).activity_type);
      }
      EXPECT_EQ(2u, tracker->current_depth());
      EXPECT_EQ(reinterpret_cast<uintptr_t>(&event), tracker->activity(1).data.event.event_address);
    }
    EXPECT_EQ(42u, tracker->activity(0).data.task.sequence_id);
    // The origin is the place the task was posted from, not the program counter handed to the
    // scope.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(task.location.program_counter()),
              tracker->activity(0).origin_address);
    EXPECT_EQ(1u, tracker->current_depth());
  }
  // Leaving the outermost scope empties the stack but keeps the thread's tracker for later
  // activities.
  EXPECT_EQ(0u, global->GetTrackerForCurrentThread()->current_depth());
}

TEST_F(ActivityTrackerTest, HooksRecordTasksAndWaits) {
  Install();
  GlobalActivityTracker* global = GlobalActivityTracker::Get();

  // A running task is on its thread's stack.
  MessageLoop loop;
  uint32_t depth_in_task = 0;
  uint8_t type_in_task = 0;
  // The task writes through raw pointers to this function's locals, which is sound because
  // RunUntilIdle() runs it before they go away.
  loop.task_runner()->PostTask(FROM_HERE,
                               Bind(
                                   [](uint32_t* depth, uint8_t* type) {
                                     ThreadActivityTracker* tracker =
                                         GlobalActivityTracker::Get()->GetTrackerForCurrentThread();
                                     *depth = tracker->current_depth();
                                     *type = tracker->activity(0).activity_type;
                                   },
                                   &depth_in_task, &type_in_task));
  RunLoop().RunUntilIdle();
  EXPECT_EQ(1u, depth_in_task);
  EXPECT_EQ(Activity::ACT_TASK_RUN, type_in_task);

  // A thread blocked on an event shows the wait to a reader of its memory.
  WaitableEvent started(WaitableEvent::ResetPolicy::MANUAL,
                        WaitableEvent::InitialState::NOT_SIGNALED);
  WaitableEvent release(WaitableEvent::ResetPolicy::MANUAL,
                        WaitableEvent::InitialState::NOT_SIGNALED);
  class Waiter : public DelegateSimpleThread::Delegate {
   public:
    Waiter(WaitableEvent* started, WaitableEvent* release) : started_(started), release_(release) {}
    void Run() override {
      GlobalActivityTracker::Get()->CreateTrackerForCurrentThread();
      // Signalled after the tracker exists but before the wait begins, so the main thread can wake
      // too early to see the wait and has to poll for it.
      started_->Signal();
      release_->Wait();
    }

   private:
    WaitableEvent* started_;
    WaitableEvent* release_;
  } waiter(&started, &release);
  DelegateSimpleThread thread(&waiter, "waiter");
  thread.Start();
  started.Wait();

  bool seen_wait = false;
  // The bound turns a wait that never shows up into a failed expectation instead of a hang.
  for (int attempt = 0; attempt < 100000 && !seen_wait; ++attempt) {
    // An iterator moves forward past records it has returned, so another look at the same tracker
    // needs a new one.
    PersistentMemoryAllocator::Iterator iter(global->allocator());
    PersistentMemoryAllocator::Reference ref;
    while ((ref = iter.GetNextOfType(GlobalActivityTracker::kTypeIdActivityTracker)) != 0) {
      size_t size = global->allocator()->GetAllocSize(ref);
      ThreadActivityTracker reader(global->allocator()->GetAsArray<char>(
                                       ref, GlobalActivityTracker::kTypeIdActivityTracker, size),
                                   ThreadActivityTracker::SizeForStackDepth(kStackDepth));
      // The order matters: slot 0 holds a current entry only if the depth is above zero, and the
      // type decides which member of the data union is meaningful. The address tells this wait
      // from one on another event.
      if (reader.current_depth() == 1 &&
          reader.activity(0).activity_type == Activity::ACT_EVENT_WAIT &&
          reader.activity(0).data.event.event_address == reinterpret_cast<uintptr_t>(&release)) {
        seen_wait = true;
      }
    }
    if (!seen_wait)
      PlatformThread::YieldCurrentThread();
  }
  // Released and joined before the expectation, whether or not the wait was seen, since the thread
  // uses events and a delegate that live on this stack.
  release.Signal();
  thread.Join();
  EXPECT_TRUE(seen_wait);
}

TEST_F(ActivityTrackerTest, LockActivityNeverCreatesATracker) {
  Install();
  { ScopedLockAcquireActivity acquire(nullptr, nullptr); }
  EXPECT_FALSE(GlobalActivityTracker::Get()->GetTrackerForCurrentThread());
}

TEST_F(ActivityTrackerTest, ReleasedTrackerMemoryIsReused) {
  Install();
  GlobalActivityTracker* global = GlobalActivityTracker::Get();
  // The main thread keeps this tracker throughout, so its memory is not available to the workers,
  // and |used| below already includes it.
  ThreadActivityTracker* first = global->CreateTrackerForCurrentThread();
  ASSERT_TRUE(first);
  size_t used = global->allocator()->used();

  // A thread that exits returns its memory; the next one takes it.
  class Worker : public DelegateSimpleThread::Delegate {
   public:
    void Run() override { GlobalActivityTracker::Get()->CreateTrackerForCurrentThread(); }
  } worker;
  for (int i = 0; i < 3; ++i) {
    DelegateSimpleThread thread(&worker, "tracked");
    thread.Start();
    // Joining before the next start ensures that the exited thread has given its memory back by
    // the time another asks for some.
    thread.Join();
  }
  // Three workers together add one record: 592 bytes for four slots plus 16 of allocator overhead,
  // 608 in total. Without reuse it would be 1824.
  EXPECT_EQ(used + ThreadActivityTracker::SizeForStackDepth(kStackDepth) + 16,
            global->allocator()->used());
  // The one left is the main thread's; the workers' trackers were uncounted as they exited.
  EXPECT_EQ(1, global->thread_tracker_count());
}

TEST_F(ActivityTrackerTest, LogMessagesAndFieldTrials) {
  Install();
  GlobalActivityTracker* global = GlobalActivityTracker::Get();
  global->RecordLogMessage("hello");
  PersistentMemoryAllocator::Iterator iter(global->allocator());
  PersistentMemoryAllocator::Reference ref =
      iter.GetNextOfType(GlobalActivityTracker::kTypeIdGlobalLogMessage);
  ASSERT_TRUE(ref);
  // Six characters are asked for: the five of the message and the terminating zero that the string
  // comparison relies on.
  EXPECT_STREQ("hello", global->allocator()->GetAsArray<char>(
                            ref, GlobalActivityTracker::kTypeIdGlobalLogMessage, 6));

  global->RecordFieldTrial("Trial", "Group");
  // process_data() returns a copy, so a missing key would yield an empty string and a plain
  // mismatch, leaving the tracker's own map unchanged.
  EXPECT_EQ("Group", global->process_data()["FieldTrial.Trial"]);
}

}  // namespace debug
}  // namespace base
