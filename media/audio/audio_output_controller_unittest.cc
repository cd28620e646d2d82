/*
 * Drives a real AudioOutputController on a testing audio manager, with mocks for the handler, the
 * reader, the push sinks and the stream used for diverting. The manager's task runner is the
 * test's own thread, so a command sent by a test runs only when the message loop is run. Most
 * fixture helpers therefore set their expectations, send one command and drain the loop. Tests
 * chain these helpers, starting with Create(), and the expectations pile up on mocks shared
 * through the fixture.
 */
#include "media/audio/audio_output_controller.h"

#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "base/run_loop.h"
#include "base/test/test_message_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/audio/audio_device_description.h"
#include "media/base/audio_bus.h"

using ::testing::_;
using ::testing::AtLeast;
using ::testing::Invoke;
using ::testing::NotNull;
using ::testing::Return;

namespace media {

namespace {

const float kBufferNonZeroData = 1.0f;
// Differs from the controller's initial 1.0, so seeing it on the mock stream shows that the volume
// set earlier was carried over.
const double kTestVolume = 0.25;
// At the 44100 Hz that Create() uses, 441 frames last 10 ms.
const int kFramesPerBuffer = 441;

class MockEventHandler : public AudioOutputController::EventHandler {
 public:
  MOCK_METHOD0(OnControllerCreated, void());
  MOCK_METHOD0(OnControllerPlaying, void());
  MOCK_METHOD0(OnControllerPaused, void());
  MOCK_METHOD0(OnControllerError, void());
};

class MockSyncReader : public AudioOutputController::SyncReader {
 public:
  MOCK_METHOD3(RequestMoreData, void(base::TimeDelta, base::TimeTicks, int));
  MOCK_METHOD1(Read, void(AudioBus*));
  MOCK_METHOD0(Close, void());
};

// Stands in for a device: once Start() has stored the callback, a test can pull data or report
// errors through it.
class MockAudioOutputStream : public AudioOutputStream {
 public:
  MOCK_METHOD0(Open, bool());
  MOCK_METHOD1(Start, void(AudioSourceCallback*));
  MOCK_METHOD0(Stop, void());
  MOCK_METHOD1(SetVolume, void(double));
  MOCK_METHOD1(GetVolume, void(double*));
  MOCK_METHOD0(Close, void());

  void SetCallback(AudioSourceCallback* callback) { callback_ = callback; }
  AudioSourceCallback* callback() const { return callback_; }

 private:
  // Neither Stop() nor Close() clears it, so it still names the last source after a revert.
  AudioSourceCallback* callback_ = nullptr;
};

class MockAudioPushSink : public AudioPushSink {
 public:
  MOCK_METHOD0(Close, void());
  MOCK_METHOD1(OnDataCheck, void(float));
  void OnData(std::unique_ptr<AudioBus> bus, base::TimeTicks) override {
    OnDataCheck(bus->channel(0)[0]);
  }
};

// Zeroes the bus first because Read() must define every frame; the single non-zero sample is the
// one the checks look at.
void PopulateBuffer(AudioBus* bus) {
  bus->Zero();
  bus->channel(0)[0] = kBufferNonZeroData;
}

}  // namespace

class AudioOutputControllerTest : public ::testing::Test {
 protected:
  AudioOutputControllerTest()
      : audio_manager_(AudioManager::CreateForTesting(base::ThreadTaskRunnerHandle::Get())) {
    base::RunLoop().RunUntilIdle();
  }

  // Drops the fixture's reference and runs leftover tasks while the mocks are still alive, as the
  // controller must not outlive its handler and reader.
  ~AudioOutputControllerTest() override {
    controller_ = nullptr;
    base::RunLoop().RunUntilIdle();
  }

  void Create(int frames_per_buffer) {
    params_ = AudioParameters(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_STEREO, 44100, 16,
                              frames_per_buffer);
    // The expectations follow the validity of the parameters: a refused set yields a null
    // controller and no creation notice.
    if (params_.IsValid())
      EXPECT_CALL(event_handler_, OnControllerCreated());
    controller_ = AudioOutputController::Create(audio_manager_.get(), &event_handler_, params_,
                                                std::string(), &sync_reader_);
    if (controller_)
      controller_->SetVolume(kTestVolume);
    EXPECT_EQ(params_.IsValid(), controller_.get() != nullptr);
    base::RunLoop().RunUntilIdle();
  }

  // The stream pulls on its own clock, so the number of requests is open. gMock tries newer
  // expectations first, so after a second Play() the new AtLeast(1) takes the requests and must be
  // met by itself.
  void Play() {
    EXPECT_CALL(event_handler_, OnControllerPlaying());
    EXPECT_CALL(sync_reader_, RequestMoreData(_, _, _)).Times(AtLeast(1));
    EXPECT_CALL(sync_reader_, Read(_)).WillRepeatedly(Invoke(&PopulateBuffer));
    controller_->Play();
    base::RunLoop().RunUntilIdle();
  }

  void Pause() {
    EXPECT_CALL(event_handler_, OnControllerPaused());
    controller_->Pause();
    base::RunLoop().RunUntilIdle();
  }

  // Returns before the change has run. Close() posts behind this task on the same thread, so the
  // change is handled first. A playing controller must announce playing again, without a pause in
  // between.
  void ChangeDevice() {
    EXPECT_CALL(event_handler_, OnControllerPlaying());
    EXPECT_CALL(event_handler_, OnControllerPaused()).Times(0);
    audio_manager_->GetTaskRunner()->PostTask(
        FROM_HERE, base::Bind(&AudioOutputController::OnDeviceChange, controller_));
  }

  void SwitchDevice(bool while_diverted) {
    // While diverted no notice is expected, and one would exceed the count already used up by
    // Divert() and fail the test.
    if (!while_diverted)
      EXPECT_CALL(event_handler_, OnControllerPlaying());
    controller_->SwitchOutputDevice(AudioDeviceDescription::GetDefaultDeviceName(),
                                    base::Bind(&base::DoNothing));
    base::RunLoop().RunUntilIdle();
  }

  // |expected_starts| counts the starts of the mock stream from here until the revert, including
  // those caused by later Play() calls. Each start needs a matching stop, from a pause or from the
  // revert.
  void Divert(bool playing_before, int expected_starts) {
    if (playing_before)
      EXPECT_CALL(event_handler_, OnControllerPlaying());
    EXPECT_CALL(mock_stream_, Open()).WillOnce(Return(true));
    EXPECT_CALL(mock_stream_, SetVolume(kTestVolume));
    if (expected_starts > 0) {
      EXPECT_CALL(mock_stream_, Start(NotNull()))
          .Times(expected_starts)
          .WillRepeatedly(Invoke(&mock_stream_, &MockAudioOutputStream::SetCallback));
      EXPECT_CALL(mock_stream_, Stop()).Times(expected_starts);
    }
    controller_->StartDiverting(&mock_stream_);
    base::RunLoop().RunUntilIdle();
  }

  // Pulls one buffer as the device would, so a diverted stream must have been started before. A
  // failed ASSERT leaves only this helper, not the test.
  void ReadDivertedAudioData() {
    ASSERT_TRUE(mock_stream_.callback());
    std::unique_ptr<AudioBus> dest = AudioBus::Create(params_);
    EXPECT_LT(0, mock_stream_.callback()->OnMoreData(base::TimeDelta(), base::TimeTicks::Now(),
                                                     0, dest.get()));
    EXPECT_EQ(kBufferNonZeroData, dest->channel(0)[0]);
  }

  // The source closes the stream it was lent. If it was playing, it resumes on its own stream and
  // announces that again.
  void Revert(bool playing_before) {
    if (playing_before)
      EXPECT_CALL(event_handler_, OnControllerPlaying());
    EXPECT_CALL(mock_stream_, Close());
    controller_->StopDiverting();
    base::RunLoop().RunUntilIdle();
  }

  void ReadDuplicatedAudioData(const std::vector<MockAudioPushSink*>& sinks) {
    for (MockAudioPushSink* sink : sinks)
      EXPECT_CALL(*sink, OnDataCheck(kBufferNonZeroData));
    std::unique_ptr<AudioBus> dest = AudioBus::Create(params_);
    EXPECT_LT(0, controller_->OnMoreData(base::TimeDelta(), base::TimeTicks::Now(), 0,
                                         dest.get()));
    EXPECT_EQ(kBufferNonZeroData, dest->channel(0)[0]);
    // Sinks get their copies on the audio task runner, so the loop must run before the sinks'
    // expectations can be relied on.
    base::RunLoop().RunUntilIdle();
  }

  void StartDuplicating(MockAudioPushSink* sink) {
    controller_->StartDuplicating(sink);
    base::RunLoop().RunUntilIdle();
  }

  void StopDuplicating(MockAudioPushSink* sink) {
    EXPECT_CALL(*sink, Close());
    controller_->StopDuplicating(sink);
    base::RunLoop().RunUntilIdle();
  }

  // Waits for the closed task instead of an idle loop, so Run() returns once the controller
  // reports that it has closed. Tasks posted earlier run on the way.
  void Close() {
    EXPECT_CALL(sync_reader_, Close());
    base::RunLoop run_loop;
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        FROM_HERE, base::Bind(&AudioOutputController::Close, controller_, run_loop.QuitClosure()));
    run_loop.Run();
  }

  // Comes before audio_manager_ because the constructor asks the thread for its task runner, which
  // the message loop installs. It is also destroyed after the manager.
  base::TestMessageLoop message_loop_;
  ScopedAudioManagerPtr audio_manager_;
  MockEventHandler event_handler_;
  MockSyncReader sync_reader_;
  MockAudioOutputStream mock_stream_;
  AudioParameters params_;
  scoped_refptr<AudioOutputController> controller_;
};

TEST_F(AudioOutputControllerTest, CreateAndClose) {
  Create(kFramesPerBuffer);
  Close();
}

// 441000 frames would be ten seconds in one buffer. There is no Close(), since a refused
// controller leaves controller_ null.
TEST_F(AudioOutputControllerTest, HardwareBufferTooLarge) {
  Create(441000);
}

TEST_F(AudioOutputControllerTest, PlayPausePlayClose) {
  Create(kFramesPerBuffer);
  Play();
  Pause();
  Play();
  Close();
}

TEST_F(AudioOutputControllerTest, PauseMarksThePauseForTheReader) {
  Create(kFramesPerBuffer);
  Play();
  // Being newer, this expectation catches the marks, while ordinary requests still fall through to
  // the one in Play(). Two is exact: one mark for each pause.
  EXPECT_CALL(sync_reader_, RequestMoreData(base::TimeDelta::Max(), base::TimeTicks(), 0))
      .Times(2);
  Pause();
  // A second pause sends the mark and notifies again.
  Pause();
  Close();
}

TEST_F(AudioOutputControllerTest, StreamErrorsReachTheHandlerOnlyWhileTheStreamIsInUse) {
  Create(kFramesPerBuffer);
  Play();
  // Divert to a stream that reports an error while it is being stopped.
  EXPECT_CALL(event_handler_, OnControllerPlaying());
  EXPECT_CALL(mock_stream_, Open()).WillOnce(Return(true));
  EXPECT_CALL(mock_stream_, SetVolume(kTestVolume));
  EXPECT_CALL(mock_stream_, Start(NotNull()))
      .WillOnce(Invoke(&mock_stream_, &MockAudioOutputStream::SetCallback));
  // Divert() would not do here, as its Stop() expectation has no action. This one reports the
  // error from inside the controller's own call to Stop().
  EXPECT_CALL(mock_stream_, Stop()).WillOnce(Invoke([this] {
    mock_stream_.callback()->OnError(&mock_stream_);
  }));
  controller_->StartDiverting(&mock_stream_);
  base::RunLoop().RunUntilIdle();
  AudioOutputStream::AudioSourceCallback* const source = mock_stream_.callback();
  ASSERT_TRUE(source);

  // While the stream plays, its error reaches the handler.
  EXPECT_CALL(event_handler_, OnControllerError());
  source->OnError(&mock_stream_);
  base::RunLoop().RunUntilIdle();
  ::testing::Mock::VerifyAndClear(&event_handler_);

  // Not while it is being stopped and closed, nor after the close.
  EXPECT_CALL(event_handler_, OnControllerError()).Times(0);
  // Stopping the mock triggers its OnError() during this call. Passing true also shows that the
  // earlier error did not end playback, since the controller must resume on its own stream.
  Revert(true);
  Close();
  // The fixture's reference keeps the controller alive after Close(), so a late error can still be
  // delivered; the loop is then run to expose a posted report.
  source->OnError(&mock_stream_);
  base::RunLoop().RunUntilIdle();
}

TEST_F(AudioOutputControllerTest, PlayDeviceChangeClose) {
  Create(kFramesPerBuffer);
  Play();
  ChangeDevice();
  Close();
}

TEST_F(AudioOutputControllerTest, PlaySwitchDeviceClose) {
  Create(kFramesPerBuffer);
  Play();
  SwitchDevice(false);
  Close();
}

TEST_F(AudioOutputControllerTest, PlayDivertRevertDivertRevertClose) {
  Create(kFramesPerBuffer);
  Play();
  for (int i = 0; i < 2; ++i) {
    Divert(true, 1);
    ReadDivertedAudioData();
    Revert(true);
  }
  Close();
}

// The read after the switch shows that the diverted stream remains in use.
TEST_F(AudioOutputControllerTest, PlayDivertSwitchDeviceRevertClose) {
  Create(kFramesPerBuffer);
  Play();
  Divert(true, 1);
  SwitchDevice(true);
  ReadDivertedAudioData();
  Revert(true);
  Close();
}

TEST_F(AudioOutputControllerTest, DivertPlayPausePlayRevertClose) {
  Create(kFramesPerBuffer);
  // Not playing yet, so diverting only opens the stream. The two starts come from the two Play()
  // calls, the two stops from Pause() and Revert().
  Divert(false, 2);
  Play();
  ReadDivertedAudioData();
  Pause();
  Play();
  ReadDivertedAudioData();
  Revert(true);
  Close();
}

// Without a Play() the mock is opened and closed but never expected to start, and the handler
// hears nothing.
TEST_F(AudioOutputControllerTest, DivertRevertClose) {
  Create(kFramesPerBuffer);
  Divert(false, 0);
  Revert(false);
  Close();
}

// The fake stream pulls on its own clock, and any of its pulls while the
// sinks are attached would be copied to them too; diverted to the mock
// stream first, the only pull is the test's, so each sink gets exactly one.
TEST_F(AudioOutputControllerTest, TwoDuplicates) {
  Create(kFramesPerBuffer);
  Play();
  Divert(true, 1);
  MockAudioPushSink sink1;
  MockAudioPushSink sink2;
  StartDuplicating(&sink1);
  StartDuplicating(&sink2);
  ReadDuplicatedAudioData({&sink1, &sink2});
  StopDuplicating(&sink1);
  StopDuplicating(&sink2);
  Revert(true);
  Close();
}

TEST_F(AudioOutputControllerTest, DuplicateDivertInteract) {
  Create(kFramesPerBuffer);
  Play();
  MockAudioPushSink sink;
  StartDuplicating(&sink);
  Divert(true, 1);
  // Set only after diverting, when the test's read is the sole pull. The sink was attached before
  // the divert and must still get its copy.
  EXPECT_CALL(sink, OnDataCheck(kBufferNonZeroData));
  ReadDivertedAudioData();
  StopDuplicating(&sink);
  Revert(true);
  Close();
}

// The buffer lasts 441 / 44100 s = 10 ms, so a delay of 5 ms reaches the reader as 15 ms, while
// the timestamp and the 2 skipped frames pass unchanged. Nothing is playing, so this is the only
// pull.
TEST_F(AudioOutputControllerTest, OnMoreDataAddsTheBufferDurationToTheDelay) {
  Create(kFramesPerBuffer);
  EXPECT_CALL(sync_reader_, Read(_)).WillOnce(Invoke(&PopulateBuffer));
  EXPECT_CALL(sync_reader_,
              RequestMoreData(base::TimeDelta::FromMilliseconds(15), base::TimeTicks(), 2));
  std::unique_ptr<AudioBus> dest = AudioBus::Create(params_);
  EXPECT_EQ(kFramesPerBuffer,
            controller_->OnMoreData(base::TimeDelta::FromMilliseconds(5), base::TimeTicks(), 2,
                                    dest.get()));
  Close();
}

}  // namespace media
