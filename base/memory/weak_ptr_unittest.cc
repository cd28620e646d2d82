/*
 * Drives WeakPtr and WeakPtrFactory through a small object that owns its own factory. Each test
 * issues pointers, then invalidates, moves, converts or drops them, and checks what get() and
 * HasWeakPtrs() report. The threaded tests depend on call order, since the first check or
 * invalidation binds the shared flag to a thread. The death tests match the text of the failed
 * DCHECKs.
 */
#include "base/memory/weak_ptr.h"

#include <memory>
#include <thread>

#include "gtest/gtest.h"

namespace base {
namespace {

struct Base {
  virtual ~Base() = default;
  int value = 0;
};

struct Derived : Base {};

struct Target {
  int value = 0;
  WeakPtrFactory<Target> weak_factory{this};
};

TEST(WeakPtrTest, ValidWhileFactoryLives) {
  WeakPtr<Target> weak;
  EXPECT_EQ(nullptr, weak.get());
  {
    Target target;
    weak = target.weak_factory.GetWeakPtr();
    EXPECT_EQ(&target, weak.get());
    EXPECT_TRUE(weak);
    weak->value = 3;
    EXPECT_EQ(3, (*weak).value);
  }
  // The pointer's own reference keeps the flag alive past the target, so this check reads the flag
  // and never touches the dead object.
  EXPECT_EQ(nullptr, weak.get());
  EXPECT_FALSE(weak);
  EXPECT_TRUE(weak == nullptr);
}

TEST(WeakPtrTest, InvalidateThenIssueAgain) {
  Target target;
  WeakPtr<Target> old_ptr = target.weak_factory.GetWeakPtr();
  WeakPtr<Target> old_copy = old_ptr;
  EXPECT_TRUE(target.weak_factory.HasWeakPtrs());

  target.weak_factory.InvalidateWeakPtrs();
  // False although old_ptr and old_copy still hold the old flag: the owner has let go of it and
  // counts only holders of its current one.
  EXPECT_FALSE(target.weak_factory.HasWeakPtrs());
  EXPECT_EQ(nullptr, old_ptr.get());
  EXPECT_EQ(nullptr, old_copy.get());

  WeakPtr<Target> new_ptr = target.weak_factory.GetWeakPtr();
  EXPECT_EQ(&target, new_ptr.get());
  EXPECT_EQ(nullptr, old_ptr.get());  // An invalidated flag is never revived.
}

TEST(WeakPtrTest, HasWeakPtrsFollowsLiveCopies) {
  Target target;
  EXPECT_FALSE(target.weak_factory.HasWeakPtrs());
  {
    WeakPtr<Target> a = target.weak_factory.GetWeakPtr();
    WeakPtr<Target> b = target.weak_factory.GetWeakPtr();
    EXPECT_TRUE(target.weak_factory.HasWeakPtrs());
    // The owner, a and b share one flag with three references. This leaves two, so HasWeakPtrs()
    // stays true; the end of the scope leaves the owner's alone, and it turns false.
    a.reset();
    EXPECT_EQ(nullptr, a.get());
    EXPECT_TRUE(target.weak_factory.HasWeakPtrs());
  }
  EXPECT_FALSE(target.weak_factory.HasWeakPtrs());
}

TEST(WeakPtrTest, MoveLeavesSourceNull) {
  Target target;
  WeakPtr<Target> a = target.weak_factory.GetWeakPtr();
  WeakPtr<Target> b = std::move(a);
  // The move takes the flag reference but only copies the raw pointer, so a is null for want of a
  // flag.
  EXPECT_EQ(nullptr, a.get());
  EXPECT_EQ(&target, b.get());
}

TEST(WeakPtrTest, ConvertsToBase) {
  Derived derived;
  WeakPtrFactory<Derived> factory(&derived);
  WeakPtr<Base> base_ptr = factory.GetWeakPtr();
  EXPECT_EQ(&derived, base_ptr.get());
  factory.InvalidateWeakPtrs();
  EXPECT_EQ(nullptr, base_ptr.get());
}

TEST(WeakPtrTest, OutlivesFactoryOnAnotherThread) {
  // Copies may be made and dropped anywhere; only checks are bound.
  auto target = std::make_unique<Target>();
  WeakPtr<Target> weak = target->weak_factory.GetWeakPtr();
  // Assigning over the copy drops a reference without a check, so the flag stays unbound and the
  // reset below can bind it to this thread.
  std::thread([weak]() mutable { weak = WeakPtr<Target>(); }).join();
  target.reset();
  EXPECT_EQ(nullptr, weak.get());
}

TEST(WeakPtrTest, FirstCheckBindsToThatThread) {
  // A pointer handed to another thread before any check binds there.
  Target* raw = nullptr;
  WeakPtr<Target> weak;
  auto target = std::make_unique<Target>();
  raw = target.get();
  weak = target->weak_factory.GetWeakPtr();
  Target* seen = nullptr;
  std::thread([&weak, &seen] { seen = weak.get(); }).join();
  EXPECT_EQ(raw, seen);
  // The last holder may invalidate from anywhere.
  weak.reset();
  // The flag is bound to the ended thread, so this passes only because weak.reset() left the owner
  // as sole holder.
  target.reset();
}

TEST(WeakPtrDeathTest, CheckOnOtherThreadFails) {
  // The first get() is needed: without it the flag would still be unbound and the second thread's
  // check would bind it there and pass.
  EXPECT_DEATH(
      {
        Target target;
        WeakPtr<Target> weak = target.weak_factory.GetWeakPtr();
        weak.get();
        std::thread([&weak] { weak.get(); }).join();
      },
      "Check failed: sequence_checker_.CalledOnValidSequence\\(\\). WeakPtrs must be checked on "
      "the same sequenced thread.");
}

TEST(WeakPtrDeathTest, DereferencingNullFails) {
  WeakPtr<Target> weak;
  EXPECT_DEATH(weak->value = 1, "Check failed: get\\(\\) != nullptr. ");
}

}  // namespace
}  // namespace base
