/*
 * Drives PCMQueueInAudioInputStream against simulated audio hardware. The fixture makes the
 * streams through an AudioManager, and the tests pump the queue by hand and read what
 * RecordingSink has gathered. Each test ends with Close(), which deletes the stream, so the checks
 * in its destructor also catch a callback or queue left behind.
 */
#include "media/audio/mac/audio_input_mac.h"

#include <vector>

#include "base/bind.h"
#include "base/power_monitor/power_observer.h"
#include "base/run_loop.h"
#include "base/test/simple_test_tick_clock.h"
#include "base/test/test_message_loop.h"
#include "gtest/gtest.h"
#include "media/audio/mac/audio_manager_mac.h"
#include "media/base/audio_bus.h"
#include "platform/audio_toolbox/audio_toolbox.h"
#include "platform/core_audio/sim_audio_hardware.h"

namespace media {

namespace {

class RecordingSink : public AudioInputStream::AudioInputCallback {
 public:
  void OnData(AudioInputStream*, const AudioBus* bus, uint32_t delay_bytes,
              double volume) override {
    delays.push_back(delay_bytes);
    volumes.push_back(volume);
    times.push_back(base::TimeTicks::Now());
    frames = bus->frames();
  }
  void OnError(AudioInputStream*) override { ++errors; }

  std::vector<uint32_t> delays;
  std::vector<double> volumes;
  std::vector<base::TimeTicks> times;
  int frames = 0;
  int errors = 0;
};

void IgnoreLog(const std::string&) {}

}  // namespace

class PCMQueueInAudioInputStreamTest : public testing::Test {
 protected:
  PCMQueueInAudioInputStreamTest()
      : manager_(AudioManager::CreateForTesting(message_loop_.task_runner())) {
    // Lets tasks posted while the manager was created run before the test begins.
    base::RunLoop().RunUntilIdle();
  }

  AudioManagerMac* mac() { return static_cast<AudioManagerMac*>(manager_.get()); }

  PCMQueueInAudioInputStream* Make() {
    // The cast relies on the manager making this class for the linear PCM format.
    return static_cast<PCMQueueInAudioInputStream*>(manager_->MakeAudioInputStream(
        AudioParameters(AudioParameters::AUDIO_PCM_LINEAR, CHANNEL_LAYOUT_STEREO, 48000, 16,
                        480),
        "default", base::Bind(&IgnoreLog)));
  }

  // The stream befriends the fixture, and friendship is not inherited by the classes that TEST_F
  // derives from it. Private members are therefore reached through these static helpers.
  static bool Pump(PCMQueueInAudioInputStream* stream) {
    return PumpAudioQueue(stream->audio_queue_);
  }
  static bool DeferredStartPending(PCMQueueInAudioInputStream* stream) {
    return !stream->deferred_start_cb_.IsCancelled();
  }

  // The order matters: members are destroyed in reverse, so the manager goes before the message
  // loop whose task runner it was given, and the hardware goes last.
  ScopedSimAudioHardware hardware_;
  base::TestMessageLoop message_loop_;
  ScopedAudioManagerPtr manager_;
};

TEST_F(PCMQueueInAudioInputStreamTest, DeliversItsThreeBuffersInTurnAndStopsQuietly) {
  PCMQueueInAudioInputStream* stream = Make();
  ASSERT_TRUE(stream->Open());
  RecordingSink sink;
  stream->Start(&sink);
  // Four rounds for three buffers: the fourth needs a buffer that was enqueued again after its
  // delivery.
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(Pump(stream));
  // Enqueues during the stop's reset fail with -66632: not an error.
  stream->Stop();
  EXPECT_FALSE(Pump(stream));
  // The delay is the byte size of a buffer: 480 frames * 4 bytes = 1920.
  EXPECT_EQ((std::vector<uint32_t>(4, 1920)), sink.delays);
  EXPECT_EQ((std::vector<double>(4, 0.0)), sink.volumes);
  EXPECT_EQ(480, sink.frames);
  EXPECT_EQ(0, sink.errors);
  // Deliveries are at least 5 ms apart.
  for (size_t i = 1; i < sink.times.size(); ++i)
    EXPECT_GE((sink.times[i] - sink.times[i - 1]).InMicroseconds(), 5000);

  // A restart goes on with the same buffers.
  stream->Start(&sink);
  EXPECT_TRUE(Pump(stream));
  EXPECT_EQ(5u, sink.delays.size());
  stream->Close();
}

TEST_F(PCMQueueInAudioInputStreamTest, StartWithoutOpenOrTwiceDoesNothing) {
  PCMQueueInAudioInputStream* stream = Make();
  RecordingSink sink;
  // No queue exists yet, so Start() returns before it stores the sink, and Stop() finds nothing to
  // stop.
  stream->Start(&sink);
  stream->Stop();
  ASSERT_TRUE(stream->Open());
  stream->Start(&sink);
  stream->Start(&sink);
  EXPECT_TRUE(Pump(stream));
  EXPECT_EQ(1u, sink.delays.size());
  stream->Close();
}

TEST_F(PCMQueueInAudioInputStreamTest, AFailedQueueStartLeavesAClosableStream) {
  PCMQueueInAudioInputStream* stream = Make();
  ASSERT_TRUE(stream->Open());
  RecordingSink sink;
  SimAudioHardware::InjectError(kSimAudioQueueObject, kSimCallStart, -1);
  stream->Start(&sink);
  SimAudioHardware::ClearErrors();
  // The error is told while the sink is still set, before Start() clears it.
  EXPECT_EQ(1, sink.errors);
  EXPECT_FALSE(Pump(stream));
  // Closing checks that no callback is left set.
  stream->Close();
}

TEST_F(PCMQueueInAudioInputStreamTest, FailedOpensAreReportedAndClosable) {
  // The first failure leaves no queue. The other two strike in SetupBuffers(), so Close() still
  // has a queue to dispose of.
  for (AudioObjectPropertySelector call : {kSimCallNew, kSimCallAllocate, kSimCallEnqueue}) {
    PCMQueueInAudioInputStream* stream = Make();
    SimAudioHardware::InjectError(kSimAudioQueueObject, call, -1);
    EXPECT_FALSE(stream->Open()) << call;
    SimAudioHardware::ClearErrors();
    stream->Close();
  }
}

TEST_F(PCMQueueInAudioInputStreamTest, StopCancelsADeferredStart) {
  base::SimpleTestTickClock clock;
  mac()->SetTickClockForTesting(&clock);
  // A resume just seen on the test clock makes the manager defer the start below.
  mac()->power_observer_for_testing()->OnResume();
  PCMQueueInAudioInputStream* stream = Make();
  ASSERT_TRUE(stream->Open());
  RecordingSink sink;
  stream->Start(&sink);
  EXPECT_TRUE(DeferredStartPending(stream));
  EXPECT_FALSE(Pump(stream));
  stream->Stop();
  EXPECT_FALSE(DeferredStartPending(stream));
  stream->Close();
  // The clock is local to this test and the manager outlives it.
  mac()->SetTickClockForTesting(nullptr);
}

TEST_F(PCMQueueInAudioInputStreamTest, VolumeAndGainControlAreNotOffered) {
  PCMQueueInAudioInputStream* stream = Make();
  EXPECT_EQ(0.0, stream->GetMaxVolume());
  stream->SetVolume(0.5);
  EXPECT_EQ(0.0, stream->GetVolume());
  EXPECT_FALSE(stream->SetAutomaticGainControl(true));
  EXPECT_FALSE(stream->GetAutomaticGainControl());
  EXPECT_FALSE(stream->IsMuted());
  stream->Close();
}

}  // namespace media
