#include "base/message_loop/message_loop.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/memory/ref_counted.h"
#include "base/run_loop.h"
#include "base/single_thread_task_runner.h"
#include "base/threading/platform_thread.h"
#include "base/threading/sequenced_task_runner_handle.h"
#include "base/threading/thread_task_runner_handle.h"
#include "base/time/time.h"
#include "base/tracked_objects.h"
#include "gtest/gtest.h"

namespace base {

namespace {

// Every behaviour here must hold for each pump.
class MessageLoopTypedTest : public testing::TestWithParam<MessageLoop::Type> {
 protected:
  MessageLoopTypedTest() : loop_(GetParam()) {}

  scoped_refptr<SingleThreadTaskRunner> runner() { return loop_.task_runner(); }

  void Post(const Closure& task) { runner()->PostTask(FROM_HERE, task); }

  MessageLoop loop_;
  std::vector<std::string> order_;
};

void Record(std::vector<std::string>* order, const std::string& what) {
  order->push_back(what);
}

void RecordAndPost(std::vector<std::string>* order,
                   const std::string& what,
                   const std::string& posted) {
  order->push_back(what);
  ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, Bind(&Record, order, posted));
}

TEST_P(MessageLoopTypedTest, RunsTasksInPostingOrder) {
  Post(Bind(&Record, &order_, "a"));
  Post(Bind(&RecordAndPost, &order_, "b", "d"));
  Post(Bind(&Record, &order_, "c"));
  RunLoop().RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), order_);
  EXPECT_TRUE(loop_.IsIdleForTesting());
}

TEST_P(MessageLoopTypedTest, DelayedTasksRunByTimeThenPostingOrder) {
  RunLoop run_loop;
  const TimeDelta kShort = TimeDelta::FromMilliseconds(10);
  // Before posting: the delays count from there, and a slow post must not
  // make the loop look early.
  TimeTicks start = TimeTicks::Now();
  runner()->PostDelayedTask(FROM_HERE, Bind(&Record, &order_, "late"), kShort * 3);
  runner()->PostDelayedTask(FROM_HERE, Bind(&Record, &order_, "first"), kShort);
  runner()->PostDelayedTask(FROM_HERE, Bind(&Record, &order_, "second"), kShort);
  runner()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(), kShort * 4);
  Post(Bind(&Record, &order_, "now"));
  run_loop.Run();
  EXPECT_GE(TimeTicks::Now() - start, kShort * 4);
  EXPECT_EQ((std::vector<std::string>{"now", "first", "second", "late"}), order_);
}

TEST_P(MessageLoopTypedTest, RunUntilIdleRunsZeroDelayButNotFutureTasks) {
  runner()->PostDelayedTask(FROM_HERE, Bind(&Record, &order_, "zero"), TimeDelta());
  runner()->PostDelayedTask(FROM_HERE, Bind(&Record, &order_, "future"),
                            TimeDelta::FromSeconds(100));
  RunLoop().RunUntilIdle();
  EXPECT_EQ(std::vector<std::string>{"zero"}, order_);
}

void NestedRunUntilIdle(std::vector<std::string>* order) {
  order->push_back("outer-start");
  RunLoop().RunUntilIdle();
  order->push_back("outer-end");
}

TEST_P(MessageLoopTypedTest, NestedLoopRunsNothingWhileATaskRuns) {
  // A run loop started inside a task runs no queued task: DoWork declines
  // until the task ends.
  Post(Bind(&NestedRunUntilIdle, &order_));
  Post(Bind(&Record, &order_, "queued"));
  RunLoop().RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"outer-start", "outer-end", "queued"}), order_);
}

void PostThenRunNested(std::vector<std::string>* order, const std::string& posted) {
  ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, Bind(&Record, order, posted));
  RunLoop().RunUntilIdle();
}

TEST_P(MessageLoopTypedTest, NestedIdleLoopsLeaveQueuedTasksToTheOuterLoop) {
  // Each nested loop ends idle without running what its task posted; the
  // outer loop is not idle until that has run too.
  Post(Bind(&PostThenRunNested, &order_, "a"));
  Post(Bind(&PostThenRunNested, &order_, "b"));
  RunLoop().RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), order_);
  EXPECT_TRUE(loop_.IsIdleForTesting());
}

TEST_P(MessageLoopTypedTest, QuitBeforeRunReturnsAtOnce) {
  Post(Bind(&Record, &order_, "never"));
  RunLoop run_loop;
  run_loop.Quit();
  run_loop.Run();
  EXPECT_TRUE(order_.empty());
}

TEST_P(MessageLoopTypedTest, QuitWhenIdleLetsReadyTasksRunFirst) {
  RunLoop run_loop;
  Post(Bind(&Record, &order_, "a"));
  Post(run_loop.QuitWhenIdleClosure());
  Post(Bind(&RecordAndPost, &order_, "b", "c"));
  run_loop.Run();
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), order_);
}

TEST_P(MessageLoopTypedTest, StaticQuitWhenIdleClosureQuitsTheCurrentLoop) {
  Post(MessageLoop::QuitWhenIdleClosure());
  Post(Bind(&Record, &order_, "a"));
  RunLoop().Run();
  EXPECT_EQ(std::vector<std::string>{"a"}, order_);
}

TEST_P(MessageLoopTypedTest, QuitClosureOfADestroyedRunLoopDoesNothing) {
  Closure quit;
  {
    RunLoop gone;
    quit = gone.QuitClosure();
  }
  RunLoop run_loop;
  Post(quit);
  Post(Bind(&Record, &order_, "after"));
  Post(run_loop.QuitWhenIdleClosure());
  run_loop.Run();
  EXPECT_EQ(std::vector<std::string>{"after"}, order_);
}


void CountAndQuitAt(std::atomic<int>* ran, int last, RunLoop* run_loop) {
  if (ran->fetch_add(1) + 1 == last)
    run_loop->Quit();
}

TEST_P(MessageLoopTypedTest, EveryPostFromAnotherThreadWakesTheLoop) {
  // Each post waits until the previous task has run, so it lands while the
  // loop goes to sleep, sleeps or has just woken: no wake-up may be lost.
  const int kPosts = 500;
  std::atomic<int> ran{0};
  RunLoop run_loop;
  scoped_refptr<SingleThreadTaskRunner> loop_runner = runner();
  std::thread poster([&] {
    for (int i = 0; i < kPosts; ++i) {
      while (ran.load() < i)
        std::this_thread::yield();
      loop_runner->PostTask(FROM_HERE, Bind(&CountAndQuitAt, &ran, kPosts, &run_loop));
    }
  });
  run_loop.Run();
  poster.join();
  EXPECT_EQ(kPosts, ran.load());
}


// Counts its destructions; destroying the first one posts a second.
class PostsOnDestruction {
 public:
  PostsOnDestruction(int* destroyed, bool repost) : destroyed_(destroyed), repost_(repost) {}
  ~PostsOnDestruction() {
    ++*destroyed_;
    if (repost_)
      ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, Bind(&Unexpected, Owned(new PostsOnDestruction(destroyed_, false))));
  }
  static void Unexpected(PostsOnDestruction*) { ADD_FAILURE() << "must not run"; }

 private:
  int* destroyed_;
  bool repost_;
};

TEST(MessageLoopTest, DestructorDestroysQueuedTasksAndThoseTheyPost) {
  int destroyed = 0;
  scoped_refptr<SingleThreadTaskRunner> runner;
  {
    MessageLoop loop;
    runner = loop.task_runner();
    runner->PostTask(FROM_HERE, Bind(&PostsOnDestruction::Unexpected,
                                     Owned(new PostsOnDestruction(&destroyed, true))));
    runner->PostDelayedTask(FROM_HERE,
                            Bind(&PostsOnDestruction::Unexpected,
                                 Owned(new PostsOnDestruction(&destroyed, false))),
                            TimeDelta::FromSeconds(100));
  }
  EXPECT_EQ(3, destroyed);

  // The runner outlives its loop and refuses posts, releasing the task here.
  EXPECT_FALSE(runner->PostTask(FROM_HERE, Bind(&PostsOnDestruction::Unexpected,
                                                Owned(new PostsOnDestruction(&destroyed, false)))));
  EXPECT_EQ(4, destroyed);
}

// Counts its destructions across threads.
class CountsDestruction {
 public:
  explicit CountsDestruction(std::atomic<int>* destroyed) : destroyed_(destroyed) {}
  ~CountsDestruction() { destroyed_->fetch_add(1); }
  static void Unexpected(CountsDestruction*) { ADD_FAILURE() << "must not run"; }

 private:
  std::atomic<int>* destroyed_;
};

// Posts, as the loop goes away, a task that keeps the loop's own runner.
class PostsWhenTheLoopDies : public MessageLoop::DestructionObserver {
 public:
  explicit PostsWhenTheLoopDies(int* destroyed) : destroyed_(destroyed) {}
  void WillDestroyCurrentMessageLoop() override {
    scoped_refptr<SingleThreadTaskRunner> runner = ThreadTaskRunnerHandle::Get();
    EXPECT_TRUE(runner->PostTask(
        FROM_HERE, Bind(&KeepsRunner, runner, Owned(new PostsOnDestruction(destroyed_, false)))));
  }

 private:
  static void KeepsRunner(scoped_refptr<SingleThreadTaskRunner>, PostsOnDestruction*) {
    ADD_FAILURE() << "must not run";
  }
  int* destroyed_;
};

TEST(MessageLoopTest, TaskPostedAsTheLoopDiesIsDestroyedWithIt) {
  // The task holds the runner that holds the queue that holds the task:
  // only the loop can break that cycle.
  int destroyed = 0;
  PostsWhenTheLoopDies observer(&destroyed);
  {
    MessageLoop loop;
    loop.AddDestructionObserver(&observer);
  }
  EXPECT_EQ(1, destroyed);
}

TEST(MessageLoopTest, PostsRacingTheLoopsDestructionAreEachDestroyedOnce) {
  // Whether a post lands before or after the loop detaches, its closure is
  // destroyed exactly once and never run.
  const int kPosts = 2000;
  std::atomic<int> destroyed{0};
  std::atomic<bool> started{false};
  std::unique_ptr<MessageLoop> loop(new MessageLoop);
  scoped_refptr<SingleThreadTaskRunner> runner = loop->task_runner();
  std::thread poster([&] {
    for (int i = 0; i < kPosts; ++i) {
      runner->PostTask(FROM_HERE, Bind(&CountsDestruction::Unexpected,
                                       Owned(new CountsDestruction(&destroyed))));
      if (i == kPosts / 4)
        started.store(true);
    }
  });
  while (!started.load())
    std::this_thread::yield();
  loop.reset();
  poster.join();
  runner = nullptr;
  EXPECT_EQ(kPosts, destroyed.load());
}

// Destroyed on `loop_thread`, it has another thread post a new one to the
// loop: a population another thread keeps regenerating while the loop
// destroys its tasks.
class RegeneratedByAnotherThread {
 public:
  struct State {
    scoped_refptr<SingleThreadTaskRunner> runner;
    PlatformThreadId loop_thread;
    int destroyed = 0;
    int posts_accepted = 0;
  };

  explicit RegeneratedByAnotherThread(State* state) : state_(state) {}
  ~RegeneratedByAnotherThread() {
    ++state_->destroyed;
    if (PlatformThread::CurrentId() != state_->loop_thread)
      return;
    State* state = state_;
    std::thread([state] {
      if (state->runner->PostTask(FROM_HERE,
                                  Bind(&RegeneratedByAnotherThread::Unexpected,
                                       Owned(new RegeneratedByAnotherThread(state))))) {
        ++state->posts_accepted;
      }
    }).join();
  }
  static void Unexpected(RegeneratedByAnotherThread*) { ADD_FAILURE() << "must not run"; }

 private:
  State* state_;
};

TEST(MessageLoopTest, OtherThreadsCannotKeepADyingLoopDestroyingTasks) {
  // The loop destroys the first task; the other thread's post of the next
  // one is refused, and that task is destroyed on the other thread.
  RegeneratedByAnotherThread::State state;
  state.loop_thread = PlatformThread::CurrentId();
  {
    MessageLoop loop;
    state.runner = loop.task_runner();
    state.runner->PostTask(FROM_HERE, Bind(&RegeneratedByAnotherThread::Unexpected,
                                           Owned(new RegeneratedByAnotherThread(&state))));
  }
  EXPECT_EQ(2, state.destroyed);
  EXPECT_EQ(0, state.posts_accepted);
  state.runner = nullptr;
}

class Deletable {
 public:
  explicit Deletable(bool* deleted) : deleted_(deleted) {}
  ~Deletable() { *deleted_ = true; }

 private:
  bool* deleted_;
};

TEST(MessageLoopTest, DeleteSoonRunsAfterEarlierTasksOrNotAtAll) {
  std::vector<std::string> order;
  bool deleted = false;
  Deletable* kept = nullptr;
  {
    MessageLoop loop;
    loop.task_runner()->PostTask(FROM_HERE, Bind(&Record, &order, "earlier"));
    loop.task_runner()->DeleteSoon(FROM_HERE, new Deletable(&deleted));
    EXPECT_FALSE(deleted);
    RunLoop().RunUntilIdle();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(std::vector<std::string>{"earlier"}, order);

    // Dropped unrun with its loop: the object is not deleted.
    deleted = false;
    kept = new Deletable(&deleted);
    loop.task_runner()->DeleteSoon(FROM_HERE, kept);
  }
  EXPECT_FALSE(deleted);
  delete kept;
  EXPECT_TRUE(deleted);
}

TEST(MessageLoopTest, RunnerBindsOnlyWhenTheLoopDoes) {
  MessageLoop loop;
  EXPECT_TRUE(loop.task_runner()->BelongsToCurrentThread());
  EXPECT_EQ(loop.task_runner(), ThreadTaskRunnerHandle::Get());
  EXPECT_EQ(loop.task_runner(), SequencedTaskRunnerHandle::Get());
  EXPECT_EQ(&loop, MessageLoop::current());
  EXPECT_TRUE(loop.IsType(MessageLoop::TYPE_DEFAULT));
}

// A thread finds its own loop and runner, from binding until the loop is
// destroyed, and nothing once it is gone, whatever other threads run.
TEST(MessageLoopTest, CurrentLoopAndRunnerAreTheThreadsOwnWhileTheLoopLives) {
  auto expect_none = [] {
    EXPECT_EQ(nullptr, MessageLoop::current());
    EXPECT_FALSE(ThreadTaskRunnerHandle::IsSet());
  };
  expect_none();
  {
    MessageLoop loop;
    std::thread([&loop, &expect_none] {
      expect_none();
      {
        MessageLoop other;
        EXPECT_EQ(&other, MessageLoop::current());
        EXPECT_EQ(other.task_runner(), ThreadTaskRunnerHandle::Get());
        EXPECT_NE(loop.task_runner(), ThreadTaskRunnerHandle::Get());
      }
      expect_none();
    }).join();
    EXPECT_EQ(&loop, MessageLoop::current());
    EXPECT_EQ(loop.task_runner(), ThreadTaskRunnerHandle::Get());
  }
  expect_none();
  EXPECT_DEATH(ThreadTaskRunnerHandle::Get(), "Check failed: current. ");
}

void PostChild(const void** parent_pc, const void** recorded) {
  *parent_pc = MessageLoop::current()->running_task()->location.program_counter();
  ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, Bind(
                                                         [](const void** recorded) {
                                                           *recorded = MessageLoop::current()
                                                                           ->running_task()
                                                                           ->parent_trace[0];
                                                         },
                                                         recorded));
}

TEST(MessageLoopTest, TasksRecordWhereTheirParentWasPosted) {
  MessageLoop loop;
  const void* parent_pc = nullptr;
  const void* recorded = nullptr;
  loop.task_runner()->PostTask(FROM_HERE, Bind(&PostChild, &parent_pc, &recorded));
  RunLoop().RunUntilIdle();
  EXPECT_NE(nullptr, parent_pc);
  EXPECT_EQ(parent_pc, recorded);
}

// Notes the births and the run time the running task was posted with.
void RecordTracking(const tracked_objects::Births** birth, bool* has_run_at) {
  const PendingTask* task = MessageLoop::current()->running_task();
  *birth = task->birth;
  *has_run_at = !task->run_at.is_null();
}

TEST(MessageLoopTest, PostsWhileTrackingRecordTheirBirthAndKeepTheirDelay) {
  // Naming the thread switches tracking on, for the whole process.
  PlatformThread::SetName("TrackedLoop");
  MessageLoop loop;
  const tracked_objects::Location kHere("Tracked", "here.cc", 7, nullptr);
  for (TimeDelta delay : {TimeDelta(), TimeDelta::FromMilliseconds(1)}) {
    const tracked_objects::Births* birth = nullptr;
    bool has_run_at = !delay.is_zero();
    RunLoop run_loop;
    loop.task_runner()->PostDelayedTask(kHere, Bind(&RecordTracking, &birth, &has_run_at), delay);
    loop.task_runner()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(), delay);
    run_loop.Run();
    ASSERT_TRUE(birth) << delay.InMilliseconds();
    EXPECT_EQ(7, birth->location().line_number());
    EXPECT_EQ(!delay.is_zero(), has_run_at);
  }
}

// Notes each notification with the task it was given.
class RecordingTaskObserver : public MessageLoop::TaskObserver {
 public:
  explicit RecordingTaskObserver(std::vector<std::string>* order) : order_(order) {}
  void WillProcessTask(const PendingTask& task) override {
    order_->push_back(std::string("will ") + task.location.function_name());
  }
  void DidProcessTask(const PendingTask& task) override {
    order_->push_back(std::string("did ") + task.location.function_name());
  }

 private:
  std::vector<std::string>* order_;
};

void RunAsTask(std::vector<std::string>* order) {
  order->push_back("run");
}

void AddObserverAndRun(MessageLoop::TaskObserver* observer, std::vector<std::string>* order) {
  MessageLoop::current()->AddTaskObserver(observer);
  order->push_back("run");
}

void RemoveObserverAndRun(MessageLoop::TaskObserver* observer,
                          std::vector<std::string>* order) {
  MessageLoop::current()->RemoveTaskObserver(observer);
  order->push_back("run");
}

TEST(MessageLoopTest, TaskObserversAreToldAroundEachTaskTheySpan) {
  const tracked_objects::Location kHere("Posted", "here.cc", 1, nullptr);
  enum Step { kRun, kAddThenRun, kRemoveThenRun };
  struct Case {
    const char* name;
    bool registered_before;
    Step first, second;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"registered throughout", true, kRun, kRun,
       {"will Posted", "run", "did Posted", "will Posted", "run", "did Posted"}},
      // Added inside a task: told that task ended, and all of the next.
      {"added by the first task", false, kAddThenRun, kRun,
       {"run", "did Posted", "will Posted", "run", "did Posted"}},
      // Removed inside a task: not told that it ended.
      {"removed by the first task", true, kRemoveThenRun, kRun, {"will Posted", "run", "run"}},
      {"never registered", false, kRun, kRun, {"run", "run"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageLoop loop;
    std::vector<std::string> order;
    RecordingTaskObserver observer(&order);
    if (c.registered_before)
      loop.AddTaskObserver(&observer);
    for (Step step : {c.first, c.second}) {
      Closure task = step == kRun          ? Bind(&RunAsTask, &order)
                     : step == kAddThenRun ? Bind(&AddObserverAndRun, &observer, &order)
                                           : Bind(&RemoveObserverAndRun, &observer, &order);
      loop.task_runner()->PostTask(kHere, task);
    }
    RunLoop().RunUntilIdle();
    EXPECT_EQ(c.expected, order);
    const bool still_registered =
        (c.registered_before && c.first != kRemoveThenRun) || c.first == kAddThenRun;
    if (still_registered)
      loop.RemoveTaskObserver(&observer);
  }
}

TEST(MessageLoopTest, GetThreadNameNamesTheBoundThread) {
  PlatformThread::SetName("LoopOwner");
  MessageLoop loop;
  EXPECT_EQ("LoopOwner", loop.GetThreadName());
}

INSTANTIATE_TEST_SUITE_P(AllPumps,
                         MessageLoopTypedTest,
                         testing::Values(MessageLoop::TYPE_DEFAULT,
                                         MessageLoop::TYPE_UI,
                                         MessageLoop::TYPE_IO));

}  // namespace

}  // namespace base
