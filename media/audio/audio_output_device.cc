/*
 * Plays audio rendered by a client callback through a stream that a host provides over
 * AudioOutputIPC. Public commands post to the IO thread, where state_ moves from IDLE through
 * authorization and stream creation to PAUSED and PLAYING. The host's reply to the creation
 * request brings shared memory and a socket, from which an audio thread is built to call the
 * client's Render(). audio_thread_lock_ covers that thread and stop_requested_, which Stop()
 * touches from the caller's thread. IPC_CLOSED is final, as the IPC object is gone by then.
 */
#include "media/audio/audio_output_device.h"

#include "base/bind.h"
#include "base/logging.h"
#include "base/metrics/histogram_macros.h"
#include "base/threading/thread_restrictions.h"
#include "base/trace_event/trace_event.h"
#include "media/audio/audio_device_description.h"
#include "media/base/audio_bus.h"

namespace media {

// Renders into the one shared segment each time the host asks.
class AudioOutputDevice::AudioThreadCallback : public AudioDeviceThread::Callback {
 public:
  AudioThreadCallback(const AudioParameters& audio_parameters, base::SharedMemoryHandle memory,
                      int memory_length, AudioRendererSink::RenderCallback* render_callback)
      : AudioDeviceThread::Callback(audio_parameters, memory, memory_length, 1),
        render_callback_(render_callback) {}

  // The bus points into memory that the base class maps, so it goes first.
  ~AudioThreadCallback() override { output_bus_.reset(); }

  // The layout a host must hand over for |params|.
  static int RequiredMemoryLength(const AudioParameters& params) {
    // The parameter header comes first and the samples follow it; MapSharedMemory() skips exactly
    // this header.
    return static_cast<int>(sizeof(AudioOutputBufferParameters)) +
           AudioBus::CalculateMemorySize(params);
  }

  void MapSharedMemory() override {
    CHECK_EQ(total_segments_, 1);
    if (!shared_memory_.Map(memory_length_)) {
      // The audio thread ends without rendering.
      render_callback_->OnRenderError();
      return;
    }
    // OnStreamCreated() refused any other length.
    CHECK_EQ(memory_length_, RequiredMemoryLength(audio_parameters_));
    // The bus is a view and not a copy, so what Render() writes lands directly in the shared
    // segment.
    output_bus_ = AudioBus::WrapMemory(
        audio_parameters_,
        static_cast<uint8_t*>(shared_memory_.memory()) + sizeof(AudioOutputBufferParameters));
  }

  void Process(uint32_t /*pending_data*/) override {
    ++callback_num_;
    TRACE_EVENT1("audio", "AudioOutputDevice::FireRenderCallback", "callback_num",
                 callback_num_);
    // Ends the trace begun in PlayOnIOThread(), which uses this object's address as its id. The
    // counter is not reset by a pause, so after a later resume only PauseOnIOThread() ends the
    // trace.
    if (callback_num_ == 2)
      TRACE_EVENT_ASYNC_END0("audio", "StartingPlayback", this);

    OutputRenderRequest request;
    // The host's delay figures sit in the header in front of the samples and are read before
    // rendering.
    CHECK(ReadOutputBufferParameters(shared_memory_.memory(), memory_length_, &request));
    DVLOG(4) << "Process delay:" << request.delay
             << " delay_timestamp:" << request.delay_timestamp
             << " frames_skipped:" << request.frames_skipped;
    render_callback_->Render(request.delay, request.delay_timestamp, request.frames_skipped,
                             output_bus_.get());
  }

 private:
  AudioRendererSink::RenderCallback* const render_callback_;
  std::unique_ptr<AudioBus> output_bus_;
  uint64_t callback_num_ = 0;

  DISALLOW_COPY_AND_ASSIGN(AudioThreadCallback);
};

// The event resets only by hand, so once signaled it lets every later GetOutputDeviceInfo()
// through and doubles as a flag that the device details are settled.
AudioOutputDevice::AudioOutputDevice(
    std::unique_ptr<AudioOutputIPC> ipc,
    const scoped_refptr<base::SingleThreadTaskRunner>& io_task_runner, int session_id,
    const std::string& device_id, const url::Origin& security_origin,
    base::TimeDelta authorization_timeout)
    : ScopedTaskRunnerObserver(io_task_runner),
      ipc_(std::move(ipc)),
      session_id_(session_id),
      device_id_(device_id),
      security_origin_(security_origin),
      authorization_received_(base::WaitableEvent::ResetPolicy::MANUAL,
                              base::WaitableEvent::InitialState::NOT_SIGNALED),
      output_params_(AudioParameters::UnavailableDeviceParams()),
      authorization_timeout_(authorization_timeout) {
  CHECK(ipc_);
}

AudioOutputDevice::~AudioOutputDevice() {}

// Like the other posted tasks, this one holds a reference, so the object outlives it.
void AudioOutputDevice::RequestDeviceAuthorization() {
  task_runner()->PostTask(
      FROM_HERE, base::Bind(&AudioOutputDevice::RequestDeviceAuthorizationOnIOThread, this));
}

// Runs on the caller's thread without a lock, so it must finish before Start(). The callback is
// kept as a raw pointer.
void AudioOutputDevice::Initialize(const AudioParameters& params, RenderCallback* callback) {
  DCHECK(!callback_) << "Calling Initialize() twice?";
  DCHECK(params.IsValid());
  audio_parameters_ = params;
  callback_ = callback;
}

void AudioOutputDevice::Start() {
  DCHECK(callback_) << "Initialize hasn't been called";
  task_runner()->PostTask(FROM_HERE, base::Bind(&AudioOutputDevice::CreateStreamOnIOThread,
                                                this, audio_parameters_));
}

// Ends the audio thread here, without waiting for the IO thread. The flag, set under the same
// lock, keeps OnStreamCreated() from starting a new thread if it runs before the posted shutdown,
// which clears the flag.
void AudioOutputDevice::Stop() {
  {
    base::AutoLock auto_lock(audio_thread_lock_);
    audio_thread_.reset();
    stop_requested_ = true;
  }
  task_runner()->PostTask(FROM_HERE, base::Bind(&AudioOutputDevice::ShutDownOnIOThread, this));
}

void AudioOutputDevice::Play() {
  task_runner()->PostTask(FROM_HERE, base::Bind(&AudioOutputDevice::PlayOnIOThread, this));
}

void AudioOutputDevice::Pause() {
  task_runner()->PostTask(FROM_HERE, base::Bind(&AudioOutputDevice::PauseOnIOThread, this));
}

// True means only that the task was posted, not that the volume was applied.
bool AudioOutputDevice::SetVolume(double volume) {
  if (volume < 0 || volume > 1.0)
    return false;
  return task_runner()->PostTask(
      FROM_HERE, base::Bind(&AudioOutputDevice::SetVolumeOnIOThread, this, volume));
}

// Blocks until authorization is settled or the IPC closes. The signal comes from the IO thread, so
// waiting there would never end. The fields need no lock because they are written only before the
// event is signaled.
OutputDeviceInfo AudioOutputDevice::GetOutputDeviceInfo() {
  CHECK(!task_runner()->BelongsToCurrentThread());
  authorization_received_.Wait();
  // When the session ID selects the device, device_id_ does not name it, so the ID matched by the
  // host is returned.
  return OutputDeviceInfo(
      AudioDeviceDescription::UseSessionIdToSelectDevice(session_id_, device_id_)
          ? matched_device_id_
          : device_id_,
      device_status_, output_params_);
}

bool AudioOutputDevice::CurrentThreadIsRenderingThread() {
  return audio_callback_ && audio_callback_->CurrentThreadIsAudioDeviceThread();
}

void AudioOutputDevice::RequestDeviceAuthorizationOnIOThread() {
  DCHECK(task_runner()->BelongsToCurrentThread());
  DCHECK(state_ == IDLE);
  if (!ipc_)
    return;
  state_ = AUTHORIZING;
  ipc_->RequestDeviceAuthorization(this, session_id_, device_id_, security_origin_);
  // A timeout of zero means waiting without a limit.
  if (authorization_timeout_ > base::TimeDelta()) {
    authorization_timer_.reset(new base::OneShotTimer());
    authorization_timer_->Start(
        FROM_HERE, authorization_timeout_,
        base::Bind(&AudioOutputDevice::ProcessDeviceAuthorizationTimeout, this));
  }
}

// Poses as a failed answer from the host, so waiters are released and the client is told as for
// any refusal. The real answer, if it comes later, finds IPC_CLOSED and is dropped.
void AudioOutputDevice::ProcessDeviceAuthorizationTimeout() {
  OnDeviceAuthorized(OUTPUT_DEVICE_STATUS_ERROR_TIMED_OUT, AudioParameters(), std::string());
}

void AudioOutputDevice::CreateStreamOnIOThread(const AudioParameters& params) {
  DCHECK(task_runner()->BelongsToCurrentThread());
  switch (state_) {
    case IPC_CLOSED:
      if (callback_)
        callback_->OnRenderError();
      break;
    case IDLE:
      // After a stop the state is IDLE again while the event stays signaled. A restart with no
      // device ID and a unique origin then skips authorization; any other asks the host again.
      if (authorization_received_.IsSignaled() && device_id_.empty() &&
          security_origin_.unique()) {
        state_ = CREATING_STREAM;
        ipc_->CreateStream(this, params);
        return;
      }
      RequestDeviceAuthorizationOnIOThread();
      start_after_authorization_ = true;
      break;
    case AUTHORIZING:
      start_after_authorization_ = true;
      break;
    case AUTHORIZED:
      // Set before the request, because OnStreamCreated() discards a stream that arrives in any
      // other state.
      state_ = CREATING_STREAM;
      ipc_->CreateStream(this, params);
      start_after_authorization_ = false;
      break;
    case CREATING_STREAM:
    case PAUSED:
    case PLAYING:
      DCHECK(false) << "Start() while a stream exists";
      break;
  }
}

void AudioOutputDevice::PlayOnIOThread() {
  DCHECK(task_runner()->BelongsToCurrentThread());
  if (state_ == PAUSED) {
    TRACE_EVENT_ASYNC_BEGIN0("audio", "StartingPlayback", audio_callback_.get());
    ipc_->PlayStream();
    state_ = PLAYING;
    play_when_created_ = false;
  } else {
    // No paused stream to start, so the wish is kept and OnStreamCreated() acts on it.
    play_when_created_ = true;
  }
}

void AudioOutputDevice::PauseOnIOThread() {
  DCHECK(task_runner()->BelongsToCurrentThread());
  if (state_ == PLAYING) {
    TRACE_EVENT_ASYNC_END0("audio", "StartingPlayback", audio_callback_.get());
    ipc_->PauseStream();
    state_ = PAUSED;
  }
  // Also cancels a Play() that came before the stream existed.
  play_when_created_ = false;
}

void AudioOutputDevice::ShutDownOnIOThread() {
  DCHECK(task_runner()->BelongsToCurrentThread());
  // Relies on the enum order: IPC_CLOSED must sort below AUTHORIZING, since ipc_ is null in that
  // state.
  if (state_ >= AUTHORIZING) {
    ipc_->CloseStream();
    state_ = IDLE;
  }
  start_after_authorization_ = false;
  authorization_timer_.reset();

  base::AutoLock auto_lock(audio_thread_lock_);
  // Ending a thread can block, which the IO thread may not be allowed to do; the previous setting
  // is restored below.
  const bool io_allowed = base::ThreadRestrictions::SetIOAllowed(true);
  // The thread holds a raw pointer to the callback, so it must go first. After Stop() it is
  // already null and only the callback is left to free.
  audio_thread_.reset();
  audio_callback_.reset();
  // The stop is now complete, so a stream from a later Start() is accepted.
  stop_requested_ = false;
  base::ThreadRestrictions::SetIOAllowed(io_allowed);
}

// A volume that arrives before stream creation has begun is dropped, not stored for later.
void AudioOutputDevice::SetVolumeOnIOThread(double volume) {
  DCHECK(task_runner()->BelongsToCurrentThread());
  if (state_ >= CREATING_STREAM)
    ipc_->SetVolume(volume);
}

void AudioOutputDevice::OnError() {
  DCHECK(task_runner()->BelongsToCurrentThread());
  if (state_ < CREATING_STREAM)
    return;
  LOG(WARNING) << "AudioOutputDevice::OnError()";
  // The lock keeps Stop() from ending the thread during the callback. Once the thread is gone, the
  // client is no longer told.
  base::AutoLock auto_lock(audio_thread_lock_);
  if (audio_thread_)
    callback_->OnRenderError();
}

void AudioOutputDevice::OnDeviceAuthorized(OutputDeviceStatus device_status,
                                           const AudioParameters& output_params,
                                           const std::string& matched_device_id) {
  DCHECK(task_runner()->BelongsToCurrentThread());
  authorization_timer_.reset();
  if (state_ == IPC_CLOSED)
    return;

  const bool timed_out = device_status == OUTPUT_DEVICE_STATUS_ERROR_TIMED_OUT;
  UMA_HISTOGRAM_BOOLEAN("Media.Audio.Render.OutputDeviceAuthorizationTimedOut", timed_out);
  if (timed_out)
    LOG(WARNING) << "Output device authorization timed out";

  DCHECK(state_ == AUTHORIZING);
  // Only the first answer is recorded. After the signal other threads may read these fields
  // without a lock, so a repeated authorization must leave them alone.
  if (!authorization_received_.IsSignaled()) {
    device_status_ = device_status;
    UMA_HISTOGRAM_ENUMERATION("Media.Audio.Render.OutputDeviceStatus", device_status,
                              OUTPUT_DEVICE_STATUS_MAX + 1);
  }

  if (device_status != OUTPUT_DEVICE_STATUS_OK) {
    // Must come before OnIPCClosed(), which destroys ipc_. That call also wakes waiters, who then
    // see the status stored above.
    ipc_->CloseStream();
    OnIPCClosed();
    if (callback_)
      callback_->OnRenderError();
    return;
  }

  state_ = AUTHORIZED;
  if (!authorization_received_.IsSignaled()) {
    output_params_ = output_params;
    matched_device_id_ = matched_device_id;
    DVLOG(1) << "AudioOutputDevice authorized, session_id: " << session_id_
             << ", device_id: " << device_id_ << ", matched_device_id: " << matched_device_id_;
    // Signaled last, so that a woken thread finds the parameters and the matched ID in place.
    authorization_received_.Signal();
  }
  if (start_after_authorization_)
    CreateStreamOnIOThread(audio_parameters_);
}

void AudioOutputDevice::OnStreamCreated(base::SharedMemoryHandle handle,
                                        base::SyncSocket::Handle socket_handle, int length) {
  DCHECK(task_runner()->BelongsToCurrentThread());
  if (state_ != CREATING_STREAM) {
    // The stream was given up in the meantime, for example by a shutdown, but its handles still
    // arrived and have to be closed here.
    CloseUnusedStreamHandles(handle, socket_handle);
    return;
  }

  // The host decides the length: a region that does not hold exactly our
  // bus would let the renderer write outside it.
  if (length != AudioThreadCallback::RequiredMemoryLength(audio_parameters_) ||
      !base::SharedMemory::IsHandleValid(handle) || socket_handle < 0 ||
      !AudioDeviceThread::Callback::RegionHoldsLength(handle, length)) {
    LOG(ERROR) << "Invalid output stream from the host: " << length << " bytes for "
               << AudioThreadCallback::RequiredMemoryLength(audio_parameters_);
    CloseUnusedStreamHandles(handle, socket_handle);
    // Shutting down first closes the host's stream and returns to IDLE, so the client hears of the
    // error with the device already reset.
    ShutDownOnIOThread();
    if (callback_)
      callback_->OnRenderError();
    return;
  }

  base::AutoLock auto_lock(audio_thread_lock_);
  if (stop_requested_) {
    // The pending shutdown closes the stream.
    CloseUnusedStreamHandles(handle, socket_handle);
    return;
  }
  DCHECK(!audio_thread_);
  DCHECK(!audio_callback_);
  // Created before the thread, which receives a pointer to it.
  audio_callback_.reset(new AudioThreadCallback(audio_parameters_, handle, length, callback_));
  audio_thread_.reset(
      new AudioDeviceThread(audio_callback_.get(), socket_handle, "AudioOutputDevice"));
  // Must precede PlayOnIOThread(), which in any other state would only note the wish again. That
  // method takes no lock, so calling it with this one held is fine.
  state_ = PAUSED;
  if (play_when_created_)
    PlayOnIOThread();
}

void AudioOutputDevice::OnIPCClosed() {
  DCHECK(task_runner()->BelongsToCurrentThread());
  state_ = IPC_CLOSED;
  ipc_.reset();
  // Releases threads blocked in GetOutputDeviceInfo(), as no answer can come any more.
  authorization_received_.Signal();
}

void AudioOutputDevice::WillDestroyCurrentMessageLoop() {
  LOG(ERROR) << "IO loop going away before the audio device has been stopped";
  // Called directly, since a task posted to a loop that is going away might never run.
  ShutDownOnIOThread();
}

}  // namespace media
