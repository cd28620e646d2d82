/*
 * Captures audio from one input stream, passes each buffer to a SyncWriter and reports events to
 * an EventHandler. Public calls come from the creating thread and are posted to the audio task
 * runner, where the Do methods own the stream: DoCreate opens it, DoRecord starts it and DoClose
 * stops and releases it. Between start and stop, AudioCallback runs on the capture thread; it
 * writes data directly, but posts errors, level logs and debug copies back to the audio task
 * runner. A null stream_ means not created or already closed, and a non-null audio_callback_ means
 * recording. Close must run before the last reference goes.
 */
#include "media/audio/audio_input_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/single_thread_task_runner.h"
#include "base/strings/stringprintf.h"
#include "base/threading/thread_task_runner_handle.h"
#include "base/trace_event/trace_event.h"
#include "media/audio/audio_debug_file_writer.h"
#include "media/audio/audio_manager.h"
#include "media/audio/scoped_step_timer.h"
#include "media/base/audio_bus.h"
#include "media/base/user_input_monitor.h"

namespace media {

namespace {

// Create returns null for formats with more channels than this.
const int kMaxCaptureChannels = 3;

// 20 * log10(2^-12): below this the input is taken as silence.
const float kSilenceThresholdDbfs = -72.24719896f;

// Levels are measured when more than this many whole seconds have passed.
const int kLevelLogIntervalSeconds = 15;

const int kLowMicrophoneVolumePercent = 10;

// A recording that got no data counts as closed early below this length: 499 ms does, 500 ms does
// not.
const int kEarlyCloseMilliseconds = 500;

// Mean power of 1e-10 is -100 dBFS; anything lower is reported as minus infinity, which keeps zero
// out of the logarithm.
const float kInsignificantPower = 1e-10f;

// The values are histogram buckets, so their numbers must stay put; the bucket count passed to the
// macro is MICROPHONE_MUTE_MAX + 1.
enum MicrophoneMuteResult {
  MICROPHONE_MUTED = 0,
  MICROPHONE_NOT_MUTED = 1,
  MICROPHONE_MUTE_MAX = MICROPHONE_NOT_MUTED,
};

// Mean power of all samples in dBFS; 0 for an empty bus.
float AveragePowerDbfs(const AudioBus* buffer) {
  const int frames = buffer->frames();
  const int channels = buffer->channels();
  // Also keeps the division below from having a zero divisor.
  if (frames <= 0 || channels <= 0)
    return 0.0f;

  float sum_power = 0.0f;
  for (int ch = 0; ch < channels; ++ch) {
    const float* samples = buffer->channel(ch);
    for (int i = 0; i < frames; ++i)
      sum_power += samples[i] * samples[i];
  }
  // Capped at 1 so that samples beyond full scale cannot give a level above 0 dBFS.
  const float average_power = std::max(0.0f, std::min(1.0f, sum_power / (frames * channels)));
  if (average_power < kInsignificantPower)
    return -std::numeric_limits<float>::infinity();
  // The factor is 10 because power is already amplitude squared. Samples all at 0.5 have a mean
  // power of 0.25, which is about -6.02 dBFS, the same as 20 * log10(0.5).
  return 10.0f * log10f(average_power);
}

void RecordCreateTime(base::TimeDelta time) {
  UMA_HISTOGRAM_TIMES("Media.AudioInputController.CreateTime", time);
}
void RecordRecordTime(base::TimeDelta time) {
  UMA_HISTOGRAM_TIMES("Media.AudioInputController.RecordTime", time);
}
void RecordCloseTime(base::TimeDelta time) {
  UMA_HISTOGRAM_TIMES("Media.AudioInputController.CloseTime", time);
}

}  // namespace

// Receives the stream's buffers on its capture thread.
class AudioInputController::AudioCallback : public AudioInputStream::AudioInputCallback {
 public:
  explicit AudioCallback(AudioInputController* controller)
      : controller_(controller), weak_controller_(controller->weak_factory_.GetWeakPtr()) {}
  ~AudioCallback() override {}

  // Read on the audio task runner after the stream has stopped.
  bool received_callback() const { return got_data_; }
  bool error_during_callback() const { return got_error_; }

 private:
  void OnData(AudioInputStream* /*stream*/, const AudioBus* source, uint32_t hardware_delay_bytes,
              double volume) override {
    TRACE_EVENT0("audio", "AC::OnData");
    got_data_ = true;

    // Delivery comes first, so that neither the level measurement nor the debug copy delays the
    // data.
    controller_->DeliverDataToSyncWriter(source, hardware_delay_bytes, volume);

    float level_dbfs = 0.0f;
    int volume_percent = 0;
    // The measurement happens here, while the buffer is at hand; the logging needs the stream and
    // the handler, so it is posted to the audio task runner.
    if (controller_->CheckAudioPower(source, volume, &level_dbfs, &volume_percent)) {
      controller_->task_runner_->PostTask(
          FROM_HERE, base::Bind(&AudioInputController::DoLogAudioLevels, weak_controller_,
                                level_dbfs, volume_percent));
    }
    std::unique_ptr<AudioBus> copy = controller_->PerformOptionalDebugRecording(source);
    if (copy) {
      // The task runs after this call has returned, so it takes ownership of a copy instead of
      // pointing at the stream's buffer.
      controller_->task_runner_->PostTask(
          FROM_HERE, base::Bind(&AudioInputController::WriteInputDataForDebugging,
                                weak_controller_, base::Passed(&copy)));
    }
  }

  void OnError(AudioInputStream* /*stream*/) override {
    // The flag outlives the posted report: DoClose reads it for the callback-error histogram even
    // if the task is dropped by the close.
    got_error_ = true;
    controller_->task_runner_->PostTask(
        FROM_HERE, base::Bind(&AudioInputController::DoReportError, weak_controller_));
  }

  // Used directly on the capture thread. It stays valid because DoClose stops the stream and
  // destroys this callback before the controller may be destroyed.
  AudioInputController* const controller_;
  // Tasks from the capture thread die with the close.
  const base::WeakPtr<AudioInputController> weak_controller_;
  bool got_data_ = false;
  bool got_error_ = false;
};

// static
AudioInputControllerFactory* AudioInputController::factory_ = nullptr;

AudioInputController::AudioInputController(
    scoped_refptr<base::SingleThreadTaskRunner> task_runner,
    EventHandler* handler,
    SyncWriter* sync_writer,
    UserInputMonitor* user_input_monitor,
    const AudioParameters& params,
    StreamType type,
    scoped_refptr<base::SingleThreadTaskRunner> file_task_runner)
    : creator_task_runner_(base::ThreadTaskRunnerHandle::Get()),
      task_runner_(std::move(task_runner)),
      handler_(handler),
      sync_writer_(sync_writer),
      stream_type_(type),
      input_monitor_(user_input_monitor),
      debug_writer_(new AudioDebugFileWriter(params, std::move(file_task_runner))),
      tick_clock_(&default_tick_clock_),
      weak_factory_(this) {
  // The constructor takes the current thread as the creator; Record, Close, SetVolume and the
  // debug recording calls must come from that same thread.
  CHECK(creator_task_runner_.get());
  CHECK(handler_);
  CHECK(sync_writer_);
}

// DoClose clears both members, so dropping the last reference to a controller with an open stream
// crashes here instead of leaving a running stream with a dangling callback.
AudioInputController::~AudioInputController() {
  CHECK(!audio_callback_);
  CHECK(!stream_);
}

// static
scoped_refptr<AudioInputController> AudioInputController::Create(
    AudioManager* audio_manager,
    EventHandler* event_handler,
    SyncWriter* sync_writer,
    UserInputMonitor* user_input_monitor,
    const AudioParameters& params,
    const std::string& device_id,
    bool agc_is_enabled,
    scoped_refptr<base::SingleThreadTaskRunner> file_task_runner) {
  CHECK(audio_manager);
  CHECK(sync_writer);
  CHECK(event_handler);

  // A refused format is signalled by the null result alone; the handler gets no error.
  if (!params.IsValid() || params.channels() > kMaxCaptureChannels)
    return nullptr;

  // Formats other than the two below stay FAKE, for which the startup and callback-error
  // histograms record nothing.
  StreamType type = FAKE;
  if (params.format() == AudioParameters::AUDIO_PCM_LINEAR)
    type = HIGH_LATENCY;
  else if (params.format() == AudioParameters::AUDIO_PCM_LOW_LATENCY)
    type = LOW_LATENCY;

  // An installed factory replaces the whole creation, including the posting of DoCreate, and is
  // not given the device id, the gain control flag or the file task runner.
  if (factory_) {
    return factory_->Create(audio_manager->GetTaskRunner(), sync_writer, audio_manager,
                            event_handler, params, user_input_monitor, type);
  }

  scoped_refptr<AudioInputController> controller(
      new AudioInputController(audio_manager->GetTaskRunner(), event_handler, sync_writer,
                               user_input_monitor, params, type, std::move(file_task_runner)));
  // The bound task holds a reference, so the controller lives at least until DoCreate has run. The
  // audio manager is unretained and must outlive the task.
  if (!controller->task_runner_->PostTask(
          FROM_HERE, base::Bind(&AudioInputController::DoCreate, controller,
                                base::Unretained(audio_manager), params, device_id,
                                agc_is_enabled))) {
    // Without the task no stream would ever be made and no event sent, so the caller gets null.
    controller = nullptr;
  }
  return controller;
}

void AudioInputController::Record() {
  CHECK(creator_task_runner_->BelongsToCurrentThread());
  // Binding this takes a reference. The task runs after DoCreate, which was posted earlier to the
  // same single-threaded runner.
  task_runner_->PostTask(FROM_HERE, base::Bind(&AudioInputController::DoRecord, this));
}

void AudioInputController::Close(const base::Closure& closed_task) {
  CHECK(!closed_task.is_null());
  CHECK(creator_task_runner_->BelongsToCurrentThread());
  // The reply runs closed_task back on the calling thread after DoClose has finished, including
  // when DoClose found no stream and returned early.
  task_runner_->PostTaskAndReply(FROM_HERE, base::Bind(&AudioInputController::DoClose, this),
                                 closed_task);
}

void AudioInputController::SetVolume(double volume) {
  CHECK(creator_task_runner_->BelongsToCurrentThread());
  task_runner_->PostTask(FROM_HERE, base::Bind(&AudioInputController::DoSetVolume, this, volume));
}

void AudioInputController::EnableDebugRecording(const base::FilePath& file_name) {
  CHECK(creator_task_runner_->BelongsToCurrentThread());
  task_runner_->PostTask(
      FROM_HERE, base::Bind(&AudioInputController::DoEnableDebugRecording, this, file_name));
}

void AudioInputController::DisableDebugRecording() {
  CHECK(creator_task_runner_->BelongsToCurrentThread());
  task_runner_->PostTask(FROM_HERE,
                         base::Bind(&AudioInputController::DoDisableDebugRecording, this));
}

void AudioInputController::DoCreate(AudioManager* audio_manager,
                                    const AudioParameters& params,
                                    const std::string& device_id,
                                    bool enable_agc) {
  CHECK(task_runner_->BelongsToCurrentThread());
  CHECK(!stream_);
  ScopedStepTimer timer(&RecordCreateTime);
  handler_->OnLog(this, "AIC::DoCreate");

  // May still be turned off in DoCreateForStream, if the stream does not accept the gain control
  // setting.
  level_logging_enabled_ = stream_type_ == LOW_LATENCY && enable_agc;
  // The interval counts from creation, so the first measurement can come no sooner than 16 seconds
  // after this point.
  last_level_log_time_ = tick_clock_->NowTicks();

  // The log callback holds a reference to this controller for as long as the callback exists.
  AudioInputStream* stream = audio_manager->MakeAudioInputStream(
      params, device_id, base::Bind(&AudioInputController::LogMessage, this));
  DoCreateForStream(stream, enable_agc);
}

// Takes over the stream, opens it and reports success or failure to the handler. On failure
// stream_ stays null, which turns later DoRecord, DoSetVolume and DoClose calls into no-ops.
void AudioInputController::DoCreateForStream(AudioInputStream* stream_to_control,
                                             bool enable_agc) {
  CHECK(task_runner_->BelongsToCurrentThread());
  CHECK(!stream_);

  if (!stream_to_control) {
    LogCaptureStartupResult(STARTUP_CREATE_FAILED);
    handler_->OnError(this, STREAM_CREATE_FAILED);
    return;
  }
  if (!stream_to_control->Open()) {
    // The stream is not stored yet, so DoClose could not reach it; it has to be closed here.
    stream_to_control->Close();
    LogCaptureStartupResult(STARTUP_OPEN_FAILED);
    handler_->OnError(this, STREAM_OPEN_FAILED);
    return;
  }
  // Levels are only worth logging where gain control acts on them.
  if (!stream_to_control->SetAutomaticGainControl(enable_agc))
    level_logging_enabled_ = false;
  // Stored after a successful Open, so the other methods may take a non-null stream_ as open, and
  // before OnCreated, so the handler hears of it once that holds.
  stream_ = stream_to_control;
  handler_->OnCreated(this);
}

void AudioInputController::DoRecord() {
  CHECK(task_runner_->BelongsToCurrentThread());
  ScopedStepTimer timer(&RecordRecordTime);
  // A second Record while recording is ignored; a second Start would need a new callback and would
  // destroy the one in use.
  if (!stream_ || audio_callback_)
    return;

  handler_->OnLog(this, "AIC::DoRecord");
  if (input_monitor_) {
    input_monitor_->EnableKeyPressMonitoring();
    // The current count is the baseline, so keys pressed before recording are not reported with
    // the first buffer. It must be set before Start, after which the capture thread updates it.
    last_key_press_count_ = input_monitor_->CurrentKeyPressCount();
  }
  record_start_time_ = tick_clock_->NowTicks();
  // The stream gets a raw pointer, so this object has to exist until Stop() has returned.
  audio_callback_.reset(new AudioCallback(this));
  stream_->Start(audio_callback_.get());
}

// Undoes DoCreate and DoRecord in an order that matters: the capture thread is stopped first, its
// results are logged, and then the callback, the stream and the writer are let go. A second call
// finds no stream and does nothing.
void AudioInputController::DoClose() {
  CHECK(task_runner_->BelongsToCurrentThread());
  ScopedStepTimer timer(&RecordCloseTime);
  if (!stream_)
    return;

  // Kept in a local because audio_callback_ is cleared before the key monitor is dealt with below.
  const bool was_recording = !!audio_callback_;
  if (was_recording) {
    // No callback runs once Stop() has returned.
    stream_->Stop();
    const base::TimeDelta duration = tick_clock_->NowTicks() - record_start_time_;
    const bool got_data = audio_callback_->received_callback();
    if (got_data) {
      LogCaptureStartupResult(STARTUP_SUCCESS);
    } else {
      LogCaptureStartupResult(duration.InMilliseconds() < kEarlyCloseMilliseconds
                                  ? STARTUP_NO_DATA_CLOSED_EARLY
                                  : STARTUP_NO_DATA);
    }
    // Reads the callback's error flag, so it must come before the reset.
    LogCallbackError();
    if (stream_type_ == LOW_LATENCY) {
      if (got_data) {
        UMA_HISTOGRAM_LONG_TIMES("Media.InputStreamDuration", duration);
        handler_->OnLog(this, base::StringPrintf("AIC::DoClose: stream duration=%lld seconds",
                                                 static_cast<long long>(duration.InSeconds())));
      } else {
        UMA_HISTOGRAM_LONG_TIMES("Media.InputStreamDurationWithoutCallback", duration);
      }
    }
    audio_callback_.reset();
  }

  stream_->Close();
  stream_ = nullptr;
  // The capture thread writes to the writer without a lock here, so it is closed after the stream
  // has stopped.
  sync_writer_->Close();

  if (was_recording && input_monitor_)
    input_monitor_->DisableKeyPressMonitoring();
  // A session too short for any measurement reports SILENCE_STATE_NOT_MEASURED.
  if (level_logging_enabled_)
    LogSilenceState(silence_state_);

  debug_writer_->Stop();
  // Zero makes DoSetVolume ask the stream for its maximum again.
  cached_max_volume_ = 0.0;
  // Drops level logs, debug writes and error reports that the capture thread posted but that have
  // not run yet, so the handler gets no runtime error after the close.
  weak_factory_.InvalidateWeakPtrs();
}

void AudioInputController::DoReportError() {
  CHECK(task_runner_->BelongsToCurrentThread());
  handler_->OnError(this, STREAM_RUNTIME_ERROR);
}

// Scales a volume from 0 to 1 to the stream's own range. The range test is written as a negation
// so that NaN, which fails both comparisons, is refused too.
void AudioInputController::DoSetVolume(double volume) {
  CHECK(task_runner_->BelongsToCurrentThread());
  // The value comes from the client; a bad one is refused, not fatal.
  if (!(volume >= 0 && volume <= 1.0)) {
    LOG(ERROR) << "Input volume " << volume << " is outside [0, 1]";
    return;
  }
  if (!stream_)
    return;

  // Zero stands for a maximum not yet known; if the stream reports zero, the next call asks again.
  if (cached_max_volume_ == 0.0)
    cached_max_volume_ = stream_->GetMaxVolume();
  if (cached_max_volume_ == 0.0) {
    LOG(WARNING) << "Failed to access input volume control";
    return;
  }
  // With a maximum of 255, a volume of 0.5 sets 127.5.
  stream_->SetVolume(cached_max_volume_ * volume);
}

// Logs one measurement from CheckAudioPower. The task may run when the stream is gone, hence the
// null check.
void AudioInputController::DoLogAudioLevels(float level_dbfs, int microphone_volume_percent) {
  CHECK(task_runner_->BelongsToCurrentThread());
  if (!stream_)
    return;

  if (stream_->IsMuted()) {
    UMA_HISTOGRAM_ENUMERATION("Media.MicrophoneMuted", MICROPHONE_MUTED,
                              MICROPHONE_MUTE_MAX + 1);
    handler_->OnLog(this, "AIC::OnData: microphone is muted!");
    // A muted microphone says nothing about the input level, so the silence state is left as it
    // was.
    return;
  }
  UMA_HISTOGRAM_ENUMERATION("Media.MicrophoneMuted", MICROPHONE_NOT_MUTED,
                            MICROPHONE_MUTE_MAX + 1);

  // Minus infinity, the level of digital silence, also compares as low.
  const bool low_level = level_dbfs < kSilenceThresholdDbfs;
  std::string log_string =
      base::StringPrintf("AIC::OnData: average audio level=%.2f dBFS", level_dbfs);
  if (low_level)
    log_string += " <=> low audio input level!";
  handler_->OnLog(this, log_string);
  UpdateSilenceState(low_level);

  UMA_HISTOGRAM_PERCENTAGE("Media.MicrophoneVolume", microphone_volume_percent);
  log_string = base::StringPrintf("AIC::OnData: microphone volume=%d%%", microphone_volume_percent);
  if (microphone_volume_percent < kLowMicrophoneVolumePercent)
    log_string += " <=> low microphone level!";
  handler_->OnLog(this, log_string);
}

void AudioInputController::DoEnableDebugRecording(const base::FilePath& file_name) {
  CHECK(task_runner_->BelongsToCurrentThread());
  debug_writer_->Start(file_name);
}

void AudioInputController::DoDisableDebugRecording() {
  CHECK(task_runner_->BelongsToCurrentThread());
  debug_writer_->Stop();
}

void AudioInputController::WriteInputDataForDebugging(std::unique_ptr<AudioBus> data) {
  CHECK(task_runner_->BelongsToCurrentThread());
  debug_writer_->Write(std::move(data));
}

void AudioInputController::LogMessage(const std::string& message) {
  CHECK(task_runner_->BelongsToCurrentThread());
  handler_->OnLog(this, message);
}

// Runs on the capture thread for each buffer. A key press is a change in the monitor's count since
// the previous buffer: going from 4 to 6 reports one true, and an unchanged 6 then reports false.
void AudioInputController::DeliverDataToSyncWriter(const AudioBus* data,
                                                   uint32_t hardware_delay_bytes,
                                                   double volume) {
  bool key_pressed = false;
  if (input_monitor_) {
    const size_t current_count = input_monitor_->CurrentKeyPressCount();
    key_pressed = current_count != last_key_press_count_;
    last_key_press_count_ = current_count;
    DVLOG_IF(6, key_pressed) << "Detected keypress.";
  }
  sync_writer_->Write(data, volume, key_pressed, hardware_delay_bytes);
}

// Measures a buffer when logging is on and the interval has passed. The outputs are written just
// when it returns true.
bool AudioInputController::CheckAudioPower(const AudioBus* source,
                                           double volume,
                                           float* average_power_dbfs,
                                           int* mic_volume_percent) {
  if (!level_logging_enabled_)
    return false;
  const base::TimeTicks now = tick_clock_->NowTicks();
  // InSeconds() drops the fraction, so 15.9 seconds counts as 15 and is skipped; the first buffer
  // at 16 seconds or later is measured.
  if ((now - last_level_log_time_).InSeconds() <= kLevelLogIntervalSeconds)
    return false;

  *average_power_dbfs = AveragePowerDbfs(source);
  *mic_volume_percent = static_cast<int>(100.0 * volume);
  last_level_log_time_ = now;
  return true;
}

std::unique_ptr<AudioBus> AudioInputController::PerformOptionalDebugRecording(
    const AudioBus* source) {
  // Copying costs; skip it unless a recording is on.
  if (!debug_writer_->WillWrite())
    return nullptr;
  // The copy has the source's channel and frame counts, as CopyTo needs matching buses.
  std::unique_ptr<AudioBus> copy = AudioBus::Create(source->channels(), source->frames());
  source->CopyTo(copy.get());
  return copy;
}

// Records how a capture attempt ended: from DoCreateForStream when creating or opening fails,
// otherwise from DoClose after a recording. A stream closed without ever recording logs nothing.
void AudioInputController::LogCaptureStartupResult(CaptureStartupResult result) {
  // The histogram macro caches its histogram at the place of use, so each name needs its own call
  // instead of one call with a computed name.
  switch (stream_type_) {
    case LOW_LATENCY:
      UMA_HISTOGRAM_ENUMERATION("Media.LowLatencyAudioCaptureStartupSuccess", result,
                                CAPTURE_STARTUP_RESULT_MAX + 1);
      break;
    case HIGH_LATENCY:
      UMA_HISTOGRAM_ENUMERATION("Media.HighLatencyAudioCaptureStartupSuccess", result,
                                CAPTURE_STARTUP_RESULT_MAX + 1);
      break;
    case VIRTUAL:
      UMA_HISTOGRAM_ENUMERATION("Media.VirtualAudioCaptureStartupSuccess", result,
                                CAPTURE_STARTUP_RESULT_MAX + 1);
      break;
    case FAKE:
      break;
  }
}

// Needs a live audio_callback_ whose stream has stopped.
void AudioInputController::LogCallbackError() {
  const bool error_during_callback = audio_callback_->error_during_callback();
  switch (stream_type_) {
    case LOW_LATENCY:
      UMA_HISTOGRAM_BOOLEAN("Media.Audio.Capture.LowLatencyCallbackError", error_during_callback);
      break;
    case HIGH_LATENCY:
      UMA_HISTOGRAM_BOOLEAN("Media.Audio.Capture.HighLatencyCallbackError",
                            error_during_callback);
      break;
    case VIRTUAL:
      UMA_HISTOGRAM_BOOLEAN("Media.Audio.Capture.VirtualCallbackError", error_during_callback);
      break;
    case FAKE:
      break;
  }
}

void AudioInputController::LogSilenceState(SilenceState value) {
  UMA_HISTOGRAM_ENUMERATION("Media.AudioInputControllerSessionSilenceReport", value,
                            SILENCE_STATE_MAX + 1);
}

// Folds each measurement into a summary of the session. Levels of -80, -30 and -80 dBFS move it
// from ONLY_SILENCE to AUDIO_AND_SILENCE, where it stays: once both kinds were seen, nothing
// changes it.
void AudioInputController::UpdateSilenceState(bool silence) {
  if (silence) {
    if (silence_state_ == SILENCE_STATE_NOT_MEASURED) {
      silence_state_ = SILENCE_STATE_ONLY_SILENCE;
    } else if (silence_state_ == SILENCE_STATE_ONLY_AUDIO) {
      silence_state_ = SILENCE_STATE_AUDIO_AND_SILENCE;
    } else {
      // The remaining states already include silence, so there is nothing to update; the check
      // catches a state added without a transition here.
      CHECK(silence_state_ == SILENCE_STATE_ONLY_SILENCE ||
            silence_state_ == SILENCE_STATE_AUDIO_AND_SILENCE);
    }
  } else {
    if (silence_state_ == SILENCE_STATE_NOT_MEASURED) {
      silence_state_ = SILENCE_STATE_ONLY_AUDIO;
    } else if (silence_state_ == SILENCE_STATE_ONLY_SILENCE) {
      silence_state_ = SILENCE_STATE_AUDIO_AND_SILENCE;
    } else {
      CHECK(silence_state_ == SILENCE_STATE_ONLY_AUDIO ||
            silence_state_ == SILENCE_STATE_AUDIO_AND_SILENCE);
    }
  }
}

}  // namespace media
