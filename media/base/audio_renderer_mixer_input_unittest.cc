/*
 * Drives an AudioRendererMixerInput through its states and checks what it asks of the pool, the
 * mixer and the client. The fixture is the pool itself, so it can hand out real mixers, refuse
 * devices and record device queries. Tests call ProvideInput() themselves in place of a sink's
 * rendering thread. A test that starts an input has to stop it again, since the input's destructor
 * checks for that and the fixture expects every borrowed mixer back.
 */
#include "media/base/audio_renderer_mixer_input.h"

#include <memory>
#include <string>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_renderer_mixer.h"
#include "media/base/audio_renderer_mixer_pool.h"
#include "media/base/fake_audio_render_callback.h"
#include "media/base/mock_audio_renderer_sink.h"
#include "url/origin.h"

using testing::_;

namespace media {

namespace {

const int kSampleRate = 48000;
const int kBufferSize = 8192;
const ChannelLayout kChannelLayout = CHANNEL_LAYOUT_STEREO;
const char kDefaultDeviceId[] = "default";
const char kAnotherDeviceId[] = "another";
const char kNonexistentDeviceId[] = "nonexistent";
const char kUnauthorizedDeviceId[] = "unauthorized";

void LogUma(int /*value*/) {}

}  // namespace

// Plays the mixer pool: real mixers over mock sinks, one for the default
// device and one for any other, and refusals for two special ids. Every
// mixer handed out must be given back exactly once.
class AudioRendererMixerInputTest : public testing::Test, public AudioRendererMixerPool {
 public:
  AudioRendererMixerInputTest() {
    audio_parameters_ = AudioParameters(AudioParameters::AUDIO_PCM_LINEAR, kChannelLayout,
                                        kSampleRate, 16, kBufferSize);
    CreateMixerInput(kDefaultDeviceId);
    // Step 0 gives silent but completely filled buffers; a test that needs real samples swaps the
    // callback before Initialize(), which passes on the raw pointer.
    fake_callback_.reset(new FakeAudioRenderCallback(0, kSampleRate));
    audio_bus_ = AudioBus::Create(audio_parameters_);
  }

  void CreateMixerInput(const std::string& device_id) {
    // Replacing mixer_input_ drops the last reference to the previous input, so that one must be
    // stopped by then. The fixture's GetMixer() ignores the owner id and the latency.
    mixer_input_ = new AudioRendererMixerInput(this, 42, device_id, url::Origin(),
                                               static_cast<AudioLatency::LatencyType>(3));
  }

  AudioRendererMixer* GetMixer(int /*owner_id*/, const AudioParameters& params,
                               AudioLatency::LatencyType /*latency*/,
                               const std::string& device_id,
                               const url::Origin& /*security_origin*/,
                               OutputDeviceStatus* device_status) override {
    EXPECT_TRUE(params.IsValid());
    if (device_id == kNonexistentDeviceId || device_id == kUnauthorizedDeviceId) {
      // Start() passes no status pointer, while SwitchOutputDevice() does.
      if (device_status) {
        *device_status = device_id == kNonexistentDeviceId
                             ? OUTPUT_DEVICE_STATUS_ERROR_NOT_FOUND
                             : OUTPUT_DEVICE_STATUS_ERROR_NOT_AUTHORIZED;
      }
      return nullptr;
    }

    // The default device uses slot 0, any other accepted id slot 1.
    const size_t idx = device_id == kDefaultDeviceId ? 0 : 1;
    // A slot's mixer is created on first use and kept for the rest of the test, so a later request
    // for the same device gets the same mixer.
    if (!mixers_[idx]) {
      sinks_[idx] = new MockAudioRendererSink(device_id, OUTPUT_DEVICE_STATUS_OK);
      // Each sink is to be started and stopped once over the mixer's whole life, however often
      // inputs come and go.
      EXPECT_CALL(*(sinks_[idx].get()), Start());
      EXPECT_CALL(*(sinks_[idx].get()), Stop());
      mixers_[idx].reset(new AudioRendererMixer(audio_parameters_, sinks_[idx].get(),
                                                base::Bind(&LogUma)));
    }
    // Adds one expected return for each hand-out; gmock reports a missing one when the fixture is
    // destroyed.
    EXPECT_CALL(*this, ReturnMixer(mixers_[idx].get()));
    if (device_status)
      *device_status = OUTPUT_DEVICE_STATUS_OK;
    return mixers_[idx].get();
  }

  OutputDeviceInfo GetOutputDeviceInfo(int /*owner_id*/, int session_id,
                                       const std::string& device_id,
                                       const url::Origin& /*security_origin*/) override {
    EXPECT_EQ(0, session_id);
    OutputDeviceStatus status = OUTPUT_DEVICE_STATUS_OK;
    if (device_id == kNonexistentDeviceId)
      status = OUTPUT_DEVICE_STATUS_ERROR_NOT_FOUND;
    else if (device_id == kUnauthorizedDeviceId)
      status = OUTPUT_DEVICE_STATUS_ERROR_NOT_AUTHORIZED;
    // Recorded through a mock, so tests can tell whether the pool was asked or the mixer's sink
    // answered.
    GetOutputDeviceInfoCalled(device_id);
    return OutputDeviceInfo(device_id, status, AudioParameters::UnavailableDeviceParams());
  }

  double ProvideInput() { return mixer_input_->ProvideInput(audio_bus_.get(), 0); }

  void Initialize() { mixer_input_->Initialize(audio_parameters_, fake_callback_.get()); }

  // Runs synchronously inside SwitchOutputDevice(); the run loop that
  // follows returns at once.
  void SwitchOutputDevice(const std::string& device_id) {
    base::RunLoop run_loop;
    mixer_input_->SwitchOutputDevice(
        device_id, url::Origin(),
        base::Bind(&AudioRendererMixerInputTest::SwitchCallback, base::Unretained(this),
                   &run_loop));
    run_loop.Run();
  }

  void SwitchCallback(base::RunLoop* loop, OutputDeviceStatus result) {
    SwitchCallbackCalled(result);
    loop->Quit();
  }

  AudioRendererMixer* GetInputMixer() { return mixer_input_->mixer_for_testing(); }

  MOCK_METHOD1(GetOutputDeviceInfoCalled, void(const std::string&));
  MOCK_METHOD1(ReturnMixer, void(AudioRendererMixer*));
  MOCK_METHOD1(SwitchCallbackCalled, void(OutputDeviceStatus));

 protected:
  ~AudioRendererMixerInputTest() override {}

  // RunLoop needs a message loop on the test's thread.
  base::MessageLoop message_loop_;
  AudioParameters audio_parameters_;
  scoped_refptr<MockAudioRendererSink> sinks_[2];
  std::unique_ptr<AudioRendererMixer> mixers_[2];
  // Declared after mixers_ and therefore destroyed before them.
  scoped_refptr<AudioRendererMixerInput> mixer_input_;
  std::unique_ptr<FakeAudioRenderCallback> fake_callback_;
  std::unique_ptr<AudioBus> audio_bus_;
};

// Before Start() the pool describes the device; afterwards the mixer's
// sink does.
TEST_F(AudioRendererMixerInputTest, GetDeviceInfo) {
  EXPECT_CALL(*this, GetOutputDeviceInfoCalled(kDefaultDeviceId)).Times(1);
  Initialize();
  mixer_input_->GetOutputDeviceInfo();
  mixer_input_->Start();
  EXPECT_EQ(kDefaultDeviceId, mixer_input_->GetOutputDeviceInfo().device_id());
  mixer_input_->Stop();
}

// With step 0 the callback writes silence but fills every frame, so the
// volume comes back.
TEST_F(AudioRendererMixerInputTest, GetSetVolume) {
  Initialize();
  mixer_input_->Start();
  mixer_input_->Play();
  EXPECT_DOUBLE_EQ(ProvideInput(), 1);
  const double kVolume = 0.5;
  EXPECT_TRUE(mixer_input_->SetVolume(kVolume));
  EXPECT_DOUBLE_EQ(ProvideInput(), kVolume);
  mixer_input_->Stop();
}

// What the client leaves unfilled is silence; an input that filled nothing
// contributes nothing.
TEST_F(AudioRendererMixerInputTest, ProvideInputZeroesTheRest) {
  // A non-zero step gives audible samples, so the rendered half differs from the silence after it.
  fake_callback_.reset(new FakeAudioRenderCallback(0.01, kSampleRate));
  Initialize();
  // No Start() is needed: ProvideInput() uses just the client and the format. Of 8192 frames the
  // client fills 4096, and frames 4096 to 8191 must be cleared of the 1.0 written below.
  fake_callback_->set_half_fill(true);
  for (int ch = 0; ch < audio_bus_->channels(); ++ch)
    std::fill(audio_bus_->channel(ch), audio_bus_->channel(ch) + audio_bus_->frames(), 1.0f);
  EXPECT_DOUBLE_EQ(1, ProvideInput());
  EXPECT_NE(0, audio_bus_->channel(0)[1]);
  for (int i = audio_bus_->frames() / 2; i < audio_bus_->frames(); ++i)
    ASSERT_EQ(0, audio_bus_->channel(1)[i]) << i;

  // Half of one frame rounds down to zero frames, which takes the path for a client that produced
  // nothing: the volume is 1, but 0 is returned.
  std::unique_ptr<AudioBus> one_frame = AudioBus::Create(2, 1);
  EXPECT_DOUBLE_EQ(0, mixer_input_->ProvideInput(one_frame.get(), 0));
  EXPECT_TRUE(one_frame->AreFramesZero());
}

TEST_F(AudioRendererMixerInputTest, StartPlayPauseStopPlaying) {
  Initialize();
  mixer_input_->Start();
  mixer_input_->Play();
  EXPECT_DOUBLE_EQ(ProvideInput(), 1);
  // Pause() leaves the mix but keeps the mixer, so Play() can rejoin without asking the pool.
  mixer_input_->Pause();
  mixer_input_->Play();
  EXPECT_DOUBLE_EQ(ProvideInput(), 1);
  mixer_input_->Stop();
}

// Stop() is safe in any state; Start() and Initialize() are allowed again
// after it.
TEST_F(AudioRendererMixerInputTest, StopInAnyState) {
  mixer_input_->Stop();
  CreateMixerInput(kDefaultDeviceId);
  Initialize();
  mixer_input_->Stop();
  mixer_input_->Start();
  mixer_input_->Stop();
  // Would fail its check on started_ had the Stop() before it not cleared the flag.
  Initialize();
  mixer_input_->Stop();
  mixer_input_->Stop();
}

TEST_F(AudioRendererMixerInputTest, SwitchOutputDevice) {
  // With a mixer held, the status comes from GetMixer(), so the pool is not queried separately.
  EXPECT_CALL(*this, GetOutputDeviceInfoCalled(_)).Times(0);
  Initialize();
  mixer_input_->Start();
  mixer_input_->Play();
  AudioRendererMixer* old_mixer = GetInputMixer();
  EXPECT_EQ(old_mixer, mixers_[0].get());
  EXPECT_CALL(*this, SwitchCallbackCalled(OUTPUT_DEVICE_STATUS_OK));
  // Inside this call the new mixer is borrowed, then the old one returned; the final Stop()
  // returns the new one.
  SwitchOutputDevice(kAnotherDeviceId);
  AudioRendererMixer* new_mixer = GetInputMixer();
  EXPECT_EQ(new_mixer, mixers_[1].get());
  EXPECT_NE(old_mixer, new_mixer);
  // Still playing, now on the new mixer.
  EXPECT_DOUBLE_EQ(ProvideInput(), 1);
  mixer_input_->Stop();
}

// The same id succeeds without asking the pool, whatever the origin.
TEST_F(AudioRendererMixerInputTest, SwitchOutputDeviceToSameDevice) {
  EXPECT_CALL(*this, GetOutputDeviceInfoCalled(_)).Times(0);
  EXPECT_CALL(*this, SwitchCallbackCalled(OUTPUT_DEVICE_STATUS_OK));
  Initialize();
  mixer_input_->Start();
  AudioRendererMixer* old_mixer = GetInputMixer();
  SwitchOutputDevice(kDefaultDeviceId);
  EXPECT_EQ(old_mixer, GetInputMixer());
  mixer_input_->Stop();
}

// A refused device reports the pool's status and keeps the old mixer.
TEST_F(AudioRendererMixerInputTest, SwitchOutputDeviceToRefusedDevice) {
  EXPECT_CALL(*this, GetOutputDeviceInfoCalled(_)).Times(0);
  Initialize();
  mixer_input_->Start();
  AudioRendererMixer* old_mixer = GetInputMixer();
  EXPECT_CALL(*this, SwitchCallbackCalled(OUTPUT_DEVICE_STATUS_ERROR_NOT_FOUND));
  SwitchOutputDevice(kNonexistentDeviceId);
  EXPECT_CALL(*this, SwitchCallbackCalled(OUTPUT_DEVICE_STATUS_ERROR_NOT_AUTHORIZED));
  SwitchOutputDevice(kUnauthorizedDeviceId);
  EXPECT_EQ(old_mixer, GetInputMixer());
  // The refused requests handed out nothing, so one mixer is to be returned.
  mixer_input_->Stop();
}

// Without a mixer the pool is only asked about the device; the next Start()
// uses it.
TEST_F(AudioRendererMixerInputTest, SwitchOutputDeviceBeforeStart) {
  EXPECT_CALL(*this, GetOutputDeviceInfoCalled(kAnotherDeviceId));
  EXPECT_CALL(*this, SwitchCallbackCalled(OUTPUT_DEVICE_STATUS_OK));
  SwitchOutputDevice(kAnotherDeviceId);
  Initialize();
  mixer_input_->Start();
  EXPECT_EQ(mixers_[1].get(), GetInputMixer());
  mixer_input_->Stop();
}

// Stop() drops the mixer but keeps format and client: the switch takes the path without a mixer,
// and Start() works without another Initialize().
TEST_F(AudioRendererMixerInputTest, SwitchOutputDeviceAfterStopBeforeRestart) {
  EXPECT_CALL(*this, GetOutputDeviceInfoCalled(kAnotherDeviceId));
  Initialize();
  mixer_input_->Start();
  mixer_input_->Stop();
  EXPECT_CALL(*this, SwitchCallbackCalled(OUTPUT_DEVICE_STATUS_OK));
  SwitchOutputDevice(kAnotherDeviceId);
  mixer_input_->Start();
  EXPECT_EQ(mixers_[1].get(), GetInputMixer());
  mixer_input_->Stop();
}

// A device refused at Start() is reported once through the client; Play()
// and Pause() do nothing until the input is stopped.
TEST_F(AudioRendererMixerInputTest, CreateWithInvalidDevice) {
  // This query comes from the switch at the end, which finds no mixer held.
  EXPECT_CALL(*this, GetOutputDeviceInfoCalled(kDefaultDeviceId));
  mixer_input_->Stop();
  CreateMixerInput(kNonexistentDeviceId);
  EXPECT_CALL(*fake_callback_, OnRenderError());
  Initialize();
  mixer_input_->Start();
  mixer_input_->Play();
  mixer_input_->Pause();
  EXPECT_CALL(*this, SwitchCallbackCalled(_));
  SwitchOutputDevice(kDefaultDeviceId);
  // The switch only stored the new id; a mixer would be borrowed by the next Start().
  EXPECT_FALSE(GetInputMixer());
  // Still needed after a refused Start(), which leaves started_ set.
  mixer_input_->Stop();
}

TEST_F(AudioRendererMixerInputTest, MisuseIsFatal) {
  // EXPECT_DEATH runs the statement in a child process, so this input stays unstarted in the test
  // itself.
  EXPECT_DEATH(mixer_input_->Start(), "Check failed: callback_");
  Initialize();
  mixer_input_->Start();
  // Both started_ and mixer_ are set by now; started_ is checked first and so appears in the
  // message.
  EXPECT_DEATH(Initialize(), "Check failed: !started_");
  mixer_input_->Stop();
}

}  // namespace media
