#include "base/callback.h"

#include <memory>
#include <utility>

#include "base/bind.h"
#include "base/memory/ref_counted.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Records its own destruction, so tests can see when a bound state goes.
class DestructionFlag {
 public:
  explicit DestructionFlag(bool* destroyed) : destroyed_(destroyed) {}
  ~DestructionFlag() { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

void Nothing(DestructionFlag*) {}

int Twice(int x) {
  return 2 * x;
}

TEST(CallbackTest, DefaultIsNull) {
  Closure closure;
  EXPECT_TRUE(closure.is_null());
  EXPECT_FALSE(closure);
  OnceClosure once;
  EXPECT_TRUE(once.is_null());
}

TEST(CallbackTest, MoveLeavesSourceNull) {
  Callback<int(int)> a = Bind(&Twice);
  Callback<int(int)> b = std::move(a);
  EXPECT_TRUE(a.is_null());
  ASSERT_FALSE(b.is_null());
  EXPECT_EQ(6, b.Run(3));

  Callback<int(int)> c;
  c = std::move(b);
  EXPECT_TRUE(b.is_null());
  EXPECT_EQ(8, c.Run(4));
}

TEST(CallbackTest, CopiesShareStateAndCompareEqual) {
  Callback<int(int)> a = Bind(&Twice);
  Callback<int(int)> b = a;
  EXPECT_TRUE(a.Equals(b));
  EXPECT_FALSE(a.Equals(Bind(&Twice)));  // Same function, another state.
  EXPECT_TRUE(Closure().Equals(Closure()));

  Callback<int(int)>& same = b;
  b = same;  // Self-assignment keeps the state.
  EXPECT_TRUE(a.Equals(b));
  EXPECT_EQ(10, b.Run(5));
}

TEST(CallbackTest, LastHolderDestroysBoundState) {
  bool destroyed = false;
  Closure a = Bind(&Nothing, Owned(new DestructionFlag(&destroyed)));
  Closure b = a;
  a.Reset();
  EXPECT_TRUE(a.is_null());
  EXPECT_FALSE(destroyed);
  b = Closure();
  EXPECT_TRUE(destroyed);
}

// Bound arguments that look at the callback while they are destroyed must
// find it already null.
class ChecksCallbackIsNull {
 public:
  explicit ChecksCallbackIsNull(Closure* callback, bool* was_null)
      : callback_(callback), was_null_(was_null) {}
  ~ChecksCallbackIsNull() { *was_null_ = callback_->is_null(); }

 private:
  Closure* callback_;
  bool* was_null_;
};

void NothingWithChecker(ChecksCallbackIsNull*) {}

TEST(CallbackTest, ResetEmptiesHolderBeforeDestroyingState) {
  Closure callback;
  bool was_null = false;
  callback = Bind(&NothingWithChecker, Owned(new ChecksCallbackIsNull(&callback, &was_null)));
  callback.Reset();
  EXPECT_TRUE(was_null);
}

TEST(CallbackTest, OnceRunConsumesAndDestroysOnReturn) {
  bool destroyed = false;
  OnceClosure once = Bind(&Nothing, Owned(new DestructionFlag(&destroyed)));
  std::move(once).Run();
  EXPECT_TRUE(once.is_null());
  EXPECT_TRUE(destroyed);
}

TEST(CallbackTest, OnceFromRepeatingSharesState) {
  bool destroyed = false;
  Closure repeating = Bind(&Nothing, Owned(new DestructionFlag(&destroyed)));
  OnceClosure once = repeating;
  std::move(once).Run();
  EXPECT_FALSE(destroyed);  // |repeating| still holds it.
  repeating.Run();
  repeating.Reset();
  EXPECT_TRUE(destroyed);
}

// A repeating callback whose run drops its own holder.
class SelfResetter {
 public:
  void ResetAndReadState(int* value, const std::unique_ptr<int>& bound) {
    callback_.Reset();
    *value = *bound;  // The bound state must still be alive.
  }
  Closure callback_;
};

TEST(CallbackTest, RepeatingSurvivesResetDuringItsOwnRun) {
  SelfResetter resetter;
  int value = 0;
  resetter.callback_ = Bind(&SelfResetter::ResetAndReadState, Unretained(&resetter), &value,
                            std::make_unique<int>(42));
  Closure alias = resetter.callback_;
  alias.Reset();
  resetter.callback_.Run();
  EXPECT_EQ(42, value);
  EXPECT_TRUE(resetter.callback_.is_null());
}

TEST(CallbackDeathTest, RunningNullFails) {
  Closure closure;
  EXPECT_DEATH(closure.Run(), "Assert failed: ptr_ != nullptr. ");
  OnceClosure once;
  EXPECT_DEATH(std::move(once).Run(), "Assert failed: ptr_ != nullptr. ");
}

TEST(CallbackDeathTest, IsCancelledOnNullFails) {
  Closure closure;
  EXPECT_DEATH(closure.IsCancelled(), "Check failed: bind_state_. ");
}

}  // namespace
}  // namespace base
