/*
 * Runs callbacks built from functions, methods, lambdas and other callbacks, and reads the results
 * from small recording classes. The recorders write to variables owned by the test, so a
 * destruction can still be seen once the object is gone; those variables have to outlive the
 * closure. Most lifetime tests bind an object, check that it is still there, then reset the
 * closure and check that it went. Misuse is covered by death tests that match the message of the
 * failed check.
 */
#include "base/bind.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "gtest/gtest.h"

namespace base {
namespace {

int Sum(int a, int b, int c) {
  return a + b + c;
}

class Counter {
 public:
  void Add(int n) { total_ += n; }
  int Get() const { return total_; }
  int AddAndGet(int n) {
    total_ += n;
    return total_;
  }
  virtual ~Counter() = default;
  // Adds 1 here and 100 in the override, so the total tells which version ran.
  virtual void Bump() { total_ += 1; }

  int total_ = 0;
};

class CounterWithOverride : public Counter {
 public:
  void Bump() override { total_ += 100; }
};

class CountedCounter : public RefCountedThreadSafe<CountedCounter> {
 public:
  explicit CountedCounter(bool* destroyed) : destroyed_(destroyed) {}
  void Add(int n) { total_ += n; }
  int total_ = 0;

 private:
  // The counting base deletes the object on the last release and needs access to the private
  // destructor. Other code can neither delete one nor put it on the stack.
  friend class RefCountedThreadSafe<CountedCounter>;
  ~CountedCounter() { *destroyed_ = true; }
  bool* destroyed_;
};

// Logs its name when destroyed, so the vector shows the order of destruction.
class Tracked {
 public:
  explicit Tracked(std::vector<std::string>* log, std::string name)
      : log_(log), name_(std::move(name)) {}
  ~Tracked() { log_->push_back(name_); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

// Counts deletions instead of setting a flag, so a second deletion would not pass unnoticed.
class DeletionCounter {
 public:
  explicit DeletionCounter(int* deletions) : deletions_(deletions) {}
  ~DeletionCounter() { ++*deletions_; }
  int* deletions_;
};

TEST(BindTest, FunctionsBindLeadingArguments) {
  EXPECT_EQ(6, Bind(&Sum, 1, 2, 3).Run());
  EXPECT_EQ(6, Bind(&Sum, 1, 2).Run(3));
  EXPECT_EQ(6, Bind(&Sum).Run(1, 2, 3));
  Callback<int(int)> partial = Bind(&Sum, 10, 20);
  EXPECT_EQ(31, partial.Run(1));
  EXPECT_EQ(32, partial.Run(2));  // Repeating: bound values are unchanged.
}

TEST(BindTest, MethodReceivers) {
  Counter counter;
  Bind(&Counter::Add, Unretained(&counter), 2).Run();
  Bind(&Counter::Add, &counter).Run(3);  // Plain pointer to an uncounted object.
  EXPECT_EQ(5, Bind(&Counter::Get, Unretained(&counter)).Run());
  // The two Add calls left 2 + 3 = 5, and the bound 1 makes it 6.
  EXPECT_EQ(6, Bind(&Counter::AddAndGet, &counter, 1).Run());

  CounterWithOverride derived;
  Bind(&Counter::Bump, Unretained(static_cast<Counter*>(&derived))).Run();
  EXPECT_EQ(100, derived.total_);  // Dispatch stays virtual.
}

TEST(BindTest, RawPointerToCountedReceiverIsRetained) {
  bool destroyed = false;
  CountedCounter* raw = new CountedCounter(&destroyed);
  // The closure takes the first reference and ref below the second, which is why HasOneRef is
  // false until ref is cleared.
  Closure closure = Bind(&CountedCounter::Add, raw, 4);
  scoped_refptr<CountedCounter> ref(raw);
  EXPECT_FALSE(ref->HasOneRef());
  ref = nullptr;
  EXPECT_FALSE(destroyed);  // The closure keeps it alive...
  closure.Run();
  closure.Reset();
  EXPECT_TRUE(destroyed);  // ...until the closure goes.
}

TEST(BindTest, UnretainedDoesNotRetain) {
  bool destroyed = false;
  scoped_refptr<CountedCounter> ref(new CountedCounter(&destroyed));
  // ref is declared before the closure and so outlives it, as Unretained requires. The count stays
  // at one because the wrapper adds no reference.
  Closure closure = Bind(&CountedCounter::Add, Unretained(ref.get()), 4);
  EXPECT_TRUE(ref->HasOneRef());
  closure.Run();
  EXPECT_EQ(4, ref->total_);
}

void TakesCounted(CountedCounter* counter) {
  counter->Add(1);
}

TEST(BindTest, RetainedRefKeepsReferenceAndPassesRawPointer) {
  bool destroyed = false;
  CountedCounter* raw = new CountedCounter(&destroyed);
  Closure closure = Bind(&TakesCounted, RetainedRef(make_scoped_refptr(raw)));
  closure.Run();
  // raw may be read here only because the closure still holds its reference; after the Reset below
  // it dangles.
  EXPECT_EQ(1, raw->total_);
  EXPECT_FALSE(destroyed);
  closure.Reset();
  EXPECT_TRUE(destroyed);
}

// Taking the pointer by value copies the stored one for each run. That copy goes when the call
// ends, and the stored reference stays.
void TakesScopedRefptr(int* seen, scoped_refptr<CountedCounter> counter) {
  *seen = counter->total_;
}

TEST(BindTest, BoundScopedRefptrIsHeldUntilStateGoes) {
  bool destroyed = false;
  int seen = -1;
  Closure closure = Bind(&TakesScopedRefptr, &seen,
                         scoped_refptr<CountedCounter>(new CountedCounter(&destroyed)));
  closure.Run();
  EXPECT_EQ(0, seen);
  EXPECT_FALSE(destroyed);
  closure.Reset();
  EXPECT_TRUE(destroyed);
}

void NoOp(DeletionCounter*) {}

TEST(BindTest, OwnedIsDeletedWithStateWhetherOrNotRun) {
  struct Case {
    bool run;
    int copies;
  } cases[] = {{false, 1}, {true, 1}, {true, 3}};
  for (const Case& c : cases) {
    int deletions = 0;
    {
      Closure closure = Bind(&NoOp, Owned(new DeletionCounter(&deletions)));
      // An OwnedWrapper cannot be copied, so all the copies have to share one bound state. One
      // deletion is expected even with three copies beside the original.
      std::vector<Closure> copies(c.copies, closure);
      if (c.run)
        closure.Run();
      EXPECT_EQ(0, deletions);
    }
    EXPECT_EQ(1, deletions) << "run=" << c.run << " copies=" << c.copies;
  }
}

int TakeUnique(std::unique_ptr<int> value) {
  // The -1 would reveal that an empty pointer had arrived.
  return value ? *value : -1;
}

TEST(BindTest, PassedMovesValueIntoAndOutOfCallback) {
  std::unique_ptr<int> value(new int(7));
  // The value moves when it is bound and not when the callback runs, so the local pointer is
  // already empty on the next line.
  Callback<int()> by_pointer = Bind(&TakeUnique, Passed(&value));
  EXPECT_FALSE(value);
  EXPECT_EQ(7, by_pointer.Run());

  Callback<int()> by_move = Bind(&TakeUnique, Passed(std::make_unique<int>(8)));
  EXPECT_EQ(8, by_move.Run());
}

void DropUnique(std::unique_ptr<DeletionCounter>) {}

TEST(BindTest, PassedValueNotTakenIsDestroyedWithState) {
  int deletions = 0;
  Closure closure =
      Bind(&DropUnique, Passed(std::make_unique<DeletionCounter>(&deletions)));
  // The callback was never run, so the value is still in its wrapper and is destroyed along with
  // the state.
  closure.Reset();
  EXPECT_EQ(1, deletions);
}

TEST(BindDeathTest, PassedCanBeTakenOnce) {
  Callback<int()> callback = Bind(&TakeUnique, Passed(std::make_unique<int>(1)));
  // The first run takes the value and clears is_valid_, so the second one stops at the CHECK in
  // Take.
  callback.Run();
  EXPECT_DEATH(callback.Run(), "Check failed: is_valid_. ");
}

void AppendConstRef(const std::string& stored, std::vector<const std::string*>* seen) {
  // Records the address and not the text, because only the address can tell the stored copy from
  // the original.
  seen->push_back(&stored);
}

TEST(BindTest, ConstRefParameterSeesStoredCopy) {
  std::string original = "value";
  std::vector<const std::string*> seen;
  Closure closure = Bind(&AppendConstRef, original, &seen);
  closure.Run();
  closure.Run();
  ASSERT_EQ(2u, seen.size());
  EXPECT_NE(&original, seen[0]);  // A copy was stored...
  EXPECT_EQ(seen[0], seen[1]);    // ...and both runs saw the same copy.
}

TEST(BindTest, BoundArgumentsDestroyedLastFirst) {
  std::vector<std::string> log;
  auto functor = [](Tracked*, Tracked*, Tracked*) {};
  Closure closure = Bind(functor, Owned(new Tracked(&log, "first")),
                         Owned(new Tracked(&log, "second")), Owned(new Tracked(&log, "third")));
  closure.Reset();
  EXPECT_EQ((std::vector<std::string>{"third", "second", "first"}), log);
}

TEST(BindTest, LambdasAndCallbacksAsFunctors) {
  int base_value = 100;
  auto add = [base_value](int a, int b) { return base_value + a + b; };
  Callback<int(int)> from_lambda = Bind(add, 1);
  // 100 captured, 1 bound and 2 given to Run.
  EXPECT_EQ(103, from_lambda.Run(2));

  Callback<int(int, int)> inner = Bind(&Sum, 1);
  // inner is stored by value and supplies the leading 1, so Sum receives 1, 2 and 3.
  Callback<int()> outer = Bind(inner, 2, 3);
  EXPECT_EQ(6, outer.Run());
  // A wrapped callback is cancellable by type, so the question goes on to inner, which has no weak
  // receiver and answers false.
  EXPECT_FALSE(outer.IsCancelled());
}

TEST(BindTest, IgnoreResultDropsReturnValue) {
  Counter counter;
  Callback<void(int)> ignoring = Bind(IgnoreResult(&Counter::AddAndGet), Unretained(&counter));
  ignoring.Run(4);
  EXPECT_EQ(4, counter.total_);
  // Sum returns int; the wrapper changes the run type to void, which is what lets the result be a
  // Closure.
  Closure from_function = Bind(IgnoreResult(&Sum), 1, 2, 3);
  from_function.Run();
}

TEST(BindTest, DoNothingIsAClosureTarget) {
  Closure closure = Bind(&DoNothing);
  closure.Run();
  EXPECT_FALSE(closure.IsCancelled());
}

class WeakTarget {
 public:
  void Add(int n) { total_ += n; }
  int total_ = 0;
  // Declared last so that it is destroyed first, which invalidates the weak pointers before the
  // other members go.
  WeakPtrFactory<WeakTarget> weak_factory_{this};
};

TEST(BindTest, WeakReceiverTurnsCallIntoNoOp) {
  WeakTarget target;
  Callback<void(int)> callback = Bind(&WeakTarget::Add, target.weak_factory_.GetWeakPtr());
  callback.Run(1);
  EXPECT_EQ(1, target.total_);
  EXPECT_FALSE(callback.IsCancelled());

  target.weak_factory_.InvalidateWeakPtrs();
  // The argument is dropped and the total stays at 1.
  callback.Run(1);
  EXPECT_EQ(1, target.total_);
  EXPECT_TRUE(callback.IsCancelled());

  // A WeakPtr that never pointed to anything behaves like an invalidated one.
  Closure null_weak = Bind(&WeakTarget::Add, WeakPtr<WeakTarget>(), 1);
  null_weak.Run();
  EXPECT_TRUE(null_weak.IsCancelled());

  // Wrapping a cancellable callback forwards the answer.
  EXPECT_TRUE(Bind(callback, 2).IsCancelled());
}

TEST(BindTest, WeakReceiverDestroyedBeforeRun) {
  Closure callback;
  {
    // target ends with this block, and its factory invalidates the pointer held by the callback,
    // which is declared outside.
    WeakTarget target;
    callback = Bind(&WeakTarget::Add, target.weak_factory_.GetWeakPtr(), 5);
  }
  EXPECT_TRUE(callback.IsCancelled());
  callback.Run();  // Must not touch the destroyed object.
}

TEST(BindTest, OtherReceiversAreNeverCancelled) {
  Counter counter;
  bool destroyed = false;
  scoped_refptr<CountedCounter> counted(new CountedCounter(&destroyed));
  // None of these has a weak receiver or wraps a callback, so their states are built without a
  // cancellation query.
  const bool cancelled[] = {
      Bind(&Counter::Add, Unretained(&counter), 1).IsCancelled(),
      Bind(&Counter::Add, &counter, 1).IsCancelled(),
      Bind(&Counter::Add, Owned(new Counter), 1).IsCancelled(),
      Bind(&CountedCounter::Add, counted, 1).IsCancelled(),
      Bind(&Sum, 1, 2, 3).IsCancelled(),
  };
  for (bool c : cancelled)
    EXPECT_FALSE(c);
}

TEST(BindDeathTest, NullFunctorFails) {
  int (*null_function)(int, int, int) = nullptr;
  // The check sits in the constructor of the bound state, so Bind dies without any Run. The
  // parentheses are escaped because the expected text is a regular expression.
  EXPECT_DEATH(Bind(null_function), "Check failed: !IsNull\\(functor_\\). ");
  void (Counter::*null_method)(int) = nullptr;
  Counter counter;
  EXPECT_DEATH(Bind(null_method, Unretained(&counter)), "Check failed: !IsNull\\(functor_\\). ");
  // An empty Closure is found through is_null(), where the two pointers above are compared with
  // nullptr.
  EXPECT_DEATH(Bind(Closure()), "Check failed: !IsNull\\(functor_\\). ");
}

}  // namespace
}  // namespace base
