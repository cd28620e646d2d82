/*
 * Checks how device ids and session ids choose a device, and the default device's localized name.
 */
#include "media/audio/audio_device_description.h"

#include "gtest/gtest.h"

namespace media {
namespace {

TEST(AudioDeviceDescriptionTest, DefaultDevice) {
  EXPECT_TRUE(AudioDeviceDescription::IsDefaultDevice(""));
  EXPECT_TRUE(AudioDeviceDescription::IsDefaultDevice(AudioDeviceDescription::kDefaultDeviceId));
  EXPECT_FALSE(AudioDeviceDescription::IsDefaultDevice("speakers"));

  // The first call has a session and no id; each later call changes one of the two, and either
  // change makes the answer false.
  EXPECT_TRUE(AudioDeviceDescription::UseSessionIdToSelectDevice(1, ""));
  EXPECT_FALSE(AudioDeviceDescription::UseSessionIdToSelectDevice(0, ""));
  EXPECT_FALSE(AudioDeviceDescription::UseSessionIdToSelectDevice(1, "speakers"));

  // The test suite's localized strings name the default device "Default".
  EXPECT_EQ("Default", AudioDeviceDescription::GetDefaultDeviceName());
}

}  // namespace
}  // namespace media
