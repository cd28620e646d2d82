#ifndef BASE_PROFILER_SCOPED_TRACKER_H_
#define BASE_PROFILER_SCOPED_TRACKER_H_

#include "base/location.h"
#include "base/macros.h"
#include "base/profiler/scoped_profile.h"

namespace tracked_objects {

// Marks a region that is being investigated for jank. It profiles under the
// process-wide scoped-profile mode, which stays disabled in this program, so
// a tracker records nothing and never changes the region it covers.
class ScopedTracker {
 public:
  explicit ScopedTracker(const Location& location);

 private:
  ScopedProfile scoped_profile_;

  DISALLOW_COPY_AND_ASSIGN(ScopedTracker);
};

}  // namespace tracked_objects

#endif  // BASE_PROFILER_SCOPED_TRACKER_H_
