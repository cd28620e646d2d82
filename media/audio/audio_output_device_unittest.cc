/*
 * Drives the client end of an output stream with the test playing the host: a mock transport
 * records what the device sends, and the test calls the delegate methods to answer. The test
 * thread is also the device's IO runner, so calls such as Start() and Play() only post work that
 * takes effect when the loop runs, while the delegate methods act at once. Rendering happens on a
 * separate real thread, reached through the socket and shared memory of a TestStreamHost.
 */
#include "media/audio/audio_output_device.h"

#include <sys/socket.h>

#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/test_message_loop.h"
#include "base/threading/thread.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/audio/audio_test_util.h"
#include "media/base/audio_bus.h"

using ::testing::_;
using ::testing::Invoke;
using ::testing::Mock;

namespace media {
namespace {

// A buffer of 480 frames at 48000 Hz lasts 10 ms. This must be defined ahead of kLength, which is
// computed from it at start-up.
const AudioParameters kParams(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_STEREO,
                              48000, 16, 480);
// The one segment a host hands over for kParams.
const int kLength =
    static_cast<int>(sizeof(AudioOutputBufferParameters)) + AudioBus::CalculateMemorySize(kParams);

// A plain mock: a call without an expectation only logs a warning, so a test that forbids a call
// has to say Times(0).
class MockAudioOutputIPC : public AudioOutputIPC {
 public:
  MOCK_METHOD4(RequestDeviceAuthorization, void(AudioOutputIPCDelegate*, int,
                                                const std::string&, const url::Origin&));
  MOCK_METHOD2(CreateStream, void(AudioOutputIPCDelegate*, const AudioParameters&));
  MOCK_METHOD0(PlayStream, void());
  MOCK_METHOD0(PauseStream, void());
  MOCK_METHOD0(CloseStream, void());
  MOCK_METHOD1(SetVolume, void(double));
};

class MockRenderCallback : public AudioRendererSink::RenderCallback {
 public:
  // Called on the audio thread, so an expectation must be in place before the host asks for data.
  MOCK_METHOD4(Render, int(base::TimeDelta, base::TimeTicks, int, AudioBus*));
  MOCK_METHOD0(OnRenderError, void());
};

class AudioOutputDeviceTest : public ::testing::Test {
 protected:
  AudioOutputDeviceTest() { CreateDevice(std::string(), base::TimeDelta()); }

  ~AudioOutputDeviceTest() override {
    // callback_ is declared after device_ and would be destroyed first, so the device is released
    // here and the tasks it posted run while the fixture is still whole.
    device_ = nullptr;
    base::RunLoop().RunUntilIdle();
  }

  // Replaces the fixture's device and leaves ipc_ pointing at the new mock, so call it before
  // setting expectations.
  void CreateDevice(const std::string& device_id, base::TimeDelta timeout) {
    ipc_ = new MockAudioOutputIPC();
    device_ = new AudioOutputDevice(std::unique_ptr<AudioOutputIPC>(ipc_),
                                    message_loop_.task_runner(), 0, device_id, url::Origin(),
                                    timeout);
  }

  void Authorize(OutputDeviceStatus status) {
    device_->OnDeviceAuthorized(status, kParams, std::string());
  }

  // Brings the device to the point where the host has been asked for a stream and has not
  // answered. The authorization request leaves only when the loop runs, but CreateStream() must
  // follow within Authorize(), because the expectation is verified straight after it.
  void StartAndAuthorize() {
    EXPECT_CALL(*ipc_, RequestDeviceAuthorization(device_.get(), 0, std::string(), _));
    device_->Initialize(kParams, &callback_);
    device_->Start();
    base::RunLoop().RunUntilIdle();
    Mock::VerifyAndClear(ipc_);
    EXPECT_CALL(*ipc_, CreateStream(device_.get(), _));
    Authorize(OUTPUT_DEVICE_STATUS_OK);
    Mock::VerifyAndClear(ipc_);
  }

  // GetOutputDeviceInfo() blocks, so a client thread asks it.
  OutputDeviceInfo InfoFromAnotherThread() {
    base::Thread client("client");
    EXPECT_TRUE(client.Start());
    OutputDeviceInfo info;
    client.task_runner()->PostTask(
        FROM_HERE, base::Bind([](AudioOutputDevice* device,
                                 OutputDeviceInfo* out) { *out = device->GetOutputDeviceInfo(); },
                              base::Unretained(device_.get()), &info));
    // Runs the posted task to its end and joins the thread; until then info and the device must
    // stay alive, and only then may info be read.
    client.Stop();
    return info;
  }

  void StopDevice(bool expect_close) {
    // gMock tries the newest expectation first, so a second StopDevice() in one test counts its
    // own close and not the earlier one.
    EXPECT_CALL(*ipc_, CloseStream()).Times(expect_close ? 1 : 0);
    device_->Stop();
    base::RunLoop().RunUntilIdle();
  }

  base::TestMessageLoop message_loop_;
  // Owned by the device through the unique_ptr it was given; kept here only to set expectations.
  MockAudioOutputIPC* ipc_;
  scoped_refptr<AudioOutputDevice> device_;
  MockRenderCallback callback_;
};

TEST_F(AudioOutputDeviceTest, RendersWhatTheHostAsksFor) {
  StartAndAuthorize();
  TestStreamHost host;
  ASSERT_TRUE(host.Init(kLength));

  // Play() before the stream exists plays it as soon as it is created.
  device_->Play();
  base::RunLoop().RunUntilIdle();
  EXPECT_CALL(*ipc_, PlayStream());
  device_->OnStreamCreated(host.ClientMemory(), host.ClientSocket(), kLength);

  AudioOutputBufferParameters* head = reinterpret_cast<AudioOutputBufferParameters*>(host.memory());
  // The host writes times in microseconds: 20000 reaches the renderer as 20 ms and 5000 as a
  // timestamp of 5 ms. The 3 skipped frames are reported once, then the device sets the field back
  // to 0.
  head->frames_skipped = 3;
  head->delay = 20000;
  head->delay_timestamp = 5000;
  EXPECT_CALL(callback_, Render(base::TimeDelta::FromMilliseconds(20),
                                base::TimeTicks() + base::TimeDelta::FromMilliseconds(5), 3, _))
      .WillOnce(Invoke([](base::TimeDelta, base::TimeTicks, int, AudioBus* dest) {
        // Writes to the second channel, so the check below also covers where that channel begins
        // in the shared memory.
        dest->channel(1)[0] = 0.5f;
        return dest->frames();
      }));
  EXPECT_EQ(1u, host.Exchange(0));
  EXPECT_EQ(0u, head->frames_skipped);
  // The renderer wrote straight into the shared bus.
  std::unique_ptr<AudioBus> shared = AudioBus::WrapMemory(kParams, host.memory() + sizeof(*head));
  EXPECT_EQ(0.5f, shared->channel(1)[0]);

  StopDevice(true);
}

// A bad stream is refused within OnStreamCreated(): the transport is closed, the renderer hears
// one error and nothing is rendered. The later Stop() must not close a second time.
TEST_F(AudioOutputDeviceTest, AStreamOfTheWrongSizeIsRefused) {
  const struct {
    int region;
    int claimed;
    bool unsealed;
  } kCases[] = {
      {kLength, kLength + 64, false},  // More than the bus needs.
      {kLength, kLength - 64, false},
      {kLength - 64, kLength, false},  // A region smaller than it is said to be.
      {kLength, kLength, true},        // One the host could shrink later.
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.region << " bytes claimed as " << c.claimed);
    CreateDevice(std::string(), base::TimeDelta());
    StartAndAuthorize();
    TestStreamHost host;
    ASSERT_TRUE(host.Init(c.region));

    EXPECT_CALL(*ipc_, CloseStream());
    EXPECT_CALL(callback_, OnRenderError());
    EXPECT_CALL(callback_, Render(_, _, _, _)).Times(0);
    device_->OnStreamCreated(c.unsealed ? host.ClientUnsealedMemory() : host.ClientMemory(),
                             host.ClientSocket(), c.claimed);
    Mock::VerifyAndClear(ipc_);
    StopDevice(false);
    Mock::VerifyAndClear(&callback_);
  }
}

// The read-only region gets past the checks made on this thread, and the failed mapping shows only
// on the audio thread. That is why PlayStream() is still sent, and why the error is awaited with
// an event and not by running the loop.
TEST_F(AudioOutputDeviceTest, ARegionThatCannotBeMappedEndsTheStreamNotTheProcess) {
  StartAndAuthorize();
  TestStreamHost host;
  ASSERT_TRUE(host.Init(kLength));

  base::WaitableEvent failed(base::WaitableEvent::ResetPolicy::MANUAL,
                             base::WaitableEvent::InitialState::NOT_SIGNALED);
  EXPECT_CALL(*ipc_, PlayStream());
  EXPECT_CALL(callback_, OnRenderError()).WillOnce(Invoke([&] { failed.Signal(); }));
  EXPECT_CALL(callback_, Render(_, _, _, _)).Times(0);
  device_->OnStreamCreated(host.ClientReadOnlyMemory(), host.ClientSocket(), kLength);
  failed.Wait();
  // The audio thread has ended: a request for data goes unanswered.
  ASSERT_TRUE(host.Send(0));
  // The failed mapping leaves the transport open, so it is the stop that closes it.
  StopDevice(true);
}

// Both transport expectations allow one call and stay in force to the end, so a second request or
// close caused by the later Start() and Stop() would fail the test.
TEST_F(AudioOutputDeviceTest, RefusedAuthorizationClosesTheTransport) {
  EXPECT_CALL(*ipc_, RequestDeviceAuthorization(_, _, _, _));
  device_->RequestDeviceAuthorization();
  base::RunLoop().RunUntilIdle();
  EXPECT_CALL(*ipc_, CloseStream());
  Authorize(OUTPUT_DEVICE_STATUS_ERROR_NOT_AUTHORIZED);

  // The transport is gone: a start reports an error and sends nothing.
  EXPECT_CALL(callback_, OnRenderError());
  device_->Initialize(kParams, &callback_);
  device_->Start();
  base::RunLoop().RunUntilIdle();
  device_->Stop();
  base::RunLoop().RunUntilIdle();
}

// The loop has not run since Stop() when the stream arrives, so the device must already know of
// the stop to ignore the stream.
TEST_F(AudioOutputDeviceTest, StopBeforeTheStreamArrivesIgnoresIt) {
  StartAndAuthorize();
  device_->Stop();
  EXPECT_CALL(*ipc_, CloseStream());
  EXPECT_CALL(callback_, Render(_, _, _, _)).Times(0);
  TestStreamHost host;
  ASSERT_TRUE(host.Init(kLength));
  device_->OnStreamCreated(host.ClientMemory(), host.ClientSocket(), kLength);
  base::RunLoop().RunUntilIdle();
  // The ignored stream's socket end was closed, not leaked: with ours closed
  // too, the host reads the end of the stream.
  host.CloseClientSocket();
  char byte;
  // A result of 0 means the end of the stream. With a leaked descriptor the connection would still
  // be open, and MSG_DONTWAIT would make the read give -1 instead of blocking.
  EXPECT_EQ(0, recv(host.socket().handle(), &byte, 1, MSG_DONTWAIT));
}

// The authorization of the default device outlasts a stop, so the restart goes straight to
// CreateStream().
TEST_F(AudioOutputDeviceTest, RestartWithTheDefaultDeviceNeedsNoNewAuthorization) {
  StartAndAuthorize();
  StopDevice(true);
  EXPECT_CALL(*ipc_, RequestDeviceAuthorization(_, _, _, _)).Times(0);
  EXPECT_CALL(*ipc_, CreateStream(_, _));
  device_->Start();
  base::RunLoop().RunUntilIdle();
  StopDevice(true);
}

// A named device is authorized anew for each start; the counts of 2 cover the whole test, one
// request and one stream per start.
TEST_F(AudioOutputDeviceTest, RestartWithANamedDeviceAuthorizesAgain) {
  CreateDevice("speakers", base::TimeDelta());
  EXPECT_CALL(*ipc_, RequestDeviceAuthorization(_, _, "speakers", _)).Times(2);
  device_->Initialize(kParams, &callback_);
  device_->Start();
  base::RunLoop().RunUntilIdle();
  EXPECT_CALL(*ipc_, CreateStream(_, _)).Times(2);
  Authorize(OUTPUT_DEVICE_STATUS_OK);
  StopDevice(true);
  device_->Start();
  base::RunLoop().RunUntilIdle();
  Authorize(OUTPUT_DEVICE_STATUS_OK);
  StopDevice(true);
}

// The result tells whether the value is in range, not whether it was sent: 0.5 gives true though
// nothing reaches the transport.
TEST_F(AudioOutputDeviceTest, VolumeOutsideTheUnitRangeIsRefused) {
  EXPECT_CALL(*ipc_, SetVolume(_)).Times(0);
  EXPECT_FALSE(device_->SetVolume(1.5));
  EXPECT_FALSE(device_->SetVolume(-0.1));
  // Valid, but no stream is being created: dropped.
  EXPECT_TRUE(device_->SetVolume(0.5));
  base::RunLoop().RunUntilIdle();
}

// With 1 ms allowed and no answer given, the timer closes the transport, which ends the loop. The
// timeout counts as the first answer, so the client thread's query returns.
TEST_F(AudioOutputDeviceTest, AuthorizationTimeoutIsReported) {
  CreateDevice("speakers", base::TimeDelta::FromMilliseconds(1));
  EXPECT_CALL(*ipc_, RequestDeviceAuthorization(_, _, "speakers", _));
  base::RunLoop run_loop;
  EXPECT_CALL(*ipc_, CloseStream()).WillOnce(Invoke([&] { run_loop.Quit(); }));
  device_->RequestDeviceAuthorization();
  run_loop.Run();

  const OutputDeviceInfo info = InfoFromAnotherThread();
  EXPECT_EQ(OUTPUT_DEVICE_STATUS_ERROR_TIMED_OUT, info.device_status());
  EXPECT_EQ("speakers", info.device_id());
  EXPECT_TRUE(info.output_params().Equals(AudioParameters::UnavailableDeviceParams()));
}

TEST_F(AudioOutputDeviceTest, PlayPauseAndErrorsFollowTheState) {
  EXPECT_CALL(callback_, OnRenderError()).Times(0);
  // No stream yet: a transport error is ignored.
  device_->OnError();
  StartAndAuthorize();

  TestStreamHost host;
  ASSERT_TRUE(host.Init(kLength));
  // Paused before the stream arrives: it stays paused once created.
  device_->Pause();
  base::RunLoop().RunUntilIdle();
  EXPECT_CALL(*ipc_, PlayStream()).Times(0);
  EXPECT_CALL(*ipc_, PauseStream()).Times(0);
  device_->OnStreamCreated(host.ClientMemory(), host.ClientSocket(), kLength);
  device_->Pause();  // Already paused: nothing to send.
  base::RunLoop().RunUntilIdle();
  Mock::VerifyAndClear(ipc_);

  {
    ::testing::InSequence in_order;
    // Both tasks run in one pass of the loop, so only the sequence shows that the play was sent
    // before the pause.
    EXPECT_CALL(*ipc_, PlayStream());
    EXPECT_CALL(*ipc_, PauseStream());
  }
  device_->Play();
  device_->Pause();
  base::RunLoop().RunUntilIdle();
  Mock::VerifyAndClear(ipc_);

  // With the audio thread running, the renderer hears a transport error.
  Mock::VerifyAndClear(&callback_);
  EXPECT_CALL(callback_, OnRenderError());
  device_->OnError();
  Mock::VerifyAndClear(&callback_);
  // After Stop() it does not.
  EXPECT_CALL(callback_, OnRenderError()).Times(0);
  StopDevice(true);
  device_->OnError();
}

TEST_F(AudioOutputDeviceTest, InfoOfADeviceWhoseTransportClosedBeforeAnyReply) {
  // No timeout: only the closing transport releases the waiting client.
  CreateDevice("speakers", base::TimeDelta());
  EXPECT_CALL(*ipc_, RequestDeviceAuthorization(_, _, "speakers", _));
  device_->RequestDeviceAuthorization();
  base::RunLoop().RunUntilIdle();
  device_->OnIPCClosed();

  const OutputDeviceInfo info = InfoFromAnotherThread();
  EXPECT_EQ(OUTPUT_DEVICE_STATUS_ERROR_INTERNAL, info.device_status());
  EXPECT_TRUE(info.output_params().Equals(AudioParameters::UnavailableDeviceParams()));
  // The transport is gone: a start reports an error and sends nothing.
  EXPECT_CALL(callback_, OnRenderError());
  device_->Initialize(kParams, &callback_);
  device_->Start();
  base::RunLoop().RunUntilIdle();
}

}  // namespace
}  // namespace media
