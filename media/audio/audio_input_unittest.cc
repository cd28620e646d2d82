#include <memory>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/run_loop.h"
#include "base/test/test_message_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gtest/gtest.h"
#include "media/audio/audio_device_description.h"
#include "media/audio/audio_io.h"
#include "media/audio/audio_manager.h"
#include "media/audio/audio_test_util.h"
#include "media/base/bind_to_current_loop.h"

namespace media {

namespace {

// Counts buffers and quits |run_loop| at the second one.
class TestInputCallback : public AudioInputStream::AudioInputCallback {
 public:
  explicit TestInputCallback(const base::Closure& got_two) : got_two_(got_two) {}

  void OnData(AudioInputStream* /*stream*/, const AudioBus* /*source*/, uint32_t /*delay_bytes*/,
              double /*volume*/) override {
    if (++callback_count_ == 2)
      got_two_.Run();
  }
  void OnError(AudioInputStream* /*stream*/) override { ++had_error_; }

  int callback_count() const { return callback_count_; }
  int had_error() const { return had_error_; }

 private:
  const base::Closure got_two_;
  int callback_count_ = 0;
  int had_error_ = 0;
};

}  // namespace

// The platform's default input stream; without a capture device every test
// passes without running, unless hardware is required.
class AudioInputTest : public testing::Test {
 public:
  AudioInputTest()
      : message_loop_(base::MessageLoop::TYPE_UI),
        audio_manager_(AudioManager::CreateForTesting(base::ThreadTaskRunnerHandle::Get())) {
    base::RunLoop().RunUntilIdle();
  }

 protected:
  bool InputDevicesAvailable() { return audio_manager_->HasAudioInputDevices(); }

  void MakeAudioInputStream() {
    const AudioParameters params =
        audio_manager_->GetInputStreamParameters(AudioDeviceDescription::kDefaultDeviceId);
    // The platform streams refuse a null log callback.
    stream_ = audio_manager_->MakeAudioInputStream(
        params, AudioDeviceDescription::kDefaultDeviceId,
        base::Bind([](const std::string&) {}));
    EXPECT_TRUE(stream_);
  }

  void Close() {
    stream_->Close();
    stream_ = nullptr;
  }

  base::TestMessageLoop message_loop_;
  ScopedAudioManagerPtr audio_manager_;
  AudioInputStream* stream_ = nullptr;
};

TEST_F(AudioInputTest, CreateAndClose) {
  ABORT_AUDIO_TEST_IF_NOT(InputDevicesAvailable());
  MakeAudioInputStream();
  ASSERT_TRUE(stream_);
  Close();
}

TEST_F(AudioInputTest, OpenAndClose) {
  ABORT_AUDIO_TEST_IF_NOT(InputDevicesAvailable());
  MakeAudioInputStream();
  ASSERT_TRUE(stream_);
  EXPECT_TRUE(stream_->Open());
  Close();
}

TEST_F(AudioInputTest, OpenStopAndClose) {
  ABORT_AUDIO_TEST_IF_NOT(InputDevicesAvailable());
  MakeAudioInputStream();
  ASSERT_TRUE(stream_);
  EXPECT_TRUE(stream_->Open());
  stream_->Stop();
  Close();
}

TEST_F(AudioInputTest, Record) {
  ABORT_AUDIO_TEST_IF_NOT(InputDevicesAvailable());
  MakeAudioInputStream();
  ASSERT_TRUE(stream_);
  EXPECT_TRUE(stream_->Open());
  // Waits for two buffers rather than a fixed time.
  base::RunLoop run_loop;
  // Buffers arrive on the device's thread; the loop quits on its own.
  TestInputCallback callback(BindToCurrentLoop(run_loop.QuitClosure()));
  stream_->Start(&callback);
  run_loop.Run();
  stream_->Stop();
  Close();
  EXPECT_GE(callback.callback_count(), 2);
  EXPECT_EQ(0, callback.had_error());
}

TEST(ShouldAbortAudioTestTest, FailsOnlyWhenHardwareIsRequired) {
  bool fail = true;
  EXPECT_FALSE(ShouldAbortAudioTest(true, "met", &fail));
  EXPECT_FALSE(fail);
  EXPECT_TRUE(ShouldAbortAudioTest(false, "not met", &fail));
  EXPECT_EQ(base::CommandLine::ForCurrentProcess()->HasSwitch("require-audio-hardware-for-testing"),
            fail);
}

}  // namespace media
