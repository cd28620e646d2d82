/*
 * Checks that each setter reports the permission it replaces, that a fresh thread starts with
 * everything allowed, that the wait scope restores what it found, and that asserting a forbidden
 * activity is fatal. Permissions are changed on short-lived threads or inside death-test
 * statements, so the thread running the tests keeps its own.
 */
#include "base/threading/thread_restrictions.h"

#include "base/threading/test_function_thread.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(ThreadRestrictionsTest, SettersReturnThePreviousPermission) {
  bool (*const kSetters[])(bool) = {&ThreadRestrictions::SetIOAllowed,
                                    &ThreadRestrictions::SetSingletonAllowed,
                                    &ThreadRestrictions::SetWaitAllowed};
  for (auto* set_allowed : kSetters) {
    bool results[4];
    bool other_thread_allowed = false;
    {
      // Fresh thread: everything allowed until forbidden.
      TestFunctionThread t([&] {
        // The four calls return true, false, false, true: the first answer is the default, and
        // each later one is the argument of the call before it.
        results[0] = set_allowed(false);
        results[1] = set_allowed(false);
        results[2] = set_allowed(true);
        results[3] = set_allowed(true);
        TestFunctionThread other([&] { other_thread_allowed = set_allowed(true); });
      });
    }
    EXPECT_TRUE(results[0]);
    EXPECT_FALSE(results[1]);
    EXPECT_FALSE(results[2]);
    EXPECT_TRUE(results[3]);
    EXPECT_TRUE(other_thread_allowed);  // Per thread.
  }
}

TEST(ThreadRestrictionsTest, ScopedAllowWaitRestores) {
  TestFunctionThread t([] {
    ThreadRestrictions::SetWaitAllowed(false);
    {
      ThreadRestrictions::ScopedAllowWait allow_wait;
      ThreadRestrictions::AssertWaitAllowed();
    }
    // The setter serves as a getter here: the false it returns is the value the scope's destructor
    // put back.
    EXPECT_FALSE(ThreadRestrictions::SetWaitAllowed(true));
  });
}

TEST(ThreadRestrictionsDeathTest, AssertsFailWhenForbidden) {
  // The statement runs in a child process, so the flag it sets dies with that process. The message
  // is matched as a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(
      {
        ThreadRestrictions::SetIOAllowed(false);
        ThreadRestrictions::AssertIOAllowed();
      },
      "Function marked as IO-only was called from a thread that disallows IO!  If this thread "
      "really should be allowed to make IO calls, adjust the call to "
      "base::ThreadRestrictions::SetIOAllowed\\(\\) in this thread's startup.");
  EXPECT_DEATH(
      {
        ThreadRestrictions::SetSingletonAllowed(false);
        ThreadRestrictions::AssertSingletonAllowed();
      },
      "LazyInstance/Singleton is not allowed to be used on this thread.  Most likely");
  EXPECT_DEATH(
      {
        ThreadRestrictions::SetWaitAllowed(false);
        ThreadRestrictions::AssertWaitAllowed();
      },
      "Waiting is not allowed to be used on this thread to prevent jank and deadlock.");
}

}  // namespace
}  // namespace base
