/*
 * Checks that SysInfo gives plausible answers, and that RunningOnValgrind() reads its environment
 * variable once and then keeps to that answer.
 */
#include "base/sys_info.h"

#include <unistd.h>

#include "base/third_party/dynamic_annotations/dynamic_annotations.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(SysInfoTest, Basics) {
  EXPECT_GE(SysInfo::NumberOfProcessors(), 1);
  EXPECT_EQ(static_cast<size_t>(getpagesize()), SysInfo::VMAllocationGranularity());
  TimeDelta up1 = SysInfo::Uptime();
  EXPECT_GT(up1, TimeDelta());
  // Two reads may fall on the same tick, so equal values are accepted.
  EXPECT_GE(SysInfo::Uptime(), up1);
}

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define THREAD_SANITIZER_RUNTIME 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define THREAD_SANITIZER_RUNTIME 1
#endif

// The answer is fixed on first use, so each case runs in a fresh child.
TEST(SysInfoDeathTest, RunningOnValgrind) {
#if defined(THREAD_SANITIZER_RUNTIME)
  GTEST_SKIP() << "the thread sanitizer's runtime brings its own RunningOnValgrind";
#endif
  const struct {
    const char* value;  // null: unset
    int expected;
  } cases[] = {{nullptr, 0}, {"0", 0}, {"1", 1}, {"", 1}, {"yes", 1}};
  for (const auto& c : cases) {
    auto run = [&c] {
      if (c.value)
        setenv("RUNNING_ON_VALGRIND", c.value, 1);
      else
        unsetenv("RUNNING_ON_VALGRIND");
      int first = RunningOnValgrind();
      // Sets the variable to the opposite of the first answer, so a second reading would show:
      // after a first answer of 1 it becomes "0", a fresh look would give 0, and the child would
      // exit with 1.
      setenv("RUNNING_ON_VALGRIND", first ? "0" : "1", 1);
      _exit(first == c.expected && RunningOnValgrind() == first ? 0 : 1);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "") << (c.value ? c.value : "(unset)");
  }
}

}  // namespace
}  // namespace base
