/*
 * Checks that the result of a task reaches its reply on the posting thread, and that a reply bound
 * to an invalidated weak pointer is dropped.
 */
#include "base/task_runner_util.h"

#include "base/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/threading/thread.h"
#include "gtest/gtest.h"

namespace base {

namespace {

int ReturnFortyTwo() {
  return 42;
}

class Replier {
 public:
  Replier() : weak_factory_(this) {}
  void Store(int value) { result = value; }
  int result = 0;
  // Last member, so it is destroyed first and weak pointers go stale before the other fields die.
  WeakPtrFactory<Replier> weak_factory_;
};

TEST(TaskRunnerUtilTest, ReplyGetsTheResultOnThePoster) {
  MessageLoop loop;
  Thread thread("worker");
  ASSERT_TRUE(thread.Start());
  Replier replier;
  EXPECT_TRUE(PostTaskAndReplyWithResult(thread.task_runner().get(), FROM_HERE,
                                         Bind(&ReturnFortyTwo),
                                         Bind(&Replier::Store, Unretained(&replier))));
  // The flush waits until the worker has run the task and queued the reply here; only then can the
  // idle run below deliver 42.
  thread.FlushForTesting();
  RunLoop().RunUntilIdle();
  EXPECT_EQ(42, replier.result);
  thread.Stop();
}

TEST(TaskRunnerUtilTest, ReplyToAnInvalidatedWeakPointerIsSkipped) {
  MessageLoop loop;
  Replier replier;
  PostTaskAndReplyWithResult(loop.task_runner().get(), FROM_HERE, Bind(&ReturnFortyTwo),
                             Bind(&Replier::Store, replier.weak_factory_.GetWeakPtr()));
  replier.weak_factory_.InvalidateWeakPtrs();
  RunLoop().RunUntilIdle();
  EXPECT_EQ(0, replier.result);
}

}  // namespace

}  // namespace base
