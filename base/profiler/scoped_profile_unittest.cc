/*
 * Checks what a scoped region leaves in the tracking tables, for profiles in both modes and for a
 * tracker. Each check closes the region first, because the run is tallied on destruction, and then
 * reads the counts back with CountAt.
 */
#include "base/profiler/scoped_profile.h"

#include "base/location.h"
#include "base/profiler/scoped_tracker.h"
#include "base/threading/platform_thread.h"
#include "base/tracked_objects.h"
#include "gtest/gtest.h"

namespace tracked_objects {

namespace {

// The births and runs tallied at |location|'s site on this thread.
void CountAt(const Location& location, int* births, int* runs) {
  *births = *runs = 0;
  // Tallying is also the way to look a site up, so it adds one birth: after an enabled profile the
  // count is 2, and 2 - 1 gives 1.
  Births* site = ThreadData::TallyABirthIfActive(location);
  ASSERT_TRUE(site);
  // This stopwatch is not handed to a tally call, so it adds no run of its own.
  TaskStopwatch current;  // Reaches this thread's tables.
  current.Start();
  current.Stop();
  ThreadData::BirthMap birth_map;
  ThreadData::DeathMap death_map;
  current.GetThreadData()->SnapshotMaps(&birth_map, &death_map);
  *births = site->birth_count() - 1;  // Less the lookup's own birth.
  // A site whose runs were never tallied has no entry, which counts as zero.
  auto death = death_map.find(site);
  *runs = death == death_map.end() ? 0 : death->second.count();
}

}  // namespace

TEST(ScopedProfileTest, TalliesABirthAndARunOnlyWhenEnabled) {
  base::PlatformThread::SetName("ScopedProfileMain");
  const struct {
    ScopedProfile::Mode mode;
    int births;
    int runs;
  } kCases[] = {{ScopedProfile::ENABLED, 1, 1}, {ScopedProfile::DISABLED, 0, 0}};
  int line = 1000;
  for (const auto& c : kCases) {
    // A site of its own for each case.
    const Location here(__func__, __FILE__, ++line, nullptr);
    { ScopedProfile profile(here, c.mode); }
    int births, runs;
    CountAt(here, &births, &runs);
    EXPECT_EQ(c.births, births) << c.mode;
    EXPECT_EQ(c.runs, runs) << c.mode;
  }
}

TEST(ScopedProfileTest, TrackerRecordsNothing) {
  base::PlatformThread::SetName("ScopedProfileMain");
  const Location here = FROM_HERE;
  { ScopedTracker tracker(here); }
  int births, runs;
  CountAt(here, &births, &runs);
  EXPECT_EQ(0, births);
  EXPECT_EQ(0, runs);
}

}  // namespace tracked_objects
