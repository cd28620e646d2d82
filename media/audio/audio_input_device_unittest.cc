#include "media/audio/audio_input_device.h"

#include <memory>

#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/audio/audio_test_util.h"
#include "media/base/audio_bus.h"

using ::testing::_;
using ::testing::InSequence;
using ::testing::InvokeWithoutArgs;
using ::testing::NotNull;

namespace media {

namespace {

const AudioParameters kParams(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                              CHANNEL_LAYOUT_STEREO, 48000, 16, 480);

class MockAudioInputIPC : public AudioInputIPC {
 public:
  MOCK_METHOD5(CreateStream,
               void(AudioInputIPCDelegate* delegate, int session_id,
                    const AudioParameters& params, bool automatic_gain_control,
                    uint32_t total_segments));
  MOCK_METHOD0(RecordStream, void());
  MOCK_METHOD1(SetVolume, void(double volume));
  MOCK_METHOD0(CloseStream, void());
};

class MockCaptureCallback : public AudioCapturerSource::CaptureCallback {
 public:
  MOCK_METHOD0(OnCaptureStarted, void());
  MOCK_METHOD4(Capture,
               void(const AudioBus* audio_source, int audio_delay_milliseconds, double volume,
                    bool key_pressed));
  MOCK_METHOD1(OnCaptureError, void(const std::string& message));
};

int SegmentLength() {
  return static_cast<int>(sizeof(AudioInputBufferParameters)) +
         AudioBus::CalculateMemorySize(kParams);
}

}  // namespace

class AudioInputDeviceTest : public testing::Test {
 public:
  AudioInputDeviceTest()
      : ipc_(new MockAudioInputIPC),
        device_(new AudioInputDevice(std::unique_ptr<AudioInputIPC>(ipc_),
                                     io_loop_.task_runner())) {}

 protected:
  AudioInputIPCDelegate* delegate() { return device_.get(); }

  // Starts the device and waits for its stream request.
  void StartDevice(int session_id = 1) {
    device_->Initialize(kParams, &callback_, session_id);
    device_->Start();
    base::RunLoop().RunUntilIdle();
  }

  void StopDevice() {
    device_->Stop();
    base::RunLoop().RunUntilIdle();
  }

  base::MessageLoopForIO io_loop_;
  MockAudioInputIPC* ipc_;  // Owned by the device.
  MockCaptureCallback callback_;
  scoped_refptr<AudioInputDevice> device_;
};

TEST_F(AudioInputDeviceTest, Noop) {
  EXPECT_CALL(*ipc_, CreateStream(_, _, _, _, _)).Times(0);
  EXPECT_CALL(*ipc_, CloseStream()).Times(0);
  device_ = nullptr;
}

TEST_F(AudioInputDeviceTest, FailToCreateStream) {
  EXPECT_CALL(*ipc_, CreateStream(delegate(), 1, _, false, 10u))
      .WillOnce(InvokeWithoutArgs([this] { delegate()->OnError(); }));
  EXPECT_CALL(callback_,
              OnCaptureError("Maximum allowed input device limit reached or OS failure."));
  StartDevice();
  EXPECT_CALL(*ipc_, CloseStream());
  StopDevice();
}

TEST_F(AudioInputDeviceTest, StartNeedsAPositiveSessionId) {
  EXPECT_CALL(*ipc_, CreateStream(_, _, _, _, _)).Times(0);
  StartDevice(0);
}

TEST_F(AudioInputDeviceTest, GainControlAndVolumeFollowTheState) {
  // Out of range, and before a stream exists: nothing is sent.
  EXPECT_CALL(*ipc_, SetVolume(_)).Times(0);
  device_->SetVolume(2.0);
  device_->SetVolume(0.5);
  device_->SetAutomaticGainControl(true);
  EXPECT_CALL(*ipc_, CreateStream(_, _, _, true, _));
  StartDevice();

  ::testing::Mock::VerifyAndClearExpectations(ipc_);
  EXPECT_CALL(*ipc_, SetVolume(0.25));
  device_->SetVolume(0.25);
  device_->SetAutomaticGainControl(false);  // Too late: only warns.
  base::RunLoop().RunUntilIdle();

  EXPECT_CALL(*ipc_, CloseStream());
  StopDevice();
  // Stopping clears the flag for the next stream.
  EXPECT_CALL(*ipc_, CreateStream(_, _, _, false, _));
  device_->Start();
  base::RunLoop().RunUntilIdle();
  EXPECT_CALL(*ipc_, CloseStream());
  StopDevice();
}

TEST_F(AudioInputDeviceTest, DeliversSegmentsInTurnAndReportsBadSequences) {
  const int segments = 2;
  const int length = segments * SegmentLength();
  TestStreamHost host;
  ASSERT_TRUE(host.Init(length));

  base::WaitableEvent started(base::WaitableEvent::ResetPolicy::MANUAL,
                              base::WaitableEvent::InitialState::NOT_SIGNALED);
  EXPECT_CALL(*ipc_, CreateStream(_, _, _, _, _)).WillOnce(InvokeWithoutArgs([&] {
    delegate()->OnStreamCreated(host.ClientMemory(), host.ClientSocket(), length, segments);
  }));
  EXPECT_CALL(*ipc_, RecordStream());
  EXPECT_CALL(callback_, OnCaptureStarted()).WillOnce(InvokeWithoutArgs([&] { started.Signal(); }));
  StartDevice();
  started.Wait();

  auto record = [&](int segment) {
    return reinterpret_cast<AudioInputBufferParameters*>(host.memory() +
                                                         segment * SegmentLength());
  };

  {
    InSequence in_order;
    // 192 bytes per millisecond at 48000 Hz stereo 16-bit.
    EXPECT_CALL(callback_, Capture(NotNull(), 10, 0.5, true));
    EXPECT_CALL(callback_,
                OnCaptureError("Incorrect buffer sequence. Expected = 1. Actual = 5."));
    EXPECT_CALL(callback_, OnCaptureError("Segment id not matching. Remote = 0. Local = 1."));
    EXPECT_CALL(callback_, Capture(NotNull(), 9, 1.0, false));
    // Back at segment 0 after the last one; id 6 follows 5 silently.
    EXPECT_CALL(callback_, Capture(NotNull(), 0, 0.0, false));
  }
  *record(0) = AudioInputBufferParameters{0.5, 0, 1920, 0, true, {}};
  EXPECT_EQ(1u, host.Exchange(0));
  *record(1) = AudioInputBufferParameters{1.0, 0, 1919, 5, false, {}};
  EXPECT_EQ(2u, host.Exchange(0));
  *record(0) = AudioInputBufferParameters{0.0, 0, 0, 6, false, {}};
  EXPECT_EQ(3u, host.Exchange(0));

  EXPECT_CALL(*ipc_, CloseStream());
  StopDevice();
}

TEST_F(AudioInputDeviceTest, RefusesALayoutThatDoesNotHoldItsBuses) {
  const int kRegion = SegmentLength() * 11;
  const struct {
    int length;
    int segments;
    int region;
    bool unsealed;
  } kCases[] = {
      {SegmentLength() - 16, 1, kRegion, false},     // Too small for one bus.
      {SegmentLength() * 2 + 1, 2, kRegion, false},  // Not an even split.
      {SegmentLength() * 11, 11, kRegion, false},    // More segments than asked for.
      {SegmentLength(), 0, kRegion, false},
      {-SegmentLength(), -1, kRegion, false},
      // A region smaller than it is said to be.
      {SegmentLength() * 2, 2, SegmentLength() * 2 - 16, false},
      // A region the host could shrink later.
      {SegmentLength() * 2, 2, SegmentLength() * 2, true},
  };
  device_->Initialize(kParams, &callback_, 1);
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.length << " bytes in " << c.segments << " segments");
    TestStreamHost host;
    ASSERT_TRUE(host.Init(c.region));

    EXPECT_CALL(*ipc_, CreateStream(_, _, _, _, _)).WillOnce(InvokeWithoutArgs([&] {
      delegate()->OnStreamCreated(c.unsealed ? host.ClientUnsealedMemory() : host.ClientMemory(),
                                  host.ClientSocket(), c.length, c.segments);
    }));
    EXPECT_CALL(*ipc_, RecordStream()).Times(0);
    EXPECT_CALL(*ipc_, CloseStream());
    EXPECT_CALL(callback_, OnCaptureError("Invalid input stream from the host."));
    device_->Start();
    base::RunLoop().RunUntilIdle();
    ::testing::Mock::VerifyAndClearExpectations(ipc_);
    ::testing::Mock::VerifyAndClearExpectations(&callback_);
  }
}

TEST_F(AudioInputDeviceTest, ARegionThatCannotBeMappedEndsTheStreamNotTheProcess) {
  TestStreamHost host;
  ASSERT_TRUE(host.Init(SegmentLength()));

  base::WaitableEvent failed(base::WaitableEvent::ResetPolicy::MANUAL,
                             base::WaitableEvent::InitialState::NOT_SIGNALED);
  EXPECT_CALL(*ipc_, CreateStream(_, _, _, _, _)).WillOnce(InvokeWithoutArgs([&] {
    delegate()->OnStreamCreated(host.ClientReadOnlyMemory(), host.ClientSocket(),
                                SegmentLength(), 1);
  }));
  EXPECT_CALL(*ipc_, RecordStream());
  EXPECT_CALL(callback_, OnCaptureStarted()).Times(0);
  EXPECT_CALL(callback_, Capture(_, _, _, _)).Times(0);
  EXPECT_CALL(callback_, OnCaptureError("Invalid input stream from the host."))
      .WillOnce(InvokeWithoutArgs([&] { failed.Signal(); }));
  StartDevice();
  failed.Wait();
  // The audio thread has ended: an announced segment is never delivered.
  ASSERT_TRUE(host.Send(0));
  EXPECT_CALL(*ipc_, CloseStream());
  StopDevice();
}

TEST_F(AudioInputDeviceTest, ADelayInAFormatWithoutAByteRateReadsAsZero) {
  // 4-bit mono has no whole byte rate, so no host delay converts to time.
  const AudioParameters params(AudioParameters::AUDIO_PCM_LOW_LATENCY, CHANNEL_LAYOUT_MONO, 8000,
                               4, 80);
  ASSERT_EQ(0, params.GetBytesPerSecond());
  const int length =
      static_cast<int>(sizeof(AudioInputBufferParameters)) + AudioBus::CalculateMemorySize(params);
  TestStreamHost host;
  ASSERT_TRUE(host.Init(length));
  *reinterpret_cast<AudioInputBufferParameters*>(host.memory()) =
      AudioInputBufferParameters{1.0, 0, 0xFFFFFFFFu, 0, false, {}};

  EXPECT_CALL(*ipc_, CreateStream(_, _, _, _, _)).WillOnce(InvokeWithoutArgs([&] {
    delegate()->OnStreamCreated(host.ClientMemory(), host.ClientSocket(), length, 1);
  }));
  EXPECT_CALL(*ipc_, RecordStream());
  EXPECT_CALL(callback_, OnCaptureStarted());
  EXPECT_CALL(callback_, Capture(NotNull(), 0, 1.0, false));
  device_->Initialize(params, &callback_, 1);
  device_->Start();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1u, host.Exchange(0));
  EXPECT_CALL(*ipc_, CloseStream());
  StopDevice();
}

}  // namespace media
