/*
 * Exercises scoped_refptr over the single-threaded and thread-safe counting bases: copies, moves,
 * self-assignment, comparison, custom destruction, and misuse that ends the process. The
 * thread-safe tests mostly use Counted, which reports its deletion through a counter owned by the
 * test. That counter must outlive the last reference, so it is declared before the pointers.
 */
#include "base/memory/ref_counted.h"

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

class SelfAssign : public RefCounted<SelfAssign> {
 private:
  // The destructor is private, so the counting base needs friendship to delete the object.
  friend class RefCounted<SelfAssign>;
  ~SelfAssign() = default;
};

// The counter is atomic because the last release, and so the deletion, can happen on whichever
// thread lets go last.
class Counted : public RefCountedThreadSafe<Counted> {
 public:
  explicit Counted(std::atomic<int>* deletions) : deletions_(deletions) {}

 protected:
  friend class RefCountedThreadSafe<Counted>;
  virtual ~Counted() { ++*deletions_; }

 private:
  std::atomic<int>* deletions_;
};

class DerivedCounted : public Counted {
 public:
  explicit DerivedCounted(std::atomic<int>* deletions, bool* derived_destroyed)
      : Counted(deletions), derived_destroyed_(derived_destroyed) {}

 private:
  ~DerivedCounted() override { *derived_destroyed_ = true; }
  bool* derived_destroyed_;
};

TEST(RefCountedTest, CountsOwners) {
  std::atomic<int> deletions{0};
  scoped_refptr<Counted> a(new Counted(&deletions));
  EXPECT_TRUE(a->HasOneRef());
  {
    scoped_refptr<Counted> b = a;
    EXPECT_FALSE(a->HasOneRef());
    EXPECT_EQ(a, b);
    // The move hands over b's reference without changing the count, so a and c are the two owners
    // left.
    scoped_refptr<Counted> c = std::move(b);
    EXPECT_EQ(nullptr, b);
    EXPECT_FALSE(a->HasOneRef());
  }
  EXPECT_TRUE(a->HasOneRef());
  a = nullptr;
  EXPECT_EQ(1, deletions);
}

TEST(RefCountedTest, SelfAssignmentKeepsObject) {
  scoped_refptr<SelfAssign> p(new SelfAssign);
  SelfAssign* raw = p.get();
  scoped_refptr<SelfAssign>& same = p;
  // If the old object were released before the new one was retained, the count would go from 1 to
  // 0 and delete the object still being assigned.
  p = same;
  EXPECT_EQ(raw, p.get());
  EXPECT_TRUE(p->HasOneRef());
  p = raw;
  EXPECT_TRUE(p->HasOneRef());
}

TEST(RefCountedTest, DerivedReleasesThroughVirtualDestructor) {
  std::atomic<int> deletions{0};
  bool derived_destroyed = false;
  // The temporary is gone by the end of this statement, which leaves base_ref as the only owner.
  scoped_refptr<Counted> base_ref = scoped_refptr<DerivedCounted>(
      new DerivedCounted(&deletions, &derived_destroyed));
  base_ref = nullptr;
  EXPECT_TRUE(derived_destroyed);
  EXPECT_EQ(1, deletions);
}

class CustomTraitsCounted;
struct RecordingTraits {
  static void Destruct(const CustomTraitsCounted* x);
  static int destructs;
};
int RecordingTraits::destructs = 0;

class CustomTraitsCounted : public RefCountedThreadSafe<CustomTraitsCounted, RecordingTraits> {
 public:
  // Public because RecordingTraits, which deletes the object, is not a friend.
  ~CustomTraitsCounted() = default;
};

// Defined after CustomTraitsCounted is complete, since deleting through an incomplete type would
// not run its destructor properly.
void RecordingTraits::Destruct(const CustomTraitsCounted* x) {
  ++destructs;
  delete x;
}

TEST(RefCountedTest, TraitsDecideHowToDestroy) {
  RecordingTraits::destructs = 0;
  scoped_refptr<CustomTraitsCounted> p(new CustomTraitsCounted);
  p = nullptr;
  EXPECT_EQ(1, RecordingTraits::destructs);
}

TEST(RefCountedTest, ConcurrentReleasesDeleteExactlyOnce) {
  // Every thread holds a reference to every object and drops them all at
  // once; each object must be deleted by exactly one of them.
  const int kThreads = 8;
  const int kObjects = 2000;
  std::vector<std::atomic<int>> deletions(kObjects);
  std::vector<std::vector<scoped_refptr<Counted>>> refs(kThreads);
  for (int i = 0; i < kObjects; ++i) {
    // This local reference ends with each iteration, leaving exactly kThreads (8) owners per
    // object.
    scoped_refptr<Counted> object(new Counted(&deletions[i]));
    for (auto& thread_refs : refs)
      thread_refs.push_back(object);
  }
  // Holds the threads back until all have been started, so that their releases overlap.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&go, &refs, i] {
      while (!go.load())
        std::this_thread::yield();
      // Each thread clears only its own inner vector; the reference counts are the only contended
      // state.
      refs[i].clear();
    });
  }
  go.store(true);
  for (std::thread& t : threads)
    t.join();
  // Read after the joins, so every release has finished. A 0 would mean a leak and a 2 a double
  // deletion.
  for (int i = 0; i < kObjects; ++i)
    ASSERT_EQ(1, deletions[i]) << "object " << i;
}

TEST(RefCountedTest, Comparisons) {
  std::atomic<int> deletions{0};
  scoped_refptr<Counted> a(new Counted(&deletions));
  scoped_refptr<Counted> b(new Counted(&deletions));
  scoped_refptr<Counted> empty;
  EXPECT_TRUE(a == a.get());
  EXPECT_TRUE(a.get() == a);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(empty == nullptr);
  EXPECT_TRUE(nullptr != a);
  EXPECT_FALSE(empty);
  EXPECT_TRUE(a);
  EXPECT_EQ(a.get() < b.get(), a < b);
}

using RefCountedDeathTest = ::testing::Test;

TEST(RefCountedDeathTest, DeletingWithoutReleaseFails) {
  EXPECT_DEATH(
      {
        std::atomic<int> deletions{0};
        struct Leaky : Counted {
          using Counted::Counted;
          // Public here, so that a plain delete compiles and bypasses Release().
          ~Leaky() override = default;
        };
        delete new Leaky(&deletions);
      },
      "Check failed: in_dtor_. RefCountedThreadSafe object deleted without calling Release\\(\\)");
}

// The public destructor lets the death test delete an instance directly, without going through the
// count.
class Single : public RefCounted<Single> {
 public:
  ~Single() = default;
};

TEST(RefCountedDeathTest, DeletingSingleThreadedWithoutReleaseFails) {
  EXPECT_DEATH(delete new Single, "Check failed: in_dtor_. RefCounted object deleted without "
                                  "calling Release\\(\\)");
}

TEST(RefCountedDeathTest, DereferencingNullFails) {
  scoped_refptr<Single> empty;
  EXPECT_DEATH(empty->HasOneRef(), "Assert failed: ptr_ != nullptr. ");
  EXPECT_DEATH((*empty).HasOneRef(), "Assert failed: ptr_ != nullptr. ");
}

}  // namespace
}  // namespace base
