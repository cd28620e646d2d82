#include "media/base/audio_renderer_mixer.h"

#include <stdint.h>

#include <algorithm>
#include <vector>

#include "base/logging.h"
#include "base/trace_event/trace_event.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_timestamp_helper.h"

namespace media {

namespace {

// How long the sink keeps playing silence before the mixer pauses it.
const int kPauseDelaySeconds = 10;

}  // namespace

// Counts playing inputs and reports each new high-water mark.
class AudioRendererMixer::MaxInputCountTracker {
 public:
  explicit MaxInputCountTracker(const base::Callback<void(int)>& log_callback)
      : log_callback_(log_callback), count_(0), max_count_(0) {}

  void Increment() {
    ++count_;
    if (max_count_ < count_) {
      max_count_ = count_;
      log_callback_.Run(max_count_);
    }
  }

  void Decrement() {
    DCHECK_GE(count_, 0);
    --count_;
  }

 private:
  const base::Callback<void(int)> log_callback_;
  int count_;
  int max_count_;
};

AudioRendererMixer::AudioRendererMixer(const AudioParameters& output_params,
                                       const scoped_refptr<AudioRendererSink>& sink,
                                       const base::Callback<void(int)>& log_callback)
    : output_params_(output_params),
      audio_sink_(sink),
      delivering_errors_(false),
      errors_delivered_(&lock_),
      master_converter_(output_params, output_params, true),
      pause_delay_(base::TimeDelta::FromSeconds(kPauseDelaySeconds)),
      last_play_time_(base::TimeTicks::Now()),
      // The sink is started here and counted as playing.
      playing_(true),
      input_count_tracker_(new MaxInputCountTracker(log_callback)) {
  CHECK(audio_sink_);
  audio_sink_->Initialize(output_params, this);
  audio_sink_->Start();
}

AudioRendererMixer::~AudioRendererMixer() {
  // The sink is stopped before the converters it renders through go.
  audio_sink_->Stop();

  // Inputs are removed, and their error callbacks unregistered, first.
  CHECK(master_converter_.empty());
  CHECK(converters_.empty());
  CHECK_EQ(error_callbacks_.size(), 0U);
}

void AudioRendererMixer::AddMixerInput(const AudioParameters& input_params,
                                       AudioConverter::InputCallback* input) {
  base::AutoLock auto_lock(lock_);
  if (!playing_) {
    playing_ = true;
    last_play_time_ = base::TimeTicks::Now();
    audio_sink_->Play();
  }

  const int input_sample_rate = input_params.sample_rate();
  if (input_sample_rate == output_params_.sample_rate()) {
    master_converter_.AddInput(input);
  } else {
    auto it = converters_.find(input_sample_rate);
    if (it == converters_.end()) {
      // Every later input of this rate shares the converter built for the
      // first one.
      std::unique_ptr<LoopbackAudioConverter> converter(
          new LoopbackAudioConverter(input_params, output_params_, true));
      master_converter_.AddInput(converter.get());
      it = converters_.insert(std::make_pair(input_sample_rate, std::move(converter))).first;
    }
    it->second->AddInput(input);
  }

  input_count_tracker_->Increment();
}

void AudioRendererMixer::RemoveMixerInput(const AudioParameters& input_params,
                                          AudioConverter::InputCallback* input) {
  base::AutoLock auto_lock(lock_);

  const int input_sample_rate = input_params.sample_rate();
  if (input_sample_rate == output_params_.sample_rate()) {
    master_converter_.RemoveInput(input);
  } else {
    auto converter = converters_.find(input_sample_rate);
    CHECK(converter != converters_.end());
    converter->second->RemoveInput(input);
    if (converter->second->empty()) {
      master_converter_.RemoveInput(converter->second.get());
      converters_.erase(converter);
    }
  }

  input_count_tracker_->Decrement();
}

void AudioRendererMixer::AddErrorCallback(const base::Closure& error_cb) {
  base::AutoLock auto_lock(lock_);
  error_callbacks_.push_back(error_cb);
}

void AudioRendererMixer::RemoveErrorCallback(const base::Closure& error_cb) {
  base::AutoLock auto_lock(lock_);
  // A callback being delivered on another thread must not be released
  // under it; on the delivering thread itself, waiting would never end.
  while (delivering_errors_ && error_thread_ != base::PlatformThread::CurrentRef())
    errors_delivered_.Wait();

  for (auto it = error_callbacks_.begin(); it != error_callbacks_.end(); ++it) {
    if (it->Equals(error_cb)) {
      error_callbacks_.erase(it);
      return;
    }
  }
  // An error callback that was never added.
  CHECK(false);
}

OutputDeviceInfo AudioRendererMixer::GetOutputDeviceInfo() {
  DVLOG(1) << "GetOutputDeviceInfo";
  return audio_sink_->GetOutputDeviceInfo();
}

bool AudioRendererMixer::CurrentThreadIsRenderingThread() {
  return audio_sink_->CurrentThreadIsRenderingThread();
}

int AudioRendererMixer::Render(base::TimeDelta delay, base::TimeTicks /*delay_timestamp*/,
                               int /*prior_frames_skipped*/, AudioBus* audio_bus) {
  TRACE_EVENT0("audio", "AudioRendererMixer::Render");
  base::AutoLock auto_lock(lock_);

  // Pause the sink once nothing has played for |pause_delay_|; adding an
  // input plays it again.
  const base::TimeTicks now = base::TimeTicks::Now();
  if (!master_converter_.empty()) {
    last_play_time_ = now;
  } else if (now - last_play_time_ >= pause_delay_ && playing_) {
    audio_sink_->Pause();
    playing_ = false;
  }

  const uint32_t frames_delayed = static_cast<uint32_t>(
      AudioTimestampHelper::TimeToFrames(delay, output_params_.sample_rate()));
  master_converter_.ConvertWithDelay(frames_delayed, audio_bus);
  return audio_bus->frames();
}

bool AudioRendererMixer::IsErrorCallbackRegistered(const base::Closure& error_cb) const {
  return std::any_of(error_callbacks_.begin(), error_callbacks_.end(),
                     [&error_cb](const base::Closure& cb) { return cb.Equals(error_cb); });
}

void AudioRendererMixer::OnRenderError() {
  base::AutoLock auto_lock(lock_);
  delivering_errors_ = true;
  error_thread_ = base::PlatformThread::CurrentRef();

  // Clients react to an error by stopping their inputs, which takes the
  // lock: run the callbacks without it. One removed by an earlier callback
  // is not run.
  const std::vector<base::Closure> callbacks(error_callbacks_.begin(), error_callbacks_.end());
  for (const base::Closure& callback : callbacks) {
    if (!IsErrorCallbackRegistered(callback))
      continue;
    base::AutoUnlock auto_unlock(lock_);
    callback.Run();
  }

  delivering_errors_ = false;
  errors_delivered_.Broadcast();
}

}  // namespace media
