/*
 * Checks that running a task through the annotator calls its closure once, leaves it null and
 * destroys its bound arguments.
 */
#include "base/debug/task_annotator.h"

#include "base/bind.h"
#include "base/location.h"
#include "base/pending_task.h"
#include "gtest/gtest.h"

namespace base {
namespace debug {
namespace {

class DestructionFlag {
 public:
  explicit DestructionFlag(bool* destroyed) : destroyed_(destroyed) {}
  ~DestructionFlag() { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

// The second argument is unused; it is bound only so that its destruction shows when the closure
// lets go of its arguments.
void Increment(int* runs, DestructionFlag*) {
  ++*runs;
}

TEST(TaskAnnotatorTest, RunTaskRunsAndConsumesTheClosure) {
  int runs = 0;
  bool destroyed = false;
  // Owned hands the flag object to the closure, so nothing here deletes it.
  PendingTask task(FROM_HERE,
                   Bind(&Increment, &runs, Owned(new DestructionFlag(&destroyed))));
  TaskAnnotator annotator;
  annotator.DidQueueTask("TaskAnnotatorTest::Queue", task);
  annotator.RunTask("TaskAnnotatorTest::Queue", &task);
  EXPECT_EQ(1, runs);
  EXPECT_TRUE(task.closure.is_null());
  EXPECT_TRUE(destroyed);  // Bound arguments go when the run returns.
}

}  // namespace
}  // namespace debug
}  // namespace base
