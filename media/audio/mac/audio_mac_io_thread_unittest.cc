// The macOS streams with the simulator's real-time I/O threads: callbacks
// come from another thread while the audio thread goes on. Also run under
// ThreadSanitizer.

#include <atomic>
#include <string>

#include "base/bind.h"
#include "base/run_loop.h"
#include "base/test/test_message_loop.h"
#include "base/threading/platform_thread.h"
#include "gtest/gtest.h"
#include "media/audio/audio_io.h"
#include "media/audio/audio_manager.h"
#include "media/base/audio_bus.h"
#include "media/base/bind_to_current_loop.h"
#include "platform/core_audio/sim_audio_hardware.h"

namespace media {

namespace {

void IgnoreLog(const std::string&) {}

// Counts callbacks on the device thread and runs |done| (bound to the test
// loop) once, at the |target|th.
class ThreadedCallbacks : public AudioOutputStream::AudioSourceCallback,
                          public AudioInputStream::AudioInputCallback {
 public:
  // Must be built on the test's thread: the id taken here is what Count() compares with the thread
  // of every callback.
  ThreadedCallbacks(int target, const base::Closure& done)
      : target_(target), done_(done), test_thread_(base::PlatformThread::CurrentId()) {}

  int OnMoreData(base::TimeDelta, base::TimeTicks, int, AudioBus* dest) override {
    // Silence is enough here, and returning the full frame count tells the stream that the whole
    // buffer was filled.
    dest->Zero();
    Count();
    return dest->frames();
  }
  void OnData(AudioInputStream*, const AudioBus* bus, uint32_t, double volume) override {
    // A capture callback is bad when it brings no frames or a volume outside 0.0 to 1.0; both end
    // values pass.
    if (bus->frames() <= 0 || volume < 0.0 || volume > 1.0)
      ++bad_;
    Count();
  }
  void OnError(AudioOutputStream*) override { ++errors_; }
  void OnError(AudioInputStream*) override { ++errors_; }

  int count() const { return count_.load(); }
  int bad() const { return bad_.load(); }
  int errors() const { return errors_.load(); }
  bool ran_on_other_thread() const { return other_thread_.load(); }

 private:
  void Count() {
    if (base::PlatformThread::CurrentId() != test_thread_)
      other_thread_ = true;
    // The atomic increment gives each value to one call only, so with a target of 10 just the
    // tenth runs |done_|, and later callbacks go on counting without running it again.
    if (++count_ == target_)
      done_.Run();
  }

  const int target_;
  const base::Closure done_;
  const base::PlatformThreadId test_thread_;
  // These are written on the device's thread while the test's thread may read them, hence atomics.
  std::atomic<int> count_{0};
  std::atomic<int> bad_{0};
  std::atomic<int> errors_{0};
  std::atomic<bool> other_thread_{false};
};

}  // namespace

class AudioMacIoThreadTest : public testing::Test {
 protected:
  // Thread mode is switched on before the manager exists, and the loop is then drained so that the
  // task posted by the manager's constructor has run before a test makes a stream.
  AudioMacIoThreadTest() {
    SimAudioHardware::SetIoThreadMode(true);
    manager_ = AudioManager::CreateForTesting(message_loop_.task_runner());
    base::RunLoop().RunUntilIdle();
  }
  // The manager goes first, and tasks left by its teardown run while |hardware_| and
  // |message_loop_| are still alive.
  ~AudioMacIoThreadTest() override {
    manager_.reset();
    base::RunLoop().RunUntilIdle();
  }

  AudioParameters Params(AudioParameters::Format format, int frames) {
    return AudioParameters(format, CHANNEL_LAYOUT_STEREO, 48000, 16, frames);
  }

  // Declared first, so it is built before the loop and the manager and destroyed after them.
  ScopedSimAudioHardware hardware_;
  base::TestMessageLoop message_loop_;
  ScopedAudioManagerPtr manager_;
};

TEST_F(AudioMacIoThreadTest, OutputRendersOnTheDevicesThread) {
  AudioOutputStream* stream = manager_->MakeAudioOutputStream(
      Params(AudioParameters::AUDIO_PCM_LOW_LATENCY, 480), "", base::Bind(&IgnoreLog));
  ASSERT_TRUE(stream->Open());
  base::RunLoop run_loop;
  // The tenth callback comes on the device's thread, so the quit closure is bound to this loop and
  // gets posted back to it.
  ThreadedCallbacks source(10, BindToCurrentLoop(run_loop.QuitClosure()));
  stream->Start(&source);
  // Volume is changed while callbacks are running, here and again before Stop(), to exercise both
  // threads at once.
  stream->SetVolume(0.5);
  run_loop.Run();
  stream->SetVolume(0.25);
  stream->Stop();
  stream->Close();
  // Callbacks continue between the tenth one and Stop(), so the count may be above the target.
  EXPECT_GE(source.count(), 10);
  EXPECT_TRUE(source.ran_on_other_thread());
  EXPECT_EQ(0, source.errors());
}

TEST_F(AudioMacIoThreadTest, InputCapturesOnTheDevicesThread) {
  AudioInputStream* stream = manager_->MakeAudioInputStream(
      Params(AudioParameters::AUDIO_PCM_LOW_LATENCY, 480), "default", base::Bind(&IgnoreLog));
  ASSERT_TRUE(stream->Open());
  stream->SetAutomaticGainControl(true);
  base::RunLoop run_loop;
  ThreadedCallbacks sink(10, BindToCurrentLoop(run_loop.QuitClosure()));
  stream->Start(&sink);
  stream->SetVolume(0.5);
  run_loop.Run();
  stream->Stop();
  stream->Close();
  EXPECT_GE(sink.count(), 10);
  EXPECT_TRUE(sink.ran_on_other_thread());
  EXPECT_EQ(0, sink.bad());
  EXPECT_EQ(0, sink.errors());
}

// The linear format selects the queue-based input stream instead of the audio unit one used above.
TEST_F(AudioMacIoThreadTest, QueueDeliversOnItsThread) {
  AudioInputStream* stream = manager_->MakeAudioInputStream(
      Params(AudioParameters::AUDIO_PCM_LINEAR, 480), "default", base::Bind(&IgnoreLog));
  ASSERT_TRUE(stream->Open());
  base::RunLoop run_loop;
  ThreadedCallbacks sink(3, BindToCurrentLoop(run_loop.QuitClosure()));
  stream->Start(&sink);
  run_loop.Run();
  stream->Stop();
  stream->Close();
  EXPECT_GE(sink.count(), 3);
  EXPECT_TRUE(sink.ran_on_other_thread());
  EXPECT_EQ(0, sink.errors());
}

}  // namespace media
