#include "media/base/callback_holder.h"

#include "base/bind.h"
#include "base/logging.h"
#include "gtest/gtest.h"

namespace media {

void SetBool(bool* var) {
  CHECK(!*var);
  *var = true;
}

void CopyVar(int var1, int* var2) {
  CHECK_NE(var1, *var2);
  *var2 = var1;
}

TEST(CallbackHolderTest, SetAfterHold_Closure) {
  CallbackHolder<base::Closure> cb;
  EXPECT_TRUE(cb.IsNull());

  cb.EnableHold();

  bool closure_called = false;
  cb.SetCallback(base::Bind(&SetBool, &closure_called));
  EXPECT_FALSE(cb.IsNull());

  cb.RunOrHold();
  EXPECT_FALSE(closure_called);
  EXPECT_FALSE(cb.IsNull());

  cb.RunHeldCallback();
  EXPECT_TRUE(cb.IsNull());
  EXPECT_TRUE(closure_called);
}

TEST(CallbackHolderTest, HoldAfterSet_Closure) {
  CallbackHolder<base::Closure> cb;
  EXPECT_TRUE(cb.IsNull());

  bool closure_called = false;
  cb.SetCallback(base::Bind(&SetBool, &closure_called));
  EXPECT_FALSE(cb.IsNull());

  cb.EnableHold();

  cb.RunOrHold();
  EXPECT_FALSE(closure_called);
  EXPECT_FALSE(cb.IsNull());

  cb.RunHeldCallback();
  EXPECT_TRUE(cb.IsNull());
  EXPECT_TRUE(closure_called);
}

TEST(CallbackHolderTest, NotHold_Closure) {
  CallbackHolder<base::Closure> cb;
  EXPECT_TRUE(cb.IsNull());

  bool closure_called = false;
  cb.SetCallback(base::Bind(&SetBool, &closure_called));
  EXPECT_FALSE(cb.IsNull());

  cb.RunOrHold();
  EXPECT_TRUE(cb.IsNull());
  EXPECT_TRUE(closure_called);
}

TEST(CallbackHolderTest, SetAfterHold_Callback) {
  CallbackHolder<base::Callback<void(int, int*)>> cb;
  EXPECT_TRUE(cb.IsNull());

  cb.EnableHold();

  cb.SetCallback(base::Bind(&CopyVar));
  EXPECT_FALSE(cb.IsNull());

  int var1 = 100;
  int var2 = 0;
  cb.RunOrHold(var1, &var2);
  EXPECT_FALSE(cb.IsNull());
  EXPECT_NE(var1, var2);

  cb.RunHeldCallback();
  EXPECT_TRUE(cb.IsNull());
  EXPECT_EQ(var1, var2);
}

TEST(CallbackHolderTest, HoldAfterSet_Callback) {
  CallbackHolder<base::Callback<void(int, int*)>> cb;
  EXPECT_TRUE(cb.IsNull());

  cb.SetCallback(base::Bind(&CopyVar));
  EXPECT_FALSE(cb.IsNull());

  cb.EnableHold();

  int var1 = 100;
  int var2 = 0;
  cb.RunOrHold(var1, &var2);
  EXPECT_FALSE(cb.IsNull());
  EXPECT_NE(var1, var2);

  cb.RunHeldCallback();
  EXPECT_TRUE(cb.IsNull());
  EXPECT_EQ(var1, var2);
}

TEST(CallbackHolderTest, NotHold_Callback) {
  CallbackHolder<base::Callback<void(int, int*)>> cb;
  EXPECT_TRUE(cb.IsNull());

  cb.SetCallback(base::Bind(&CopyVar));
  EXPECT_FALSE(cb.IsNull());

  int var1 = 100;
  int var2 = 0;
  cb.RunOrHold(var1, &var2);
  EXPECT_TRUE(cb.IsNull());
  EXPECT_EQ(var1, var2);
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
  var1 = 7;
  cb.RunHeldCallback();
  EXPECT_EQ(100, var2);

  cb.SetCallback(base::Bind(&CopyVar));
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
  EXPECT_DEATH(
      {
        CallbackHolder<base::Closure> cb;
        bool called = false;
        cb.SetCallback(base::Bind(&SetBool, &called));
      },
      "original_cb_.is_null()");
  EXPECT_DEATH(
      {
        CallbackHolder<base::Closure> cb;
        cb.EnableHold();
        cb.RunHeldCallback();
      },
      "!held_cb_.is_null()");
}

}  // namespace media
