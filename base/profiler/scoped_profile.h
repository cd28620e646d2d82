#ifndef BASE_PROFILER_SCOPED_PROFILE_H_
#define BASE_PROFILER_SCOPED_PROFILE_H_

#include <optional>

#include "base/location.h"
#include "base/macros.h"
#include "base/tracked_objects.h"

namespace tracked_objects {

// Profiles a scoped region as if it were a task: an enabled profile tallies
// a birth at its location on construction and, when tracking took it, the
// region's run on destruction. A disabled one does nothing.
class ScopedProfile {
 public:
  enum Mode { DISABLED = 0, ENABLED = 1 };

  ScopedProfile(const Location& location, Mode mode);
  ~ScopedProfile();

 private:
  const Births* births_ = nullptr;
  // Made only for a tallied birth, so a disabled profile costs nothing.
  std::optional<TaskStopwatch> stopwatch_;

  DISALLOW_COPY_AND_ASSIGN(ScopedProfile);
};

}  // namespace tracked_objects

#endif  // BASE_PROFILER_SCOPED_PROFILE_H_
