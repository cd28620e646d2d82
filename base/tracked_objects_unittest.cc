/*
 * Exercises the tallying of births, task runs, durations and allocation counts. The thread-based
 * tests name a thread first, since that turns tracking on, and then go through ThreadData; the
 * last two feed a local DeathData directly. Tables belong to the process and outlive the threads
 * that filled them, so the tests of repeated tallies compare against a count read beforehand and
 * not against a fixed number.
 */
#include "base/tracked_objects.h"

#include <string>

#include "base/location.h"
#include "base/message_loop/message_loop.h"
#include "base/threading/platform_thread.h"
#include "gtest/gtest.h"

namespace tracked_objects {

namespace {

// Names itself, then notes which tables its births went to.
class NamedThread : public base::PlatformThread::Delegate {
 public:
  explicit NamedThread(const std::string& name) : name_(name) {}
  void ThreadMain() override {
    base::PlatformThread::SetName(name_);
    births_ = ThreadData::TallyABirthIfActive(FROM_HERE);
  }
  const Births* births() const { return births_; }

 private:
  const std::string name_;
  const Births* births_ = nullptr;
};

// Join comes before the delegate is read, so births_ is final by then and the delegate on this
// stack outlives its thread. Null means that no birth was tallied.
const ThreadData* RunNamedThread(const std::string& name) {
  NamedThread delegate(name);
  base::PlatformThreadHandle handle;
  EXPECT_TRUE(base::PlatformThread::Create(0, &delegate, &handle));
  base::PlatformThread::Join(handle);
  return delegate.births() ? delegate.births()->birth_thread() : nullptr;
}

TEST(TrackedObjectsTest, ThreadsDifferingInTrailingDigitsShareRetiredTables) {
  const ThreadData* first = RunNamedThread("TrackedPool12");
  ASSERT_TRUE(first);
  EXPECT_EQ("TrackedPool*", first->sanitized_thread_name());
  // The first thread has ended and retired its tables.
  EXPECT_EQ(first, RunNamedThread("TrackedPool345"));
  EXPECT_NE(first, RunNamedThread("TrackedOther"));
}

// The tables live as long as the process, so a test run again in it
// (--gtest_repeat) counts from what its site already holds.
TEST(TrackedObjectsTest, BirthsOfOneSiteAddUp) {
  base::PlatformThread::SetName("TrackedMain");
  const Location site = FROM_HERE;
  Births* births = ThreadData::TallyABirthIfActive(site);
  ASSERT_TRUE(births);
  const int first = births->birth_count();
  EXPECT_GE(first, 1);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(births, ThreadData::TallyABirthIfActive(site));
  EXPECT_EQ(first + 2, births->birth_count());
}

TEST(TrackedObjectsTest, RunsOfPostedTasksAreTallied) {
  base::PlatformThread::SetName("TrackedMain");
  base::MessageLoop loop;
  base::TrackingInfo posted(FROM_HERE, base::TimeTicks());
  ASSERT_TRUE(posted.birth);
  TaskStopwatch stopwatch;
  stopwatch.Start();
  stopwatch.Stop();
  ThreadData::BirthMap births;
  ThreadData::DeathMap deaths;
  stopwatch.GetThreadData()->SnapshotMaps(&births, &deaths);
  // A birth without a recorded run may be absent from the map; asking count() first keeps
  // operator[] from inserting a blank entry.
  const int before = deaths.count(posted.birth) ? deaths[posted.birth].count() : 0;
  ThreadData::TallyRunOnNamedThreadIfTracking(posted, stopwatch);
  stopwatch.GetThreadData()->SnapshotMaps(&births, &deaths);
  ASSERT_EQ(1u, deaths.count(posted.birth));
  EXPECT_EQ(before + 1, deaths[posted.birth].count());
}

TEST(TrackedObjectsTest, NestedStopwatchTimeIsExcludedFromTheOuter) {
  // Naming the thread turns tracking on, whatever ran before in the process.
  base::PlatformThread::SetName("TrackedMain");
  TaskStopwatch outer;
  outer.Start();
  {
    TaskStopwatch inner;
    inner.Start();
    base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(30));
    inner.Stop();
    // One millisecond under the sleep leaves room for truncation to whole milliseconds.
    EXPECT_GE(inner.RunDuration().InMilliseconds(), 29);
  }
  outer.Stop();
  // The outer stopwatch spans the 30 ms sleep too, so it stays under 29 only if the inner time is
  // taken off.
  EXPECT_LT(outer.RunDuration().InMilliseconds(), 29);
}

TEST(TrackedObjectsTest, DurationsFeedSumsMaximaAndSamples) {
  DeathData data;
  // The arguments are queue time, run time and a random number: 5 + 1 = 6 queued, 10 + 20 = 30
  // run.
  data.RecordDurations(5, 10, 0);
  data.RecordDurations(1, 20, 1);
  EXPECT_EQ(2, data.count());
  EXPECT_EQ(30, data.run_duration_sum());
  EXPECT_EQ(6, data.queue_duration_sum());
  EXPECT_EQ(20, data.run_duration_max());
  EXPECT_EQ(5, data.queue_duration_max());
  // 1 % 2 != 0: the first run stays the sample.
  EXPECT_EQ(10, data.run_duration_sample());
}

TEST(TrackedObjectsTest, AllocationCountsSaturate) {
  DeathData data;
  // The first count is already the largest int, so adding 10 must leave it there. Frees add up to
  // 1 + 1 = 2, and the peak keeps the larger of 5 and 1.
  data.RecordAllocations(0x7fffffff, 1, 2, 3, 4, 5);
  data.RecordAllocations(10, 1, 2, 3, 4, 1);
  EXPECT_EQ(0x7fffffff, data.alloc_ops());
  EXPECT_EQ(2, data.free_ops());
  EXPECT_EQ(5, data.max_allocated_bytes());
}

}  // namespace

}  // namespace tracked_objects
