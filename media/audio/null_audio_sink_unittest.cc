/*
 * Tests the null sink on a message loop and the clockless sink on its own thread, both with one
 * counting callback. The callback fires a hook at a chosen call, which ends the test's wait, and
 * can switch from a ramp to empty renders. Comparing hashes then shows which renders reached the
 * hash.
 */
#include "media/audio/null_audio_sink.h"

#include <atomic>
#include <functional>

#include "base/bind.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/test_message_loop.h"
#include "gtest/gtest.h"
#include "media/audio/clockless_audio_sink.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_renderer_sink.h"
#include "url/origin.h"

namespace media {
namespace {

// 512 frames at 48000 Hz make a buffer period of about 10.7 ms.
const AudioParameters kParams(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO,
                              48000, 16, 512);

// Gives a ramp for the first |frames_with_data| calls, then nothing; runs
// |on_call| after |quit_after| calls.
class CountingCallback : public AudioRendererSink::RenderCallback {
 public:
  int Render(base::TimeDelta delay, base::TimeTicks, int skipped, AudioBus* dest) override {
    EXPECT_EQ(base::TimeDelta(), delay);
    EXPECT_EQ(0, skipped);
    // |call| counts from zero, so call + 1 is the number of calls including this one. With
    // quit_after at 3 the hook runs when |call| is 2; with 0 it never matches.
    const int call = calls++;
    if (call + 1 == quit_after && on_call)
      on_call();
    // The limit is in calls, not frames: with 2, calls 0 and 1 give data and later ones return 0.
    if (call >= frames_with_data)
      return 0;
    for (int ch = 0; ch < dest->channels(); ++ch) {
      // The ramp goes from 0 to 511/512 for a 512-frame bus and is the same on each call.
      for (int i = 0; i < dest->frames(); ++i)
        dest->channel(ch)[i] = static_cast<float>(i) / dest->frames();
    }
    return dest->frames();
  }
  void OnRenderError() override { ADD_FAILURE(); }

  // Atomic because the clockless sink renders on another thread while the test reads the count.
  std::atomic<int> calls{0};
  int frames_with_data = 1 << 30;
  int quit_after = 0;
  std::function<void()> on_call;
};

void RecordStatus(OutputDeviceStatus* out, OutputDeviceStatus status) {
  *out = status;
}

}  // namespace

TEST(NullAudioSinkTest, RendersWhilePlayingAndHashesOnlyRealFrames) {
  base::TestMessageLoop message_loop;
  scoped_refptr<NullAudioSink> sink(new NullAudioSink(message_loop.task_runner()));
  EXPECT_EQ(std::string(), sink->GetAudioHashForTesting());
  sink->StartAudioHashForTesting();
  // The hash of no audio at all, the baseline for the comparisons below.
  const std::string empty_hash = sink->GetAudioHashForTesting();

  CountingCallback callback;
  callback.frames_with_data = 0;
  base::RunLoop run_loop;
  callback.quit_after = 3;
  callback.on_call = [&] { run_loop.Quit(); };
  sink->Initialize(kParams, &callback);
  sink->Start();
  sink->Play();
  // The repeated Play(), like the repeated Pause() below, must change nothing.
  sink->Play();
  run_loop.Run();
  sink->Pause();
  sink->Pause();
  EXPECT_EQ(3, callback.calls);
  // Empty renders leave the hash alone.
  EXPECT_EQ(empty_hash, sink->GetAudioHashForTesting());
  // Runs whatever is still queued on the loop; an unchanged count shows that Pause() really
  // stopped the worker.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(3, callback.calls);

  callback.frames_with_data = 1 << 30;
  base::RunLoop second_run;
  // Three calls have been made, so the next render is the fourth and ends the run, this time with
  // data.
  callback.quit_after = 4;
  callback.on_call = [&] { second_run.Quit(); };
  sink->Play();
  second_run.Run();
  sink->Stop();
  EXPECT_NE(empty_hash, sink->GetAudioHashForTesting());
}

TEST(NullAudioSinkTest, DeviceAnswers) {
  base::TestMessageLoop message_loop;
  scoped_refptr<NullAudioSink> sink(new NullAudioSink(message_loop.task_runner()));
  sink->Stop();  // Harmless before Initialize().
  EXPECT_TRUE(sink->SetVolume(0));
  EXPECT_FALSE(sink->SetVolume(0.5));
  // The sink's task runner belongs to the thread the test runs on.
  EXPECT_TRUE(sink->CurrentThreadIsRenderingThread());
  const OutputDeviceInfo info = sink->GetOutputDeviceInfo();
  EXPECT_EQ(OUTPUT_DEVICE_STATUS_OK, info.device_status());
  EXPECT_TRUE(info.output_params().Equals(AudioParameters::UnavailableDeviceParams()));

  OutputDeviceStatus status = OUTPUT_DEVICE_STATUS_OK;
  sink->SwitchOutputDevice("other", url::Origin(), base::Bind(&RecordStatus, &status));
  // No loop has run since the call, so the status must have been delivered synchronously.
  EXPECT_EQ(OUTPUT_DEVICE_STATUS_ERROR_INTERNAL, status);
}

TEST(ClocklessAudioSinkTest, RendersOnItsOwnThreadAcrossPauses) {
  const OutputDeviceInfo info(std::string(), OUTPUT_DEVICE_STATUS_OK, kParams);
  scoped_refptr<ClocklessAudioSink> sink(new ClocklessAudioSink(info));
  sink->Stop();  // Harmless before Initialize().
  sink->StartAudioHashForTesting();

  CountingCallback callback;
  // Calls 1 and 2 carry the ramp and all later ones are empty, so the hash covers just two
  // buffers.
  callback.frames_with_data = 2;
  // Stays signaled until the Reset() before the second round.
  base::WaitableEvent rendered(base::WaitableEvent::ResetPolicy::MANUAL,
                               base::WaitableEvent::InitialState::NOT_SIGNALED);
  // Empty renders follow the data: the thread yields and keeps going.
  callback.quit_after = 10;
  callback.on_call = [&] { rendered.Signal(); };
  sink->Initialize(kParams, &callback);
  sink->Start();
  sink->Play();
  rendered.Wait();
  sink->Pause();
  const std::string hash = sink->GetAudioHashForTesting();
  EXPECT_NE(std::string(), hash);

  rendered.Reset();
  // More renders may have followed the tenth before the pause, so the target is taken from the
  // current count: after 14 calls it would be 17. |quit_after| is a plain int, hence the change
  // while paused.
  callback.quit_after = callback.calls + 3;
  sink->Play();
  rendered.Wait();
  sink->Stop();
  // The renders after the pause were all empty, so the hash must not move.
  EXPECT_EQ(hash, sink->GetAudioHashForTesting());
  EXPECT_TRUE(sink->SetVolume(0));
  EXPECT_FALSE(sink->SetVolume(0.5));
  EXPECT_FALSE(sink->CurrentThreadIsRenderingThread());
}

}  // namespace media
