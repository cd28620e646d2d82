/*
 * Checks when ScopedVector deletes its elements and when it leaves them alone. Each
 * DeletionCounter adds one to an int owned by the test, so the expected counts show exactly how
 * many elements have been deleted at each step.
 */
#include "base/memory/scoped_vector.h"

#include <memory>
#include <utility>

#include "gtest/gtest.h"

namespace {

class DeletionCounter {
 public:
  explicit DeletionCounter(int* deletions) : deletions_(deletions) {}
  ~DeletionCounter() { ++*deletions_; }

 private:
  int* deletions_;
};

TEST(ScopedVectorTest, DeletesWhatItOwns) {
  int deletions = 0;
  {
    ScopedVector<DeletionCounter> v;
    v.push_back(new DeletionCounter(&deletions));
    v.push_back(std::make_unique<DeletionCounter>(&deletions));
    v.push_back(new DeletionCounter(&deletions));
    v.erase(v.begin());
    EXPECT_EQ(1, deletions);
    // Erasing removed the first of three elements and this removes the last; the middle one goes
    // when the scope ends, giving 3.
    v.pop_back();
    EXPECT_EQ(2, deletions);
  }
  EXPECT_EQ(3, deletions);
}

TEST(ScopedVectorTest, WeakOperationsGiveUpOwnership) {
  int deletions = 0;
  // kept stays the owner throughout, so each pointer put in the vector must leave by a weak_ call
  // or it would be deleted twice.
  std::unique_ptr<DeletionCounter> kept(new DeletionCounter(&deletions));
  {
    ScopedVector<DeletionCounter> v;
    v.push_back(kept.get());
    v.weak_clear();
    v.push_back(kept.get());
    v.weak_erase(v.begin());
    EXPECT_TRUE(v.empty());
  }
  EXPECT_EQ(0, deletions);
}

TEST(ScopedVectorTest, MoveLeavesSourceEmpty) {
  int deletions = 0;
  ScopedVector<DeletionCounter> source;
  source.push_back(new DeletionCounter(&deletions));
  ScopedVector<DeletionCounter> target = std::move(source);
  EXPECT_TRUE(source.empty());
  EXPECT_EQ(1u, target.size());

  ScopedVector<DeletionCounter> assigned;
  assigned.push_back(new DeletionCounter(&deletions));
  assigned = std::move(target);  // Deletes what |assigned| held.
  EXPECT_EQ(1, deletions);
  assigned.clear();
  EXPECT_EQ(2, deletions);
}

TEST(ScopedVectorTest, ResizeDeletesTheTail) {
  int deletions = 0;
  ScopedVector<DeletionCounter> v;
  for (int i = 0; i < 3; ++i)
    v.push_back(new DeletionCounter(&deletions));
  v.resize(1);
  EXPECT_EQ(2, deletions);
  v.resize(2);
  // Growing from 1 to 2 fills the new slot with null.
  EXPECT_EQ(nullptr, v[1]);
}

}  // namespace
