/*
 * Checks the pace, restart and stop behaviour of the fake worker. The fixture tests share one
 * message loop between test and worker, so tasks run one at a time and the counter needs no lock;
 * those that start the worker post a first step, run the loop and leave EndTest to stop the worker
 * and quit. The two tests at the end give the worker its own thread, because they block inside the
 * closure.
 */
#include "media/base/fake_audio_worker.h"

#include <atomic>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/single_thread_task_runner.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread.h"
#include "base/time/time.h"
#include "media/base/audio_parameters.h"
#include "gtest/gtest.h"

namespace media {

namespace {

AudioParameters TestParams() {
  return AudioParameters(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_STEREO, 44100, 8, 128);
}

}  // namespace

class FakeAudioWorkerTest : public testing::Test {
 public:
  FakeAudioWorkerTest()
      : params_(TestParams()),
        fake_worker_(message_loop_.task_runner(), params_),
        // 128 frames at 44100 Hz.
        time_between_callbacks_(base::TimeDelta::FromMicroseconds(2902)),
        seen_callbacks_(0) {}

  void CalledByFakeWorker() { seen_callbacks_++; }

  void RunOnAudioThread() {
    ASSERT_TRUE(message_loop_.task_runner()->BelongsToCurrentThread());
    fake_worker_.Start(
        base::Bind(&FakeAudioWorkerTest::CalledByFakeWorker, base::Unretained(this)));
  }

  void RunOnceOnAudioThread() {
    ASSERT_TRUE(message_loop_.task_runner()->BelongsToCurrentThread());
    RunOnAudioThread();
    // The start task runs next and calls back at once.
    message_loop_.task_runner()->PostTask(
        FROM_HERE, base::Bind(&FakeAudioWorkerTest::EndTest, base::Unretained(this), 1));
  }

  void StopStartOnAudioThread() {
    ASSERT_TRUE(message_loop_.task_runner()->BelongsToCurrentThread());
    // Stop posts its cancel before Start posts the new start task, so the cancel ends the old
    // chain and not the new one.
    fake_worker_.Stop();
    RunOnAudioThread();
  }

  // Polls every half period until enough callbacks were seen, then ends the test. The count is a
  // minimum, since a slow loop can let more through between two polls.
  void TimeCallbacksOnAudioThread(int callbacks) {
    ASSERT_TRUE(message_loop_.task_runner()->BelongsToCurrentThread());
    // True on the first pass alone: the start task is queued ahead of the delayed poll and calls
    // back at once, so later passes see at least one. A second Start without Stop would fail a
    // check.
    if (seen_callbacks_ == 0) {
      RunOnAudioThread();
      // Taken before the start task runs, so the measured span cannot come out shorter than the
      // grid.
      start_time_ = base::TimeTicks::Now();
    }
    if (seen_callbacks_ < callbacks) {
      message_loop_.task_runner()->PostDelayedTask(
          FROM_HERE,
          base::Bind(&FakeAudioWorkerTest::TimeCallbacksOnAudioThread, base::Unretained(this),
                     callbacks),
          time_between_callbacks_ / 2);
    } else {
      end_time_ = base::TimeTicks::Now();
      EndTest(callbacks);
    }
  }

  void EndTest(int callbacks) {
    ASSERT_TRUE(message_loop_.task_runner()->BelongsToCurrentThread());
    // The worker's destructor checks that it is stopped, so this must come before the loop quits.
    // Quitting when idle then lets the posted cancel run.
    fake_worker_.Stop();
    EXPECT_LE(callbacks, seen_callbacks_);
    message_loop_.task_runner()->PostTask(FROM_HERE, base::MessageLoop::QuitWhenIdleClosure());
  }

 protected:
  base::MessageLoop message_loop_;
  AudioParameters params_;
  FakeAudioWorker fake_worker_;
  base::TimeTicks start_time_;
  base::TimeTicks end_time_;
  base::TimeDelta time_between_callbacks_;
  int seen_callbacks_;

 private:
  DISALLOW_COPY_AND_ASSIGN(FakeAudioWorkerTest);
};

TEST_F(FakeAudioWorkerTest, FakeBasicCallback) {
  message_loop_.task_runner()->PostTask(
      FROM_HERE,
      base::Bind(&FakeAudioWorkerTest::RunOnceOnAudioThread, base::Unretained(this)));
  base::RunLoop().Run();
}

TEST_F(FakeAudioWorkerTest, TimeBetweenCallbacks) {
  message_loop_.task_runner()->PostTask(
      FROM_HERE, base::Bind(&FakeAudioWorkerTest::TimeCallbacksOnAudioThread,
                            base::Unretained(this), 5));
  base::RunLoop().Run();

  ASSERT_GE(seen_callbacks_, 5);
  // The first callback comes at the start, so 5 callbacks span 4 periods: at least 4 * 2902 =
  // 11608 microseconds, divided by 4.
  const base::TimeDelta actual_time_between_callbacks =
      (end_time_ - start_time_) / (seen_callbacks_ - 1);
  EXPECT_GE(actual_time_between_callbacks, time_between_callbacks_);
  // Too slow only says the machine is loaded; never a failure.
  if (actual_time_between_callbacks > 2 * time_between_callbacks_)
    LOG(ERROR) << "Time between fake audio callbacks is too large!";
}

// Restarts the worker about half a period in. The count carries over the restart, and Start would
// fail its check if Stop had left the old closure in place.
TEST_F(FakeAudioWorkerTest, StartStopClearsCallbacks) {
  message_loop_.task_runner()->PostTask(
      FROM_HERE, base::Bind(&FakeAudioWorkerTest::TimeCallbacksOnAudioThread,
                            base::Unretained(this), 5));
  message_loop_.task_runner()->PostDelayedTask(
      FROM_HERE,
      base::Bind(&FakeAudioWorkerTest::StopStartOnAudioThread, base::Unretained(this)),
      time_between_callbacks_ / 2);
  base::RunLoop().Run();
}

TEST_F(FakeAudioWorkerTest, StopWhenNeverStartedDoesNothing) {
  // Returns at the null closure, before the cancel task would be posted.
  fake_worker_.Stop();
  // Nothing was posted: the loop has no task to run.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(0, seen_callbacks_);
}

// A worker thread blocked for several periods catches up by skipping grid
// points, not by calling back in a burst.
TEST(FakeAudioWorkerThreadTest, LateReadSkipsMissedPeriods) {
  base::Thread thread("FakeAudioWorkerThread");
  ASSERT_TRUE(thread.Start());
  const AudioParameters params(AudioParameters::AUDIO_FAKE, CHANNEL_LAYOUT_STEREO, 48000, 16,
                               480);  // 10 ms periods.
  const base::TimeDelta period = base::TimeDelta::FromMilliseconds(10);
  FakeAudioWorker worker(thread.task_runner(), params);

  std::vector<base::TimeTicks> calls;
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                           base::WaitableEvent::InitialState::NOT_SIGNALED);
  worker.Start(base::Bind(
      [](std::vector<base::TimeTicks>* calls, base::WaitableEvent* done, base::TimeDelta period) {
        // The worker keeps ticking until Stop; later calls must not add to the three that are
        // examined.
        if (done->IsSignaled())
          return;
        calls->push_back(base::TimeTicks::Now());
        // Sleeps 35 ms in the first call, so the grid points at 10, 20 and 30 ms pass unserved.
        // The next calls are due at 40 and 50.
        if (calls->size() == 1)
          base::PlatformThread::Sleep(period * 7 / 2);
        if (calls->size() == 3)
          done->Signal();
      },
      &calls, &done, period));
  done.Wait();
  worker.Stop();
  // Joins the thread, so the vector can be read here without a lock.
  thread.Stop();

  ASSERT_EQ(3u, calls.size());
  // On the grid the third call comes at five periods; a burst would bring it
  // right after the wake-up at three and a half.
  EXPECT_GE(calls[2] - calls[0], period * 4);
}

TEST(FakeAudioWorkerThreadTest, StopWaitsForRunningClosure) {
  base::Thread thread("FakeAudioWorkerThread");
  ASSERT_TRUE(thread.Start());
  FakeAudioWorker worker(thread.task_runner(), TestParams());

  base::WaitableEvent entered(base::WaitableEvent::ResetPolicy::MANUAL,
                              base::WaitableEvent::InitialState::NOT_SIGNALED);
  std::atomic<bool> running(false);
  std::atomic<int> calls(0);
  worker.Start(base::Bind(
      [](base::WaitableEvent* entered, std::atomic<bool>* running, std::atomic<int>* calls) {
        running->store(true);
        calls->fetch_add(1);
        entered->Signal();
        // Widens the window in which Stop must wait.
        base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(20));
        running->store(false);
      },
      &entered, &running, &calls));
  // Once this returns the closure has begun and is most likely still asleep, holding the lock that
  // Stop needs.
  entered.Wait();
  worker.Stop();
  EXPECT_FALSE(running.load());
  // Not assumed to be 1, as a further period may be served before Stop gets the lock. An equal
  // count after the join shows that no call came later.
  const int calls_at_stop = calls.load();
  thread.Stop();
  EXPECT_EQ(calls_at_stop, calls.load());
}

}  // namespace media
