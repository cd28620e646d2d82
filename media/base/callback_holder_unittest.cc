/*
 * Drives a callback holder through its three orders: run at once, hold before setting, hold after
 * setting. Two helpers play each order, for a closure and for a callback with arguments, and watch
 * IsNull and the callback's side effect at every stage. The remaining tests cover argument
 * capture, setting a callback from within a callback, and fatal misuse.
 */
#include "media/base/callback_holder.h"

#include "base/bind.h"
#include "base/logging.h"
#include "gtest/gtest.h"

namespace media {

// The CHECK makes a second run on the same flag fatal, so a callback that runs twice cannot go
// unnoticed.
void SetBool(bool* var) {
  CHECK(!*var);
  *var = true;
}

// Requires the values to differ beforehand, so the copy is always a visible change.
void CopyVar(int var1, int* var2) {
  CHECK_NE(var1, *var2);
  *var2 = var1;
}

// When EnableHold is called relative to SetCallback. Both orders must act alike, since the flag is
// read only in RunOrHold.
enum class Hold { kNone, kBeforeSet, kAfterSet };

// Sets a closure, runs or holds it and, when held, releases it.
void RunClosureCase(Hold hold) {
  CallbackHolder<base::Closure> cb;
  EXPECT_TRUE(cb.IsNull());

  if (hold == Hold::kBeforeSet)
    cb.EnableHold();
  bool closure_called = false;
  cb.SetCallback(base::Bind(&SetBool, &closure_called));
  EXPECT_FALSE(cb.IsNull());
  if (hold == Hold::kAfterSet)
    cb.EnableHold();

  cb.RunOrHold();
  if (hold != Hold::kNone) {
    EXPECT_FALSE(closure_called);
    // Still not null: the call has moved from the set slot to the held slot, and IsNull looks at
    // both.
    EXPECT_FALSE(cb.IsNull());
    cb.RunHeldCallback();
  }
  EXPECT_TRUE(cb.IsNull());
  EXPECT_TRUE(closure_called);
}

// As above for a callback with arguments.
void RunCallbackCase(Hold hold) {
  CallbackHolder<base::Callback<void(int, int*)>> cb;
  EXPECT_TRUE(cb.IsNull());

  if (hold == Hold::kBeforeSet)
    cb.EnableHold();
  cb.SetCallback(base::Bind(&CopyVar));
  EXPECT_FALSE(cb.IsNull());
  if (hold == Hold::kAfterSet)
    cb.EnableHold();

  int var1 = 100;
  int var2 = 0;
  cb.RunOrHold(var1, &var2);
  if (hold != Hold::kNone) {
    EXPECT_FALSE(cb.IsNull());
    EXPECT_NE(var1, var2);
    cb.RunHeldCallback();
  }
  EXPECT_TRUE(cb.IsNull());
  EXPECT_EQ(var1, var2);
}

TEST(CallbackHolderTest, SetAfterHold_Closure) {
  RunClosureCase(Hold::kBeforeSet);
}

TEST(CallbackHolderTest, HoldAfterSet_Closure) {
  RunClosureCase(Hold::kAfterSet);
}

TEST(CallbackHolderTest, NotHold_Closure) {
  RunClosureCase(Hold::kNone);
}

TEST(CallbackHolderTest, SetAfterHold_Callback) {
  RunCallbackCase(Hold::kBeforeSet);
}

TEST(CallbackHolderTest, HoldAfterSet_Callback) {
  RunCallbackCase(Hold::kAfterSet);
}

TEST(CallbackHolderTest, NotHold_Callback) {
  RunCallbackCase(Hold::kNone);
}

// The held call keeps the values RunOrHold was given, and holding ends with
// the release: the next call runs at once.
TEST(CallbackHolderTest, HeldArgumentsAreThoseOfRunOrHoldAndHoldIsOneShot) {
  CallbackHolder<base::Callback<void(int, int*)>> cb;
  cb.EnableHold();
  cb.SetCallback(base::Bind(&CopyVar));
  int var1 = 100;
  int var2 = 0;
  cb.RunOrHold(var1, &var2);
  // The held call has bound its own copy of 100, so this change must not reach it.
  var1 = 7;
  cb.RunHeldCallback();
  EXPECT_EQ(100, var2);

  cb.SetCallback(base::Bind(&CopyVar));
  // RunHeldCallback cleared the hold, so this call runs at once and var2 goes from 100 to 7.
  cb.RunOrHold(var1, &var2);
  EXPECT_TRUE(cb.IsNull());
  EXPECT_EQ(7, var2);
}

void SetAgain(CallbackHolder<base::Closure>* holder, bool* var) {
  holder->SetCallback(base::Bind(&SetBool, var));
}

TEST(CallbackHolderTest, CallbackMaySetANewCallbackOnItsHolder) {
  CallbackHolder<base::Closure> cb;
  bool closure_called = false;
  cb.SetCallback(base::Bind(&SetAgain, &cb, &closure_called));
  // SetAgain calls SetCallback while it is itself being run. That passes the null check there only
  // because RunOrHold empties the slot before running.
  cb.RunOrHold();
  EXPECT_FALSE(cb.IsNull());
  cb.RunOrHold();
  EXPECT_TRUE(closure_called);
  EXPECT_TRUE(cb.IsNull());
}

TEST(CallbackHolderDeathTest, MisuseIsFatal) {
  EXPECT_DEATH(
      {
        CallbackHolder<base::Closure> cb;
        bool called = false;
        cb.SetCallback(base::Bind(&SetBool, &called));
        cb.SetCallback(base::Bind(&SetBool, &called));
      },
      "original_cb_.is_null()");
  // Here the destructor is what dies: the callback was set but never run.
  EXPECT_DEATH(
      {
        CallbackHolder<base::Closure> cb;
        bool called = false;
        cb.SetCallback(base::Bind(&SetBool, &called));
      },
      "original_cb_.is_null()");
  // The hold is on, so the first check passes; the second fails because RunOrHold never stored a
  // call.
  EXPECT_DEATH(
      {
        CallbackHolder<base::Closure> cb;
        cb.EnableHold();
        cb.RunHeldCallback();
      },
      "!held_cb_.is_null()");
}

}  // namespace media
