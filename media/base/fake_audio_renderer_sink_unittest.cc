/*
 * Walks a fake sink through initialize, start, pause, play and stop, and checks at each stage
 * whether a pull reaches the render callback. Calls made in the wrong state are expected to kill
 * the process with the text of the failed check, so those strings must match the sink's own
 * conditions. The last tests cover the mock sink's fixed answers to device queries and switches,
 * and the values of a default device info.
 */
#include "media/base/fake_audio_renderer_sink.h"

#include <memory>

#include "base/bind.h"
#include "gtest/gtest.h"
#include "media/base/audio_bus.h"
#include "media/base/fake_audio_render_callback.h"
#include "media/base/mock_audio_renderer_sink.h"
#include "url/origin.h"

namespace media {

namespace {

AudioParameters TestParams() {
  return AudioParameters(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO, 48000,
                         16, 64);
}

}  // namespace

// Renders only while playing, and only when the test asks.
TEST(FakeAudioRendererSinkTest, RendersOnlyWhilePlaying) {
  scoped_refptr<FakeAudioRendererSink> sink = new FakeAudioRendererSink(TestParams());
  FakeAudioRenderCallback callback(0.01, 48000);
  std::unique_ptr<AudioBus> bus = AudioBus::Create(TestParams());
  // Starts at -1, a count no render returns, so the refused pulls below can be shown to leave it
  // alone.
  int frames_written = -1;

  EXPECT_EQ(OUTPUT_DEVICE_STATUS_OK, sink->GetOutputDeviceInfo().device_status());
  EXPECT_EQ(48000, sink->GetOutputDeviceInfo().output_params().sample_rate());
  sink->Initialize(TestParams(), &callback);
  EXPECT_FALSE(sink->Render(bus.get(), base::TimeDelta(), &frames_written));
  sink->Start();
  EXPECT_FALSE(sink->Render(bus.get(), base::TimeDelta(), &frames_written));
  // Death statements run in a child process, so this sink is still in kStarted for the Pause
  // below.
  EXPECT_DEATH(sink->Play(), "state_ == kPaused");
  sink->Pause();
  EXPECT_FALSE(sink->Render(bus.get(), base::TimeDelta(), &frames_written));
  EXPECT_EQ(-1, frames_written);
  sink->Play();
  EXPECT_EQ(FakeAudioRendererSink::kPlaying, sink->state());
  EXPECT_TRUE(sink->Render(bus.get(), base::TimeDelta::FromMilliseconds(5), &frames_written));
  // One whole buffer: TestParams asks for 64 frames.
  EXPECT_EQ(64, frames_written);
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(5), callback.last_delay());

  EXPECT_CALL(callback, OnRenderError());
  sink->OnRenderError();
  sink->Stop();
  EXPECT_DEATH(sink->OnRenderError(), "state_ != kStopped");
}

TEST(FakeAudioRendererSinkTest, MisuseIsFatal) {
  scoped_refptr<FakeAudioRendererSink> sink = new FakeAudioRendererSink(TestParams());
  EXPECT_DEATH(sink->Pause(), "state_ == kStarted \\|\\| state_ == kPlaying");
  EXPECT_DEATH(sink->Start(), "state_ == kInitialized");
  sink->Stop();
}

TEST(MockAudioRendererSinkTest, AnswersSwitchesWithItsStatus) {
  scoped_refptr<MockAudioRendererSink> sink =
      new MockAudioRendererSink("id", OUTPUT_DEVICE_STATUS_ERROR_NOT_FOUND);
  EXPECT_EQ("id", sink->GetOutputDeviceInfo().device_id());
  OutputDeviceStatus status = OUTPUT_DEVICE_STATUS_OK;
  sink->SwitchOutputDevice(
      "other", url::Origin(),
      base::Bind([](OutputDeviceStatus* out, OutputDeviceStatus s) { *out = s; }, &status));
  // The status starts as OK, so seeing NOT_FOUND here proves the closure ran before
  // SwitchOutputDevice returned; no message loop is involved.
  EXPECT_EQ(OUTPUT_DEVICE_STATUS_ERROR_NOT_FOUND, status);
  EXPECT_EQ("id", sink->GetOutputDeviceInfo().device_id());

  FakeAudioRenderCallback callback(0, 8000);
  sink->Initialize(sink->GetOutputDeviceInfo().output_params(), &callback);
  EXPECT_EQ(&callback, sink->callback());
}

TEST(OutputDeviceInfoTest, DefaultIsUnusable) {
  OutputDeviceInfo info;
  EXPECT_EQ("", info.device_id());
  EXPECT_EQ(OUTPUT_DEVICE_STATUS_ERROR_INTERNAL, info.device_status());
  EXPECT_TRUE(info.output_params().Equals(AudioParameters::UnavailableDeviceParams()));
}

}  // namespace media
