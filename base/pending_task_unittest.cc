#include "base/pending_task.h"

#include <stdint.h>

#include <deque>
#include <random>
#include <vector>

#include "base/bind.h"
#include "gtest/gtest.h"

namespace base {

namespace {

PendingTask TaskNumbered(int n) {
  PendingTask task(FROM_HERE, OnceClosure());
  task.sequence_number = n;
  return task;
}

TEST(TaskQueueTest, BehavesAsAFirstInFirstOutQueueThroughGrowthAndSwaps) {
  // Random pushes, pops and swaps against a plain deque; the ring wraps and
  // grows many times on the way.
  std::mt19937 random(42);
  TaskQueue queues[2];
  std::deque<int> expected[2];
  int next = 0;
  for (int step = 0; step < 20000; ++step) {
    int q = random() % 2;
    switch (random() % 7) {
      case 0:
        queues[0].swap(queues[1]);
        expected[0].swap(expected[1]);
        break;
      case 1:
      case 2:
        if (!expected[q].empty()) {
          EXPECT_EQ(expected[q].front(), queues[q].front().sequence_number);
          queues[q].pop();
          expected[q].pop_front();
        }
        break;
      default:
        queues[q].push(TaskNumbered(next));
        expected[q].push_back(next++);
    }
    ASSERT_EQ(expected[q].size(), queues[q].size());
    ASSERT_EQ(expected[q].empty(), queues[q].empty());
  }
}

TEST(TaskQueueTest, AQueueRunDryStartsAgainAtItsFirstSlot) {
  TaskQueue queue;
  queue.push(TaskNumbered(0));
  const PendingTask* first = &queue.front();
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(first) % 64);
  for (int i = 1; i < 40; ++i) {
    queue.pop();
    queue.push(TaskNumbered(i));
    ASSERT_EQ(first, &queue.front());
    EXPECT_EQ(i, queue.front().sequence_number);
  }
}

// Notes its number in `order` when destroyed.
class NotesDestruction {
 public:
  NotesDestruction(std::vector<int>* order, int n) : order_(order), n_(n) {}
  ~NotesDestruction() { order_->push_back(n_); }
  static void Run(NotesDestruction*) {}

 private:
  std::vector<int>* order_;
  int n_;
};

TEST(TaskQueueTest, DestroysItsTasksFrontToBack) {
  std::vector<int> order;
  {
    TaskQueue queue;
    // Wrapped around the end of the ring before it is destroyed (one task
    // kept, so that the queue does not start again at its first slot).
    for (int i = 0; i < 14; ++i)
      queue.push(TaskNumbered(i));
    for (int i = 0; i < 13; ++i)
      queue.pop();
    for (int i = 0; i < 4; ++i) {
      queue.push(PendingTask(
          FROM_HERE, Bind(&NotesDestruction::Run, Owned(new NotesDestruction(&order, i)))));
    }
  }
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), order);
}

}  // namespace

}  // namespace base
