#include "media/audio/audio_input_controller.h"

#include <atomic>
#include <memory>

#include "base/bind.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/test/test_message_loop.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/audio/audio_device_description.h"
#include "media/audio/fake_audio_log_factory.h"
#include "media/audio/fake_audio_manager.h"
#include "media/base/user_input_monitor.h"

using ::testing::_;
using ::testing::AnyNumber;
using ::testing::AtLeast;
using ::testing::Exactly;
using ::testing::InvokeWithoutArgs;
using ::testing::NotNull;

namespace media {

namespace {

const int kSampleRate = 8000;
const int kFrames = 80;  // 10 ms buffers.

class MockEventHandler : public AudioInputController::EventHandler {
 public:
  MOCK_METHOD1(OnCreated, void(AudioInputController* controller));
  MOCK_METHOD2(OnError,
               void(AudioInputController* controller, AudioInputController::ErrorCode code));
  MOCK_METHOD2(OnLog, void(AudioInputController* controller, const std::string& message));
};

class MockSyncWriter : public AudioInputController::SyncWriter {
 public:
  MOCK_METHOD4(Write,
               void(const AudioBus* data, double volume, bool key_pressed,
                    uint32_t hardware_delay_bytes));
  MOCK_METHOD0(Close, void());
};

// Counts a key press at every read, so that every buffer sees one.
class TypingUserInputMonitor : public UserInputMonitor {
 public:
  size_t CurrentKeyPressCount() const override { return ++count_; }
  int users = 0;

 private:
  void StartKeyPressMonitoring() override { ++users; }
  void StopKeyPressMonitoring() override { --users; }
  mutable std::atomic<size_t> count_{0};
};

}  // namespace

class AudioInputControllerTest : public testing::Test {
 public:
  AudioInputControllerTest()
      : audio_manager_(message_loop_.task_runner(), message_loop_.task_runner(),
                       &log_factory_),
        params_(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_STEREO, kSampleRate, 16, kFrames) {
    EXPECT_CALL(event_handler_, OnLog(_, _)).Times(AnyNumber());
  }

 protected:
  scoped_refptr<AudioInputController> Create(const AudioParameters& params,
                                             const std::string& device_id,
                                             UserInputMonitor* monitor = nullptr) {
    return AudioInputController::Create(&audio_manager_, &event_handler_, &sync_writer_, monitor,
                                        params, device_id, false, message_loop_.task_runner());
  }

  // Closes and waits for the closed task.
  void CloseAndWait(AudioInputController* controller) {
    base::RunLoop run_loop;
    controller->Close(run_loop.QuitClosure());
    run_loop.Run();
  }

  base::TestMessageLoop message_loop_;
  FakeAudioLogFactory log_factory_;
  FakeAudioManager audio_manager_;
  const AudioParameters params_;
  MockEventHandler event_handler_;
  MockSyncWriter sync_writer_;
};

TEST_F(AudioInputControllerTest, CreateAndClose) {
  EXPECT_CALL(event_handler_, OnLog(_, "AIC::DoCreate")).Times(Exactly(1));
  EXPECT_CALL(event_handler_, OnCreated(NotNull())).Times(Exactly(1));
  EXPECT_CALL(sync_writer_, Close()).Times(Exactly(1));
  scoped_refptr<AudioInputController> controller =
      Create(params_, AudioDeviceDescription::kDefaultDeviceId);
  ASSERT_TRUE(controller);
  CloseAndWait(controller.get());
  EXPECT_EQ(0, audio_manager_.input_stream_count());
}

TEST_F(AudioInputControllerTest, RefusesBadParameters) {
  const AudioParameters kBad[] = {
      AudioParameters(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_4_0, kSampleRate, 16, kFrames),
      AudioParameters(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_STEREO, kSampleRate, 16,
                      kFrames * 55125),
  };
  EXPECT_CALL(event_handler_, OnCreated(_)).Times(0);
  for (const AudioParameters& params : kBad)
    EXPECT_FALSE(Create(params, AudioDeviceDescription::kDefaultDeviceId));
  base::RunLoop().RunUntilIdle();
}

TEST_F(AudioInputControllerTest, NoStreamReportsCreateFailed) {
  // The manager refuses an empty device id.
  EXPECT_CALL(event_handler_, OnError(NotNull(), AudioInputController::STREAM_CREATE_FAILED));
  EXPECT_CALL(sync_writer_, Close()).Times(0);
  scoped_refptr<AudioInputController> controller = Create(params_, std::string());
  ASSERT_TRUE(controller);
  // Nothing to close, but the closed task still runs.
  CloseAndWait(controller.get());
}

TEST_F(AudioInputControllerTest, RecordWritesEveryBufferUntilClosed) {
  TypingUserInputMonitor monitor;
  base::RunLoop got_buffers;
  int writes = 0;
  EXPECT_CALL(event_handler_, OnCreated(NotNull()));
  EXPECT_CALL(sync_writer_, Write(NotNull(), 1.0, true, 0u))
      .Times(AtLeast(3))
      .WillRepeatedly(InvokeWithoutArgs([&] {
        if (++writes == 3)
          got_buffers.Quit();
      }));
  EXPECT_CALL(sync_writer_, Close()).Times(Exactly(1));

  scoped_refptr<AudioInputController> controller =
      Create(params_, AudioDeviceDescription::kDefaultDeviceId, &monitor);
  ASSERT_TRUE(controller);
  controller->Record();
  controller->Record();  // Ignored: already recording.
  got_buffers.Run();
  EXPECT_EQ(1, monitor.users);

  CloseAndWait(controller.get());
  EXPECT_EQ(0, monitor.users);
  // A second close has nothing left to close.
  CloseAndWait(controller.get());
}

TEST_F(AudioInputControllerTest, DebugRecordingWritesCapturedAudio) {
  base::ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  const base::FilePath path = temp_dir.GetPath().Append("capture.wav");
  base::RunLoop got_buffers;
  int writes = 0;
  EXPECT_CALL(event_handler_, OnCreated(NotNull()));
  EXPECT_CALL(sync_writer_, Write(NotNull(), _, false, _))
      .WillRepeatedly(InvokeWithoutArgs([&] {
        if (++writes == 3)
          got_buffers.Quit();
      }));
  EXPECT_CALL(sync_writer_, Close());

  scoped_refptr<AudioInputController> controller =
      Create(params_, AudioDeviceDescription::kDefaultDeviceId);
  ASSERT_TRUE(controller);
  controller->EnableDebugRecording(path);
  controller->Record();
  got_buffers.Run();
  CloseAndWait(controller.get());
  base::RunLoop().RunUntilIdle();

  // A header and at least the buffers seen before the close began.
  int64_t size = 0;
  ASSERT_TRUE(base::GetFileSize(path, &size));
  EXPECT_GE(size, 44 + 3 * kFrames * 2 * 2);
  EXPECT_EQ(0, (size - 44) % (kFrames * 2 * 2));
}

TEST_F(AudioInputControllerTest, VolumeRequestsNeverEndTheProcess) {
  EXPECT_CALL(event_handler_, OnCreated(NotNull()));
  EXPECT_CALL(sync_writer_, Close());
  scoped_refptr<AudioInputController> controller =
      Create(params_, AudioDeviceDescription::kDefaultDeviceId);
  ASSERT_TRUE(controller);
  // The fake stream takes any volume; values outside [0, 1] are refused.
  for (double volume : {0.0, 0.5, 1.0, -0.5, 1.5})
    controller->SetVolume(volume);
  CloseAndWait(controller.get());
}

}  // namespace media
