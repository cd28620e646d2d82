/*
 * Checks the mixer by its sample values and by its behaviour towards clients and sink. The fixture
 * is the pool, handing the same mixer to every input, and also the caller of the render callback
 * that the mixer gave to the mock sink. Every client produces the same sine at the output, so the
 * expected mix is one reference sine times the sum of the volumes playing. The sample tests run
 * for several rate combinations, the behavioural ones for one. Inputs have to be stopped before
 * the fixture goes.
 */
#include "media/base/audio_renderer_mixer.h"

#include <stddef.h>

#include <cmath>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "base/bind.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_renderer_mixer_input.h"
#include "media/base/audio_renderer_mixer_pool.h"
#include "media/base/fake_audio_render_callback.h"
#include "media/base/mock_audio_renderer_sink.h"
#include "url/origin.h"

using testing::_;

namespace media {

namespace {

const int kBitsPerChannel = 16;
const ChannelLayout kChannelLayout = CHANNEL_LAYOUT_STEREO;
const int kHighLatencyBufferSize = 8192;
const int kLowLatencyBufferSize = 256;
// Whole cycles per output buffer: 256 / 4 gives 64 frames a cycle, and every buffer starts at the
// same phase.
const int kSineCycles = 4;

// How many inputs the ManyInput tests use per sample rate.
const int kMixerInputs = 8;
const int kOddMixerInputs = 7;

// The number of times the checks that render repeatedly render.
const int kMixerCycles = 3;

const int kTestInputLower[] = {44100};
const int kTestInputHigher[] = {48000};
const int kTestInput3Rates[] = {22050, 44100, 48000};

// Input sample rates, their count, output rate, epsilon.
typedef std::tuple<const int*, size_t, int, double> AudioRendererMixerTestData;

void LogUma(int /*value*/) {}

ACTION_P(SignalEvent, event) {
  event->Signal();
}

}  // namespace

// Feeds sines through real mixer inputs into one mixer over a mock sink and
// compares the mix with a reference sine scaled by the audible inputs. The
// sink's rendering thread is simulated by calling the mixer's Render().
class AudioRendererMixerTest : public testing::TestWithParam<AudioRendererMixerTestData>,
                               public AudioRendererMixerPool {
 public:
  AudioRendererMixerTest() : epsilon_(std::get<3>(GetParam())), half_fill_(false) {
    const int* const sample_rates = std::get<0>(GetParam());
    const size_t sample_rates_count = std::get<1>(GetParam());
    for (size_t i = 0; i < sample_rates_count; ++i) {
      input_parameters_.push_back(AudioParameters(AudioParameters::AUDIO_PCM_LINEAR,
                                                  kChannelLayout, sample_rates[i],
                                                  kBitsPerChannel, kHighLatencyBufferSize));
    }
    output_parameters_ =
        AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, kChannelLayout,
                        std::get<2>(GetParam()), kBitsPerChannel, kLowLatencyBufferSize);

    EXPECT_CALL(*this, ReturnMixer(_)).Times(testing::AnyNumber());
    sink_ = new MockAudioRendererSink();
    // Set before the mixer exists, because its constructor already uses the sink.
    EXPECT_CALL(*sink_.get(), Start());
    EXPECT_CALL(*sink_.get(), Stop());

    mixer_.reset(new AudioRendererMixer(output_parameters_, sink_, base::Bind(&LogUma)));
    // The mixer has registered itself with the sink by now; the tests render and report errors
    // through this pointer, as the sink would.
    mixer_callback_ = sink_->callback();

    audio_bus_ = AudioBus::Create(output_parameters_);
    expected_audio_bus_ = AudioBus::Create(output_parameters_);

    // 4 / 256 gives a step of 0.015625 cycles per frame.
    expected_callback_.reset(new FakeAudioRenderCallback(
        static_cast<double>(kSineCycles) / output_parameters_.frames_per_buffer(),
        output_parameters_.sample_rate()));
  }

  AudioRendererMixer* GetMixer(int /*owner_id*/, const AudioParameters& /*params*/,
                               AudioLatency::LatencyType /*latency*/,
                               const std::string& /*device_id*/,
                               const url::Origin& /*security_origin*/,
                               OutputDeviceStatus* /*device_status*/) override {
    // One mixer serves all rates and devices. The status is left unset, so SwitchOutputDevice()
    // would see a refusal with this pool.
    return mixer_.get();
  }

  MOCK_METHOD1(ReturnMixer, void(AudioRendererMixer*));
  MOCK_METHOD4(GetOutputDeviceInfo,
               OutputDeviceInfo(int, int, const std::string&, const url::Origin&));

  // Creates the inputs grouped by rate: with three rates and 8 each, indices 0 to 7 run at 22050
  // Hz, 8 to 15 at 44100 Hz and 16 to 23 at 48000 Hz. The step makes up for resampling: at 22050
  // Hz into 48000 Hz, one output buffer takes 256 * 22050 / 48000 = 117.6 input frames, so the
  // step is 4 / 117.6, about 0.034.
  void InitializeInputs(int inputs_per_sample_rate) {
    for (size_t i = 0; i < input_parameters_.size(); ++i) {
      // Each input's sine, once resampled, is exactly the reference sine.
      const double step =
          kSineCycles / static_cast<double>(output_parameters_.frames_per_buffer() *
                                            static_cast<double>(input_parameters_[i].sample_rate()) /
                                            output_parameters_.sample_rate());
      for (int j = 0; j < inputs_per_sample_rate; ++j) {
        fake_callbacks_.push_back(
            std::make_unique<FakeAudioRenderCallback>(step, output_parameters_.sample_rate()));
        mixer_inputs_.push_back(CreateMixerInput());
        // The input keeps a raw pointer to its client; fake_callbacks_ owns it and uses the same
        // index as mixer_inputs_.
        mixer_inputs_.back()->Initialize(input_parameters_[i], fake_callbacks_.back().get());
        mixer_inputs_.back()->SetVolume(1.0f);
      }
    }
  }

  scoped_refptr<AudioRendererMixerInput> CreateMixerInput() {
    return new AudioRendererMixerInput(this, 0, std::string(), url::Origin(),
                                       static_cast<AudioLatency::LatencyType>(3));
  }

  bool ValidateAudioData(int index, int frames, float scale, double epsilon) {
    for (int i = 0; i < audio_bus_->channels(); ++i) {
      for (int j = index; j < frames; j++) {
        // An error is accepted up to epsilon times the larger of scale and 1. With epsilon 0.01,
        // eight inputs at full volume may be off by 0.08, while silence, at scale 0, still gets
        // 0.01 instead of nothing.
        const double error =
            std::fabs(audio_bus_->channel(i)[j] - expected_audio_bus_->channel(i)[j] * scale);
        // The tolerance grows with the number of inputs summed.
        if (error > epsilon * scale && error > epsilon) {
          // Only prints the values: the error already exceeds this bound, so the expectation
          // fails.
          EXPECT_NEAR(expected_audio_bus_->channel(i)[j] * scale, audio_bus_->channel(i)[j],
                      epsilon * scale)
              << " i=" << i << ", j=" << j;
          return false;
        }
      }
    }
    return true;
  }

  bool RenderAndValidateAudioData(float scale) {
    if (half_fill_) {
      for (auto& callback : fake_callbacks_)
        callback->set_half_fill(true);
      expected_callback_->set_half_fill(true);
      // The reference fills only half of its bus, so the rest must not keep older samples.
      expected_audio_bus_->Zero();
    }

    const int frames = mixer_callback_->Render(base::TimeDelta(), base::TimeTicks::Now(), 0,
                                               audio_bus_.get());
    // The mixer has to report a full buffer even when no input plays or the clients fill only
    // half.
    if (frames != audio_bus_->frames())
      return false;

    // The reference advances once per render, also while the inputs are silent. That does not put
    // it out of step, because each buffer is 4 whole cycles.
    expected_callback_->Render(base::TimeDelta(), base::TimeTicks::Now(), 0,
                               expected_audio_bus_.get());

    // Half-filled inputs are not in phase with the reference; only the
    // render itself is checked.
    if (half_fill_)
      return ValidateAudioData(0, frames, 0, std::numeric_limits<double>::max());
    return ValidateAudioData(0, frames, scale, epsilon_);
  }

  // The mixer must overwrite these with silence.
  void FillAudioData(float value) {
    for (int i = 0; i < audio_bus_->channels(); ++i)
      std::fill(audio_bus_->channel(i), audio_bus_->channel(i) + audio_bus_->frames(), value);
  }

  // Starting an input registers it but does not add it to the mix, so the output stays silent with
  // none, with the even-indexed ones and with all of them started.
  void StartTest(int inputs) {
    InitializeInputs(inputs);
    FillAudioData(1.0f);
    EXPECT_TRUE(RenderAndValidateAudioData(0.0f));
    for (size_t i = 0; i < mixer_inputs_.size(); i += 2)
      mixer_inputs_[i]->Start();
    FillAudioData(1.0f);
    EXPECT_TRUE(RenderAndValidateAudioData(0.0f));
    for (size_t i = 1; i < mixer_inputs_.size(); i += 2)
      mixer_inputs_[i]->Start();
    FillAudioData(1.0f);
    EXPECT_TRUE(RenderAndValidateAudioData(0.0f));
    StopAll();
  }

  // Equal sines at volume 1 add up, so the scale is the number of inputs: three rates with 8 each
  // expect 24 times the reference.
  void PlayTest(int inputs) {
    InitializeInputs(inputs);
    StartAndPlayAll();
    for (int i = 0; i < kMixerCycles; ++i)
      ASSERT_TRUE(RenderAndValidateAudioData(mixer_inputs_.size()));
    StopAll();
  }

  // Input i of n plays at volume i / n. Eight inputs sum to (0 + 1 + ... + 7) / 8 = 3.5; a single
  // input plays at 0, so silence is expected.
  void PlayVolumeAdjustedTest(int inputs) {
    InitializeInputs(inputs);
    StartAndPlayAll();
    float total_scale = 0;
    for (size_t i = 0; i < mixer_inputs_.size(); ++i) {
      const float volume = static_cast<float>(i) / mixer_inputs_.size();
      total_scale += volume;
      EXPECT_TRUE(mixer_inputs_[i]->SetVolume(volume));
    }
    for (int i = 0; i < kMixerCycles; ++i)
      ASSERT_TRUE(RenderAndValidateAudioData(total_scale));
    StopAll();
  }

  void PlayPartialRenderTest(int inputs) {
    InitializeInputs(inputs);
    StartAndPlayAll();
    half_fill_ = true;
    ASSERT_TRUE(RenderAndValidateAudioData(mixer_inputs_.size()));
    StopAll();
  }

  // Inputs are paused by position in the whole list, not per rate.
  void PauseTest(int inputs) {
    InitializeInputs(inputs);
    StartAndPlayAll();
    for (size_t i = 0; i < mixer_inputs_.size(); i += 2)
      mixer_inputs_[i]->Pause();
    // Integer division matches the loop above: of 3 inputs, indices 0 and 2 are paused and 3 / 2 =
    // 1 plays; a lone input leaves silence.
    const int playing = static_cast<int>(mixer_inputs_.size()) / 2;
    for (int i = 0; i < kMixerCycles; ++i)
      ASSERT_TRUE(RenderAndValidateAudioData(playing));
    StopAll();
  }

  // Inputs that were started and stopped without playing must leave nothing behind in the mix.
  // They are already stopped, so no StopAll() follows.
  void StopTest(int inputs) {
    InitializeInputs(inputs);
    for (auto& input : mixer_inputs_) {
      input->Start();
      input->Stop();
    }
    FillAudioData(1.0f);
    EXPECT_TRUE(RenderAndValidateAudioData(0.0f));
  }

  void MixedStopPlayTest(int inputs) {
    InitializeInputs(inputs);
    for (auto& input : mixer_inputs_)
      input->Start();
    // Works in pairs: the even-indexed input stops and its odd neighbour plays. With 7 inputs,
    // indices 1, 3 and 5 play and index 6 is stopped after the loop; floor(7 / 2) gives the same
    // 3.
    for (size_t i = 1; i < mixer_inputs_.size(); i += 2) {
      mixer_inputs_[i - 1]->Stop();
      mixer_inputs_[i]->Play();
    }
    if (mixer_inputs_.size() % 2)
      mixer_inputs_.back()->Stop();
    ASSERT_TRUE(RenderAndValidateAudioData(
        std::max(1.0f, static_cast<float>(std::floor(mixer_inputs_.size() / 2.0f)))));
    for (size_t i = 1; i < mixer_inputs_.size(); i += 2)
      mixer_inputs_[i]->Stop();
  }

  void StartAndPlayAll() {
    for (auto& input : mixer_inputs_) {
      input->Start();
      input->Play();
    }
  }

  // Inputs already stopped by a test may be included, since a second Stop() does nothing.
  void StopAll() {
    for (auto& input : mixer_inputs_)
      input->Stop();
  }

 protected:
  ~AudioRendererMixerTest() override {}

  scoped_refptr<MockAudioRendererSink> sink_;
  std::unique_ptr<AudioRendererMixer> mixer_;
  AudioRendererSink::RenderCallback* mixer_callback_;
  std::vector<AudioParameters> input_parameters_;
  AudioParameters output_parameters_;
  std::unique_ptr<AudioBus> audio_bus_;
  std::unique_ptr<AudioBus> expected_audio_bus_;
  // Declared after mixer_, so the inputs are destroyed first, and each must be stopped by then.
  std::vector<scoped_refptr<AudioRendererMixerInput>> mixer_inputs_;
  std::vector<std::unique_ptr<FakeAudioRenderCallback>> fake_callbacks_;
  std::unique_ptr<FakeAudioRenderCallback> expected_callback_;
  double epsilon_;
  bool half_fill_;
};

// Same fixture under another name, so that these tests can be instantiated with a single parameter
// set.
class AudioRendererMixerBehavioralTest : public AudioRendererMixerTest {};

TEST_P(AudioRendererMixerTest, NoInputs) {
  FillAudioData(1.0f);
  EXPECT_TRUE(RenderAndValidateAudioData(0.0f));
}

TEST_P(AudioRendererMixerTest, OneInputStart) {
  StartTest(1);
}

TEST_P(AudioRendererMixerTest, ManyInputStart) {
  StartTest(kMixerInputs);
}

// One input per rate, so the three-rate set still mixes three.
TEST_P(AudioRendererMixerTest, OneInputPlay) {
  PlayTest(1);
}

TEST_P(AudioRendererMixerTest, ManyInputPlay) {
  PlayTest(kMixerInputs);
}

TEST_P(AudioRendererMixerTest, OneInputPlayVolumeAdjusted) {
  PlayVolumeAdjustedTest(1);
}

TEST_P(AudioRendererMixerTest, ManyInputPlayVolumeAdjusted) {
  PlayVolumeAdjustedTest(kMixerInputs);
}

TEST_P(AudioRendererMixerTest, OneInputPlayPartialRender) {
  PlayPartialRenderTest(1);
}

TEST_P(AudioRendererMixerTest, ManyInputPlayPartialRender) {
  PlayPartialRenderTest(kMixerInputs);
}

TEST_P(AudioRendererMixerTest, OneInputPause) {
  PauseTest(1);
}

TEST_P(AudioRendererMixerTest, ManyInputPause) {
  PauseTest(kMixerInputs);
}

TEST_P(AudioRendererMixerTest, OneInputStop) {
  StopTest(1);
}

TEST_P(AudioRendererMixerTest, ManyInputStop) {
  StopTest(kMixerInputs);
}

TEST_P(AudioRendererMixerTest, ManyInputMixedStopPlay) {
  MixedStopPlayTest(kMixerInputs);
}

TEST_P(AudioRendererMixerTest, ManyInputMixedStopPlayOdd) {
  MixedStopPlayTest(kOddMixerInputs);
}

TEST_P(AudioRendererMixerBehavioralTest, OnRenderError) {
  InitializeInputs(kMixerInputs);
  for (size_t i = 0; i < mixer_inputs_.size(); ++i) {
    mixer_inputs_[i]->Start();
    mixer_inputs_[i]->Play();
    EXPECT_CALL(*fake_callbacks_[i], OnRenderError()).Times(1);
  }
  mixer_callback_->OnRenderError();
  StopAll();
}

// Inputs that are started but not playing hear about errors too.
TEST_P(AudioRendererMixerBehavioralTest, OnRenderErrorPausedInput) {
  InitializeInputs(kMixerInputs);
  for (size_t i = 0; i < mixer_inputs_.size(); ++i) {
    mixer_inputs_[i]->Start();
    EXPECT_CALL(*fake_callbacks_[i], OnRenderError()).Times(1);
  }
  mixer_callback_->OnRenderError();
  StopAll();
}

// A client that stops its input in reaction to an error takes the mixer's
// lock; the errors are delivered without it, so nothing deadlocks, and a
// callback unregistered by an earlier one is not run.
TEST_P(AudioRendererMixerBehavioralTest, ClientsMayStopInputsOnError) {
  InitializeInputs(2);
  for (auto& input : mixer_inputs_) {
    input->Start();
    input->Play();
  }
  // Relies on input 0, registered first, being told first. Its client stops both inputs on the
  // delivering thread, which must not wait for its own delivery to end.
  EXPECT_CALL(*fake_callbacks_[0], OnRenderError()).WillOnce(testing::Invoke([this]() {
    mixer_inputs_[0]->Stop();
    mixer_inputs_[1]->Stop();
  }));
  EXPECT_CALL(*fake_callbacks_[1], OnRenderError()).Times(0);
  mixer_callback_->OnRenderError();

  FillAudioData(1.0f);
  EXPECT_TRUE(RenderAndValidateAudioData(0.0f));
}

// An input stopped on another thread while the sink's thread delivers an
// error waits until the delivery is over, so no callback runs after its
// input has gone.
TEST_P(AudioRendererMixerBehavioralTest, StopWaitsForErrorDelivery) {
  InitializeInputs(2);
  for (auto& input : mixer_inputs_)
    input->Start();

  // All four events reset manually, so a signal sent before the wait is kept and IsSignaled() does
  // not consume it.
  base::WaitableEvent in_callback(base::WaitableEvent::ResetPolicy::MANUAL,
                                  base::WaitableEvent::InitialState::NOT_SIGNALED);
  base::WaitableEvent release(base::WaitableEvent::ResetPolicy::MANUAL,
                              base::WaitableEvent::InitialState::NOT_SIGNALED);
  base::WaitableEvent stop_called(base::WaitableEvent::ResetPolicy::MANUAL,
                                  base::WaitableEvent::InitialState::NOT_SIGNALED);
  base::WaitableEvent stopped(base::WaitableEvent::ResetPolicy::MANUAL,
                              base::WaitableEvent::InitialState::NOT_SIGNALED);
  // Holds the render thread inside the delivery until the test has got the other thread to stop
  // input 1.
  EXPECT_CALL(*fake_callbacks_[0], OnRenderError()).WillOnce(testing::Invoke([&]() {
    in_callback.Signal();
    release.Wait();
  }));
  // Still registered when its turn comes, and its Stop() not yet returned.
  EXPECT_CALL(*fake_callbacks_[1], OnRenderError()).WillOnce(testing::Invoke([&]() {
    EXPECT_FALSE(stopped.IsSignaled());
  }));

  base::Thread render_thread("render");
  base::Thread owner_thread("owner");
  ASSERT_TRUE(render_thread.Start());
  ASSERT_TRUE(owner_thread.Start());
  render_thread.task_runner()->PostTask(
      FROM_HERE, base::Bind(&AudioRendererSink::RenderCallback::OnRenderError,
                            base::Unretained(mixer_callback_)));
  // Without this wait, Stop() could run before the delivery begins and unregister the callback,
  // and client 1 would never be called.
  in_callback.Wait();
  owner_thread.task_runner()->PostTask(
      FROM_HERE, base::Bind(
                     [](AudioRendererMixerInput* input, base::WaitableEvent* called,
                        base::WaitableEvent* done) {
                       // Signalled ahead of Stop(), which blocks: the test releases the delivery
                       // only after this event, so signalling later would deadlock.
                       called->Signal();
                       input->Stop();
                       done->Signal();
                     },
                     base::Unretained(mixer_inputs_[1].get()), &stop_called, &stopped));
  // The delivery goes on only once the Stop() has begun.
  stop_called.Wait();
  release.Signal();
  stopped.Wait();
  // Joining both threads here keeps the events on this stack alive for as long as the tasks use
  // them.
  render_thread.Stop();
  owner_thread.Stop();
  mixer_inputs_[0]->Stop();
}

TEST_P(AudioRendererMixerBehavioralTest, UnknownErrorCallbackIsFatal) {
  EXPECT_DEATH(mixer_->RemoveErrorCallback(base::Bind(&LogUma, 1)), "Check failed: false");
}

// The sink is paused once nothing has played for the pause delay, and
// played again when an input starts playing.
TEST_P(AudioRendererMixerBehavioralTest, MixerPausesStream) {
  const base::TimeDelta kPauseTime = base::TimeDelta::FromMilliseconds(500);
  // Only a bound against a hang: the loop ends on the event.
  const base::TimeDelta kTestTimeout = base::TimeDelta::FromSeconds(60);
  mixer_->set_pause_delay_for_testing(kPauseTime);

  base::WaitableEvent pause_event(base::WaitableEvent::ResetPolicy::MANUAL,
                                  base::WaitableEvent::InitialState::NOT_SIGNALED);
  // Once before any input has played and once after the input has played and paused.
  EXPECT_CALL(*sink_.get(), Pause()).Times(2).WillRepeatedly(SignalEvent(&pause_event));
  InitializeInputs(1);

  // Renders as the sink would until the mixer pauses it.
  auto render_until_paused = [&]() {
    const base::TimeTicks start_time = base::TimeTicks::Now();
    while (true) {
      mixer_callback_->Render(base::TimeDelta(), base::TimeTicks::Now(), 0, audio_bus_.get());
      // Waiting 20 ms between renders paces the loop at roughly 25 renders per pause delay, and
      // the event ends the wait early.
      if (pause_event.TimedWait(base::TimeDelta::FromMilliseconds(20)))
        return;
      ASSERT_LT(base::TimeTicks::Now() - start_time, kTestTimeout);
    }
  };

  render_until_paused();

  // The event stays signalled otherwise, and the second loop would end after one render.
  pause_event.Reset();
  mixer_inputs_[0]->Start();
  EXPECT_CALL(*sink_.get(), Play());
  mixer_inputs_[0]->Play();
  mixer_inputs_[0]->Pause();

  render_until_paused();

  mixer_inputs_[0]->Stop();
}

// No resampling; resampling up and down; three rates into one.
INSTANTIATE_TEST_SUITE_P(
    AudioRendererMixerTest, AudioRendererMixerTest,
    testing::Values(std::make_tuple(kTestInputLower, 1, 44100, 0.00000048),
                    std::make_tuple(kTestInputLower, 1, 48000, 0.01),
                    std::make_tuple(kTestInputHigher, 1, 44100, 0.01),
                    std::make_tuple(kTestInput3Rates, 3, 48000, 0.01)));

// These tests do not depend on the rates, so one set without resampling is enough.
INSTANTIATE_TEST_SUITE_P(, AudioRendererMixerBehavioralTest,
                         testing::Values(std::make_tuple(kTestInputLower, 1, 44100, 0.00000048)));

}  // namespace media
