/*
 * Checks the default and built-up task traits, and that posting functions die when no scheduler is
 * installed.
 */
#include "base/task_scheduler/post_task.h"

#include "base/bind.h"
#include "base/task_scheduler/task_scheduler.h"
#include "base/task_scheduler/task_traits.h"
#include "gtest/gtest.h"

namespace base {

namespace {

TEST(TaskTraitsTest, DefaultsAndBuilders) {
  TaskTraits defaults;
  EXPECT_FALSE(defaults.may_block());
  EXPECT_FALSE(defaults.with_base_sync_primitives());
  // No task priority is set for this thread, so the constructor falls back to USER_VISIBLE.
  EXPECT_EQ(TaskPriority::USER_VISIBLE, defaults.priority());
  EXPECT_EQ(TaskShutdownBehavior::SKIP_ON_SHUTDOWN, defaults.shutdown_behavior());

  // Every builder returns the same temporary by reference; the copy into traits is made before
  // that temporary dies.
  TaskTraits traits = TaskTraits()
                          .MayBlock()
                          .WithBaseSyncPrimitives()
                          .WithPriority(TaskPriority::BACKGROUND)
                          .WithShutdownBehavior(TaskShutdownBehavior::BLOCK_SHUTDOWN);
  EXPECT_TRUE(traits.may_block());
  EXPECT_TRUE(traits.with_base_sync_primitives());
  EXPECT_EQ(TaskPriority::BACKGROUND, traits.priority());
  EXPECT_EQ(TaskShutdownBehavior::BLOCK_SHUTDOWN, traits.shutdown_behavior());
}

TEST(PostTaskTest, EntryPointsNeedAScheduler) {
  EXPECT_EQ(nullptr, TaskScheduler::GetInstance());
  // A death test runs its statement in a child process, so the fatal check does not end this one.
  EXPECT_DEATH(PostTaskWithTraits(FROM_HERE, TaskTraits(), Bind([] {})),
               "Ref. Prerequisite section of post_task.h");
  EXPECT_DEATH(CreateSequencedTaskRunnerWithTraits(TaskTraits()),
               "Ref. Prerequisite section of post_task.h");
}

}  // namespace

}  // namespace base
