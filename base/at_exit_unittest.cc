#include "base/at_exit.h"

#include <string>
#include <vector>

#include "base/bind.h"
#include "gtest/gtest.h"

namespace base {
namespace {

std::vector<std::string>* g_log = nullptr;

void LogA(void*) {
  g_log->push_back("A");
}
void LogB(void*) {
  g_log->push_back("B");
}
void LogParam(void* param) {
  g_log->push_back(*static_cast<std::string*>(param));
}

class AtExitTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log_; }
  void TearDown() override { g_log = nullptr; }

  std::vector<std::string> log_;
};

TEST_F(AtExitTest, RunsLastRegisteredFirst) {
  std::string c = "C";
  {
    ShadowingAtExitManager manager;
    AtExitManager::RegisterCallback(&LogA, nullptr);
    AtExitManager::RegisterCallback(&LogB, nullptr);
    AtExitManager::RegisterCallback(&LogParam, &c);
    EXPECT_TRUE(log_.empty());
  }
  EXPECT_EQ((std::vector<std::string>{"C", "B", "A"}), log_);
}

TEST_F(AtExitTest, RegisterTaskTakesClosures) {
  std::string value = "closure";
  {
    ShadowingAtExitManager manager;
    AtExitManager::RegisterTask(Bind(&LogParam, &value));
  }
  EXPECT_EQ((std::vector<std::string>{"closure"}), log_);
}

TEST_F(AtExitTest, ShadowingManagerRunsOnlyItsOwnAndRestoresOuter) {
  ShadowingAtExitManager outer;
  AtExitManager::RegisterCallback(&LogA, nullptr);
  {
    ShadowingAtExitManager inner;
    AtExitManager::RegisterCallback(&LogB, nullptr);
  }
  EXPECT_EQ((std::vector<std::string>{"B"}), log_);

  // Registration goes to the outer manager again.
  std::string after = "after";
  AtExitManager::RegisterCallback(&LogParam, &after);
  AtExitManager::ProcessCallbacksNow();
  EXPECT_EQ((std::vector<std::string>{"B", "after", "A"}), log_);
}

TEST_F(AtExitTest, ProcessCallbacksNowRunsEachOnce) {
  {
    ShadowingAtExitManager manager;
    AtExitManager::RegisterCallback(&LogA, nullptr);
    AtExitManager::ProcessCallbacksNow();
    EXPECT_EQ((std::vector<std::string>{"A"}), log_);
  }
  EXPECT_EQ((std::vector<std::string>{"A"}), log_);
}

void RegisterAnother(void*) {
  AtExitManager::RegisterCallback(&LogA, nullptr);
}

TEST(AtExitDeathTest, RegisteringWhileProcessingFails) {
  EXPECT_DEATH(
      {
        ShadowingAtExitManager manager;
        AtExitManager::RegisterCallback(&RegisterAnother, nullptr);
        AtExitManager::ProcessCallbacksNow();
      },
      "Check failed: !g_top_manager->processing_callbacks_. ");
}

TEST(AtExitDeathTest, RegisteringAfterProcessingFails) {
  EXPECT_DEATH(
      {
        ShadowingAtExitManager manager;
        AtExitManager::ProcessCallbacksNow();
        AtExitManager::RegisterCallback(&LogA, nullptr);
      },
      "Check failed: !g_top_manager->processing_callbacks_. ");
}

}  // namespace
}  // namespace base
