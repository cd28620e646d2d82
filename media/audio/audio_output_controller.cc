/*
 * Drives one output stream for a client: the public calls post tasks to the audio manager's task
 * runner, where the Do methods change the state and report to the handler. The stream is either a
 * proxy from the manager or one supplied for diversion, and any change of device or diversion
 * closes it and builds a new one through the same creation step. While playing, the stream pulls
 * data through OnMoreData, which copies from the sync reader, asks it for the next buffer and
 * feeds the level monitor and duplication sinks. Close has to run before the last reference goes.
 */
#include "media/audio/audio_output_controller.h"

#include <limits>

#include "base/bind.h"
#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/trace_event/trace_event.h"
#include "media/audio/scoped_step_timer.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_timestamp_helper.h"

namespace media {
namespace {

// How fast the power reading follows the signal.
const int kPowerMeasurementTimeConstantMs = 10;

// A play that has not pulled data by then is recorded as wedged.
const int kStartupCheckSeconds = 5;

void RecordCreateTime(base::TimeDelta t) {
  UMA_HISTOGRAM_TIMES("Media.AudioOutputController.CreateTime", t);
}
void RecordPlayTime(base::TimeDelta t) {
  UMA_HISTOGRAM_TIMES("Media.AudioOutputController.PlayTime", t);
}
void RecordPauseTime(base::TimeDelta t) {
  UMA_HISTOGRAM_TIMES("Media.AudioOutputController.PauseTime", t);
}
void RecordCloseTime(base::TimeDelta t) {
  UMA_HISTOGRAM_TIMES("Media.AudioOutputController.CloseTime", t);
}
void RecordDeviceChangeTime(base::TimeDelta t) {
  UMA_HISTOGRAM_TIMES("Media.AudioOutputController.DeviceChangeTime", t);
}

}  // namespace

AudioOutputController::AudioOutputController(AudioManager* audio_manager,
                                             EventHandler* handler,
                                             const AudioParameters& params,
                                             const std::string& output_device_id,
                                             SyncReader* sync_reader)
    : audio_manager_(audio_manager),
      stream_params_(params),
      handler_(handler),
      device_id_(output_device_id),
      sync_reader_(sync_reader),
      message_loop_(audio_manager->GetTaskRunner()),
      level_monitor_(params.sample_rate(),
                     base::TimeDelta::FromMilliseconds(kPowerMeasurementTimeConstantMs)) {
  CHECK(handler_);
  CHECK(sync_reader_);
  CHECK(message_loop_.get());
}

// kClosed is set only by DoClose, so dropping the last reference without Close crashes here, as
// does a sink that was never passed to StopDuplicating.
AudioOutputController::~AudioOutputController() {
  CHECK_EQ(kClosed, state_);
  CHECK(nullptr == stream_);
  CHECK(duplication_targets_.empty());
}

// static
scoped_refptr<AudioOutputController> AudioOutputController::Create(
    AudioManager* audio_manager, EventHandler* handler, const AudioParameters& params,
    const std::string& output_device_id, SyncReader* sync_reader) {
  CHECK(audio_manager);
  CHECK_EQ(AudioManager::Get(), audio_manager);
  CHECK(sync_reader);
  // Invalid parameters are reported by the null return alone; the handler is not called.
  if (!params.IsValid())
    return nullptr;
  scoped_refptr<AudioOutputController> controller(
      new AudioOutputController(audio_manager, handler, params, output_device_id, sync_reader));
  // Returns before any stream exists. The outcome arrives later as OnControllerCreated or
  // OnControllerError, and the bound reference keeps the controller alive until the task has run.
  controller->message_loop_->PostTask(
      FROM_HERE, base::Bind(&AudioOutputController::DoCreate, controller, false));
  return controller;
}

void AudioOutputController::Play() {
  CHECK_EQ(AudioManager::Get(), audio_manager_);
  message_loop_->PostTask(FROM_HERE, base::Bind(&AudioOutputController::DoPlay, this));
}

void AudioOutputController::Pause() {
  CHECK_EQ(AudioManager::Get(), audio_manager_);
  message_loop_->PostTask(FROM_HERE, base::Bind(&AudioOutputController::DoPause, this));
}

void AudioOutputController::Close(const base::Closure& closed_task) {
  CHECK_EQ(AudioManager::Get(), audio_manager_);
  CHECK(!closed_task.is_null());
  // The reply runs on the calling thread once DoClose is done, even if the controller was closed
  // before and DoClose had nothing to do.
  message_loop_->PostTaskAndReply(FROM_HERE, base::Bind(&AudioOutputController::DoClose, this),
                                  closed_task);
}

void AudioOutputController::SetVolume(double volume) {
  CHECK_EQ(AudioManager::Get(), audio_manager_);
  message_loop_->PostTask(FROM_HERE,
                          base::Bind(&AudioOutputController::DoSetVolume, this, volume));
}

void AudioOutputController::SwitchOutputDevice(const std::string& output_device_id,
                                               const base::Closure& callback) {
  CHECK_EQ(AudioManager::Get(), audio_manager_);
  // The callback also runs when the switch is skipped, for a closed controller or an unchanged id,
  // so it signals completion and not success.
  message_loop_->PostTaskAndReply(
      FROM_HERE,
      base::Bind(&AudioOutputController::DoSwitchOutputDevice, this, output_device_id),
      callback);
}

const AudioParameters& AudioOutputController::GetAudioParameters() {
  return stream_params_;
}

void AudioOutputController::StartDiverting(AudioOutputStream* to_stream) {
  message_loop_->PostTask(
      FROM_HERE, base::Bind(&AudioOutputController::DoStartDiverting, this, to_stream));
}

void AudioOutputController::StopDiverting() {
  message_loop_->PostTask(FROM_HERE, base::Bind(&AudioOutputController::DoStopDiverting, this));
}

void AudioOutputController::StartDuplicating(AudioPushSink* sink) {
  message_loop_->PostTask(
      FROM_HERE, base::Bind(&AudioOutputController::DoStartDuplicating, this, sink));
}

void AudioOutputController::StopDuplicating(AudioPushSink* sink) {
  message_loop_->PostTask(
      FROM_HERE, base::Bind(&AudioOutputController::DoStopDuplicating, this, sink));
}

// Builds the stream both for the first creation and for each re-creation. With
// is_for_device_change set, success is not reported here, since OnDeviceChange decides what the
// client hears; errors are reported either way.
void AudioOutputController::DoCreate(bool is_for_device_change) {
  CHECK(message_loop_->BelongsToCurrentThread());
  TRACE_EVENT0("audio", "AudioOutputController::DoCreate");
  ScopedStepTimer timer(&RecordCreateTime);
  // Close may have been called before this posted task got its turn.
  if (state_ == kClosed)
    return;

  // Also removes the listener registration of the old stream, so the one added below is never
  // doubled.
  DoStopCloseAndClearStream();
  CHECK_EQ(kEmpty, state_);

  stream_ = diverting_to_stream_
                ? diverting_to_stream_
                : audio_manager_->MakeAudioOutputStreamProxy(stream_params_, device_id_);
  if (!stream_) {
    state_ = kError;
    handler_->OnControllerError();
    return;
  }
  if (!stream_->Open()) {
    // This leaves kEmpty, so kError has to be set after it. It also forgets a diversion stream
    // that failed to open, and the next creation then uses the manager's proxy.
    DoStopCloseAndClearStream();
    state_ = kError;
    handler_->OnControllerError();
    return;
  }
  // Only streams of our own follow the default device.
  if (stream_ != diverting_to_stream_)
    audio_manager_->AddOutputDeviceChangeListener(this);
  // A new stream knows nothing of earlier volume calls, including those made before it existed, so
  // the stored value is applied again.
  stream_->SetVolume(current_volume_);
  state_ = kCreated;
  if (!is_for_device_change)
    handler_->OnControllerCreated();
}

// Does nothing unless a stopped stream is ready, so playing twice or playing after an error is
// ignored without a callback.
void AudioOutputController::DoPlay() {
  CHECK(message_loop_->BelongsToCurrentThread());
  TRACE_EVENT0("audio", "AudioOutputController::DoPlay");
  ScopedStepTimer timer(&RecordPlayTime);
  if (state_ != kCreated && state_ != kPaused)
    return;

  // The reader prepares the first buffer before the stream asks for it.
  sync_reader_->RequestMoreData(base::TimeDelta(), base::TimeTicks(), 0);
  // Set before Start because data requests may begin at once on another thread, and the broadcast
  // tasks they post are dropped in any other state.
  state_ = kPlaying;
  stream_->Start(this);

  startup_timer_.reset(new base::OneShotTimer());
  // An unretained pointer is enough because the controller owns the timer: StopStream destroys it,
  // which cancels the check. A bound reference would keep the controller alive for up to five
  // seconds.
  startup_timer_->Start(FROM_HERE, base::TimeDelta::FromSeconds(kStartupCheckSeconds),
                        base::Bind(&AudioOutputController::WedgeCheck, base::Unretained(this)));
  handler_->OnControllerPlaying();
}

void AudioOutputController::WedgeCheck() {
  CHECK(message_loop_->BelongsToCurrentThread());
  if (state_ == kPlaying) {
    UMA_HISTOGRAM_BOOLEAN("Media.AudioOutputControllerPlaybackStartupSuccess",
                          data_pulled_.load() == 1);
  }
}

// Has an effect only while playing, so the closing path can call it in any state. The monitor is
// reset after Stop because a running stream keeps feeding it.
void AudioOutputController::StopStream() {
  CHECK(message_loop_->BelongsToCurrentThread());
  if (state_ != kPlaying)
    return;
  startup_timer_.reset();
  stream_->Stop();
  level_monitor_.Reset();
  state_ = kPaused;
}

void AudioOutputController::DoPause() {
  CHECK(message_loop_->BelongsToCurrentThread());
  TRACE_EVENT0("audio", "AudioOutputController::DoPause");
  ScopedStepTimer timer(&RecordPauseTime);
  // From kCreated or an error state this changes nothing and the check below returns in silence. A
  // second pause finds kPaused already set and is reported to the handler again.
  StopStream();
  if (state_ != kPaused)
    return;
  // The maximum delay marks the pause for the reader.
  sync_reader_->RequestMoreData(base::TimeDelta::Max(), base::TimeTicks(), 0);
  handler_->OnControllerPaused();
}

void AudioOutputController::DoClose() {
  CHECK(message_loop_->BelongsToCurrentThread());
  TRACE_EVENT0("audio", "AudioOutputController::DoClose");
  ScopedStepTimer timer(&RecordCloseTime);
  if (state_ == kClosed)
    return;
  // The stream goes before the reader because OnMoreData reads from it as long as the stream runs.
  DoStopCloseAndClearStream();
  sync_reader_->Close();
  state_ = kClosed;
}

void AudioOutputController::DoSetVolume(double volume) {
  CHECK(message_loop_->BelongsToCurrentThread());
  current_volume_ = volume;
  // In the other states there is no stream, so the value is only stored and DoCreate applies it
  // later.
  if (state_ == kCreated || state_ == kPlaying || state_ == kPaused)
    stream_->SetVolume(volume);
}

void AudioOutputController::DoSwitchOutputDevice(const std::string& output_device_id) {
  CHECK(message_loop_->BelongsToCurrentThread());
  if (state_ == kClosed || output_device_id == device_id_)
    return;
  device_id_ = output_device_id;
  // While diverted the new id waits for the diversion to end.
  if (stream_ != diverting_to_stream_)
    OnDeviceChange();
}

void AudioOutputController::DoReportError() {
  CHECK(message_loop_->BelongsToCurrentThread());
  if (state_ != kClosed)
    handler_->OnControllerError();
}

// Called by the stream, possibly off the task runner's thread, so it leaves state_ alone and posts
// the work for the sinks. It always fills and returns the whole buffer.
int AudioOutputController::OnMoreData(base::TimeDelta delay, base::TimeTicks delay_timestamp,
                                      int prior_frames_skipped, AudioBus* dest) {
  TRACE_EVENT0("audio", "AudioOutputController::OnMoreData");
  // Counts only the first pull: the value goes from 0 to 1, which is what WedgeCheck compares
  // with, and later calls cost one relaxed load.
  if (!data_pulled_.load(std::memory_order_relaxed))
    data_pulled_.fetch_add(1);

  sync_reader_->Read(dest);
  const int frames = dest->frames();
  // The next buffer plays after this one, so its delay grows by this buffer's length: 441 frames
  // at 44100 Hz turn a delay of 20 ms into 30 ms.
  delay += AudioTimestampHelper::FramesToTime(frames, stream_params_.sample_rate());
  sync_reader_->RequestMoreData(delay, delay_timestamp, prior_frames_skipped);

  bool need_to_duplicate;
  {
    // The set is changed on the task runner's thread, so this look from the stream's thread needs
    // the lock. It is held only for the check, not while copying.
    base::AutoLock lock(targets_lock_);
    need_to_duplicate = !duplication_targets_.empty();
  }
  if (need_to_duplicate) {
    const base::TimeTicks reference_time = delay_timestamp + delay;
    // dest belongs to the stream and is valid only during this call, while the posted task runs
    // later and needs its own copy.
    std::unique_ptr<AudioBus> copy(AudioBus::Create(stream_params_));
    dest->CopyTo(copy.get());
    message_loop_->PostTask(
        FROM_HERE, base::Bind(&AudioOutputController::BroadcastDataToDuplicationTargets, this,
                              base::Passed(&copy), reference_time));
  }

  level_monitor_.Scan(*dest, frames);
  return frames;
}

void AudioOutputController::BroadcastDataToDuplicationTargets(std::unique_ptr<AudioBus> audio_bus,
                                                              base::TimeTicks reference_time) {
  CHECK(message_loop_->BelongsToCurrentThread());
  // Playback may have stopped or the last sink may have left since the task was posted. The loop
  // below also relies on a non-empty set, as it steps past the first element. No lock is taken
  // because the set changes only on this thread.
  if (state_ != kPlaying || duplication_targets_.empty())
    return;
  // Every target after the first gets a copy; the first takes the original.
  for (auto it = std::next(duplication_targets_.begin()); it != duplication_targets_.end();
       ++it) {
    std::unique_ptr<AudioBus> copy(AudioBus::Create(stream_params_));
    audio_bus->CopyTo(copy.get());
    (*it)->OnData(std::move(copy), reference_time);
  }
  (*duplication_targets_.begin())->OnData(std::move(audio_bus), reference_time);
}

// May arrive on the stream's own thread, so the flag is read under its lock and the report is
// posted to the task runner.
void AudioOutputController::OnError(AudioOutputStream* /*stream*/) {
  {
    base::AutoLock auto_lock(stream_error_lock_);
    if (ignore_stream_errors_)
      return;
  }
  message_loop_->PostTask(FROM_HERE, base::Bind(&AudioOutputController::DoReportError, this));
}

// Returns to kEmpty from any state and does no harm without a stream. Callers that need another
// final state, kError or kClosed, set it afterwards.
void AudioOutputController::DoStopCloseAndClearStream() {
  CHECK(message_loop_->BelongsToCurrentThread());
  if (stream_) {
    {
      base::AutoLock auto_lock(stream_error_lock_);
      // Stopping and closing can make the stream report errors that mean nothing to the client, so
      // they are dropped until the stream is gone.
      ignore_stream_errors_ = true;
    }
    if (stream_ != diverting_to_stream_)
      audio_manager_->RemoveOutputDeviceChangeListener(this);
    StopStream();
    stream_->Close();
    // Close ends the use of the diversion stream, so its pointer is dropped too; otherwise the
    // next DoCreate would pick the closed stream. A diversion that is just starting is kept, since
    // stream_ is still the old one.
    if (stream_ == diverting_to_stream_)
      diverting_to_stream_ = nullptr;
    stream_ = nullptr;
    {
      base::AutoLock auto_lock(stream_error_lock_);
      ignore_stream_errors_ = false;
    }
  }
  state_ = kEmpty;
}

void AudioOutputController::OnDeviceChange() {
  CHECK(message_loop_->BelongsToCurrentThread());
  TRACE_EVENT0("audio", "AudioOutputController::OnDeviceChange");
  ScopedStepTimer timer(&RecordDeviceChangeTime);

  // Saved first because DoCreate overwrites state_ on its way through kEmpty.
  const State original_state = state_;
  DoCreate(true);
  if (!stream_ || state_ == kError)
    return;
  switch (original_state) {
    case kPlaying:
      // Goes through the normal start, so the reader is asked for a first buffer again and the
      // handler hears OnControllerPlaying once more.
      DoPlay();
      return;
    case kCreated:
    case kPaused:
      // The new stream stays stopped until the next play.
      return;
    case kEmpty:
    case kError:
      // Re-made after a failed creation: the client hears it as created.
      handler_->OnControllerCreated();
      return;
    case kClosed:
      return;
  }
}

void AudioOutputController::DoStartDiverting(AudioOutputStream* to_stream) {
  CHECK(message_loop_->BelongsToCurrentThread());
  if (state_ == kClosed)
    return;
  // One diversion at a time: StopDiverting has to come before another StartDiverting.
  CHECK(!diverting_to_stream_);
  diverting_to_stream_ = to_stream;
  OnDeviceChange();
}

void AudioOutputController::DoStopDiverting() {
  CHECK(message_loop_->BelongsToCurrentThread());
  if (state_ == kClosed)
    return;
  // Closing the diversion stream clears its pointer, so the re-creation falls back to a proxy for
  // device_id_, including an id that was switched during the diversion.
  OnDeviceChange();
  CHECK(!diverting_to_stream_);
}

void AudioOutputController::DoStartDuplicating(AudioPushSink* sink) {
  CHECK(message_loop_->BelongsToCurrentThread());
  if (state_ == kClosed)
    return;
  base::AutoLock lock(targets_lock_);
  duplication_targets_.insert(sink);
}

void AudioOutputController::DoStopDuplicating(AudioPushSink* sink) {
  // Works in any state, even kClosed, because the destructor requires the set of sinks to be
  // empty.
  CHECK(message_loop_->BelongsToCurrentThread());
  sink->Close();
  base::AutoLock lock(targets_lock_);
  duplication_targets_.erase(sink);
}

}  // namespace media
