#include "base/callback.h"

#include <stddef.h>

#include <array>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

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

template <size_t N>
int SumBytes(const std::array<unsigned char, N>& bytes) {
  int sum = 0;
  for (unsigned char b : bytes)
    sum += b;
  return sum;
}

// Callbacks whose states span the sizes a thread keeps for reuse and one
// beyond, each with its own bytes; `expected` gets what each must return.
std::vector<Callback<int()>> MakeStates(int rounds,
                                       unsigned char seed,
                                       std::vector<int>* expected) {
  std::vector<Callback<int()>> callbacks;
  auto add = [&](auto bytes) {
    int sum = 0;
    for (auto& b : bytes) {
      b = seed++;
      sum += b;
    }
    callbacks.push_back(Bind(&SumBytes<std::tuple_size<decltype(bytes)>::value>, bytes));
    expected->push_back(sum);
  };
  for (int round = 0; round < rounds; ++round) {
    add(std::array<unsigned char, 1>());
    add(std::array<unsigned char, 24>());
    add(std::array<unsigned char, 40>());
    add(std::array<unsigned char, 56>());
    add(std::array<unsigned char, 72>());
    add(std::array<unsigned char, 88>());
    add(std::array<unsigned char, 120>());
  }
  return callbacks;
}

void ExpectResults(const std::vector<Callback<int()>>& callbacks,
                   const std::vector<int>& expected) {
  ASSERT_EQ(expected.size(), callbacks.size());
  for (size_t i = 0; i < callbacks.size(); ++i)
    EXPECT_EQ(expected[i], callbacks[i].Run()) << i;
}

// A state's memory may be freed on another thread than the one that made
// it, kept there for that thread's next states, passed on to the thread that
// made it once there is more than a thread keeps, and outlive the thread.
TEST(CallbackTest, StatesFreedOnAnotherThreadAndReusedStayIntact) {
  // Fewer states of each size than a thread keeps, and more.
  for (int rounds : {50, 3000}) {
    SCOPED_TRACE(rounds);
    std::vector<int> made_here_expected;
    std::vector<Callback<int()>> made_here = MakeStates(rounds, 1, &made_here_expected);
    std::vector<int> made_there_expected;
    std::vector<Callback<int()>> made_there;
    std::thread other([&] {
      ExpectResults(made_here, made_here_expected);
      made_here.clear();
      made_there = MakeStates(rounds, 7, &made_there_expected);
      ExpectResults(made_there, made_there_expected);
    });
    other.join();
    ExpectResults(made_there, made_there_expected);
    made_there.clear();
    made_here_expected.clear();
    made_here = MakeStates(rounds, 3, &made_here_expected);
    ExpectResults(made_here, made_here_expected);
  }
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

// g++ follows the null state past the failed assertion into the count's
// load on release, and warns about that load, which never runs.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
TEST(CallbackDeathTest, RunningNullFails) {
  Closure closure;
  EXPECT_DEATH(closure.Run(), "Assert failed: ptr_ != nullptr. ");
  OnceClosure once;
  EXPECT_DEATH(std::move(once).Run(), "Assert failed: ptr_ != nullptr. ");
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST(CallbackDeathTest, IsCancelledOnNullFails) {
  Closure closure;
  EXPECT_DEATH(closure.IsCancelled(), "Check failed: bind_state_. ");
}

}  // namespace
}  // namespace base
