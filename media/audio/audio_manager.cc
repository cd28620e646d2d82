#include "media/audio/audio_manager.h"

#include <stdint.h>

#include "base/bind.h"
#include "base/lazy_instance.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram.h"
#include "base/power_monitor/power_observer.h"
#include "base/synchronization/lock.h"
#include "base/time/time.h"
#include "media/audio/fake_audio_log_factory.h"

namespace media {
namespace {

AudioManager* g_last_created = nullptr;

// Holds the log factory of test managers and watches the audio thread for
// hangs. The monitor idles until it has both runners and a resume starts
// its two ping chains.
class AudioManagerHelper : public base::PowerObserver {
 public:
  // Recorded in a histogram: keep the numbers.
  enum ThreadStatus {
    THREAD_NONE = 0,
    THREAD_STARTED,
    THREAD_HUNG,
    THREAD_RECOVERED,
    THREAD_MAX = THREAD_RECOVERED
  };

  AudioManagerHelper() {}
  ~AudioManagerHelper() override {}

  void OnSuspend() override {
    base::AutoLock lock(hang_lock_);
    hang_detection_enabled_ = false;
    failed_pings_ = 0;
    successful_pings_ = 0;
  }

  void OnResume() override {
    base::AutoLock lock(hang_lock_);
    hang_detection_enabled_ = true;
    last_audio_thread_timer_tick_ = base::TimeTicks::Now();
    failed_pings_ = 0;
    successful_pings_ = 0;
    if (!audio_task_running_) {
      audio_task_running_ = true;
      base::AutoUnlock unlock(hang_lock_);
      audio_task_runner_->PostTask(
          FROM_HERE, base::Bind(&AudioManagerHelper::UpdateLastAudioThreadTimeTick,
                                base::Unretained(this)));
    }
    if (!io_task_running_) {
      io_task_running_ = true;
      base::AutoUnlock unlock(hang_lock_);
      monitor_task_runner_->PostTask(
          FROM_HERE,
          base::Bind(&AudioManagerHelper::RecordAudioThreadStatus, base::Unretained(this)));
    }
  }

  FakeAudioLogFactory* fake_log_factory() { return &fake_log_factory_; }

 private:
  void UpdateLastAudioThreadTimeTick() {
    CHECK(audio_task_runner_->BelongsToCurrentThread());
    {
      base::AutoLock lock(hang_lock_);
      last_audio_thread_timer_tick_ = base::TimeTicks::Now();
      failed_pings_ = 0;
      if (!hang_detection_enabled_) {
        audio_task_running_ = false;
        return;
      }
      CHECK(audio_task_running_);
    }
    audio_task_runner_->PostDelayedTask(
        FROM_HERE,
        base::Bind(&AudioManagerHelper::UpdateLastAudioThreadTimeTick, base::Unretained(this)),
        max_hung_task_time_ / 5);
  }

  void RecordAudioThreadStatus() {
    CHECK(monitor_task_runner_->BelongsToCurrentThread());
    {
      base::AutoLock lock(hang_lock_);
      if (!hang_detection_enabled_) {
        io_task_running_ = false;
        return;
      }
      CHECK(io_task_running_);
      if (base::TimeTicks::Now() - last_audio_thread_timer_tick_ > max_hung_task_time_) {
        successful_pings_ = 0;
        if (++failed_pings_ >= 3 &&
            (audio_thread_status_ == THREAD_NONE || audio_thread_status_ == THREAD_STARTED)) {
          HistogramThreadStatus(THREAD_HUNG);
        }
      } else {
        failed_pings_ = 0;
        ++successful_pings_;
        if (audio_thread_status_ == THREAD_NONE)
          HistogramThreadStatus(THREAD_STARTED);
        else if (audio_thread_status_ == THREAD_HUNG && successful_pings_ >= 3)
          HistogramThreadStatus(THREAD_RECOVERED);
      }
    }
    monitor_task_runner_->PostDelayedTask(
        FROM_HERE,
        base::Bind(&AudioManagerHelper::RecordAudioThreadStatus, base::Unretained(this)),
        max_hung_task_time_);
  }

  void HistogramThreadStatus(ThreadStatus status) {
    CHECK(monitor_task_runner_->BelongsToCurrentThread());
    audio_thread_status_ = status;
    base::LinearHistogram::FactoryGet("Media.AudioThreadStatus", 1, THREAD_MAX,
                                      THREAD_MAX + 1, base::HistogramBase::kFlagUma)
        ->Add(status);
  }

  FakeAudioLogFactory fake_log_factory_;
  const base::TimeDelta max_hung_task_time_ = base::TimeDelta::FromSeconds(60);
  scoped_refptr<base::SingleThreadTaskRunner> monitor_task_runner_;
  scoped_refptr<base::SingleThreadTaskRunner> audio_task_runner_;

  base::Lock hang_lock_;
  bool hang_detection_enabled_ = true;
  base::TimeTicks last_audio_thread_timer_tick_;
  uint32_t failed_pings_ = 0;
  bool io_task_running_ = false;
  bool audio_task_running_ = false;
  ThreadStatus audio_thread_status_ = THREAD_NONE;
  uint32_t successful_pings_ = 0;

  DISALLOW_COPY_AND_ASSIGN(AudioManagerHelper);
};

base::LazyInstance<AudioManagerHelper>::Leaky g_helper = LAZY_INSTANCE_INITIALIZER;

}  // namespace

void AudioManagerDeleter::operator()(const AudioManager* instance) const {
  CHECK(instance);
  if (g_last_created == instance)
    g_last_created = nullptr;
  else
    LOG(WARNING) << "Multiple instances of AudioManager detected";
  CHECK(instance->GetTaskRunner()->BelongsToCurrentThread());
  delete instance;
}

// static
ScopedAudioManagerPtr AudioManager::Create(
    scoped_refptr<base::SingleThreadTaskRunner> task_runner,
    scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner,
    AudioLogFactory* audio_log_factory) {
  CHECK(task_runner);
  CHECK(worker_task_runner);
  return CreateAudioManager(std::move(task_runner), std::move(worker_task_runner),
                            audio_log_factory);
}

// static
ScopedAudioManagerPtr AudioManager::CreateForTesting(
    scoped_refptr<base::SingleThreadTaskRunner> task_runner) {
  scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner = task_runner;
  return Create(std::move(task_runner), std::move(worker_task_runner),
                g_helper.Get().fake_log_factory());
}

// static
AudioManager* AudioManager::Get() {
  return g_last_created;
}

AudioManager::AudioManager(scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                           scoped_refptr<base::SingleThreadTaskRunner> worker_task_runner)
    : task_runner_(std::move(task_runner)), worker_task_runner_(std::move(worker_task_runner)) {
  CHECK(task_runner_);
  CHECK(worker_task_runner_);
  if (g_last_created)
    LOG(WARNING) << "Multiple instances of AudioManager detected";
  g_last_created = this;
}

AudioManager::~AudioManager() {
  CHECK(task_runner_->BelongsToCurrentThread());
}

void AudioManager::SetMaxStreamCountForTesting(int /*max_input*/, int /*max_output*/) {
  CHECK(false);
}

}  // namespace media
