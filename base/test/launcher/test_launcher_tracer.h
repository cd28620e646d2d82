#ifndef BASE_TEST_LAUNCHER_TEST_LAUNCHER_TRACER_H_
#define BASE_TEST_LAUNCHER_TEST_LAUNCHER_TRACER_H_

#include <string>
#include <vector>

#include "base/macros.h"
#include "base/synchronization/lock.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"

namespace base {

class FilePath;

// Records when each child test process ran, for a trace viewer's time line.
class TestLauncherTracer {
 public:
  TestLauncherTracer();
  ~TestLauncherTracer();

  // Records one child's run; any thread.
  void RecordProcessExecution(TimeTicks start_time, TimeDelta duration);

  // Writes the records as a JSON list of trace events; true when all of it
  // was written.
  bool Dump(const FilePath& path);

 private:
  struct Event {
    std::string name;
    TimeTicks timestamp;
    TimeDelta duration;
    PlatformThreadId thread_id;
  };

  const TimeTicks trace_start_time_;

  Lock lock_;
  std::vector<Event> events_;

  DISALLOW_COPY_AND_ASSIGN(TestLauncherTracer);
};

}  // namespace base

#endif  // BASE_TEST_LAUNCHER_TEST_LAUNCHER_TRACER_H_
