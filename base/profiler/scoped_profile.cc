/*
 * Counts a scope as one birth and one timed run, with births_ deciding whether the destructor has
 * work to do.
 */
#include "base/profiler/scoped_profile.h"

namespace tracked_objects {

ScopedProfile::ScopedProfile(const Location& location, Mode mode) {
  if (mode == DISABLED)
    return;
  births_ = ThreadData::TallyABirthIfActive(location);
  if (!births_)
    return;
  stopwatch_.emplace();
  stopwatch_->Start();
}

ScopedProfile::~ScopedProfile() {
  // A non-null births_ means the constructor also filled stopwatch_, so it can be dereferenced
  // below.
  if (!births_)
    return;
  stopwatch_->Stop();
  ThreadData::TallyRunInAScopedRegionIfTracking(births_, *stopwatch_);
}

}  // namespace tracked_objects
