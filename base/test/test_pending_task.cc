/*
 * Construction and moves of the record that a test task runner queues.
 */
#include "base/test/test_pending_task.h"

namespace base {

// The enum is set by hand because it has no default constructor and would otherwise be
// indeterminate.
TestPendingTask::TestPendingTask() : nestability(NESTABLE) {}

TestPendingTask::TestPendingTask(const tracked_objects::Location& location,
                                 const Closure& task,
                                 TimeTicks post_time,
                                 TimeDelta delay,
                                 TestNestability nestability)
    : location(location),
      task(task),
      post_time(post_time),
      delay(delay),
      nestability(nestability) {}

// Declaring the moves suppresses the implicit copies.
TestPendingTask::TestPendingTask(TestPendingTask&& other) = default;
TestPendingTask& TestPendingTask::operator=(TestPendingTask&& other) = default;
TestPendingTask::~TestPendingTask() = default;

}  // namespace base
