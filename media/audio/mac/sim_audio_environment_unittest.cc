// With "ORBELLE_SIM_AUDIO_DEVICES=standard" every test of the process runs
// with the standard simulated devices and real-time I/O threads, so that
// the suites that need audio hardware run instead of skipping (CI's second
// run). Suites that install devices of their own still do.

#include "gtest/gtest.h"
#include "platform/core_audio/sim_audio_hardware.h"

namespace media {
namespace {

class SimAudioDevicesEnvironment : public testing::Environment {
 public:
  void SetUp() override { SimAudioHardware::InstallFromEnvironment(); }
  void TearDown() override { SimAudioHardware::Reset(); }
};

testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new SimAudioDevicesEnvironment);

}  // namespace
}  // namespace media
