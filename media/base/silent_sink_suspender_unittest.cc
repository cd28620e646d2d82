/*
 * Checks that the suspender swaps a mock sink for its fake worker on silence and swaps back on
 * sound without losing or reordering audio. The tests call Render() themselves, with a bus to play
 * the real sink and without one to play the worker, then run the message loop so that the posted
 * transitions happen. Volume 0 makes the client silent, and reset() makes it repeat its audio from
 * the start, which gives the tests reference buffers to compare with. The worker shares the test's
 * message loop, so nothing renders concurrently.
 */
#include "media/base/silent_sink_suspender.h"

#include <cstring>
#include <memory>

#include "base/run_loop.h"
#include "base/test/test_message_loop.h"
#include "base/time/time.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_parameters.h"
#include "media/base/fake_audio_render_callback.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/mock_audio_renderer_sink.h"

namespace media {

// The strict mock turns a Pause() or Play() without an expectation into a failure, so a test must
// announce the transitions it causes before it runs the loop.
class SilentSinkSuspenderTest : public testing::Test {
 public:
  SilentSinkSuspenderTest()
      : test_params_(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_MONO, 44100, 8, 128),
        mock_sink_(new testing::StrictMock<MockAudioRendererSink>()),
        fake_callback_(0.1, test_params_.sample_rate()),
        temp_bus_(AudioBus::Create(test_params_)),
        // A negative limit suspends on the first silent render.
        suspender_(&fake_callback_, base::TimeDelta::FromSeconds(-1), test_params_, mock_sink_,
                   message_loop_.task_runner()) {}

 protected:
  int RenderWithBus(AudioBus* bus) {
    // The null timestamp matters for worker renders: the suspender CHECKs that it equals the one
    // saved at the suspending render, which also came from here.
    return suspender_.Render(base::TimeDelta(), base::TimeTicks(), 0, bus);
  }
  int RenderWithBus() { return RenderWithBus(temp_bus_.get()); }
  // Valid only while suspended; otherwise the suspender's CHECK on a null bus ends the process.
  int RenderWithNoBus() { return RenderWithBus(nullptr); }

  // Renders silence once and lets the posted suspend pause the sink.
  void Suspend() {
    fake_callback_.set_volume(0);
    temp_bus_->Zero();
    // The silence has lasted about 0 s, which is more than the limit of -1 s, so this render posts
    // the suspend. A limit of 0 might not, as the comparison is strict.
    EXPECT_EQ(temp_bus_->frames(), RenderWithBus());
    EXPECT_TRUE(temp_bus_->AreFramesZero());
    // Setting this after the render is early enough, since the render only posts the transition.
    EXPECT_CALL(*mock_sink_, Pause());
    base::RunLoop().RunUntilIdle();
    EXPECT_TRUE(suspender_.is_using_fake_sink_for_testing());
  }

  std::unique_ptr<AudioBus> RenderClientDirectly() {
    std::unique_ptr<AudioBus> bus = AudioBus::Create(test_params_);
    fake_callback_.Render(base::TimeDelta(), base::TimeTicks(), 0, bus.get());
    return bus;
  }

  bool Channel0Equals(const AudioBus* a, const AudioBus* b) {
    // Compares as many samples as |b| has, so |a| must be at least as long. One channel is enough
    // for the mono buses used here.
    return memcmp(a->channel(0), b->channel(0), sizeof(float) * b->frames()) == 0;
  }

  base::TestMessageLoop message_loop_;
  const AudioParameters test_params_;
  scoped_refptr<testing::StrictMock<MockAudioRendererSink>> mock_sink_;
  FakeAudioRenderCallback fake_callback_;
  std::unique_ptr<AudioBus> temp_bus_;
  // Declared last: it is built from the members above and keeps a raw pointer to |fake_callback_|,
  // so it must be destroyed before them.
  SilentSinkSuspender suspender_;

 private:
  DISALLOW_COPY_AND_ASSIGN(SilentSinkSuspenderTest);
};

TEST_F(SilentSinkSuspenderTest, BasicPassthough) {
  // Cleared first so that sound found afterwards must come from the client.
  temp_bus_->Zero();
  const base::TimeDelta kDelay = base::TimeDelta::FromMilliseconds(20);
  EXPECT_EQ(temp_bus_->frames(), suspender_.Render(kDelay, base::TimeTicks(), 0, temp_bus_.get()));
  EXPECT_EQ(kDelay, fake_callback_.last_delay());
  EXPECT_FALSE(temp_bus_->AreFramesZero());
}

TEST_F(SilentSinkSuspenderTest, SuspendResumeTriggered) {
  EXPECT_FALSE(suspender_.is_using_fake_sink_for_testing());

  temp_bus_->Zero();
  EXPECT_EQ(temp_bus_->frames(), RenderWithBus());
  EXPECT_FALSE(temp_bus_->AreFramesZero());
  // Would run a wrongly posted suspend; the strict mock would then report the Pause().
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(suspender_.is_using_fake_sink_for_testing());

  fake_callback_.set_volume(0);
  temp_bus_->Zero();
  EXPECT_EQ(temp_bus_->frames(), RenderWithBus());
  EXPECT_TRUE(temp_bus_->AreFramesZero());
  {
    base::RunLoop run_loop;
    // Pause() comes before the flag flips, but quitting the loop lets the current task finish. The
    // transition is therefore complete when Run() returns.
    EXPECT_CALL(*mock_sink_, Pause()).WillOnce(RunClosure(run_loop.QuitClosure()));
    run_loop.Run();
    EXPECT_TRUE(suspender_.is_using_fake_sink_for_testing());
  }

  // The worker's first render is sound and asks for the real sink back.
  fake_callback_.reset();
  // The worker renders on this same loop, so the client can be changed between the two runs
  // without a race.
  fake_callback_.set_volume(1);
  {
    base::RunLoop run_loop;
    EXPECT_CALL(*mock_sink_, Play()).WillOnce(RunClosure(run_loop.QuitClosure()));
    run_loop.Run();
    EXPECT_FALSE(suspender_.is_using_fake_sink_for_testing());
  }

  // The first real render gets the worker's audio, not a new render.
  fake_callback_.reset();
  // Repeats what the worker got and moves the client on. If the suspender wrongly rendered anew
  // below, it would get the following buffer instead.
  std::unique_ptr<AudioBus> true_bus = RenderClientDirectly();
  EXPECT_FALSE(true_bus->AreFramesZero());
  EXPECT_EQ(temp_bus_->frames(), RenderWithBus());
  EXPECT_TRUE(Channel0Equals(temp_bus_.get(), true_bus.get()));
}

TEST_F(SilentSinkSuspenderTest, MultipleSuspend) {
  fake_callback_.set_volume(0);
  temp_bus_->Zero();
  // The suspend is only queued at this point, so the next render still counts as a real one and
  // posts another. The second transition finds the flag already set and returns.
  EXPECT_EQ(temp_bus_->frames(), RenderWithBus());
  EXPECT_TRUE(temp_bus_->AreFramesZero());
  // A second suspend request; the strict mock fails on a second Pause.
  EXPECT_EQ(temp_bus_->frames(), RenderWithBus());
  EXPECT_CALL(*mock_sink_, Pause());
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(suspender_.is_using_fake_sink_for_testing());
}

TEST_F(SilentSinkSuspenderTest, MultipleResume) {
  Suspend();

  fake_callback_.set_volume(1);
  fake_callback_.reset();
  std::unique_ptr<AudioBus> true_bus1 = RenderClientDirectly();
  std::unique_ptr<AudioBus> true_bus2 = RenderClientDirectly();
  // The two references must differ, or the checks below could not tell the order of delivery.
  EXPECT_FALSE(Channel0Equals(true_bus1.get(), true_bus2.get()));

  // Two worker renders: the second, with a resume pending, gets its own bus.
  fake_callback_.reset();
  // Sound here posts the resume. A bus left by an earlier silent worker render is reused, so no
  // silence is queued ahead of this audio.
  EXPECT_EQ(temp_bus_->frames(), RenderWithNoBus());
  EXPECT_EQ(temp_bus_->frames(), RenderWithNoBus());
  // Both renders posted a resume, but one Play() is expected: the second transition finds the real
  // sink already in use.
  EXPECT_CALL(*mock_sink_, Play());
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(suspender_.is_using_fake_sink_for_testing());

  // Buffers come back oldest first, one per real render.
  EXPECT_EQ(temp_bus_->frames(), RenderWithBus());
  EXPECT_TRUE(Channel0Equals(temp_bus_.get(), true_bus1.get()));
  EXPECT_EQ(temp_bus_->frames(), RenderWithBus());
  EXPECT_TRUE(Channel0Equals(temp_bus_.get(), true_bus2.get()));
}

TEST_F(SilentSinkSuspenderTest, RealRenderWhileSuspendedIsSilentAndSkipsClient) {
  Suspend();
  fake_callback_.set_volume(1);
  // At volume 1 a render that reached the client would leave sound in the bus.
  EXPECT_EQ(temp_bus_->frames(), RenderWithBus());
  EXPECT_TRUE(temp_bus_->AreFramesZero());
}

// A sink whose buses have another shape than the worker's gets what fits.
TEST_F(SilentSinkSuspenderTest, BufferedAudioFitsSinkBusesOfAnotherShape) {
  Suspend();
  fake_callback_.set_volume(1);
  fake_callback_.reset();
  std::unique_ptr<AudioBus> true_bus1 = RenderClientDirectly();
  std::unique_ptr<AudioBus> true_bus2 = RenderClientDirectly();

  fake_callback_.reset();
  RenderWithNoBus();
  RenderWithNoBus();
  EXPECT_CALL(*mock_sink_, Play());
  base::RunLoop().RunUntilIdle();

  // Shorter than a buffer.
  std::unique_ptr<AudioBus> short_bus = AudioBus::Create(1, 100);
  // The buffer holds 128 frames and the bus takes 100. The other 28 are dropped with the buffer,
  // so the next render starts at the second one.
  EXPECT_EQ(100, RenderWithBus(short_bus.get()));
  EXPECT_EQ(0, memcmp(short_bus->channel(0), true_bus1->channel(0), sizeof(float) * 100));

  // Longer and with a second channel: the rest is silence.
  std::unique_ptr<AudioBus> wide_bus = AudioBus::Create(2, 200);
  // The buffer is 1 channel of 128 frames, the bus 2 channels of 200. Channel 0 gets 128 samples
  // and 72 zeros, channel 1 gets zeros throughout.
  EXPECT_EQ(200, RenderWithBus(wide_bus.get()));
  EXPECT_EQ(0, memcmp(wide_bus->channel(0), true_bus2->channel(0), sizeof(float) * 128));
  for (int i = 128; i < 200; ++i)
    ASSERT_EQ(0.0f, wide_bus->channel(0)[i]) << i;
  for (int i = 0; i < 200; ++i)
    ASSERT_EQ(0.0f, wide_bus->channel(1)[i]) << i;
}

TEST(SilentSinkSuspenderDestructionTest, QueuedTransitionDoesNothingAfterDestruction) {
  base::TestMessageLoop message_loop;
  const AudioParameters params(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_MONO, 44100, 8, 128);
  scoped_refptr<testing::StrictMock<MockAudioRendererSink>> sink(
      new testing::StrictMock<MockAudioRendererSink>());
  // Lives outside the block below because the suspender holds a raw pointer to it.
  FakeAudioRenderCallback callback(0.1, params.sample_rate());
  callback.set_volume(0);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(params);
  {
    SilentSinkSuspender suspender(&callback, base::TimeDelta::FromSeconds(-1), params, sink,
                                  message_loop.task_runner());
    // Posts a suspend that is still queued when the block ends. Destroying the suspender cancels
    // the callback the task is bound to.
    suspender.Render(base::TimeDelta(), base::TimeTicks(), 0, bus.get());
  }
  // The strict mock fails on a Pause from the queued suspend.
  base::RunLoop().RunUntilIdle();
}

}  // namespace media
