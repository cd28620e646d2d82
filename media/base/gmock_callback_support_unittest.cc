/*
 * Puts the callback matchers and actions on a MockFunction and calls it with a real callback.
 * Where SetBool runs, it writes through a pointer to a local bool, which shows that the action ran
 * and with what value. A matcher that refused its argument would make the call unexpected and fail
 * the test.
 */
#include "media/base/gmock_callback_support.h"

#include "base/bind.h"
#include "base/callback.h"
#include "gtest/gtest.h"

using testing::ByRef;
using testing::MockFunction;

namespace media {

typedef base::Callback<void(const bool& src, bool* dst)> TestCallback;

void SetBool(const bool& src, bool* dst) {
  *dst = src;
}

TEST(GmockCallbackSupportTest, IsNullCallback) {
  MockFunction<void(const TestCallback&)> check;
  EXPECT_CALL(check, Call(IsNullCallback()));
  check.Call(TestCallback());
}

TEST(GmockCallbackSupportTest, IsNotNullCallback) {
  MockFunction<void(const TestCallback&)> check;
  EXPECT_CALL(check, Call(IsNotNullCallback()));
  check.Call(base::Bind(&SetBool));
}

TEST(GmockCallbackSupportTest, RunClosure) {
  MockFunction<void(const base::Closure&)> check;
  bool dst = false;
  EXPECT_CALL(check, Call(IsNotNullCallback())).WillOnce(RunClosure<0>());
  // With both arguments bound, SetBool becomes the argumentless Closure that RunClosure<0>() runs.
  check.Call(base::Bind(&SetBool, true, &dst));
  EXPECT_TRUE(dst);
}

TEST(GmockCallbackSupportTest, RunCallback0) {
  MockFunction<void(const TestCallback&)> check;
  bool dst = false;
  EXPECT_CALL(check, Call(IsNotNullCallback())).WillOnce(RunCallback<0>(true, &dst));
  check.Call(base::Bind(&SetBool));
  EXPECT_TRUE(dst);
}

TEST(GmockCallbackSupportTest, RunCallback1) {
  MockFunction<void(int, const TestCallback&)> check;
  bool dst = false;
  // k counts from 0, so <1> picks the callback behind the int.
  EXPECT_CALL(check, Call(0, IsNotNullCallback())).WillOnce(RunCallback<1>(true, &dst));
  check.Call(0, base::Bind(&SetBool));
  EXPECT_TRUE(dst);
}

TEST(GmockCallbackSupportTest, RunCallbackPassByRef) {
  MockFunction<void(const TestCallback&)> check;
  bool dst = false;
  bool src = false;
  // ByRef holds a reference to src, so the true assigned below, before the call, is what reaches
  // SetBool.
  EXPECT_CALL(check, Call(IsNotNullCallback())).WillOnce(RunCallback<0>(ByRef(src), &dst));
  src = true;
  check.Call(base::Bind(&SetBool));
  EXPECT_TRUE(dst);
}

TEST(GmockCallbackSupportTest, RunCallbackPassByValue) {
  MockFunction<void(const TestCallback&)> check;
  bool dst = false;
  bool src = true;
  // src is copied as true here, so clearing it afterwards does not reach the callback. &dst is
  // copied too, but still points at the local.
  EXPECT_CALL(check, Call(IsNotNullCallback())).WillOnce(RunCallback<0>(src, &dst));
  src = false;
  check.Call(base::Bind(&SetBool));
  EXPECT_TRUE(dst);
}

// The matchers describe themselves the same way whether or not negated, so
// a failure message reads naturally either way.
TEST(GmockCallbackSupportTest, MatcherDescriptions) {
  EXPECT_EQ("a null callback", testing::DescribeMatcher<TestCallback>(IsNullCallback()));
  EXPECT_EQ("a null callback",
            testing::DescribeMatcher<TestCallback>(IsNullCallback(), /*negation=*/true));
  EXPECT_EQ("a non-null callback", testing::DescribeMatcher<TestCallback>(IsNotNullCallback()));
}

TEST(GmockCallbackSupportTest, RunCallbackReturnsResultAndRepeats) {
  MockFunction<int(const base::Callback<int(int)>&)> check;
  int runs = 0;
  base::Callback<int(int)> twice = base::Bind(
      [](int* runs, int v) {
        ++*runs;
        return v * 2;
      },
      &runs);
  // The held 21 is passed on both calls and the callback's result becomes the mock's: 21 * 2 = 42.
  EXPECT_CALL(check, Call(IsNotNullCallback())).WillRepeatedly(RunCallback<0>(21));
  EXPECT_EQ(42, check.Call(twice));
  EXPECT_EQ(42, check.Call(twice));
  EXPECT_EQ(2, runs);
}

TEST(GmockCallbackSupportTest, RunHeldClosureIgnoresArguments) {
  MockFunction<void(int)> check;
  bool dst = false;
  // Without a template argument this is the RunClosure that takes the closure itself; the mock's
  // int is not passed on.
  EXPECT_CALL(check, Call(testing::_)).WillRepeatedly(RunClosure(base::Bind(&SetBool, true, &dst)));
  check.Call(1);
  EXPECT_TRUE(dst);
  // Cleared so that a true below can come only from the second call.
  dst = false;
  check.Call(2);
  EXPECT_TRUE(dst);
}

}  // namespace media
