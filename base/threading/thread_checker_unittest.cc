/*
 * Checks which callers the thread and sequence checkers accept, how sequence tokens compare, and
 * that a NonThreadSafe object dies when destroyed on the wrong thread. Most tests ask the same
 * checker from several contexts: another thread through TestFunctionThread, another sequence
 * through a scoped token, or a pool worker. TestFunctionThread joins when its scope closes, so
 * results written by its lambda can be read right after the block without a lock.
 */
#include "base/threading/thread_checker.h"

#include <functional>
#include <memory>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/sequence_token.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/non_thread_safe.h"
#include "base/threading/platform_thread.h"
#include "base/threading/sequence_checker.h"
#include "base/threading/sequenced_worker_pool.h"
#include "base/threading/test_function_thread.h"
#include "gtest/gtest.h"

namespace base {
namespace {

bool OnOtherThread(const ThreadChecker& checker) {
  // Starts as the opposite of what the callers expect, so a lambda that never ran would fail the
  // test.
  bool result = true;
  {
    TestFunctionThread t([&] { result = checker.CalledOnValidThread(); });
  }
  return result;
}

bool OnOtherThread(const SequenceChecker& checker) {
  bool result = true;
  {
    TestFunctionThread t([&] { result = checker.CalledOnValidSequence(); });
  }
  return result;
}

TEST(ThreadCheckerTest, BindsToTheCreatingThreadUntilDetached) {
  ThreadChecker checker;
  EXPECT_TRUE(checker.CalledOnValidThread());
  EXPECT_FALSE(OnOtherThread(checker));

  checker.DetachFromThread();
  // The next thread to ask takes it over.
  std::unique_ptr<bool[]> answers(new bool[2]);
  {
    // The first call binds the checker to this thread and the second finds it already bound; both
    // must agree.
    TestFunctionThread t([&] {
      answers[0] = checker.CalledOnValidThread();
      answers[1] = checker.CalledOnValidThread();
    });
  }
  EXPECT_TRUE(answers[0]);
  EXPECT_TRUE(answers[1]);
  EXPECT_FALSE(checker.CalledOnValidThread());
}

TEST(ThreadCheckerTest, BoundWithinATaskAcceptsOnlyThatTask) {
  const SequenceToken sequence = SequenceToken::Create();
  std::unique_ptr<ThreadChecker> checker;
  {
    ScopedSetSequenceTokenForCurrentThread scoped(sequence);
    checker.reset(new ThreadChecker);
    // Accepted through the task token alone: no task runner is set on this thread yet, so the
    // sequence test further on would refuse.
    EXPECT_TRUE(checker->CalledOnValidThread());
  }
  // Same thread, outside the sequence.
  EXPECT_FALSE(checker->CalledOnValidThread());
  {
    // A later task of the same sequence on this thread counts only where
    // the thread runs tasks of its own.
    ScopedSetSequenceTokenForCurrentThread scoped(sequence);
    // The new scope brings a new task token, so the shortcut for the binding task no longer
    // applies. The sequence matches, but without a task runner handle the answer is false.
    EXPECT_FALSE(checker->CalledOnValidThread());
    // Sets the thread's task runner handle, so the check now gets as far as comparing thread ids,
    // which match.
    MessageLoop loop;
    EXPECT_TRUE(checker->CalledOnValidThread());
  }
  {
    ScopedSetSequenceTokenForCurrentThread scoped(SequenceToken::Create());
    EXPECT_FALSE(checker->CalledOnValidThread());
  }
}

TEST(SequenceCheckerTest, BindsToTheSequenceTokenAcrossThreads) {
  const SequenceToken sequence = SequenceToken::Create();
  std::unique_ptr<SequenceChecker> checker;
  {
    ScopedSetSequenceTokenForCurrentThread scoped(sequence);
    checker.reset(new SequenceChecker);
  }
  // The creating thread itself is refused once it has left the sequence: the token decides, not
  // the thread.
  EXPECT_FALSE(checker->CalledOnValidSequence());
  bool same_sequence = false, other_sequence = true;
  {
    TestFunctionThread t([&] {
      {
        // This scope closes before the next one opens, so the thread is in one sequence at a time.
        ScopedSetSequenceTokenForCurrentThread scoped(sequence);
        same_sequence = checker->CalledOnValidSequence();
      }
      ScopedSetSequenceTokenForCurrentThread scoped(SequenceToken::Create());
      other_sequence = checker->CalledOnValidSequence();
    });
  }
  EXPECT_TRUE(same_sequence);
  EXPECT_FALSE(other_sequence);
}

TEST(SequenceCheckerTest, WithoutASequenceBindsToTheThread) {
  SequenceChecker checker;
  EXPECT_TRUE(checker.CalledOnValidSequence());
  EXPECT_FALSE(OnOtherThread(checker));
  // Without a token the binding is to a thread, and detaching passes it to whichever thread asks
  // next.
  checker.DetachFromSequence();
  bool first = false;
  {
    TestFunctionThread t([&] { first = checker.CalledOnValidSequence(); });
  }
  EXPECT_TRUE(first);
  EXPECT_FALSE(checker.CalledOnValidSequence());
}

void RunAndSignal(std::function<void()>* function, WaitableEvent* done) {
  (*function)();
  // Must come last: the poster may return as soon as it wakes, and both the function and the event
  // live on its stack.
  done->Signal();
}

TEST(SequenceCheckerTest, BindsToAWorkerPoolSequence) {
  MessageLoop loop;  // The pool's constructing sequence.
  class DestructionObserver : public SequencedWorkerPool::TestingObserver {
   public:
    void OnHasWork() override {}
    void WillWaitForShutdown() override {}
    void OnDestruct() override { destroyed.Signal(); }
    // Manual reset, so that polling with IsSignaled does not use up the signal.
    WaitableEvent destroyed{WaitableEvent::ResetPolicy::MANUAL,
                            WaitableEvent::InitialState::NOT_SIGNALED};
  } observer;
  scoped_refptr<SequencedWorkerPool> pool(
      new SequencedWorkerPool(3, "Checker", TaskPriority::USER_VISIBLE, &observer));
  const SequencedWorkerPool::SequenceToken five = pool->GetSequenceToken();
  const SequencedWorkerPool::SequenceToken six = pool->GetSequenceToken();

  std::unique_ptr<SequenceChecker> checker;
  bool on_same_sequence = false, on_other_sequence = true;
  // Blocks until the task has run. That keeps the captured locals alive, orders the three steps
  // below and lets them share plain variables.
  auto post_and_wait = [&](SequencedWorkerPool::SequenceToken token,
                           std::function<void()> function) {
    WaitableEvent done(WaitableEvent::ResetPolicy::MANUAL,
                       WaitableEvent::InitialState::NOT_SIGNALED);
    pool->PostSequencedWorkerTask(token, FROM_HERE, Bind(&RunAndSignal, &function, &done));
    done.Wait();
  };
  post_and_wait(five, [&] { checker.reset(new SequenceChecker); });
  // May run on a different worker than the one that made the checker; sharing the token is what
  // counts.
  post_and_wait(five, [&] { on_same_sequence = checker->CalledOnValidSequence(); });
  post_and_wait(six, [&] { on_other_sequence = checker->CalledOnValidSequence(); });
  EXPECT_TRUE(on_same_sequence);
  EXPECT_FALSE(on_other_sequence);
  EXPECT_FALSE(checker->CalledOnValidSequence());  // Not a worker at all.
  pool->Shutdown();
  // A worker may drop the last reference; the pool then deletes itself
  // (joining its workers) through this thread's loop.
  pool = nullptr;
  // The observer is a local that the pool still calls on destruction, so the test may not return
  // earlier. Each round runs what was posted to this loop, then gives the workers time to post
  // more.
  while (!observer.destroyed.IsSignaled()) {
    RunLoop().RunUntilIdle();
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(1));
  }
}

TEST(SequenceTokenTest, Equality) {
  const SequenceToken a = SequenceToken::Create();
  const SequenceToken b = SequenceToken::Create();
  EXPECT_TRUE(a == a);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);
  // Invalid tokens are never equal, even to each other.
  EXPECT_FALSE(SequenceToken() == SequenceToken());
  EXPECT_TRUE(SequenceToken() != SequenceToken());
  EXPECT_FALSE(SequenceToken::GetForCurrentThread().IsValid());
  EXPECT_FALSE(TaskToken::GetForCurrentThread().IsValid());
  {
    ScopedSetSequenceTokenForCurrentThread scoped(a);
    EXPECT_TRUE(SequenceToken::GetForCurrentThread() == a);
    // Entering a sequence also gives the thread a task token; leaving the scope takes the sequence
    // token away again.
    EXPECT_TRUE(TaskToken::GetForCurrentThread().IsValid());
  }
  EXPECT_FALSE(SequenceToken::GetForCurrentThread().IsValid());
}

class ThreadBound : public NonThreadSafe {};

TEST(NonThreadSafeDeathTest, DestroyedOnAnotherThread) {
  auto destroy_elsewhere = [] {
    ThreadBound* object = new ThreadBound;
    TestFunctionThread t([object] { delete object; });
  };
  // The statement runs in a child process, so the failed check ends that process and the test
  // carries on here. The backslashes make the parentheses literal in the pattern.
  EXPECT_DEATH(destroy_elsewhere(), "Check failed: CalledOnValidThread\\(\\). ");

  // A detached object belongs to the next thread that uses it.
  ThreadBound* object = new ThreadBound;
  object->DetachFromThread();
  // The first call binds the object to this thread, so the delete passes the destructor's check.
  // The join at the end of the test waits for it.
  TestFunctionThread t([object] {
    EXPECT_TRUE(object->CalledOnValidThread());
    delete object;
  });
}

}  // namespace
}  // namespace base
