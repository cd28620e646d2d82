/*
 * Checks the manager's shared rules, such as stream limits, request validation, dispatcher sharing
 * and device descriptions, against fake streams, so no audio hardware is needed. The fixture owns
 * a manager subclass whose device lists and effects are plain fields: a test fills them in, makes
 * a request and compares the outcome. A stream returns to the manager through Close, which is what
 * lowers the stream counts, so tests close the streams they are given. The last tests work without
 * the fixture and cover the command line switch, the current-manager pointer and the mock manager
 * with its deferred deletion.
 */
#include "media/audio/audio_manager.h"

#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/run_loop.h"
#include "base/test/test_message_loop.h"
#include "base/threading/thread.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/audio/audio_io.h"
#include "media/audio/fake_audio_log_factory.h"
#include "media/audio/fake_audio_manager.h"
#include "media/audio/mock_audio_manager.h"

namespace media {
namespace {

// Valid for both input and output, so when a request with these parameters is refused, the cause
// is a limit or the device id and not the format.
AudioParameters FakeParams() {
  return AudioParameters(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_STEREO, 44100, 16, 128);
}

// A fake manager that reports a fixed set of devices.
class DeviceListingAudioManager : public FakeAudioManager {
 public:
  DeviceListingAudioManager(scoped_refptr<base::SingleThreadTaskRunner> runner,
                            AudioLogFactory* log_factory)
      : FakeAudioManager(runner, runner, log_factory) {}

  using FakeAudioManager::NotifyAllOutputDeviceChangeListeners;

  AudioDeviceNames input_names;
  AudioDeviceNames output_names;
  std::map<std::string, std::string> associated;
  std::string default_output_id;
  int preferred_effects = 0;
  AudioParameters last_low_latency_params;

  // Keeps the fake's rate, layout and buffer size but replaces the whole effects mask, which is 0
  // unless a test sets it.
  AudioParameters GetPreferredOutputStreamParameters(const std::string& id,
                                                     const AudioParameters& input) override {
    AudioParameters params = FakeAudioManager::GetPreferredOutputStreamParameters(id, input);
    params.set_effects(preferred_effects);
    return params;
  }
  AudioOutputStream* MakeLowLatencyOutputStream(const AudioParameters& params,
                                                const std::string& device_id,
                                                const LogCallback& log_callback) override {
    // Recorded before delegating, so a test can see the parameters that reached the device level
    // after the base class adjusted them.
    last_low_latency_params = params;
    return FakeAudioManager::MakeLowLatencyOutputStream(params, device_id, log_callback);
  }

 protected:
  void GetAudioInputDeviceNames(AudioDeviceNames* names) override { *names = input_names; }
  void GetAudioOutputDeviceNames(AudioDeviceNames* names) override { *names = output_names; }
  std::string GetDefaultOutputDeviceID() override { return default_output_id; }
  // An input without an entry yields an empty string, which stands for no associated output.
  std::string GetAssociatedOutputDeviceID(const std::string& input_id) override {
    auto it = associated.find(input_id);
    return it == associated.end() ? std::string() : it->second;
  }
};

class MockDeviceListener : public AudioManager::AudioDeviceListener {
 public:
  MOCK_METHOD0(OnDeviceChange, void());
};

class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest()
      : manager_(new DeviceListingAudioManager(message_loop_.task_runner(), &log_factory_)) {}

  AudioOutputStream* MakeOutput(const AudioParameters& params) {
    return manager_->MakeAudioOutputStream(params, std::string(),
                                           AudioManager::LogCallback());
  }

  // Declared before manager_ because the constructor passes both the task runner and the log
  // factory to it. Members are destroyed in reverse order, so the manager also goes while its loop
  // still exists.
  base::TestMessageLoop message_loop_;
  FakeAudioLogFactory log_factory_;
  std::unique_ptr<DeviceListingAudioManager> manager_;
};

TEST_F(AudioManagerTest, OutputStreamLimitIsEnforcedUntilAStreamIsReleased) {
  manager_->SetMaxStreamCountForTesting(1, 2);
  AudioOutputStream* first = MakeOutput(FakeParams());
  AudioOutputStream* second = MakeOutput(FakeParams());
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  // A refused request takes no slot: the count below stays at 2.
  EXPECT_FALSE(MakeOutput(FakeParams()));
  EXPECT_EQ(2, manager_->output_stream_count());

  ASSERT_TRUE(first->Open());
  first->Close();
  EXPECT_EQ(1, manager_->output_stream_count());
  AudioOutputStream* third = MakeOutput(FakeParams());
  ASSERT_TRUE(third);
  // These two streams were never opened; Close alone still gives their slots back.
  second->Close();
  third->Close();
  EXPECT_EQ(0, manager_->output_stream_count());

  // The input limit of 1 is counted apart from the output limit, and one open slot is used up by
  // the first stream even before Open.
  AudioInputStream* input =
      manager_->MakeAudioInputStream(FakeParams(), "default", AudioManager::LogCallback());
  ASSERT_TRUE(input);
  EXPECT_FALSE(
      manager_->MakeAudioInputStream(FakeParams(), "default", AudioManager::LogCallback()));
  input->Close();
  EXPECT_EQ(0, manager_->input_stream_count());
}

TEST_F(AudioManagerTest, DefaultOutputLimitIs32) {
  std::vector<AudioOutputStream*> streams;
  for (int i = 0; i < 32; ++i) {
    streams.push_back(MakeOutput(FakeParams()));
    ASSERT_TRUE(streams.back());
  }
  EXPECT_FALSE(MakeOutput(FakeParams()));
  // The manager expects its output streams back before it is destroyed, so all 32 are closed here.
  for (AudioOutputStream* stream : streams)
    stream->Close();
}

// Each request breaks one rule: invalid output parameters, a quad layout for input, an empty input
// device id, and invalid input parameters. An empty id is refused for input only; MakeOutput
// passes one on every call.
TEST_F(AudioManagerTest, InvalidRequestsGiveNoStream) {
  EXPECT_FALSE(MakeOutput(AudioParameters()));
  const AudioParameters quad(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_QUAD, 44100, 16, 128);
  EXPECT_FALSE(manager_->MakeAudioInputStream(quad, "default", AudioManager::LogCallback()));
  EXPECT_FALSE(
      manager_->MakeAudioInputStream(FakeParams(), std::string(), AudioManager::LogCallback()));
  EXPECT_FALSE(manager_->MakeAudioInputStream(AudioParameters(), "default",
                                              AudioManager::LogCallback()));
  EXPECT_EQ(0, manager_->output_stream_count());
  EXPECT_EQ(0, manager_->input_stream_count());
}

TEST_F(AudioManagerTest, LowLatencyAndLinearOutputOfTheFakeManagerAreFake) {
  for (auto format : {AudioParameters::AUDIO_PCM_LINEAR, AudioParameters::AUDIO_PCM_LOW_LATENCY}) {
    AudioOutputStream* stream =
        MakeOutput(AudioParameters(format, CHANNEL_LAYOUT_STEREO, 48000, 16, 480));
    ASSERT_TRUE(stream);
    EXPECT_TRUE(stream->Open());
    // Starts at 1 so that reading 0 proves GetVolume wrote the value and did not just leave it
    // alone.
    double volume = 1;
    stream->GetVolume(&volume);
    EXPECT_EQ(0, volume);
    stream->Close();
  }
}

TEST_F(AudioManagerTest, ListenersAreNotifiedInOrderAndRemovalTakesEffectAtOnce) {
  MockDeviceListener first;
  MockDeviceListener second;
  // The manager is a fixture member and outlives both stack listeners, so each has to be removed
  // before the test body ends: the second goes inside the callback, the first on the last line.
  manager_->AddOutputDeviceChangeListener(&first);
  manager_->AddOutputDeviceChangeListener(&second);
  ::testing::InSequence in_sequence;
  // The first listener removes the second while the notification runs.
  EXPECT_CALL(first, OnDeviceChange()).WillOnce(::testing::Invoke([&] {
    manager_->RemoveOutputDeviceChangeListener(&second);
  }));
  manager_->NotifyAllOutputDeviceChangeListeners();

  // Another round must still reach the first listener: removing its neighbour during the
  // notification leaves its own registration in place.
  EXPECT_CALL(first, OnDeviceChange());
  manager_->NotifyAllOutputDeviceChangeListeners();
  manager_->RemoveOutputDeviceChangeListener(&first);
}

TEST_F(AudioManagerTest, DeviceDescriptionsCarryGroupIds) {
  manager_->default_output_id = "speakers";
  manager_->output_names = {AudioDeviceName("Default", "default"),
                            AudioDeviceName("Headphones", "headphones")};
  manager_->input_names = {AudioDeviceName("Mic", "mic"), AudioDeviceName("Line", "line")};
  // Takes two steps to resolve: "mic" maps to "default", and "default" then becomes the default
  // device's own id, so the expected group is "speakers".
  manager_->associated["mic"] = "default";

  AudioDeviceDescriptions outputs;
  manager_->GetAudioOutputDeviceDescriptions(&outputs);
  ASSERT_EQ(2u, outputs.size());
  // The "default" entry takes the id of the real device behind it, while "headphones" keeps its
  // own id as group.
  EXPECT_EQ("speakers", outputs[0].group_id);
  EXPECT_EQ("headphones", outputs[1].group_id);

  // Starts with one entry to show that descriptions are appended: 1 kept plus 2 inputs gives 3,
  // and the old entry stays first.
  AudioDeviceDescriptions inputs(1, AudioDeviceDescription("kept", "kept", "kept"));
  manager_->GetAudioInputDeviceDescriptions(&inputs);
  ASSERT_EQ(3u, inputs.size());
  EXPECT_EQ("kept", inputs[0].group_id);
  EXPECT_EQ("speakers", inputs[1].group_id);
  // "line" has no associated output, so its group is its own id with "input" added, which keeps it
  // apart from an output group of the same name.
  EXPECT_EQ("lineinput", inputs[2].group_id);
}

TEST_F(AudioManagerTest, FakeManagerParameters) {
  struct Case {
    AudioParameters input;
    int sample_rate;
    int frames;
  } cases[] = {
      {AudioParameters(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO, 44100, 16, 4096),
       44100, 2048},
      {AudioParameters(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO, 44100, 16, 441),
       44100, 441},
      {AudioParameters(), 48000, 2048},
  };
  // The buffer size follows the input up to 2048 frames: 4096 is cut to 2048 and 441 passes
  // unchanged. Invalid input parameters give the defaults, 48000 Hz and 2048 frames.
  for (const Case& c : cases) {
    const AudioParameters preferred =
        manager_->GetPreferredOutputStreamParameters(std::string(), c.input);
    EXPECT_EQ(AudioParameters::AUDIO_PCM_LOW_LATENCY, preferred.format());
    EXPECT_EQ(CHANNEL_LAYOUT_STEREO, preferred.channel_layout());
    EXPECT_EQ(16, preferred.bits_per_sample());
    EXPECT_EQ(c.sample_rate, preferred.sample_rate());
    EXPECT_EQ(c.frames, preferred.frames_per_buffer());
  }
  // The fake does not look the id up, so an unknown device gets the same answer as the default
  // one.
  for (const char* id : {"default", "no-such-device"}) {
    const AudioParameters input = manager_->GetInputStreamParameters(id);
    EXPECT_EQ(48000, input.sample_rate());
    EXPECT_EQ(1024, input.frames_per_buffer());
    EXPECT_EQ(2, input.channels());
  }
  EXPECT_TRUE(manager_->GetDefaultOutputStreamParameters().Equals(
      manager_->GetPreferredOutputStreamParameters(std::string(), AudioParameters())));
  EXPECT_STREQ("Fake", manager_->GetName());
  EXPECT_FALSE(manager_->HasAudioOutputDevices());
}

TEST_F(AudioManagerTest, ProxiesShareADispatcherPerConfiguration) {
  // The empty id and "default" name the same device, so both proxies must land on one dispatcher.
  AudioOutputStream* empty_id = manager_->MakeAudioOutputStreamProxy(FakeParams(), "");
  AudioOutputStream* default_id = manager_->MakeAudioOutputStreamProxy(FakeParams(), "default");
  ASSERT_TRUE(empty_id->Open());
  ASSERT_TRUE(default_id->Open());
  // Two open proxies of one dispatcher share one physical stream.
  EXPECT_EQ(1, manager_->output_stream_count());

  // Differs from FakeParams only in buffer size, 256 frames against 128. That is enough for a
  // separate dispatcher, and so for a second physical stream.
  const AudioParameters other_size(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_STEREO, 44100, 16,
                                   256);
  AudioOutputStream* other = manager_->MakeAudioOutputStreamProxy(other_size, "");
  ASSERT_TRUE(other->Open());
  EXPECT_EQ(2, manager_->output_stream_count());

  // Closed proxies keep their idle streams until the dispatchers go.
  empty_id->Close();
  default_id->Close();
  other->Close();
}

TEST_F(AudioManagerTest, LowLatencyProxyOfTheFakeManagerPlaysOnFakeStreams) {
  const AudioParameters params(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO,
                               44100, 16, 441);
  AudioOutputStream* proxy = manager_->MakeAudioOutputStreamProxy(params, std::string());
  ASSERT_TRUE(proxy->Open());
  EXPECT_EQ(1, manager_->output_stream_count());
  proxy->Close();
}

TEST_F(AudioManagerTest, ADeviceEffectSurvivesOnlyWhenRequested) {
  manager_->preferred_effects = 0b110;
  AudioParameters params(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO, 44100,
                         16, 441);
  params.set_effects(0b011);
  AudioOutputStream* proxy = manager_->MakeAudioOutputStreamProxy(params, std::string());
  // The device stream is made by the time Open returns, so the recorded parameters are read after
  // it.
  ASSERT_TRUE(proxy->Open());
  // The result is the intersection of both masks: 0b110 & 0b011 = 0b010. The lowest bit was
  // requested but not offered by the device, the highest was offered but not requested.
  EXPECT_EQ(0b010, manager_->last_low_latency_params.effects());
  proxy->Close();
}

TEST(AudioManagerUserBufferSizeTest, ParsesOnlyNonNegativeNumbers) {
  base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  // The command line is shared by the whole process, so it is copied here and put back at the end;
  // otherwise a leftover switch would reach later tests.
  const base::CommandLine saved = *command_line;
  EXPECT_EQ(0, AudioManagerBase::GetUserBufferSize());
  const struct {
    const char* value;
    int expected;
  } cases[] = {{"512", 512}, {"-1", 0}, {"abc", 0}, {"0", 0}};
  // Appending the same switch again replaces its value. "-1" parses but is negative, "abc" does
  // not parse, and "0" is accepted yet looks the same as no switch.
  for (const auto& c : cases) {
    command_line->AppendSwitchASCII("audio-buffer-size", c.value);
    EXPECT_EQ(c.expected, AudioManagerBase::GetUserBufferSize()) << c.value;
  }
  *command_line = saved;
}

TEST(AudioManagerCreationTest, GetReturnsTheNewestManager) {
  base::TestMessageLoop message_loop;
  ScopedAudioManagerPtr first = AudioManager::CreateForTesting(message_loop.task_runner());
  EXPECT_EQ(first.get(), AudioManager::Get());
  ScopedAudioManagerPtr second = AudioManager::CreateForTesting(message_loop.task_runner());
  EXPECT_EQ(second.get(), AudioManager::Get());
  // Destroying the older manager must not clear the pointer, which already refers to the newer
  // one; only destroying the current manager resets it to null.
  first.reset();
  EXPECT_EQ(second.get(), AudioManager::Get());
  second.reset();
  EXPECT_EQ(nullptr, AudioManager::Get());
}

TEST(MockAudioManagerTest, AnswersFromSettableValues) {
  base::TestMessageLoop message_loop;
  MockAudioManager::UniquePtr manager(new MockAudioManager(message_loop.task_runner()));
  EXPECT_TRUE(manager->HasAudioInputDevices());
  manager->SetHasInputDevices(false);
  EXPECT_FALSE(manager->HasAudioInputDevices());

  // Until parameters are set the mock answers with invalid ones. Afterwards it gives the same
  // answer for any device id, as the differing "any" and "other" show.
  EXPECT_FALSE(manager->GetInputStreamParameters("any").IsValid());
  const AudioParameters params = FakeParams();
  manager->SetInputStreamParameters(params);
  EXPECT_TRUE(params.Equals(manager->GetInputStreamParameters("other")));
}

// Gives base::Bind a plain function to call, with the deleter applied to a raw pointer on
// whichever thread runs the task.
void DeleteMockManager(MockAudioManager* manager) {
  MockAudioManager::Deleter()(manager);
}

TEST(MockAudioManagerTest, DeleterDefersToTheTaskRunner) {
  base::TestMessageLoop message_loop;
  MockAudioManager::UniquePtr manager(new MockAudioManager(message_loop.task_runner()));
  base::Thread other("deleter");
  ASSERT_TRUE(other.Start());
  // release() hands over ownership before the task is posted, so the unique_ptr here does not
  // delete the manager a second time.
  other.task_runner()->PostTask(
      FROM_HERE, base::Bind(&DeleteMockManager, base::Unretained(manager.release())));
  // Stop joins the thread after its queued task has run, so the deletion is already waiting in
  // this loop when it is run below.
  other.Stop();
  // The deletion waits for this loop; ~AudioManager checks it runs here.
  base::RunLoop().RunUntilIdle();
}

}  // namespace
}  // namespace media
