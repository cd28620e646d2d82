#include "base/profiler/scoped_tracker.h"

namespace tracked_objects {

namespace {

// Nothing here switches scoped profiling on.
const ScopedProfile::Mode kScopedProfileMode = ScopedProfile::DISABLED;

}  // namespace

ScopedTracker::ScopedTracker(const Location& location)
    : scoped_profile_(location, kScopedProfileMode) {}

}  // namespace tracked_objects
