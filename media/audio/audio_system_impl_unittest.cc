/*
 * Runs each test twice against a mock manager, once on the test's own message loop and once on a
 * separate thread, so that both posting paths are exercised. A test sets the mock's device state,
 * issues a query and lets WaitForCallback() drain the loops before the expectations are verified.
 * The fixture itself checks that the system registers on creation and unregisters on destruction.
 */
#include "media/audio/audio_system_impl.h"

#include "base/bind.h"
#include "base/location.h"
#include "base/run_loop.h"
#include "base/test/test_message_loop.h"
#include "base/threading/thread.h"
#include "base/threading/thread_checker.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/audio/mock_audio_manager.h"
#include "media/base/test_helpers.h"

namespace media {

// The parameter: whether the manager lives on a thread of its own.
class AudioSystemImplTest : public testing::TestWithParam<bool> {
 public:
  AudioSystemImplTest() : use_audio_thread_(GetParam()), audio_thread_("AudioSystemThread") {
    if (use_audio_thread_) {
      // The thread must be running before it has a task runner to give to the manager.
      audio_thread_.StartAndWaitForTesting();
      audio_manager_.reset(new MockAudioManager(audio_thread_.task_runner()));
    } else {
      audio_manager_.reset(new MockAudioManager(message_loop_.task_runner()));
    }
    audio_manager_->SetInputStreamParameters(AudioParameters::UnavailableDeviceParams());
    audio_system_ = AudioSystemImpl::Create(audio_manager_.get());
    EXPECT_EQ(AudioSystem::Get(), audio_system_.get());
  }

  ~AudioSystemImplTest() override {
    // The system holds a raw pointer to the manager and so goes first. The thread stops last,
    // since the manager was built on its task runner.
    audio_system_.reset();
    EXPECT_EQ(AudioSystem::Get(), nullptr);
    audio_manager_.reset();
    base::RunLoop().RunUntilIdle();
    audio_thread_.Stop();
  }

  // Checks the thread and the value, then calls the mock method, so that an answer that never
  // comes fails the test as well.
  void OnAudioParams(const AudioParameters& expected, const AudioParameters& received) {
    EXPECT_TRUE(thread_checker_.CalledOnValidThread());
    EXPECT_EQ(expected.AsHumanReadableString(), received.AsHumanReadableString());
    AudioParametersReceived();
  }

  void WaitForCallback() {
    if (!use_audio_thread_) {
      base::RunLoop().RunUntilIdle();
      return;
    }
    WaitableMessageLoopEvent event;
    // The empty task queues behind the query on the audio thread, so its reply also queues behind
    // the query's reply. Once the event fires, the answer has been delivered here.
    audio_thread_.task_runner()->PostTaskAndReply(FROM_HERE, base::Bind(&base::DoNothing),
                                                  event.GetClosure());
    event.RunAndWait();
    base::RunLoop().RunUntilIdle();
  }

  MOCK_METHOD0(AudioParametersReceived, void(void));
  MOCK_METHOD1(HasInputDevicesCallback, void(bool));

 protected:
  base::TestMessageLoop message_loop_;
  // Bound to the thread that builds the fixture, which is where callbacks must arrive.
  base::ThreadChecker thread_checker_;
  const bool use_audio_thread_;
  base::Thread audio_thread_;
  MockAudioManager::UniquePtr audio_manager_;
  std::unique_ptr<AudioSystem> audio_system_;
};

TEST_P(AudioSystemImplTest, GetInputStreamParameters) {
  EXPECT_CALL(*this, AudioParametersReceived());
  audio_system_->GetInputStreamParameters(
      "default", base::Bind(&AudioSystemImplTest::OnAudioParams, base::Unretained(this),
                            AudioParameters::UnavailableDeviceParams()));
  WaitForCallback();
}

TEST_P(AudioSystemImplTest, GetInputStreamParametersNoDevice) {
  audio_manager_->SetHasInputDevices(false);
  EXPECT_CALL(*this, AudioParametersReceived());
  audio_system_->GetInputStreamParameters(
      "default", base::Bind(&AudioSystemImplTest::OnAudioParams, base::Unretained(this),
                            AudioParameters()));
  WaitForCallback();
}

TEST_P(AudioSystemImplTest, HasInputDevices) {
  EXPECT_CALL(*this, HasInputDevicesCallback(true));
  audio_system_->HasInputDevices(base::Bind(&AudioSystemImplTest::HasInputDevicesCallback,
                                            base::Unretained(this)));
  WaitForCallback();
}

TEST_P(AudioSystemImplTest, HasNoInputDevices) {
  audio_manager_->SetHasInputDevices(false);
  EXPECT_CALL(*this, HasInputDevicesCallback(false));
  audio_system_->HasInputDevices(base::Bind(&AudioSystemImplTest::HasInputDevicesCallback,
                                            base::Unretained(this)));
  WaitForCallback();
}

TEST_P(AudioSystemImplTest, AnswersNeverSynchronouslyAndSurviveTheAudioSystem) {
  bool answered = false;
  audio_system_->HasInputDevices(
      base::Bind([](bool* answered, bool) { *answered = true; }, &answered));
  // Holds even if the audio thread has already finished the query, because the reply needs this
  // thread's loop to run.
  EXPECT_FALSE(answered);
  // Destroyed with the query still unanswered; the callback must run all the same.
  audio_system_.reset();
  WaitForCallback();
  EXPECT_TRUE(answered);
}

TEST_P(AudioSystemImplTest, TheNewestInstanceIsRegistered) {
  std::unique_ptr<AudioSystem> second = AudioSystemImpl::Create(audio_manager_.get());
  EXPECT_EQ(second.get(), AudioSystem::Get());
  second.reset();
  // The fixture's instance is still alive but is not registered again.
  EXPECT_EQ(nullptr, AudioSystem::Get());
  // Clearing an instance that is not registered changes nothing.
  std::unique_ptr<AudioSystem> third = AudioSystemImpl::Create(audio_manager_.get());
  audio_system_.reset();
  EXPECT_EQ(third.get(), AudioSystem::Get());
  third.reset();
}

// False keeps the manager on the test's loop, true gives it its own thread.
INSTANTIATE_TEST_SUITE_P(, AudioSystemImplTest, testing::Values(false, true));

}  // namespace media
