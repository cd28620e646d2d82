/*
 * Drives the serial runner through a table of short series and checks which steps ran, whether the
 * done callback ran and with what status. The fixture turns the listed steps into queue entries,
 * starts the series from a posted task and drains the message loop. While it runs, the callbacks
 * record themselves and check whether they are on the stack of SerialRunner::Run(). A separate
 * test covers an empty series that is destroyed before its posted finish.
 */
#include "media/base/serial_runner.h"

#include <memory>
#include <vector>
#include <ostream>

#include "base/bind.h"
#include "base/location.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/single_thread_task_runner.h"
#include "gtest/gtest.h"

namespace media {

namespace {

// One step of a series under test.
enum Step {
  kOk,           // a status step reporting PIPELINE_OK
  kAbort,        // a status step reporting PIPELINE_ERROR_ABORT
  kBoundClosure, // a bound-closure step that runs its closure
  kClosure,      // a closure step
  kCancel,       // destroys the runner, then reports PIPELINE_OK
};

struct SeriesCase {
  const char* name;
  std::vector<Step> steps;
  // Cancel steps take no slot, so {kOk, kCancel, kOk} is matched by two entries, {true, false}.
  std::vector<bool> expect_called;  // per step other than kCancel
  bool expect_done;
  PipelineStatus expect_status;
};

// Printed by name rather than as gtest's byte dump, which every process of
// the suite pays at start-up.
void PrintTo(const SeriesCase& c, std::ostream* os) {
  *os << c.name;
}

class SerialRunnerTest : public testing::TestWithParam<SeriesCase> {
 protected:
  void Push(Step step) {
    // The slot this step will get from the push_back() below, bound now so that the step can mark
    // itself when it runs.
    size_t index = called_.size();
    switch (step) {
      case kOk:
      case kAbort:
        bound_fns_.Push(base::Bind(&SerialRunnerTest::RunBoundFunction, base::Unretained(this),
                                   step == kOk ? PIPELINE_OK : PIPELINE_ERROR_ABORT, index));
        break;
      case kBoundClosure:
        // Naming the callback type selects the Push() overload under test.
        bound_fns_.Push(SerialRunner::BoundClosure(
            base::Bind(&SerialRunnerTest::RunBoundClosure, base::Unretained(this), index)));
        break;
      case kClosure:
        bound_fns_.Push(base::Closure(
            base::Bind(&SerialRunnerTest::RunClosure, base::Unretained(this), index)));
        break;
      case kCancel:
        bound_fns_.Push(
            base::Bind(&SerialRunnerTest::CancelSerialRunner, base::Unretained(this)));
        // Returns instead of breaking, so that no slot is added and later steps keep consecutive
        // indexes.
        return;
    }
    called_.push_back(false);
  }

  void RunSerialRunner() {
    // Started from a task, so the first step and the later continuations all run within the same
    // RunUntilIdle().
    message_loop_.task_runner()->PostTask(
        FROM_HERE, base::Bind(&SerialRunnerTest::StartRunnerInternal, base::Unretained(this),
                              bound_fns_));
    base::RunLoop().RunUntilIdle();
  }

  void StartRunnerInternal(const SerialRunner::Queue& bound_fns) {
    // True just while Run() is on the stack. The loop is single-threaded, so a plain flag tells a
    // synchronous call from a posted one.
    inside_start_ = true;
    // The first step runs before this assignment, while |runner_| is still null.
    runner_ = SerialRunner::Run(
        bound_fns, base::Bind(&SerialRunnerTest::DoneCallback, base::Unretained(this)));
    inside_start_ = false;
  }

  void DoneCallback(PipelineStatus status) {
    EXPECT_FALSE(inside_start_) << "Done callback should not run on same stack as "
                                   "SerialRunner::Run()";
    done_called_ = true;
    done_status_ = status;
  }

  // Only the first step runs inside SerialRunner::Run().
  void CheckStack(size_t index) {
    EXPECT_EQ(index == 0u, inside_start_)
        << "First bound function should run on same stack as SerialRunner::Run() "
           "while all others should not";
    called_[index] = true;
  }

  void RunBoundFunction(PipelineStatus status, size_t index, const PipelineStatusCB& status_cb) {
    CheckStack(index);
    status_cb.Run(status);
  }

  void RunBoundClosure(size_t index, const base::Closure& closure) {
    CheckStack(index);
    closure.Run();
  }

  void RunClosure(size_t index) { CheckStack(index); }

  // The reset is posted ahead of the runner's own continuation.
  void CancelSerialRunner(const PipelineStatusCB& status_cb) {
    message_loop_.task_runner()->PostTask(
        FROM_HERE, base::Bind(&SerialRunnerTest::ResetSerialRunner, base::Unretained(this)));
    // Queues the continuation behind the reset. By the time it runs its weak pointer is invalid,
    // so neither the next step nor the done callback follows.
    status_cb.Run(PIPELINE_OK);
  }

  void ResetSerialRunner() { runner_.reset(); }

  // Declared ahead of |runner_| because the runner takes the current thread's task runner when it
  // is built; it is also destroyed after it.
  base::MessageLoop message_loop_;
  SerialRunner::Queue bound_fns_;
  std::unique_ptr<SerialRunner> runner_;
  bool inside_start_ = false;
  std::vector<bool> called_;
  bool done_called_ = false;
  // Starts out equal to a successful result, so it means something only together with
  // |done_called_|.
  PipelineStatus done_status_ = PIPELINE_OK;
};

TEST_P(SerialRunnerTest, RunsSeries) {
  const SeriesCase& c = GetParam();
  for (Step step : c.steps)
    Push(step);
  RunSerialRunner();

  EXPECT_EQ(c.expect_called, called_);
  EXPECT_EQ(c.expect_done, done_called_);
  // A cancelled series has no status to compare; the one in its table row is a placeholder.
  if (c.expect_done) {
    EXPECT_EQ(c.expect_status, done_status_);
  }
}

// In Multiple_Error the first step aborts, so the second stays false and the abort reaches the
// done callback. In Multiple_Cancel the second step destroys the runner, so the third stays false
// and nothing is reported.
const SeriesCase kSeriesCases[] = {
    {"Empty", {}, {}, true, PIPELINE_OK},
    {"Single", {kOk}, {true}, true, PIPELINE_OK},
    {"Single_Error", {kAbort}, {true}, true, PIPELINE_ERROR_ABORT},
    {"Single_Cancel", {kOk, kCancel}, {true}, false, PIPELINE_OK},
    {"Multiple", {kOk, kOk}, {true, true}, true, PIPELINE_OK},
    {"Multiple_Error", {kAbort, kOk}, {true, false}, true, PIPELINE_ERROR_ABORT},
    {"Multiple_Cancel", {kOk, kCancel, kOk}, {true, false}, false, PIPELINE_OK},
    {"BoundClosure", {kBoundClosure}, {true}, true, PIPELINE_OK},
    {"Closure", {kClosure}, {true}, true, PIPELINE_OK},
};

INSTANTIATE_TEST_SUITE_P(, SerialRunnerTest, testing::ValuesIn(kSeriesCases),
                         [](const testing::TestParamInfo<SeriesCase>& info) {
                           // Becomes part of the test's name, so names in the table must be unique
                           // and use only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// An empty series destroyed before the loop runs never reports.
TEST(SerialRunnerCancelTest, EmptyDestroyedBeforeLoopRuns) {
  base::MessageLoop message_loop;
  bool done = false;
  std::unique_ptr<SerialRunner> runner = SerialRunner::Run(
      SerialRunner::Queue(), base::Bind([](bool* d, PipelineStatus) { *d = true; }, &done));
  // The empty series has already posted its finish; destroying the runner invalidates the weak
  // pointer that task holds.
  runner.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(done);
}

}  // namespace

}  // namespace media
