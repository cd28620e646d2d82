/*
 * Runs a closure once per buffer period through a task that reposts itself. The public class
 * forwards to a reference-counted worker, which posted tasks keep alive. Start stores the closure
 * and posts DoStart, DoStart fixes the time origin and runs DoRead, and each DoRead calls the
 * closure and posts the next one. Stop clears the closure under the lock, then posts DoCancel to
 * end the chain. A null closure marks the worker as stopped; Start and Stop belong to one thread,
 * the timing state to the worker task runner.
 */
#include "media/base/fake_audio_worker.h"

#include <cstdint>

#include "base/bind.h"
#include "base/cancelable_callback.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/single_thread_task_runner.h"
#include "base/synchronization/lock.h"
#include "base/threading/thread_checker.h"
#include "base/time/time.h"
#include "media/base/audio_parameters.h"

namespace media {

class FakeAudioWorker::Worker : public base::RefCountedThreadSafe<FakeAudioWorker::Worker> {
 public:
  Worker(const scoped_refptr<base::SingleThreadTaskRunner>& worker_task_runner,
         const AudioParameters& params);

  bool IsStopped();
  void Start(const base::Closure& worker_cb);
  void Stop();

 private:
  friend class base::RefCountedThreadSafe<Worker>;
  ~Worker();

  void DoStart();
  void DoRead();
  void DoCancel();

  const scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner_;
  const base::TimeDelta buffer_duration_;

  base::Lock worker_cb_lock_;
  base::Closure worker_cb_;

  base::TimeTicks next_read_time_;
  base::CancelableClosure worker_task_cb_;

  base::ThreadChecker thread_checker_;

  DISALLOW_COPY_AND_ASSIGN(Worker);
};

namespace {

// Single-precision on purpose: callers and tests compute the period the same
// way, so both agree to the microsecond.
base::TimeDelta BufferDuration(const AudioParameters& params) {
  // Widened before multiplying: 4096 frames times 1000000 would overflow 32 bits. For 128 frames
  // at 44100 Hz, 128000000 / 44100 is cut to 2902 microseconds.
  const int64_t frames_us = static_cast<int64_t>(params.frames_per_buffer()) * 1000000;
  return base::TimeDelta::FromMicroseconds(static_cast<int64_t>(
      static_cast<float>(frames_us) / static_cast<float>(params.sample_rate())));
}

}  // namespace

FakeAudioWorker::FakeAudioWorker(
    const scoped_refptr<base::SingleThreadTaskRunner>& worker_task_runner,
    const AudioParameters& params)
    : worker_(new Worker(worker_task_runner, params)) {}

FakeAudioWorker::~FakeAudioWorker() {
  // The owner must call Stop first; a worker still holding a closure fails here.
  CHECK(worker_->IsStopped());
}

void FakeAudioWorker::Start(const base::Closure& worker_cb) {
  CHECK(worker_->IsStopped());
  worker_->Start(worker_cb);
}

void FakeAudioWorker::Stop() {
  worker_->Stop();
}

FakeAudioWorker::Worker::Worker(
    const scoped_refptr<base::SingleThreadTaskRunner>& worker_task_runner,
    const AudioParameters& params)
    : worker_task_runner_(worker_task_runner), buffer_duration_(BufferDuration(params)) {
  // Bound by the first Start or Stop, not by the constructing thread.
  thread_checker_.DetachFromThread();
}

FakeAudioWorker::Worker::~Worker() {
  CHECK(worker_cb_.is_null());
}

bool FakeAudioWorker::Worker::IsStopped() {
  base::AutoLock scoped_lock(worker_cb_lock_);
  return worker_cb_.is_null();
}

void FakeAudioWorker::Worker::Start(const base::Closure& worker_cb) {
  CHECK(thread_checker_.CalledOnValidThread());
  CHECK(!worker_cb.is_null());
  {
    base::AutoLock scoped_lock(worker_cb_lock_);
    CHECK(worker_cb_.is_null());
    worker_cb_ = worker_cb;
  }
  worker_task_runner_->PostTask(FROM_HERE, base::Bind(&Worker::DoStart, this));
}

void FakeAudioWorker::Worker::DoStart() {
  CHECK(worker_task_runner_->BelongsToCurrentThread());
  next_read_time_ = base::TimeTicks::Now();
  worker_task_cb_.Reset(base::Bind(&Worker::DoRead, this));
  worker_task_cb_.callback().Run();
}

void FakeAudioWorker::Worker::Stop() {
  CHECK(thread_checker_.CalledOnValidThread());
  {
    // Waits for a closure in progress: DoRead runs it under this lock.
    base::AutoLock scoped_lock(worker_cb_lock_);
    if (worker_cb_.is_null())
      return;
    worker_cb_.Reset();
  }
  // Posted behind any DoStart still queued, so a start that has not run yet is cancelled too.
  worker_task_runner_->PostTask(FROM_HERE, base::Bind(&Worker::DoCancel, this));
}

void FakeAudioWorker::Worker::DoCancel() {
  CHECK(worker_task_runner_->BelongsToCurrentThread());
  // The stored closure holds a reference to this worker; cancelling drops it, so the worker can be
  // destroyed.
  worker_task_cb_.Cancel();
}

void FakeAudioWorker::Worker::DoRead() {
  CHECK(worker_task_runner_->BelongsToCurrentThread());
  {
    base::AutoLock scoped_lock(worker_cb_lock_);
    // Null when Stop has run but DoCancel has not yet. The closure must not call Stop itself,
    // since the lock is held here and is not recursive.
    if (!worker_cb_.is_null())
      worker_cb_.Run();
  }

  const base::TimeTicks now = base::TimeTicks::Now();
  // With 10 ms periods, a last grid point of 0 and now at 35, delay is -25; adding 10 * (2 + 1)
  // gives 5, so the next read is at 40.
  base::TimeDelta delay = next_read_time_ + buffer_duration_ - now;

  // Late: skip to the first grid point strictly after now.
  if (delay < base::TimeDelta())
    delay += buffer_duration_ * (-delay / buffer_duration_ + 1);
  next_read_time_ = now + delay;

  worker_task_runner_->PostDelayedTask(FROM_HERE, worker_task_cb_.callback(), delay);
}

}  // namespace media
