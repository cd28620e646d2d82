/*
 * Checks the macOS audio manager, its buffer size functions and its default device listener
 * against simulated CoreAudio hardware. Manager tests change the simulated devices, inject
 * property errors or open streams, then read back parameters, device ids or the device's buffer
 * size. Both fixtures own a message loop, and work posted to it takes effect only once a RunLoop
 * is run until idle, so tests pump it before judging notifications. Streams a test makes are
 * handed back through Close(), which is also the step that lets the manager raise a shared buffer
 * size again.
 */
#include "media/audio/mac/audio_manager_mac.h"

#include <limits>
#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/run_loop.h"
#include "base/test/simple_test_tick_clock.h"
#include "base/power_monitor/power_observer.h"
#include "base/test/test_message_loop.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/audio/audio_device_description.h"
#include "media/audio/audio_output_proxy.h"
#include "media/audio/audio_test_util.h"
#include "media/audio/mac/audio_auhal_mac.h"
#include "media/audio/mac/audio_device_listener_mac.h"
#include "media/base/bind_to_current_loop.h"
#include "platform/core_audio/sim_audio_hardware.h"

namespace media {

namespace {

class MockDeviceListener : public AudioManager::AudioDeviceListener {
 public:
  MOCK_METHOD0(OnDeviceChange, void());
};

AudioParameters LowLatency(ChannelLayout layout, int rate, int frames) {
  return AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, layout, rate, 16, frames);
}

void IgnoreLog(const std::string&) {}

// Builds a device that differs from others only in uid and stream channels. Both layouts get two
// known labels whatever the streams say, so a device with up to 8 channels counts as stereo until
// a test replaces the labels; one with {4} would still count 2.
SimAudioDevice Device(const char* uid, std::vector<UInt32> input, std::vector<UInt32> output) {
  SimAudioDevice d;
  d.uid = uid;
  d.name = std::string("Device ") + uid;
  d.input_streams = input;
  d.output_streams = output;
  d.input_layout.labels.assign(2, kAudioChannelLabel_Left);
  d.output_layout.labels.assign(2, kAudioChannelLabel_Left);
  return d;
}

}  // namespace

// The macOS manager over the standard simulated devices.
class AudioManagerMacTest : public testing::Test {
 protected:
  // The constructor of the manager posts its initialisation to the audio task runner, which here
  // is the test's own loop. Running the loop until idle finishes it before a test body starts, so
  // tests see a fully set up manager.
  AudioManagerMacTest() : manager_(AudioManager::CreateForTesting(message_loop_.task_runner())) {
    base::RunLoop().RunUntilIdle();
  }

  AudioManagerMac* mac() { return static_cast<AudioManagerMac*>(manager_.get()); }
  bool InputDevicesAvailable() { return manager_->HasAudioInputDevices(); }
  bool OutputDevicesAvailable() { return manager_->HasAudioOutputDevices(); }

  // An empty id selects the default output device. The downcast relies on the macOS manager making
  // AUHAL streams for low-latency output; a null result stays null through the cast, so callers
  // can test for refusal. The caller must Close() the stream to hand it back to the manager.
  AUHALStream* MakeOutput(int frames, const std::string& device_id = std::string()) {
    return static_cast<AUHALStream*>(manager_->MakeAudioOutputStream(
        LowLatency(CHANNEL_LAYOUT_STEREO, 48000, frames), device_id, base::Bind(&IgnoreLog)));
  }

  UInt32 DeviceBufferSize(AudioDeviceID id) {
    SimAudioDevice d;
    EXPECT_TRUE(SimAudioHardware::GetDevice(id, &d));
    return d.buffer_frame_size;
  }

  // Reaches a protected method. Friendship is granted to the fixture class and is not inherited by
  // the classes TEST_F derives from it, so the call has to sit in the fixture and not in a test
  // body.
  AudioParameters Preferred(const std::string& device, const AudioParameters& input) {
    return mac()->GetPreferredOutputStreamParameters(device, input);
  }

  void Resume() { mac()->power_observer_for_testing()->OnResume(); }
  void Suspend() { mac()->power_observer_for_testing()->OnSuspend(); }

  void CheckDeviceDescriptions(const AudioDeviceDescriptions& descriptions) {
    // A fatal assertion returns from this helper alone, which keeps descriptions[0] from being
    // read in an empty list; the calling test goes on after it.
    ASSERT_FALSE(descriptions.empty());
    EXPECT_EQ(AudioDeviceDescription::GetDefaultDeviceName(), descriptions[0].device_name);
    EXPECT_EQ(AudioDeviceDescription::kDefaultDeviceId, descriptions[0].unique_id);
    // Entry 0 is the virtual default device, checked above. The real devices start at 1, need a
    // name, an id and a group, and may not reuse the default's id.
    for (size_t i = 1; i < descriptions.size(); ++i) {
      EXPECT_FALSE(descriptions[i].device_name.empty());
      EXPECT_FALSE(descriptions[i].unique_id.empty());
      EXPECT_FALSE(descriptions[i].group_id.empty());
      EXPECT_NE(descriptions[0].unique_id, descriptions[i].unique_id);
    }
  }

  // Declaration order matters. The simulated hardware is set up before the manager and torn down
  // after it, and the loop must precede the manager, whose constructor takes its task runner, and
  // outlive it on destruction.
  ScopedSimAudioHardware hardware_;
  const SimAudioHardware::StandardSet& set_ = hardware_.devices();
  base::TestMessageLoop message_loop_;
  ScopedAudioManagerPtr manager_;
};

TEST_F(AudioManagerMacTest, IsTheMacManagerWithFiftyOutputStreams) {
  EXPECT_STREQ("Mac", manager_->GetName());
  std::vector<AUHALStream*> streams;
  // The streams are made but not opened: making one is enough to count toward the limit of 50, so
  // the next request returns null. They are kept in the vector so that each can be closed at the
  // end.
  for (int i = 0; i < 50; ++i) {
    streams.push_back(MakeOutput(480));
    ASSERT_TRUE(streams.back());
  }
  EXPECT_FALSE(MakeOutput(480));
  for (AUHALStream* stream : streams)
    stream->Close();
}

TEST_F(AudioManagerMacTest, EnumerateInputDevices) {
  ABORT_AUDIO_TEST_IF_NOT(InputDevicesAvailable());
  AudioDeviceDescriptions descriptions;
  manager_->GetAudioInputDeviceDescriptions(&descriptions);
  // One simulated input plus the default entry in front of it gives two.
  ASSERT_EQ(2u, descriptions.size());
  CheckDeviceDescriptions(descriptions);
  EXPECT_EQ("sim-headset-input", descriptions[1].unique_id);
  EXPECT_EQ("Simulated Headset Input", descriptions[1].device_name);
}

TEST_F(AudioManagerMacTest, EnumerateOutputDevices) {
  ABORT_AUDIO_TEST_IF_NOT(OutputDevicesAvailable());
  AudioDeviceDescriptions descriptions;
  manager_->GetAudioOutputDeviceDescriptions(&descriptions);
  // The default entry, the plain output and the output of the headset make three.
  ASSERT_EQ(3u, descriptions.size());
  CheckDeviceDescriptions(descriptions);
}

TEST_F(AudioManagerMacTest, NoDevicesGiveEmptyListsAndNoStreams) {
  // Removes the simulated devices after the manager has been initialised, so the queries below
  // must look at the hardware afresh and not answer from what was there at startup.
  SimAudioHardware::Reset();
  EXPECT_FALSE(InputDevicesAvailable());
  EXPECT_FALSE(OutputDevicesAvailable());
  AudioDeviceDescriptions descriptions;
  manager_->GetAudioInputDeviceDescriptions(&descriptions);
  manager_->GetAudioOutputDeviceDescriptions(&descriptions);
  EXPECT_TRUE(descriptions.empty());
  EXPECT_FALSE(MakeOutput(480));
  EXPECT_FALSE(manager_->MakeAudioInputStream(LowLatency(CHANNEL_LAYOUT_STEREO, 48000, 480),
                                              "default", base::Bind(&IgnoreLog)));
  // Without a device there is no nominal rate to read, so 44100 Hz stands in. The buffer sizes are
  // then those of any rate up to 48000 Hz: 128 frames for input and 256 for output.
  const AudioParameters input = manager_->GetInputStreamParameters("default");
  EXPECT_EQ(44100, input.sample_rate());
  EXPECT_EQ(128, input.frames_per_buffer());
  EXPECT_EQ(256, manager_->GetDefaultOutputStreamParameters().frames_per_buffer());
}

TEST_F(AudioManagerMacTest, GetDefaultOutputStreamParameters) {
  ABORT_AUDIO_TEST_IF_NOT(OutputDevicesAvailable());
  const AudioParameters params = manager_->GetDefaultOutputStreamParameters();
  EXPECT_TRUE(params.IsValid());
  EXPECT_EQ(48000, params.sample_rate());
  EXPECT_EQ(2, params.channels());
}

TEST_F(AudioManagerMacTest, GetAssociatedOutputDeviceID) {
  ABORT_AUDIO_TEST_IF_NOT(InputDevicesAvailable() && OutputDevicesAvailable());
  AudioDeviceDescriptions inputs;
  manager_->GetAudioInputDeviceDescriptions(&inputs);
  bool found_an_associated_device = false;
  for (const AudioDeviceDescription& description : inputs) {
    EXPECT_FALSE(description.unique_id.empty());
    EXPECT_FALSE(description.device_name.empty());
    EXPECT_FALSE(description.group_id.empty());
    if (!manager_->GetAssociatedOutputDeviceID(description.unique_id).empty())
      found_an_associated_device = true;
  }
  EXPECT_TRUE(found_an_associated_device);
  // A single related output is returned even though it is not the default output, which at this
  // point is the other device. An unknown input id gives an empty string, not an error.
  EXPECT_EQ("sim-headset-output", manager_->GetAssociatedOutputDeviceID("sim-headset-input"));
  EXPECT_EQ("", manager_->GetAssociatedOutputDeviceID("nobody"));

  // Two related outputs: only the default one is an answer.
  SimAudioHardware::EditDevice(set_.input, [&](SimAudioDevice* d) {
    d->related_devices = {set_.input_output, set_.output};
  });
  EXPECT_EQ("sim-output", manager_->GetAssociatedOutputDeviceID("sim-headset-input"));
  // Moving the default flips the choice between the two related outputs, and the input id
  // "default" resolves to the headset input. With no default output at all, neither candidate can
  // be preferred and the answer is empty.
  SimAudioHardware::SetDefaultOutputDevice(set_.input_output);
  EXPECT_EQ("sim-headset-output", manager_->GetAssociatedOutputDeviceID("default"));
  SimAudioHardware::SetDefaultOutputDevice(kAudioObjectUnknown);
  EXPECT_EQ("", manager_->GetAssociatedOutputDeviceID("sim-headset-input"));
}

TEST_F(AudioManagerMacTest, HandleDefaultDeviceIDs) {
  const AudioParameters params = LowLatency(CHANNEL_LAYOUT_STEREO, 48000, 2048);
  AudioOutputStream* empty = manager_->MakeAudioOutputStreamProxy(params, std::string());
  AudioOutputStream* by_name = manager_->MakeAudioOutputStreamProxy(params, "default");
  AudioOutputStream* other = manager_->MakeAudioOutputStreamProxy(params, "123456");
  ASSERT_TRUE(empty && by_name && other);
  // Proxies for the same device and parameters share one dispatcher, so comparing dispatcher
  // pointers shows whether two ids were taken as the same device. The empty id and "default" must
  // match, while "123456" gets its own, although no such device exists: making a proxy does not
  // open it.
  auto dispatcher = [](AudioOutputStream* s) {
    return static_cast<AudioOutputProxy*>(s)->get_dispatcher_for_testing();
  };
  EXPECT_EQ(dispatcher(empty), dispatcher(by_name));
  EXPECT_NE(dispatcher(empty), dispatcher(other));
  empty->Close();
  by_name->Close();
  other->Close();
}

TEST(AudioManagerMacBufferSizeTest, FollowsTheRateUnlessTheSwitchIsSet) {
  // The rates sit on both sides of each step. Up to 48000 Hz the sizes are 128 and 256, from 48001
  // to 96000 both are 256, and from 96001 to 192000 both are 512. At 384000, beyond the last step,
  // they drop back to the base sizes.
  struct {
    int rate;
    int input;
    int output;
  } cases[] = {{8000, 128, 256},   {44100, 128, 256},  {48000, 128, 256},  {48001, 256, 256},
               {96000, 256, 256},  {96001, 512, 512},  {192000, 512, 512}, {384000, 128, 256}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.input, MacInputBufferSizeForRate(c.rate)) << c.rate;
    EXPECT_EQ(c.output, MacOutputBufferSizeForRate(c.rate)) << c.rate;
  }
  base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  // The command line is shared by the whole process, so a copy is put back at the end; otherwise
  // later tests would get 2048 frames too. The checks in between are EXPECTs, which do not return
  // early, so the restore is reached even when one fails.
  const base::CommandLine saved = *command_line;
  command_line->AppendSwitchASCII("audio-buffer-size", "2048");
  for (const auto& c : cases) {
    EXPECT_EQ(2048, MacInputBufferSizeForRate(c.rate));
    EXPECT_EQ(2048, MacOutputBufferSizeForRate(c.rate));
  }
  *command_line = saved;
}

TEST_F(AudioManagerMacTest, CountsChannelsFromConfigurationOrPreferredLayout) {
  const UInt32 kUnknown = kAudioChannelLabel_Unknown;
  // The first case has 8 + 2 = 10 channels, above 8, so the total wins over a layout of two. Six
  // labels with two unknown count 4, yet a layout of exactly two descriptions counts 2 whatever
  // its labels. The bitmap 0x3F has six bits set, and a layout tag carries its channel count in
  // the low 16 bits, here 3. Without a layout the call fails.
  struct {
    const char* name;
    std::vector<UInt32> streams;
    SimChannelLayout layout;
    bool ok;
    int channels;
  } cases[] = {
      {"ten in the configuration", {8, 2}, {true, 0, 0, {1, 2}}, true, 10},
      {"six described, two unknown", {6}, {true, 0, 0, {1, 2, kUnknown, 4, kUnknown, 6}}, true, 4},
      {"two descriptions, whatever labels", {2}, {true, 0, 0, {kUnknown, kUnknown}}, true, 2},
      {"bitmap of six", {6}, {true, kAudioChannelLayoutTag_UseChannelBitmap, 0x3F, {}}, true, 6},
      {"tag of three", {6}, {true, (7u << 16) | 3, 0, {}}, true, 3},
      {"no layout", {2}, {false, 0, 0, {}}, false, 0},
  };
  for (const auto& c : cases) {
    SimAudioDevice d = Device("counted", {}, c.streams);
    d.output_layout = c.layout;
    const AudioDeviceID id = SimAudioHardware::AddDevice(d);
    int channels = 0;
    EXPECT_EQ(c.ok, AudioManagerMac::GetDeviceChannels(id, kAudioDevicePropertyScopeOutput,
                                                        &channels))
        << c.name;
    // On failure only the return value is checked; the output argument is not part of what this
    // test promises.
    if (c.ok) {
      EXPECT_EQ(c.channels, channels) << c.name;
    }
    // The same uid is used for each case, so the device goes before the next one is added.
    SimAudioHardware::RemoveDevice(id);
  }
}

TEST_F(AudioManagerMacTest, NominalRatesAreTruncatedAndBadOnesAreZero) {
  // The fraction is dropped, not rounded: 48000.9 gives 48000. Converting NaN, infinity or 1e300
  // to int is undefined in C++, so such rates have to be turned into 0 before the cast, and a
  // negative rate counts as unreadable as well.
  struct {
    Float64 rate;
    int expected;
  } cases[] = {{44100.0, 44100},
               {48000.9, 48000},
               {std::numeric_limits<Float64>::quiet_NaN(), 0},
               {std::numeric_limits<Float64>::infinity(), 0},
               {-1.0, 0},
               {1e300, 0}};
  for (const auto& c : cases) {
    SimAudioHardware::EditDevice(set_.output,
                                 [&](SimAudioDevice* d) { d->nominal_sample_rate = c.rate; });
    EXPECT_EQ(c.expected, AudioManagerMac::HardwareSampleRateForDevice(set_.output)) << c.rate;
  }
  SimAudioHardware::InjectError(set_.output, kAudioDevicePropertyNominalSampleRate, -1);
  EXPECT_EQ(0, AudioManagerMac::HardwareSampleRateForDevice(set_.output));
}

TEST_F(AudioManagerMacTest, AnOutputWithoutCountableChannelsIsTreatedAsStereo) {
  SimAudioDevice unknown = Device("unknown", {}, {4});
  // With four unknown labels no channel can be counted, although the stream has four. Stereo is
  // used so that the parameters stay valid. The empty input parameters ask for nothing, which
  // leaves the layout to the device.
  unknown.output_layout.labels.assign(4, kAudioChannelLabel_Unknown);
  SimAudioHardware::AddDevice(unknown);
  const AudioParameters params = Preferred("unknown", AudioParameters());
  EXPECT_TRUE(params.IsValid());
  EXPECT_EQ(2, params.channels());
  EXPECT_EQ(CHANNEL_LAYOUT_STEREO, params.channel_layout());
}

TEST_F(AudioManagerMacTest, InputParametersFallBackToStereo) {
  struct {
    std::vector<UInt32> streams;
    Float64 rate;
    ChannelLayout layout;
    int frames;
  } cases[] = {
      {{1}, 44100, CHANNEL_LAYOUT_MONO, 128},
      {{4}, 96000, CHANNEL_LAYOUT_STEREO, 256},
      {{2}, 192000, CHANNEL_LAYOUT_STEREO, 512},
      {{2}, 384000, CHANNEL_LAYOUT_STEREO, 128},
  };
  for (const auto& c : cases) {
    SimAudioDevice d = Device("in", c.streams, {});
    // Replaces the helper's two labels by one per channel. Otherwise the mono device would count
    // as stereo and the four-channel one would not show the fallback, which turns a count other
    // than one into stereo here.
    d.input_layout.labels.assign(c.streams[0], kAudioChannelLabel_Left);
    d.nominal_sample_rate = c.rate;
    const AudioDeviceID id = SimAudioHardware::AddDevice(d);
    const AudioParameters params = manager_->GetInputStreamParameters("in");
    EXPECT_EQ(AudioParameters::AUDIO_PCM_LOW_LATENCY, params.format());
    EXPECT_EQ(c.layout, params.channel_layout()) << c.rate;
    EXPECT_EQ(static_cast<int>(c.rate), params.sample_rate());
    EXPECT_EQ(c.frames, params.frames_per_buffer()) << c.rate;
    SimAudioHardware::RemoveDevice(id);
  }
}

TEST_F(AudioManagerMacTest, PreferredOutputParameters) {
  SimAudioDevice six = Device("six", {}, {6});
  six.output_layout.labels = {1, 2, 3, 4, 5, 6};
  SimAudioHardware::AddDevice(six);
  // The requested frames are held between 256 and 4096: 64 becomes 256, 8192 becomes 4096 and 512
  // passes. A stereo request on the six-channel device stays stereo, an empty request takes the
  // device's own 5.1, and a 5.1 request on the stereo device is cut to two channels.
  struct {
    std::string device;
    AudioParameters input;
    int frames;
    int channels;
    ChannelLayout layout;
  } cases[] = {
      {"", LowLatency(CHANNEL_LAYOUT_STEREO, 48000, 64), 256, 2, CHANNEL_LAYOUT_STEREO},
      {"", LowLatency(CHANNEL_LAYOUT_STEREO, 48000, 8192), 4096, 2, CHANNEL_LAYOUT_STEREO},
      {"six", LowLatency(CHANNEL_LAYOUT_STEREO, 48000, 512), 512, 2, CHANNEL_LAYOUT_STEREO},
      {"six", AudioParameters(), 256, 6, CHANNEL_LAYOUT_5_1},
      {"", LowLatency(CHANNEL_LAYOUT_5_1, 48000, 512), 512, 2, CHANNEL_LAYOUT_STEREO},
  };
  for (const auto& c : cases) {
    const AudioParameters params = Preferred(c.device, c.input);
    EXPECT_EQ(c.frames, params.frames_per_buffer()) << c.device;
    EXPECT_EQ(c.channels, params.channels()) << c.device;
    EXPECT_EQ(c.layout, params.channel_layout()) << c.device;
    EXPECT_EQ(48000, params.sample_rate());
  }
}

TEST_F(AudioManagerMacTest, SmallestBufferRequestWinsUntilItsStreamCloses) {
  AUHALStream* large = MakeOutput(512);
  AUHALStream* small = MakeOutput(128);
  ASSERT_TRUE(large && small);
  ASSERT_TRUE(small->Open());
  EXPECT_EQ(128u, DeviceBufferSize(set_.output));
  // Opening the second stream asks for 512 frames, but the device has one buffer size for both
  // streams, and raising it would break the 128 the first relies on.
  ASSERT_TRUE(large->Open());
  EXPECT_EQ(128u, DeviceBufferSize(set_.output));

  // Starts as true so that the false expected below must have been written by the call. Being
  // refused a larger size is still success; the size in effect tells the caller what to work with.
  bool changed = true;
  size_t in_effect = 0;
  EXPECT_TRUE(mac()->MaybeChangeBufferSize(set_.output, large->audio_unit(), 0, 512, &changed,
                                           &in_effect));
  EXPECT_FALSE(changed);
  EXPECT_EQ(128u, in_effect);

  // Closing the stream with the smallest request frees the device to go up to the smallest one
  // left, the 512 of the stream still open.
  small->Close();
  EXPECT_EQ(512u, DeviceBufferSize(set_.output));
  large->Close();
}

TEST_F(AudioManagerMacTest, ReleaseKeepsTheSizeOfADeviceRecordedFrom) {
  // Record from the device the outputs play on.
  SimAudioHardware::EditDevice(set_.output, [](SimAudioDevice* d) { d->input_streams = {2}; });
  // The input stream is made but not opened; its existence is enough for the device to count as
  // recorded from.
  AudioInputStream* input = manager_->MakeAudioInputStream(
      LowLatency(CHANNEL_LAYOUT_STEREO, 48000, 480), "sim-output", base::Bind(&IgnoreLog));
  ASSERT_TRUE(input);
  AUHALStream* large = MakeOutput(512);
  AUHALStream* small = MakeOutput(128);
  ASSERT_TRUE(large->Open() && small->Open());
  // Without the input stream this would raise the device to 512, as in the test above. An output
  // must not change the size under a recording, so 128 stays.
  small->Close();
  EXPECT_EQ(128u, DeviceBufferSize(set_.output));
  large->Close();
  input->Close();
}

TEST_F(AudioManagerMacTest, RequestsAreClampedToTheDeviceRange) {
  AUHALStream* stream = MakeOutput(512);
  ASSERT_TRUE(stream->Open());
  // The cases share one device and run in order. The request for 32 is raised to 64, the lower end
  // of the device's range, and changes the size. The next one finds 64 already set, and 100000
  // does not lift it, so both report no change.
  struct {
    size_t desired;
    bool changed;
    size_t in_effect;
  } cases[] = {{32, true, 64}, {64, false, 64}, {100000, false, 64}};
  for (const auto& c : cases) {
    // Preset to the opposite of the expected value, so a call that leaves it untouched fails the
    // check.
    bool changed = !c.changed;
    size_t in_effect = 0;
    EXPECT_TRUE(mac()->MaybeChangeBufferSize(set_.output, stream->audio_unit(), 0, c.desired,
                                             &changed, &in_effect));
    EXPECT_EQ(c.changed, changed) << c.desired;
    EXPECT_EQ(c.in_effect, in_effect) << c.desired;
  }
  stream->Close();
}

TEST_F(AudioManagerMacTest, ClosingAStreamThatFoundItsSizeIsNotFatal) {
  // Both ask for the size the device already has, so nothing is recorded.
  AUHALStream* first = MakeOutput(512);
  AUHALStream* second = MakeOutput(512);
  ASSERT_TRUE(first->Open() && second->Open());
  // The other stream is still open on the device, so this release has to settle the size for it
  // with no recorded request to go by. The device keeps its 512 frames.
  first->Close();
  EXPECT_EQ(512u, DeviceBufferSize(set_.output));
  second->Close();
}

TEST_F(AudioManagerMacTest, StartsAreDeferredFiveSecondsAfterResume) {
  base::SimpleTestTickClock clock;
  // Moves the clock off zero, which is the value of a null TimeTicks, so that times taken from it
  // can be told from unset ones.
  clock.Advance(base::TimeDelta::FromSeconds(100));
  mac()->SetTickClockForTesting(&clock);
  EXPECT_FALSE(mac()->ShouldDeferStreamStart());

  Suspend();
  EXPECT_TRUE(mac()->IsSuspending());
  // The deferral has no time limit while the system is suspended; the five seconds only start to
  // run at the resume.
  clock.Advance(base::TimeDelta::FromHours(1));
  EXPECT_TRUE(mac()->ShouldDeferStreamStart());

  Resume();
  EXPECT_FALSE(mac()->IsSuspending());
  EXPECT_EQ(1u, mac()->GetNumberOfResumeNotifications());
  // The end of the interval is exclusive: at 4999 ms starts are still deferred, and at exactly
  // 5000 ms they are not.
  clock.Advance(base::TimeDelta::FromMilliseconds(4999));
  EXPECT_TRUE(mac()->ShouldDeferStreamStart());
  clock.Advance(base::TimeDelta::FromMilliseconds(1));
  EXPECT_FALSE(mac()->ShouldDeferStreamStart());
  // The manager belongs to the fixture and outlives the local clock, so its pointer to it must be
  // replaced before the test returns.
  mac()->SetTickClockForTesting(nullptr);
}

TEST_F(AudioManagerMacTest, DefaultDeviceChangeNotifiesListenersOnce) {
  MockDeviceListener listener;
  manager_->AddOutputDeviceChangeListener(&listener);
  AUHALStream* stream = MakeOutput(480);  // creates the device listener
  ASSERT_TRUE(stream);

  EXPECT_CALL(listener, OnDeviceChange()).Times(1);
  SimAudioHardware::SetDefaultOutputDevice(set_.input_output);
  base::RunLoop().RunUntilIdle();
  // Checks and drops the first expectation here, so the second phase counts from zero and a late
  // call cannot be credited to the first.
  testing::Mock::VerifyAndClearExpectations(&listener);

  // Same device and rate again: nobody hears of it.
  EXPECT_CALL(listener, OnDeviceChange()).Times(0);
  SimAudioHardware::SetDefaultOutputDevice(set_.input_output);
  base::RunLoop().RunUntilIdle();

  stream->Close();
  // The listener is a local that dies before the manager, so it must be unregistered first.
  manager_->RemoveOutputDeviceChangeListener(&listener);
}

TEST_F(AudioManagerMacTest, LinearOutputPlaysOnTheDefaultDevice) {
  // A linear request with an empty id is served by the same AUHAL stream class as a low-latency
  // one, which is what makes this cast valid.
  AUHALStream* stream = static_cast<AUHALStream*>(manager_->MakeAudioOutputStream(
      AudioParameters(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO, 48000, 16, 480),
      std::string(), base::Bind(&IgnoreLog)));
  ASSERT_TRUE(stream);
  EXPECT_EQ(set_.output, stream->device_id());
  stream->Close();
}

// Device listener --------------------------------------------------------------

class AudioDeviceListenerMacTest : public testing::Test {
 public:
  AudioDeviceListenerMacTest() {
    // The listener is created in a task because BindToCurrentLoop ties the callback to the loop
    // running at that moment. Unretained is sound here since the loop is drained before the
    // constructor returns, and the destructor does the same for its own task.
    message_loop_.task_runner()->PostTask(
        FROM_HERE, base::Bind(&AudioDeviceListenerMacTest::CreateDeviceListener,
                              base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  ~AudioDeviceListenerMacTest() override {
    message_loop_.task_runner()->PostTask(
        FROM_HERE, base::Bind(&AudioDeviceListenerMacTest::DestroyDeviceListener,
                              base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  void CreateDeviceListener() {
    output_device_listener_.reset(new AudioDeviceListenerMac(BindToCurrentLoop(
        base::Bind(&AudioDeviceListenerMacTest::OnDeviceChange, base::Unretained(this)))));
  }
  void DestroyDeviceListener() { output_device_listener_.reset(); }
  bool ListenerIsValid() { return !output_device_listener_->change_callback().is_null(); }

  // Calls the static property callback directly, with the listener as its context pointer, as
  // CoreAudio would on a change. The result only says that the callback returned noErr; whether
  // the change callback ran shows after the loop has been pumped.
  bool SimulateDefaultOutputDeviceChange() {
    const AudioObjectPropertyAddress addresses[] = {
        AudioDeviceListenerMac::kDeviceChangePropertyAddress,
        {kAudioHardwarePropertyDevices, kAudioObjectPropertyScopeGlobal,
         kAudioObjectPropertyElementMaster}};
    return noErr == AudioDeviceListenerMac::OnDefaultDeviceChanged(
                        kAudioObjectSystemObject, 1, addresses, output_device_listener_.get());
  }

  // The fixture is its own mock, so tests set expectations on *this and the bound callback lands
  // here.
  MOCK_METHOD0(OnDeviceChange, void());

 protected:
  base::TestMessageLoop message_loop_;
  std::unique_ptr<AudioDeviceListenerMac> output_device_listener_;
};

TEST_F(AudioDeviceListenerMacTest, OutputDeviceChange) {
  ASSERT_TRUE(ListenerIsValid());
  EXPECT_CALL(*this, OnDeviceChange()).Times(1);
  ASSERT_TRUE(SimulateDefaultOutputDeviceChange());
  base::RunLoop().RunUntilIdle();
}

TEST_F(AudioDeviceListenerMacTest, RunsOnceForTheDefaultOutputOnly) {
  const AudioObjectPropertyAddress devices = {kAudioHardwarePropertyDevices,
                                              kAudioObjectPropertyScopeGlobal, 0};
  const AudioObjectPropertyAddress twice[] = {
      AudioDeviceListenerMac::kDeviceChangePropertyAddress,
      AudioDeviceListenerMac::kDeviceChangePropertyAddress};
  AudioDeviceListenerMac* listener = output_device_listener_.get();
  // One call is expected from three notifications. The first names the device list and the second
  // an object other than the system object, so both are ignored. The third repeats the default
  // output address within one notification and still counts once. Ignored notifications return
  // noErr too.
  EXPECT_CALL(*this, OnDeviceChange()).Times(1);
  EXPECT_EQ(noErr, AudioDeviceListenerMac::OnDefaultDeviceChanged(kAudioObjectSystemObject, 1,
                                                                  &devices, listener));
  EXPECT_EQ(noErr, AudioDeviceListenerMac::OnDefaultDeviceChanged(
                       40, 1, &AudioDeviceListenerMac::kDeviceChangePropertyAddress, listener));
  EXPECT_EQ(noErr, AudioDeviceListenerMac::OnDefaultDeviceChanged(kAudioObjectSystemObject, 2,
                                                                  twice, listener));
  base::RunLoop().RunUntilIdle();
}

TEST_F(AudioDeviceListenerMacTest, FailedRegistrationLeavesASilentListener) {
  // Taken after the fixture's own listener has registered, so an equal count later means the
  // failed one left nothing behind.
  const size_t listeners = SimAudioHardware::ListenerCount();
  SimAudioHardware::InjectError(kAudioObjectSystemObject,
                                kAudioHardwarePropertyDefaultOutputDevice, -1);
  AudioDeviceListenerMac silent(base::Bind(&AudioDeviceListenerMacTest::OnDeviceChange,
                                           base::Unretained(this)));
  // The injected error is cleared as soon as the constructor has met it, so it does not affect the
  // removal of the fixture's listener or later tests.
  SimAudioHardware::ClearErrors();
  // A null callback is how a failed registration shows, and it is what ListenerIsValid() looks at
  // in the other tests.
  EXPECT_TRUE(silent.change_callback().is_null());
  EXPECT_EQ(listeners, SimAudioHardware::ListenerCount());
}

}  // namespace media
