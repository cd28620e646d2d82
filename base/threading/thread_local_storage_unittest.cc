#include "base/threading/thread_local_storage.h"

#include <stdint.h>

#include <vector>

#include "base/synchronization/condition_variable.h"
#include "base/synchronization/lock.h"
#include "base/threading/test_function_thread.h"
#include "base/threading/thread_local.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Destructor calls, recorded by value. Threads may end at the same time.
Lock g_destroyed_lock;
std::vector<intptr_t>* g_destroyed = nullptr;

void RecordDestroyed(void* value) {
  AutoLock auto_lock(g_destroyed_lock);
  g_destroyed->push_back(reinterpret_cast<intptr_t>(value));
}

class ThreadLocalStorageTest : public ::testing::Test {
 protected:
  void SetUp() override { g_destroyed = &destroyed_; }
  void TearDown() override { g_destroyed = nullptr; }

  std::vector<intptr_t> destroyed_;
};

void* AsValue(intptr_t value) {
  return reinterpret_cast<void*>(value);
}

TEST_F(ThreadLocalStorageTest, EachThreadSeesItsOwnValue) {
  ThreadLocalStorage::Slot slot(&RecordDestroyed);
  slot.Set(AsValue(1));
  void* seen[2] = {};
  {
    TestFunctionThread a([&] {
      seen[0] = slot.Get();
      slot.Set(AsValue(2));
    });
    TestFunctionThread b([&] { slot.Set(AsValue(3)); });
  }
  EXPECT_EQ(nullptr, seen[0]);
  EXPECT_EQ(AsValue(1), slot.Get());
  // Both thread values were destroyed at thread exit, in either order.
  ASSERT_EQ(2u, destroyed_.size());
  EXPECT_EQ(5, destroyed_[0] + destroyed_[1]);
  slot.Set(nullptr);
}

TEST_F(ThreadLocalStorageTest, NullDestructorLeavesValuesAlone) {
  ThreadLocalStorage::Slot plain_slot;
  ThreadLocalStorage::Slot slot_with_destructor(&RecordDestroyed);
  {
    TestFunctionThread t([&] {
      plain_slot.Set(AsValue(7));
      slot_with_destructor.Set(nullptr);  // Null values are skipped.
    });
  }
  EXPECT_TRUE(destroyed_.empty());
}

// Stores a second value from inside a destructor.
ThreadLocalStorage::StaticSlot g_chained_slot;

void StoreChainedValue(void* value) {
  RecordDestroyed(value);
  g_chained_slot.Set(AsValue(reinterpret_cast<intptr_t>(value) + 100));
}

TEST_F(ThreadLocalStorageTest, DestructorStoringAValueCausesAnotherPass) {
  // The chained slot gets the higher index, so the first pass has already
  // passed it when the value is stored.
  ThreadLocalStorage::Slot first(&StoreChainedValue);
  g_chained_slot.Initialize(&RecordDestroyed);
  {
    TestFunctionThread t([&] { first.Set(AsValue(5)); });
  }
  EXPECT_EQ((std::vector<intptr_t>{5, 105}), destroyed_);
  g_chained_slot.Free();
}

TEST_F(ThreadLocalStorageTest, FreedSlotHidesOldValuesFromTheNextOwner) {
  ThreadLocalStorage::StaticSlot old_owner = {};
  old_owner.Initialize(&RecordDestroyed);
  const int index = old_owner.slot_;
  old_owner.Set(AsValue(11));

  // A thread keeps a value stored under the old owner until the slot has
  // changed hands.
  Lock lock;
  ConditionVariable cv(&lock);
  bool stored = false;
  bool handed_over = false;
  void* seen_by_thread = AsValue(-1);
  ThreadLocalStorage::StaticSlot new_owner = {};
  std::vector<ThreadLocalStorage::StaticSlot> fillers;
  {
    TestFunctionThread t([&] {
      old_owner.Set(AsValue(12));
      AutoLock auto_lock(lock);
      stored = true;
      cv.Signal();
      while (!handed_over)
        cv.Wait();
      seen_by_thread = new_owner.Get();
    });
    AutoLock auto_lock(lock);
    while (!stored)
      cv.Wait();
    old_owner.Free();
    // Allocation searches forward from the last slot handed out: keep
    // allocating until the freed index comes round again.
    for (;;) {
      ThreadLocalStorage::StaticSlot candidate = {};
      candidate.Initialize(nullptr);
      if (candidate.slot_ == index) {
        new_owner = candidate;
        break;
      }
      fillers.push_back(candidate);
    }
    handed_over = true;
    cv.Signal();
    AutoUnlock auto_unlock(lock);  // Let the thread finish before joining.
  }
  EXPECT_EQ(nullptr, seen_by_thread);
  EXPECT_EQ(nullptr, new_owner.Get());
  // Neither old value was destroyed by the new owner's rules.
  EXPECT_TRUE(destroyed_.empty());
  new_owner.Free();
  for (auto& filler : fillers)
    filler.Free();
}

TEST(ThreadLocalTest, PointerAndBooleanArePerThread) {
  ThreadLocalPointer<int> pointer;
  ThreadLocalBoolean flag;
  int value = 0;
  pointer.Set(&value);
  flag.Set(true);
  int* other_pointer = &value;
  bool other_flag = true;
  {
    TestFunctionThread t([&] {
      other_pointer = pointer.Get();
      other_flag = flag.Get();
    });
  }
  EXPECT_EQ(nullptr, other_pointer);
  EXPECT_FALSE(other_flag);
  EXPECT_EQ(&value, pointer.Get());
  EXPECT_TRUE(flag.Get());
  flag.Set(false);
  EXPECT_FALSE(flag.Get());
}

}  // namespace
}  // namespace base
