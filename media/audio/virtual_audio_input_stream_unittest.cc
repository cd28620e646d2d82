/*
 * Runs the input stream against real output streams and checks the captured level or the number of
 * pulls. The test body runs on the main thread and posts each stream operation to an audio thread,
 * waiting for it to finish, because the streams check that they are called on one thread. Pumping
 * happens on the worker's task runner, so the sources and the capture callback report back through
 * events and a lock. Constant source levels make the expected mix a plain sum of level times
 * volume.
 */
#include "media/audio/virtual_audio_input_stream.h"

#include <cmath>
#include <list>
#include <memory>

#include "base/bind.h"
#include "base/bind_helpers.h"
#include "base/message_loop/message_loop.h"
#include "base/rand_util.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/test_timeouts.h"
#include "base/threading/thread.h"
#include "base/time/time.h"
#include "gtest/gtest.h"
#include "media/audio/virtual_audio_output_stream.h"
#include "media/base/audio_bus.h"

namespace media {

namespace {

// Ten frames at 8000 Hz make a buffer of 1.25 ms, so a changed mix shows up in the capture
// quickly.
const AudioParameters kParams(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                              CHANNEL_LAYOUT_STEREO, 8000, 8, 10);

// Plays one constant level and tells each pull.
class ConstantSource : public AudioOutputStream::AudioSourceCallback {
 public:
  explicit ConstantSource(float level)
      : level_(level),
        pulled_(base::WaitableEvent::ResetPolicy::AUTOMATIC,
                base::WaitableEvent::InitialState::NOT_SIGNALED) {}

  int OnMoreData(base::TimeDelta /*delay*/, base::TimeTicks /*delay_timestamp*/,
                 int /*prior_frames_skipped*/, AudioBus* dest) override {
    for (int ch = 0; ch < dest->channels(); ++ch)
      std::fill(dest->channel(ch), dest->channel(ch) + dest->frames(), level_);
    pulled_.Signal();
    return dest->frames();
  }
  void OnError(AudioOutputStream* /*stream*/) override {}

  // The event resets itself after each wait, and pulls that come between two waits merge into one
  // signal. Returning therefore means at least |count| pulls, not exactly that many.
  void WaitForPulls(int count) {
    for (int i = 0; i < count; ++i)
      ASSERT_TRUE(pulled_.TimedWait(TestTimeouts::action_timeout()));
  }

 private:
  const float level_;
  base::WaitableEvent pulled_;
};

// Keeps the level of the last captured sample.
class CaptureCallback : public AudioInputStream::AudioInputCallback {
 public:
  CaptureCallback()
      : data_(base::WaitableEvent::ResetPolicy::AUTOMATIC,
              base::WaitableEvent::InitialState::NOT_SIGNALED) {}

  void OnData(AudioInputStream* /*stream*/, const AudioBus* source, uint32_t delay_bytes,
              double volume) override {
    ASSERT_TRUE(source);
    EXPECT_EQ(kParams.channels(), source->channels());
    EXPECT_EQ(kParams.frames_per_buffer(), source->frames());
    EXPECT_EQ(0u, delay_bytes);
    EXPECT_EQ(1.0, volume);
    {
      base::AutoLock auto_lock(lock_);
      // The last sample of the last channel stands for the whole buffer, which is enough because
      // the sources play a constant level. The lock is needed as the test thread reads level_
      // while buffers keep arriving.
      level_ = source->channel(source->channels() - 1)[source->frames() - 1];
    }
    data_.Signal();
  }
  void OnError(AudioInputStream* /*stream*/) override { ADD_FAILURE(); }

  // Waits until captured buffers carry |level|, the mix of what is attached.
  void WaitForLevel(float level) {
    // One deadline covers the whole loop. A timeout per wait would never expire while buffers of
    // the wrong level keep coming.
    const base::TimeTicks deadline = base::TimeTicks::Now() + TestTimeouts::action_timeout();
    for (;;) {
      ASSERT_TRUE(data_.TimedWaitUntil(deadline)) << "no buffer of level " << level;
      base::AutoLock auto_lock(lock_);
      // A buffer mixed before the latest change may still be the last one seen, so a mismatch
      // means waiting for the next buffer rather than failing.
      if (std::fabs(level_ - level) < 1e-6)
        return;
    }
  }

 private:
  base::Lock lock_;
  // No test expects a negative level, so a wait can't succeed before a buffer has arrived, not
  // even a wait for silence.
  float level_ = -1;
  base::WaitableEvent data_;
};

void Signal(base::WaitableEvent* event) {
  event->Signal();
}

}  // namespace

// The parameter says whether the worker has a thread of its own.
class VirtualAudioInputStreamTest : public testing::TestWithParam<bool> {
 public:
  VirtualAudioInputStreamTest()
      : audio_thread_("AudioThread"), worker_thread_("AudioWorkerThread") {
    audio_thread_.Start();
    // Without its own thread the worker shares the audio thread's task runner, as Create()
    // chooses, and this thread stays unstarted.
    if (GetParam())
      worker_thread_.Start();
  }

  ~VirtualAudioInputStreamTest() override {
    // Lets tasks already posted to the audio thread finish before the lists they change are read
    // here.
    SyncWithAudioThread();
    CHECK(output_streams_.empty());
    CHECK(stopped_output_streams_.empty());
  }

  // Helpers are public: the test bodies bind them.
  // Runs |task| on the audio thread and waits for it.
  void OnAudioThread(const base::Closure& task) {
    audio_thread_.task_runner()->PostTask(FROM_HERE, task);
    SyncWithAudioThread();
  }

  void SyncWithAudioThread() {
    base::WaitableEvent done(base::WaitableEvent::ResetPolicy::AUTOMATIC,
                             base::WaitableEvent::InitialState::NOT_SIGNALED);
    // Tasks on one runner run in order, so when this one signals, everything posted before it has
    // run. The event can live on the stack because this function waits for the signal.
    audio_thread_.task_runner()->PostTask(FROM_HERE, base::Bind(&Signal, &done));
    done.Wait();
  }

  void Create() {
    // The stream deletes itself through the after-close callback, so Close() must clear stream_
    // and the raw pointer has no other owner.
    stream_ = new VirtualAudioInputStream(
        kParams, GetParam() ? worker_thread_.task_runner() : audio_thread_.task_runner(),
        base::Bind(&base::DeletePointer<VirtualAudioInputStream>));
    EXPECT_TRUE(stream_->Open());
  }
  void Start() { stream_->Start(&input_callback_); }
  void Stop() { stream_->Stop(); }
  void Close() {
    stream_->Close();
    stream_ = nullptr;
  }

  void CreateAndStartOneOutputStream(ConstantSource* source, double volume) {
    VirtualAudioOutputStream* output = new VirtualAudioOutputStream(
        kParams, stream_, base::Bind(&base::DeletePointer<VirtualAudioOutputStream>));
    EXPECT_TRUE(output->Open());
    output->SetVolume(volume);
    output->Start(source);
    output_streams_.push_back(output);
  }
  void StopAndCloseOneOutputStream() {
    ASSERT_FALSE(output_streams_.empty());
    VirtualAudioOutputStream* output = output_streams_.front();
    output_streams_.pop_front();
    output->Stop();
    output->Close();
  }
  void StopFirstOutputStream() {
    ASSERT_FALSE(output_streams_.empty());
    VirtualAudioOutputStream* output = output_streams_.front();
    output_streams_.pop_front();
    output->Stop();
    stopped_output_streams_.push_back(output);
  }
  void StopSomeOutputStreams(int count) {
    for (int i = 0; i < count; ++i)
      StopFirstOutputStream();
  }
  void RestartAllStoppedOutputStreams(ConstantSource* source) {
    for (VirtualAudioOutputStream* output : stopped_output_streams_) {
      output->Start(source);
      // Restarted outputs go to the back of the list, which changes the one that the next stop or
      // close takes from the front.
      output_streams_.push_back(output);
    }
    stopped_output_streams_.clear();
  }

  base::Thread audio_thread_;
  base::Thread worker_thread_;
  VirtualAudioInputStream* stream_ = nullptr;
  CaptureCallback input_callback_;
  std::list<VirtualAudioOutputStream*> output_streams_;
  std::list<VirtualAudioOutputStream*> stopped_output_streams_;
};

// Pointer arguments are bound as they are; their targets can be locals of the test because the
// call returns only after the task has run.
#define ON_AUDIO_THREAD(method, ...) \
  OnAudioThread(base::Bind(&VirtualAudioInputStreamTest::method, base::Unretained(this), ##__VA_ARGS__))

TEST_P(VirtualAudioInputStreamTest, CreateAndClose) {
  ON_AUDIO_THREAD(Create);
  ON_AUDIO_THREAD(Close);
}

TEST_P(VirtualAudioInputStreamTest, NoOutputsDeliverSilence) {
  ON_AUDIO_THREAD(Create);
  ON_AUDIO_THREAD(Start);
  // With no converter attached, the mixer still has to deliver buffers, and they must be zero.
  input_callback_.WaitForLevel(0.0f);
  ON_AUDIO_THREAD(Stop);
  ON_AUDIO_THREAD(Close);
}

TEST_P(VirtualAudioInputStreamTest, MixesOutputsScaledByTheirVolume) {
  ConstantSource source(0.25f);
  ON_AUDIO_THREAD(Create);
  // Attached before the stream starts: mixed from the first buffer.
  ON_AUDIO_THREAD(CreateAndStartOneOutputStream, &source, 1.0);
  ON_AUDIO_THREAD(Start);
  input_callback_.WaitForLevel(0.25f);

  // The second output plays the same 0.25 at volume 2.0, so the mix is 0.25 * 1.0 + 0.25 * 2.0 =
  // 0.75. Stopping the first output then leaves 0.5.
  ON_AUDIO_THREAD(CreateAndStartOneOutputStream, &source, 2.0);
  input_callback_.WaitForLevel(0.75f);

  // Detached and attached again, the first output joins the mix once more.
  ON_AUDIO_THREAD(StopFirstOutputStream);
  input_callback_.WaitForLevel(0.5f);
  // The output kept its volume of 1.0 while stopped, so the mix returns to 0.75 without setting it
  // again.
  ON_AUDIO_THREAD(RestartAllStoppedOutputStreams, &source);
  input_callback_.WaitForLevel(0.75f);

  // With every output gone the stream falls back to silence.
  ON_AUDIO_THREAD(StopAndCloseOneOutputStream);
  ON_AUDIO_THREAD(StopAndCloseOneOutputStream);
  input_callback_.WaitForLevel(0.0f);
  ON_AUDIO_THREAD(Stop);
  ON_AUDIO_THREAD(Close);
}

TEST_P(VirtualAudioInputStreamTest, RandomStopsAndRestarts) {
  const int kOutputs = 8;
  // Eight outputs at 1/16 add up to 0.5, and each one stopped lowers the mix by 0.0625. These
  // values are exact in binary floating point, so the narrow tolerance in WaitForLevel() is
  // enough.
  ConstantSource source(1.0f / 16);
  ON_AUDIO_THREAD(Create);
  ON_AUDIO_THREAD(Start);
  for (int i = 0; i < kOutputs; ++i)
    ON_AUDIO_THREAD(CreateAndStartOneOutputStream, &source, 1.0);
  input_callback_.WaitForLevel(kOutputs / 16.0f);

  for (int round = 0; round < 5; ++round) {
    // At least one output stops and at least one keeps playing in each round. With three stopped,
    // the expected level is 5 / 16 = 0.3125.
    const int stopped = base::RandInt(1, kOutputs - 1);
    ON_AUDIO_THREAD(StopSomeOutputStreams, stopped);
    input_callback_.WaitForLevel((kOutputs - stopped) / 16.0f);
    ON_AUDIO_THREAD(RestartAllStoppedOutputStreams, &source);
    input_callback_.WaitForLevel(kOutputs / 16.0f);
  }

  // Half of the outputs are closed after the input stream has stopped.
  for (int i = 0; i < kOutputs / 2; ++i)
    ON_AUDIO_THREAD(StopAndCloseOneOutputStream);
  // Stopping the input leaves its converters in place, so the remaining outputs can still detach.
  // They must do so before Close() deletes the stream they point to.
  ON_AUDIO_THREAD(Stop);
  for (int i = 0; i < kOutputs / 2; ++i)
    ON_AUDIO_THREAD(StopAndCloseOneOutputStream);
  ON_AUDIO_THREAD(Close);
}

TEST_P(VirtualAudioInputStreamTest, PullsOutputsOfOtherFormats) {
  ConstantSource same(0.5f);
  ConstantSource other(0.5f);
  const AudioParameters other_params(AudioParameters::AUDIO_PCM_LOW_LATENCY,
                                     CHANNEL_LAYOUT_MONO, 16000, 16, 160);
  VirtualAudioOutputStream* converted = nullptr;
  ON_AUDIO_THREAD(Create);
  ON_AUDIO_THREAD(CreateAndStartOneOutputStream, &same, 1.0);
  // This output is mono at 16000 Hz and so needs a converter of its own beside the one for
  // kParams. It is created by hand because the helper uses kParams, and it is kept out of
  // output_streams_, so the test closes it itself.
  OnAudioThread(base::Bind(
      [](VirtualAudioInputStream* target, const AudioParameters& params,
         ConstantSource* source, VirtualAudioOutputStream** out) {
        *out = new VirtualAudioOutputStream(
            params, target, base::Bind(&base::DeletePointer<VirtualAudioOutputStream>));
        (*out)->Start(source);
      },
      stream_, other_params, &other, &converted));
  ON_AUDIO_THREAD(Start);
  // Counts pulls on each source separately, which shows that both converters are driven; the
  // captured level is not checked here.
  same.WaitForPulls(3);
  other.WaitForPulls(3);
  OnAudioThread(base::Bind(&VirtualAudioOutputStream::Close, base::Unretained(converted)));
  ON_AUDIO_THREAD(StopAndCloseOneOutputStream);
  ON_AUDIO_THREAD(Stop);
  ON_AUDIO_THREAD(Close);
}

// False runs control calls and pumps on one thread, true runs them on two, where the locking
// matters.
INSTANTIATE_TEST_SUITE_P(SingleVersusMultithreaded,
                         VirtualAudioInputStreamTest,
                         testing::Values(false, true));

namespace {

class SilentInput : public AudioConverter::InputCallback {
 public:
  double ProvideInput(AudioBus* bus, uint32_t /*frames_delayed*/) override {
    bus->Zero();
    return 1.0;
  }
};

}  // namespace

TEST(VirtualAudioInputStreamDeathTest, Misuse) {
  base::MessageLoop message_loop;
  SilentInput input;
  // No output was ever attached, so the map has no converter for kParams and the lookup check
  // fails.
  EXPECT_DEATH(
      {
        VirtualAudioInputStream stream(kParams, message_loop.task_runner(),
                                       VirtualAudioInputStream::AfterCloseCallback());
        stream.RemoveInputProvider(&input, kParams);
      },
      "converters_.find\\(params\\) != converters_.end\\(\\)");
  // The stream was never started, so the destructor passes its callback check and dies on the
  // count, which is still 1.
  EXPECT_DEATH(
      {
        VirtualAudioInputStream stream(kParams, message_loop.task_runner(),
                                       VirtualAudioInputStream::AfterCloseCallback());
        stream.AddInputProvider(&input, kParams);
      },
      "0 == num_attached_output_streams_");
}

}  // namespace media
