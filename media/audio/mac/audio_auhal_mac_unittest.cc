/*
 * Drives the output stream through its whole life against simulated CoreAudio hardware, with no
 * real device or audio thread pacing it. A test makes a stream from the fixture's manager, opens
 * it, starts it with a source and then calls RunIoCycle, which asks the unit for a chosen frame
 * count at a chosen sample time. The pulls have reached the source by the time that call returns,
 * so results can be checked straight after it. Glitch totals come out as a log message at Stop,
 * which the fixture keeps. Streams are raw pointers, and Close is what ends each one, even when
 * Open has failed.
 */
#include "media/audio/mac/audio_auhal_mac.h"

#include <math.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/power_monitor/power_observer.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/simple_test_tick_clock.h"
#include "base/test/test_message_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/audio/audio_io.h"
#include "media/audio/audio_manager.h"
#include "media/audio/audio_test_util.h"
#include "media/audio/mac/allocation_counter_test_util.h"
#include "media/audio/mac/audio_manager_mac.h"
#include "media/audio/mock_audio_source_callback.h"
#include "media/base/audio_bus.h"
#include "platform/core_audio/sim_audio_hardware.h"

using testing::_;
using testing::DoAll;
using testing::Return;

namespace media {

namespace {

// Silences the destination bus, which is the fourth argument of OnMoreData; an action used on a
// method with other arguments would not fit.
ACTION(ZeroBuffer) {
  arg3->Zero();
}

// Tests for equality after the increment, so the event is signalled once, on exactly the given
// call, and not again on later ones.
ACTION_P3(MaybeSignalEvent, counter, signal_at_count, event) {
  if (++(*counter) == signal_at_count)
    event->Signal();
}

// Both time stamps are marked usable. Leaving out the sample time flag switches gap detection off,
// which the glitch test relies on in its last part.
const UInt32 kValid = kAudioTimeStampSampleTimeValid | kAudioTimeStampHostTimeValid;

// A source without gmock, whose bookkeeping would allocate.
class SilentSource : public AudioOutputStream::AudioSourceCallback {
 public:
  int OnMoreData(base::TimeDelta, base::TimeTicks, int, AudioBus* dest) override {
    dest->Zero();
    ++calls;
    return dest->frames();
  }
  void OnError(AudioOutputStream*) override {}

  int calls = 0;
};

}  // namespace

// Member order matters: the simulated hardware must exist before the manager, and the message loop
// before the manager too, because the constructor fetches the current thread's task runner to
// create it.
class AUHALStreamTest : public testing::Test {
 public:
  AUHALStreamTest()
      : message_loop_(base::MessageLoop::TYPE_UI),
        manager_(AudioManager::CreateForTesting(base::ThreadTaskRunnerHandle::Get())) {
    base::RunLoop().RunUntilIdle();
  }

  // The manager goes first, while the loop and the log string are still alive, and the loop then
  // runs whatever tasks the shutdown posted.
  ~AUHALStreamTest() override {
    manager_.reset();
    base::RunLoop().RunUntilIdle();
  }

  AudioOutputStream* Create() {
    return manager_->MakeAudioOutputStream(
        manager_->GetDefaultOutputStreamParameters(), "",
        base::Bind(&AUHALStreamTest::OnLogMessage, base::Unretained(this)));
  }

  // The cast is unchecked, so the parameters must be ones for which the manager makes an
  // AUHALStream; the callers here all pass the low-latency format.
  AUHALStream* CreateWith(const AudioParameters& params) {
    return static_cast<AUHALStream*>(manager_->MakeAudioOutputStream(
        params, "", base::Bind(&AUHALStreamTest::OnLogMessage, base::Unretained(this))));
  }

  bool OutputDevicesAvailable() { return manager_->HasAudioOutputDevices(); }

  // Keeps just the latest message. It is bound unretained, so the fixture has to outlive every
  // stream that may log.
  void OnLogMessage(const std::string& message) { log_message_ = message; }

  static AudioUnit UnitOf(AudioOutputStream* stream) {
    return static_cast<AUHALStream*>(stream)->audio_unit();
  }

  // Reads a private member on behalf of the tests. The stream befriends the fixture, and
  // friendship does not extend to the classes TEST_F derives from it.
  static bool DeferredStartPending(AUHALStream* stream) {
    return !stream->deferred_start_cb_.IsCancelled();
  }

 protected:
  ScopedSimAudioHardware hardware_;
  base::TestMessageLoop message_loop_;
  ScopedAudioManagerPtr manager_;
  MockAudioSourceCallback source_;
  std::string log_message_;
};

TEST_F(AUHALStreamTest, HardwareSampleRate) {
  ABORT_AUDIO_TEST_IF_NOT(OutputDevicesAvailable());
  const AudioParameters preferred_params = manager_->GetDefaultOutputStreamParameters();
  EXPECT_GE(preferred_params.sample_rate(), 16000);
  EXPECT_LE(preferred_params.sample_rate(), 192000);
}

TEST_F(AUHALStreamTest, CreateClose) {
  ABORT_AUDIO_TEST_IF_NOT(OutputDevicesAvailable());
  // A stream that was never opened must still accept Close.
  Create()->Close();
}

TEST_F(AUHALStreamTest, CreateOpenClose) {
  ABORT_AUDIO_TEST_IF_NOT(OutputDevicesAvailable());
  AudioOutputStream* stream = Create();
  EXPECT_TRUE(stream->Open());
  stream->Close();
}

TEST_F(AUHALStreamTest, CreateOpenStartStopClose) {
  ABORT_AUDIO_TEST_IF_NOT(OutputDevicesAvailable());
  AudioOutputStream* stream = Create();
  EXPECT_TRUE(stream->Open());

  base::WaitableEvent event(base::WaitableEvent::ResetPolicy::AUTOMATIC,
                            base::WaitableEvent::InitialState::NOT_SIGNALED);
  int callback_counter = 0;
  EXPECT_CALL(source_, OnMoreData(_, _, _, _))
      .Times(2)
      .WillRepeatedly(
          DoAll(ZeroBuffer(), MaybeSignalEvent(&callback_counter, 2, &event), Return(0)));
  EXPECT_CALL(source_, OnError(_)).Times(0);
  stream->Start(&source_);
  const AudioParameters params = manager_->GetDefaultOutputStreamParameters();
  const UInt32 frames = params.frames_per_buffer();
  // Sample times advance by exactly one buffer per cycle, and each cycle asks for the stream's own
  // buffer size, so two cycles give the two pulls expected above.
  for (UInt32 i = 0; i < 2; ++i)
    EXPECT_EQ(noErr, RunIoCycle(UnitOf(stream), frames, (i + 1) * frames, kValid));
  event.Wait();
  stream->Stop();
  stream->Close();
  EXPECT_FALSE(log_message_.empty());
}

TEST_F(AUHALStreamTest, OpenRefusesChannelsAndRatesTheDeviceLacks) {
  struct {
    AudioParameters params;
    bool opens;
  } cases[] = {
      {AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_5_1, 48000, 16,
                       480),
       false},
      {AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO, 44100, 16,
                       441),
       false},
      {AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_MONO, 48000, 16,
                       480),
       true},
  };
  // The simulated device runs at 48000 Hz, so 44100 is refused, as are the six channels of 5.1.
  // Mono opens, which shows that fewer channels than the device has are accepted.
  for (const auto& c : cases) {
    AUHALStream* stream = CreateWith(c.params);
    ASSERT_TRUE(stream);
    EXPECT_EQ(c.opens, stream->Open()) << c.params.AsHumanReadableString();
    stream->Close();
  }
  // Units must be released on the refused paths as well as after the successful open.
  EXPECT_EQ(0, SimAudioUnitCount());
}

TEST_F(AUHALStreamTest, StartOutOfOrderOnlyLogs) {
  AudioOutputStream* stream = Create();
  EXPECT_CALL(source_, OnError(_)).Times(0);
  stream->Start(&source_);
  stream->Stop();
  ASSERT_TRUE(stream->Open());
  stream->Start(nullptr);
  // A null source must not start the unit, so a cycle on it fails.
  EXPECT_NE(noErr, RunIoCycle(UnitOf(stream), 256, 256, kValid));
  // A second start keeps the first source, whichever is passed.
  MockAudioSourceCallback other;
  // This expectation is what catches a replaced source: a pull going to the other mock would leave
  // it unmet.
  EXPECT_CALL(source_, OnMoreData(_, _, _, _)).WillOnce(DoAll(ZeroBuffer(), Return(0)));
  stream->Start(&source_);
  stream->Start(&source_);
  stream->Start(&other);
  EXPECT_EQ(noErr, RunIoCycle(UnitOf(stream), 256, 256, kValid));
  stream->Stop();
  stream->Close();
}

TEST_F(AUHALStreamTest, AFailedUnitStartStopsAndReportsTheError) {
  AudioOutputStream* stream = Create();
  ASSERT_TRUE(stream->Open());
  SimAudioHardware::InjectError(kSimAudioUnitObject, kSimCallStart, -1);
  EXPECT_CALL(source_, OnError(stream));
  stream->Start(&source_);
  // Cleared before the next cycle, so that its failure shows the unit is not running and cannot
  // come from the injected error.
  SimAudioHardware::ClearErrors();
  EXPECT_NE(noErr, RunIoCycle(UnitOf(stream), 480, 480, kValid));
  stream->Close();
}

TEST_F(AUHALStreamTest, StartIsDeferredAfterResumeAndStopCancelsIt) {
  base::SimpleTestTickClock clock;
  AudioManagerMac* mac = static_cast<AudioManagerMac*>(manager_.get());
  // The test clock moves only when told to, so the period after resume cannot run out during the
  // test, however slow the machine.
  mac->SetTickClockForTesting(&clock);
  mac->power_observer_for_testing()->OnResume();
  AUHALStream* stream = static_cast<AUHALStream*>(Create());
  ASSERT_TRUE(stream->Open());
  stream->Start(&source_);
  EXPECT_TRUE(DeferredStartPending(stream));
  EXPECT_NE(noErr, RunIoCycle(stream->audio_unit(), 480, 480, kValid));
  stream->Stop();
  EXPECT_FALSE(DeferredStartPending(stream));
  stream->Close();
  // The clock is a local while the manager lives on until the fixture is destroyed, so the pointer
  // has to be taken back here.
  mac->SetTickClockForTesting(nullptr);
}

TEST_F(AUHALStreamTest, AFifoServesAUnitAskingForOtherFrameCounts) {
  // The stream does not resample, so the device must already be at 44100 Hz or Open would refuse.
  SimAudioHardware::SetNominalSampleRate(hardware_.devices().output, 44100);
  AUHALStream* stream = CreateWith(AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                                   CHANNEL_LAYOUT_STEREO, 44100, 16, 441));
  ASSERT_TRUE(stream->Open());
  // Each pull's delay is measured from its own moment; the two moments may be
  // far apart on a loaded machine, so compare the times the pulls play at.
  std::vector<base::TimeTicks> plays_at;
  EXPECT_CALL(source_, OnMoreData(_, _, _, _))
      .Times(2)
      .WillRepeatedly(testing::Invoke(
          [&](base::TimeDelta delay, base::TimeTicks measured_at, int, AudioBus* dest) {
            EXPECT_EQ(441, dest->frames());
            plays_at.push_back(measured_at + delay);
            dest->Zero();
            return dest->frames();
          }));
  HistogramDelta requested("Media.Audio.Render.FramesRequested");
  stream->Start(&source_);
  // One request of 512 frames takes two pulls of 441: the whole first buffer and 71 frames of the
  // second, which leaves 370 in the FIFO.
  EXPECT_EQ(noErr, RunIoCycle(stream->audio_unit(), 512, 512, kValid));
  ASSERT_EQ(2u, plays_at.size());
  // The second pull plays after the 441 frames of the first: 10 ms later.
  EXPECT_EQ(10000, (plays_at[1] - plays_at[0]).InMicroseconds());
  stream->Stop();
  EXPECT_EQ(1, requested.Count(512));
  stream->Close();
}

TEST_F(AUHALStreamTest, GapsInTheSampleTimeAreGlitches) {
  AUHALStream* stream = CreateWith(AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                                   CHANNEL_LAYOUT_STEREO, 48000, 16, 512));
  ASSERT_TRUE(stream->Open());
  std::vector<int> skipped;
  EXPECT_CALL(source_, OnMoreData(_, _, _, _))
      .WillRepeatedly(testing::Invoke([&](base::TimeDelta, base::TimeTicks, int prior_skipped,
                                          AudioBus* dest) {
        skipped.push_back(prior_skipped);
        dest->Zero();
        return dest->frames();
      }));
  HistogramDelta lost("Media.Audio.Render.LostFramesInMs");
  stream->Start(&source_);
  for (Float64 sample_time : {512.0, 1536.0, 2048.0})
    EXPECT_EQ(noErr, RunIoCycle(stream->audio_unit(), 512, sample_time, kValid));
  // After 512 frames at 512 the next cycle is due at 1024 but comes at 1536, so 512 frames were
  // skipped. The third, at 2048, follows on directly and reports 0.
  EXPECT_EQ((std::vector<int>{0, 512, 0}), skipped);
  stream->Stop();
  // 512 frames at 48000 Hz last 10.67 ms, cut to 10 in both the message and the histogram.
  EXPECT_EQ("AU out: Total glitches=1. Total frames lost=512 (10 ms).", log_message_);
  EXPECT_EQ(1, lost.Count(10));

  // Without gaps the report still comes, without the loss histograms.
  HistogramDelta glitches("Media.Audio.Render.Glitches");
  HistogramDelta lost_later("Media.Audio.Render.LostFramesInMs");
  // The sample time starts again at 512, below where the last run ended. It must not count as a
  // jump back, so the earlier run's position may not carry over.
  stream->Start(&source_);
  for (Float64 sample_time : {512.0, 1024.0})
    EXPECT_EQ(noErr, RunIoCycle(stream->audio_unit(), 512, sample_time, kValid));
  stream->Stop();
  EXPECT_EQ("AU out: Total glitches=0. Total frames lost=0 (0 ms).", log_message_);
  EXPECT_EQ(1, glitches.Total());
  EXPECT_EQ(0, lost_later.Total());

  // No valid sample time: nothing to report.
  log_message_.clear();
  stream->Start(&source_);
  // With only the host time valid, the sample time of 0 is ignored. The message was cleared
  // beforehand so that an old report cannot pass for a new one.
  EXPECT_EQ(noErr, RunIoCycle(stream->audio_unit(), 512, 0, kAudioTimeStampHostTimeValid));
  stream->Stop();
  EXPECT_TRUE(log_message_.empty());
  stream->Close();
}

TEST_F(AUHALStreamTest, ADeviceResetOrAnOddBufferListIsAGlitchNotACrash) {
  AUHALStream* stream = CreateWith(AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                                   CHANNEL_LAYOUT_STEREO, 48000, 16, 512));
  ASSERT_TRUE(stream->Open());
  int calls = 0;
  EXPECT_CALL(source_, OnMoreData(_, _, _, _))
      .WillRepeatedly(DoAll(ZeroBuffer(), testing::InvokeWithoutArgs([&] { ++calls; }),
                            Return(0)));
  stream->Start(&source_);
  EXPECT_EQ(noErr, RunIoCycle(stream->audio_unit(), 512, 4096, kValid));
  // The sample time goes back, as after a device reset.
  EXPECT_EQ(noErr, RunIoCycle(stream->audio_unit(), 512, 1024, kValid));
  EXPECT_EQ(noErr, RunIoCycle(stream->audio_unit(), 512, std::nan(""), kValid));

  // One buffer for two channels, and a list without data.
  float samples[512] __attribute__((aligned(16))) = {};
  AudioBufferList one;
  // The stereo stream expects one buffer per channel. This list holds a single mono buffer of 512
  // floats.
  one.mNumberBuffers = 1;
  one.mBuffers[0] = {1, sizeof(samples), samples};
  AudioTimeStamp ts = {};
  ts.mSampleTime = 1536;
  ts.mFlags = kAudioTimeStampSampleTimeValid;
  AudioUnitRenderActionFlags flags = 0;
  EXPECT_EQ(noErr, AUHALStream::InputProc(stream, &flags, &ts, 0, 512, &one));
  EXPECT_EQ(noErr, AUHALStream::InputProc(stream, &flags, &ts, 0, 512, nullptr));
  // Only the three cycles with a proper buffer list reach the source; the two odd lists are
  // answered with noErr but without a pull.
  EXPECT_EQ(3, calls);
  stream->Stop();
  // The two odd lists lose 512 frames each, 1024 together or 21.33 ms. The backward jump and the
  // NaN each add a glitch but no lost frames, which makes four.
  EXPECT_EQ("AU out: Total glitches=4. Total frames lost=1024 (21 ms).", log_message_);
  EXPECT_EQ(-1, AUHALStream::InputProc(nullptr, &flags, &ts, 0, 512, &one));
  stream->Close();
}

TEST_F(AUHALStreamTest, VolumeIsClampedAndScalesTheSource) {
  AUHALStream* stream = static_cast<AUHALStream*>(Create());
  struct {
    double set;
    double expected;
  } cases[] = {{0.5, 0.5},
               {-1.0, 0.0},
               {2.0, 1.0},
               {std::numeric_limits<double>::quiet_NaN(), 1.0},
               {-std::numeric_limits<double>::infinity(), 0.0},
               {std::numeric_limits<double>::max(), 1.0}};
  for (const auto& c : cases) {
    // Starts outside the valid range, so a getter that wrote nothing would fail.
    double volume = -5;
    stream->SetVolume(c.set);
    stream->GetVolume(&volume);
    EXPECT_EQ(c.expected, volume) << c.set;
  }
  stream->Close();
}

TEST_F(AUHALStreamTest, RenderingAllocatesNothing) {
  AUHALStream* stream = CreateWith(AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                                   CHANNEL_LAYOUT_STEREO, 48000, 16, 480));
  ASSERT_TRUE(stream->Open());
  SilentSource source;
  stream->Start(&source);
  // The first cycle of another size makes the FIFO.
  ASSERT_EQ(noErr, RunIoCycle(stream->audio_unit(), 512, 512, kValid));
  {
    // A store the compiler must keep, so the allocation is not elided.
    static int* volatile escaped;
    // Proves that the counter sees an allocation at all; otherwise the zero below could pass
    // without meaning anything.
    ScopedAllocationCounter probe;
    escaped = new int(1);
    delete escaped;
    EXPECT_EQ(1, probe.count());
  }
  ScopedAllocationCounter allocations;
  // Times continue from 1024, right after the first cycle's 512 frames at 512, so no gap is
  // recorded.
  for (int i = 0; i < 1000; ++i)
    RunIoCycle(stream->audio_unit(), 512, 1024 + 512.0 * i, kValid);
  EXPECT_EQ(0, allocations.count());
  // The loop drops the cycles' status, so this shows they really rendered: 512000 frames in
  // buffers of 480 need over 1066 pulls.
  EXPECT_GT(source.calls, 1000);
  stream->Stop();
  stream->Close();
}

}  // namespace media
