/*
 * Checks wrapped callbacks against a real message loop. A typical case wraps an inner callback,
 * runs the wrapper, sees that nothing has changed yet, then drains the loop and sees the effect.
 * Where the argument is bound into the inner callback, the wrapper is a plain closure; where it is
 * given to the wrapper, it goes through TrampolineForward(). Later cases follow owned arguments
 * through repeated runs and past the end of the loop.
 */
#include "media/base/bind_to_current_loop.h"

#include <stdlib.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/memory/free_deleter.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread.h"
#include "gtest/gtest.h"

namespace media {

void BoundBoolSet(bool* var, bool val) {
  *var = val;
}

void BoundBoolSetFromScopedPtr(bool* var, std::unique_ptr<bool> val) {
  *var = *val;
}

void BoundBoolSetFromScopedPtrFreeDeleter(bool* var, std::unique_ptr<bool, base::FreeDeleter> val) {
  *var = *val;
}

void BoundBoolSetFromScopedArray(bool* var, std::unique_ptr<bool[]> val) {
  *var = val[0];
}

void BoundBoolSetFromConstRef(bool* var, const bool& val) {
  *var = val;
}

void BoundIntegersSet(int* a_var, int* b_var, int a_val, int b_val) {
  *a_var = a_val;
  *b_var = b_val;
}

// Allocates with malloc() because base::FreeDeleter releases the memory with free().
std::unique_ptr<bool, base::FreeDeleter> MallocedTrue() {
  std::unique_ptr<bool, base::FreeDeleter> p(static_cast<bool*>(malloc(sizeof(bool))));
  *p = true;
  return p;
}

class BindToCurrentLoopTest : public ::testing::Test {
 protected:
  // Gives the test thread the task runner that BindToCurrentLoop() looks up at the moment of
  // wrapping.
  base::MessageLoop loop_;
};

TEST_F(BindToCurrentLoopTest, Closure) {
  // Serves as a flag; nothing waits on it. It lives on the stack, so base::Unretained() relies on
  // the queued task running before the test returns.
  base::WaitableEvent waiter(base::WaitableEvent::ResetPolicy::AUTOMATIC,
                             base::WaitableEvent::InitialState::NOT_SIGNALED);
  base::Closure cb = BindToCurrentLoop(
      base::Bind(&base::WaitableEvent::Signal, base::Unretained(&waiter)));
  cb.Run();
  EXPECT_FALSE(waiter.IsSignaled());
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(waiter.IsSignaled());
}

// Wraps |inner|, runs the wrapper with |args| on this thread and checks that
// the call arrives only when the loop runs.
template <typename Sig, typename... Args>
void ExpectDeliveredByLoop(const base::Callback<Sig>& inner, const bool* result,
                           Args&&... args) {
  // The wrapper is a temporary that dies with this statement; the posted task keeps the inner
  // callback's state alive.
  BindToCurrentLoop(inner).Run(std::forward<Args>(args)...);
  EXPECT_FALSE(*result);
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(*result);
}

std::unique_ptr<bool[]> ArrayOfTrue() {
  std::unique_ptr<bool[]> array(new bool[1]);
  array[0] = true;
  return array;
}

TEST_F(BindToCurrentLoopTest, Bool) {
  bool bool_var = false;
  ExpectDeliveredByLoop(base::Bind(&BoundBoolSet, &bool_var), &bool_var, true);
}

TEST_F(BindToCurrentLoopTest, BoundScopedPtrBool) {
  bool bool_val = false;
  std::unique_ptr<bool> scoped_ptr_bool(new bool(true));
  ExpectDeliveredByLoop(
      base::Bind(&BoundBoolSetFromScopedPtr, &bool_val, base::Passed(&scoped_ptr_bool)),
      &bool_val);
}

TEST_F(BindToCurrentLoopTest, PassedScopedPtrBool) {
  bool bool_val = false;
  // The signature keeps its std::unique_ptr parameter, which selects the TrampolineForward()
  // overload that moves the pointer into the task.
  ExpectDeliveredByLoop(base::Bind(&BoundBoolSetFromScopedPtr, &bool_val), &bool_val,
                        std::make_unique<bool>(true));
}

TEST_F(BindToCurrentLoopTest, BoundScopedArrayBool) {
  bool bool_val = false;
  std::unique_ptr<bool[]> scoped_array_bool = ArrayOfTrue();
  ExpectDeliveredByLoop(
      base::Bind(&BoundBoolSetFromScopedArray, &bool_val, base::Passed(&scoped_array_bool)),
      &bool_val);
}

TEST_F(BindToCurrentLoopTest, PassedScopedArrayBool) {
  bool bool_val = false;
  // The same overload deduces T as bool[], so the array deleter travels with the pointer.
  ExpectDeliveredByLoop(base::Bind(&BoundBoolSetFromScopedArray, &bool_val), &bool_val,
                        ArrayOfTrue());
}

TEST_F(BindToCurrentLoopTest, BoundScopedPtrFreeDeleterBool) {
  bool bool_val = false;
  std::unique_ptr<bool, base::FreeDeleter> scoped_ptr_free_deleter_bool = MallocedTrue();
  ExpectDeliveredByLoop(base::Bind(&BoundBoolSetFromScopedPtrFreeDeleter, &bool_val,
                                   base::Passed(&scoped_ptr_free_deleter_bool)),
                        &bool_val);
}

TEST_F(BindToCurrentLoopTest, PassedScopedPtrFreeDeleterBool) {
  bool bool_val = false;
  ExpectDeliveredByLoop(base::Bind(&BoundBoolSetFromScopedPtrFreeDeleter, &bool_val), &bool_val,
                        MallocedTrue());
}

TEST_F(BindToCurrentLoopTest, BoolConstRef) {
  bool bool_var = false;
  bool true_var = true;
  const bool& true_ref = true_var;
  // base::Bind() stores a copy of the referenced bool, so the wrapper takes no arguments and the
  // closure specialization posts it.
  ExpectDeliveredByLoop(base::Bind(&BoundBoolSetFromConstRef, &bool_var, true_ref), &bool_var);
}

TEST_F(BindToCurrentLoopTest, Integers) {
  int a = 0;
  int b = 0;
  base::Callback<void(int, int)> cb = BindToCurrentLoop(base::Bind(&BoundIntegersSet, &a, &b));
  cb.Run(1, -1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, -1);
}

// A deleter that records its run, to see where an owned argument goes.
struct RecordingDeleter {
  // A moved-from std::unique_ptr is null and does not call its deleter, so |*deleted| turns true
  // only when the int itself is freed.
  void operator()(int* p) const {
    *deleted = true;
    delete p;
  }
  // Borrowed; must outlive the pointer that carries this deleter.
  bool* deleted;
};
using RecordedPtr = std::unique_ptr<int, RecordingDeleter>;

void AppendOwned(std::vector<int>* seen, RecordedPtr value) {
  seen->push_back(*value);
}

void AppendValue(std::vector<int>* seen, int value) {
  seen->push_back(value);
}

// Each run delivers its own call, in order, each with its own owned value.
TEST_F(BindToCurrentLoopTest, RunTwiceDeliversTwoCallsInOrder) {
  std::vector<int> seen;
  bool deleted_1 = false;
  bool deleted_2 = false;
  base::Callback<void(RecordedPtr)> cb = BindToCurrentLoop(base::Bind(&AppendOwned, &seen));
  cb.Run(RecordedPtr(new int(1), RecordingDeleter{&deleted_1}));
  cb.Run(RecordedPtr(new int(2), RecordingDeleter{&deleted_2}));
  EXPECT_TRUE(seen.empty());
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ((std::vector<int>{1, 2}), seen);
  EXPECT_TRUE(deleted_1);
  EXPECT_TRUE(deleted_2);
}

// Calls from another thread run on the thread that made the wrapper, in the
// order that thread made them.
TEST_F(BindToCurrentLoopTest, CallsFromAnotherThreadArriveInOrder) {
  std::vector<int> seen;
  base::Callback<void(int)> cb = BindToCurrentLoop(base::Bind(&AppendValue, &seen));
  base::Thread thread("BindToCurrentLoopTest");
  ASSERT_TRUE(thread.Start());
  // Each task runs |cb| on the other thread, which posts back here. Only this thread touches
  // |seen|, so it needs no lock.
  for (int i = 0; i < 10; ++i)
    thread.task_runner()->PostTask(FROM_HERE, base::Bind(cb, i));
  base::RunLoop run_loop;
  // Wrapped on this thread and queued last, the quit closure takes the same two hops as the ten
  // values and so arrives after them. RunUntilIdle() could return before the other thread had
  // posted anything.
  thread.task_runner()->PostTask(FROM_HERE, BindToCurrentLoop(run_loop.QuitClosure()));
  run_loop.Run();
  thread.Stop();
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), seen);
}

using BindToCurrentLoopDeathTest = BindToCurrentLoopTest;

// A wrapped closure posts itself, not a copy of its arguments: a one-shot
// pointer bound into it can be delivered once only.
TEST_F(BindToCurrentLoopDeathTest, ClosureWithOneShotPointerDeliversOnce) {
  bool bool_val = false;
  std::unique_ptr<bool> scoped_ptr_bool(new bool(true));
  base::Closure cb = BindToCurrentLoop(
      base::Bind(&BoundBoolSetFromScopedPtr, &bool_val, base::Passed(&scoped_ptr_bool)));
  cb.Run();
  cb.Run();
  // The first task takes the pointer out of the shared bound state, so the second fails a check
  // that names is_valid_. The loop runs in a child process; in the parent both tasks stay queued.
  EXPECT_DEATH(base::RunLoop().RunUntilIdle(), "is_valid_");
}

void NotReached(RecordedPtr) {
  ADD_FAILURE() << "The inner callback ran after its loop went away";
}

// Does without the fixture, whose loop would stay alive for the whole test. The wrapper still
// holds a reference to the task runner, so it can be run; the post fails and the task is destroyed
// with its argument.
TEST(BindToCurrentLoopLifetimeTest, CallAfterLoopGoneIsDroppedAndFreed) {
  base::Callback<void(RecordedPtr)> cb;
  {
    base::MessageLoop loop;
    cb = BindToCurrentLoop(base::Bind(&NotReached));
  }
  bool deleted = false;
  cb.Run(RecordedPtr(new int(1), RecordingDeleter{&deleted}));
  EXPECT_TRUE(deleted);
}

TEST(BindToCurrentLoopLifetimeTest, QueuedCallFreedWhenLoopDestroyed) {
  // Declared outside the loop's scope because the deleter writes to it while the loop is being
  // destroyed.
  bool deleted = false;
  {
    base::MessageLoop loop;
    base::Callback<void(RecordedPtr)> cb = BindToCurrentLoop(base::Bind(&NotReached));
    cb.Run(RecordedPtr(new int(1), RecordingDeleter{&deleted}));
    EXPECT_FALSE(deleted);
  }
  EXPECT_TRUE(deleted);
}

}  // namespace media
