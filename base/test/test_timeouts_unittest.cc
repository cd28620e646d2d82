/*
 * Checks how switches, built-in values and floors combine into the final timeouts. The timeouts
 * are static and shared by the whole process, so the fixture saves them before each test and
 * restores them afterwards, and each test starts from known values.
 */
#include "base/test/test_timeouts.h"

#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/debug/debugger.h"
#include "base/files/file_path.h"
#include "base/test/test_switches.h"
#include "gtest/gtest.h"

// TestTimeouts befriends this class alone. Friendship is not inherited by the classes TEST_F
// generates, so the tests reach the private values through Get() and Set().
class TestTimeoutsTest : public testing::Test {
 protected:
  struct Values {
    int tiny, action, action_max, launcher;
  };

  void SetUp() override {
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      // InitializeWith() needs a process command line, so an empty one is made if there is none,
      // and TearDown() removes it again.
      base::CommandLine::Init(0, nullptr);
      reset_command_line_ = true;
    }
    saved_ = Get();
    saved_initialized_ = TestTimeouts::initialized_;
  }
  void TearDown() override {
    Set(saved_, saved_initialized_);
    if (reset_command_line_)
      base::CommandLine::Reset();
  }

  static Values Get() {
    return {TestTimeouts::tiny_timeout_ms_, TestTimeouts::action_timeout_ms_,
            TestTimeouts::action_max_timeout_ms_, TestTimeouts::test_launcher_timeout_ms_};
  }
  static void Set(const Values& v, bool initialized) {
    TestTimeouts::tiny_timeout_ms_ = v.tiny;
    TestTimeouts::action_timeout_ms_ = v.action;
    TestTimeouts::action_max_timeout_ms_ = v.action_max;
    TestTimeouts::test_launcher_timeout_ms_ = v.launcher;
    TestTimeouts::initialized_ = initialized;
  }

  // Initialises from built-in values with just `switches` on the command line.
  static Values InitializeWith(const std::vector<std::pair<std::string, std::string>>& switches) {
    base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
    // A copy, because the process's own object is overwritten below and must be put back.
    base::CommandLine saved_command_line(*command_line);
    base::CommandLine fresh(command_line->GetProgram());
    for (const auto& s : switches)
      fresh.AppendSwitchASCII(s.first, s.second);
    *command_line = fresh;
    // Clearing the flag is required: Initialize() treats a second call in one process as an error,
    // and the suite may already have made the first.
    Set({100, 10000, 30000, 45000}, false);
    TestTimeouts::Initialize();
    *command_line = saved_command_line;
    return Get();
  }

 private:
  Values saved_;
  bool saved_initialized_ = false;
  bool reset_command_line_ = false;
};

TEST_F(TestTimeoutsTest, SwitchesRaiseButNeverLowerAndFloorsFollow) {
  if (base::debug::BeingDebugged())
    return;  // The debugger lifts the limits.
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> switches;
    int tiny, action, action_max, launcher;
  } kCases[] = {
      {"defaults", {}, 100, 10000, 30000, 45000},
      {"smaller action", {{switches::kUiTestActionTimeout, "5000"}}, 100, 10000, 30000, 45000},
      {"larger action", {{switches::kUiTestActionTimeout, "60000"}}, 100, 60000, 60000, 60000},
      {"no launcher timeout",
       {{switches::kTestLauncherTimeout, "-1"}},
       100,
       10000,
       30000,
       100000000},
      {"large tiny", {{switches::kTestTinyTimeout, "20000"}}, 20000, 20000, 30000, 45000},
      {"not a number", {{switches::kUiTestActionMaxTimeout, "abc"}}, 100, 10000, 30000, 45000},
  };
  for (const auto& c : kCases) {
    // Names the case in a failure message, since all cases share the same expectations.
    SCOPED_TRACE(c.name);
    Values v = InitializeWith(c.switches);
    EXPECT_EQ(c.tiny, v.tiny);
    EXPECT_EQ(c.action, v.action);
    EXPECT_EQ(c.action_max, v.action_max);
    EXPECT_EQ(c.launcher, v.launcher);
  }
}

TEST_F(TestTimeoutsTest, ReadsAsTimeDeltas) {
  InitializeWith({{switches::kUiTestActionTimeout, "12345"}});
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(12345), TestTimeouts::action_timeout());
  // Compares with the stored number, so the check covers the conversion to TimeDelta and not a
  // particular default.
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(Get().launcher),
            TestTimeouts::test_launcher_timeout());
}

TEST_F(TestTimeoutsTest, ReadingBeforeInitializeIsFatal) {
  // The values are valid and only the flag is false, so the getter's DCHECK is what ends the child
  // process.
  Set({100, 10000, 30000, 45000}, false);
  EXPECT_DEATH(TestTimeouts::action_timeout(), "initialized_");
}
