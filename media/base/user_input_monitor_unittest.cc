#include "media/base/user_input_monitor.h"

#include <string>

#include "gtest/gtest.h"

namespace media {

namespace {

class RecordingUserInputMonitor : public UserInputMonitor {
 public:
  size_t CurrentKeyPressCount() const override { return 0; }
  std::string calls;

 private:
  void StartKeyPressMonitoring() override { calls += "start "; }
  void StopKeyPressMonitoring() override { calls += "stop "; }
};

}  // namespace

TEST(UserInputMonitorTest, StartsAtFirstEnableAndStopsAtLastDisable) {
  RecordingUserInputMonitor monitor;
  monitor.EnableKeyPressMonitoring();
  monitor.EnableKeyPressMonitoring();
  EXPECT_EQ("start ", monitor.calls);
  monitor.DisableKeyPressMonitoring();
  EXPECT_EQ("start ", monitor.calls);
  monitor.DisableKeyPressMonitoring();
  monitor.EnableKeyPressMonitoring();
  monitor.DisableKeyPressMonitoring();
  EXPECT_EQ("start stop start stop ", monitor.calls);
}

TEST(UserInputMonitorDeathTest, DisableWithoutEnableIsFatal) {
  RecordingUserInputMonitor monitor;
  EXPECT_DEATH(monitor.DisableKeyPressMonitoring(), "key_press_counter_references_ != 0u");
}

}  // namespace media
