/*
 * Checks that destroying a TestMessageLoop runs a task that is ready but not one due in an hour.
 */
#include "base/test/test_message_loop.h"

#include "base/bind.h"
#include "base/location.h"
#include "gtest/gtest.h"

namespace base {
namespace {

void Set(bool* flag) {
  *flag = true;
}

TEST(TestMessageLoopTest, RunsReadyTasksButNotDelayedOnesBeforeGoing) {
  bool ready_ran = false;
  bool delayed_ran = false;
  {
    TestMessageLoop loop;
    loop.task_runner()->PostTask(FROM_HERE, Bind(&Set, &ready_ran));
    loop.task_runner()->PostDelayedTask(FROM_HERE, Bind(&Set, &delayed_ran),
                                        TimeDelta::FromHours(1));
  }
  // The inner scope has ended, so the loop's destructor has already run.
  EXPECT_TRUE(ready_ran);
  EXPECT_FALSE(delayed_ran);
}

}  // namespace
}  // namespace base
