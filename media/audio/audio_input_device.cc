#include "media/audio/audio_input_device.h"

#include <string>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "base/strings/stringprintf.h"
#include "base/threading/thread_restrictions.h"
#include "media/base/audio_bus.h"

namespace media {

namespace {

// Segments asked of the host; it may answer with fewer.
const int kRequestedSharedMemoryCount = 10;

const char kCreateErrorMessage[] = "Maximum allowed input device limit reached or OS failure.";

// Bytes one segment needs: its record, then a bus of |params|.
int RequiredSegmentLength(const AudioParameters& params) {
  return static_cast<int>(sizeof(AudioInputBufferParameters)) +
         AudioBus::CalculateMemorySize(params);
}

}  // namespace

// Hands each announced segment to the consumer, on the audio thread.
class AudioInputDevice::AudioThreadCallback : public AudioDeviceThread::Callback {
 public:
  AudioThreadCallback(const AudioParameters& audio_parameters,
                      base::SharedMemoryHandle memory,
                      int memory_length,
                      int total_segments,
                      CaptureCallback* capture_callback)
      : AudioDeviceThread::Callback(audio_parameters, memory, memory_length, total_segments),
        bytes_per_ms_(static_cast<double>(audio_parameters.GetBytesPerSecond()) / 1000.0),
        capture_callback_(capture_callback) {}

  ~AudioThreadCallback() override {
    // The buses point into the region the base unmaps.
    audio_buses_.clear();
  }

  void MapSharedMemory() override {
    shared_memory_.Map(memory_length_);
    uint8_t* const base = static_cast<uint8_t*>(shared_memory_.memory());
    if (!base) {
      // The audio thread ends without capturing.
      capture_callback_->OnCaptureError("Invalid input stream from the host.");
      return;
    }
    for (int i = 0; i < total_segments_; ++i) {
      audio_buses_.push_back(AudioBus::WrapMemory(
          audio_parameters_, base + i * segment_length_ + sizeof(AudioInputBufferParameters)));
    }
    capture_callback_->OnCaptureStarted();
  }

  // |pending_data| is the segment the host announced; the local index is
  // what is read, so a bad word never leaves the region.
  void Process(uint32_t pending_data) override {
    const uint8_t* segment =
        static_cast<const uint8_t*>(shared_memory_.memory()) + current_segment_id_ * segment_length_;
    // The host may write at any time: the head is read once.
    InputCaptureInfo buffer;
    CHECK(ReadInputBufferParameters(segment, segment_length_, bytes_per_ms_, &buffer));

    if (buffer.id != last_buffer_id_ + 1) {
      const std::string message =
          base::StringPrintf("Incorrect buffer sequence. Expected = %u. Actual = %u.",
                             last_buffer_id_ + 1, buffer.id);
      LOG(ERROR) << message;
      capture_callback_->OnCaptureError(message);
    }
    if (pending_data != static_cast<uint32_t>(current_segment_id_)) {
      const std::string message = base::StringPrintf(
          "Segment id not matching. Remote = %u. Local = %d.", pending_data, current_segment_id_);
      LOG(ERROR) << message;
      capture_callback_->OnCaptureError(message);
    }
    last_buffer_id_ = buffer.id;

    capture_callback_->Capture(audio_buses_[current_segment_id_].get(),
                               buffer.delay_milliseconds, buffer.volume, buffer.key_pressed);

    if (++current_segment_id_ >= total_segments_)
      current_segment_id_ = 0;
  }

 private:
  const double bytes_per_ms_;
  int current_segment_id_ = 0;
  uint32_t last_buffer_id_ = 0xFFFFFFFFu;
  std::vector<std::unique_ptr<AudioBus>> audio_buses_;
  CaptureCallback* const capture_callback_;

  DISALLOW_COPY_AND_ASSIGN(AudioThreadCallback);
};

AudioInputDevice::AudioInputDevice(
    std::unique_ptr<AudioInputIPC> ipc,
    const scoped_refptr<base::SingleThreadTaskRunner>& io_task_runner)
    : ScopedTaskRunnerObserver(io_task_runner), ipc_(std::move(ipc)) {
  CHECK(ipc_);
}

AudioInputDevice::~AudioInputDevice() {}

void AudioInputDevice::Initialize(const AudioParameters& params,
                                  CaptureCallback* callback,
                                  int session_id) {
  DCHECK(params.IsValid());
  DCHECK(!callback_);
  DCHECK_EQ(0, session_id_);
  audio_parameters_ = params;
  callback_ = callback;
  session_id_ = session_id;
}

void AudioInputDevice::Start() {
  DCHECK(callback_) << "Initialize hasn't been called";
  DVLOG(1) << "Start()";
  task_runner()->PostTask(FROM_HERE, base::Bind(&AudioInputDevice::StartUpOnIOThread, this));
}

void AudioInputDevice::Stop() {
  DVLOG(1) << "Stop()";
  {
    base::AutoLock auto_lock(audio_thread_lock_);
    // Joins the audio thread: no Capture() runs after this.
    audio_thread_.reset();
    stop_requested_ = true;
  }
  task_runner()->PostTask(FROM_HERE, base::Bind(&AudioInputDevice::ShutDownOnIOThread, this));
}

void AudioInputDevice::SetVolume(double volume) {
  if (volume < 0 || volume > 1.0) {
    LOG(ERROR) << "Invalid volume value specified";
    return;
  }
  task_runner()->PostTask(FROM_HERE,
                          base::Bind(&AudioInputDevice::SetVolumeOnIOThread, this, volume));
}

void AudioInputDevice::SetAutomaticGainControl(bool enabled) {
  DVLOG(1) << "SetAutomaticGainControl(enabled=" << enabled << ")";
  task_runner()->PostTask(
      FROM_HERE, base::Bind(&AudioInputDevice::SetAutomaticGainControlOnIOThread, this, enabled));
}

void AudioInputDevice::OnStreamCreated(base::SharedMemoryHandle handle,
                                       base::SyncSocket::Handle socket_handle,
                                       int length,
                                       int total_segments) {
  DCHECK(task_runner()->BelongsToCurrentThread());
  if (state_ != CREATING_STREAM) {
    CloseUnusedStreamHandles(handle, socket_handle);
    return;
  }

  // The host decides the layout: one that does not fit our buses would have
  // the consumer read outside the region.
  if (!base::SharedMemory::IsHandleValid(handle) || socket_handle < 0 || total_segments <= 0 ||
      total_segments > kRequestedSharedMemoryCount ||
      !AudioDeviceThread::Callback::IsValidLayout(length, total_segments,
                                                  RequiredSegmentLength(audio_parameters_)) ||
      !AudioDeviceThread::Callback::RegionHoldsLength(handle, length)) {
    LOG(ERROR) << "Invalid input stream from the host: " << length << " bytes in "
               << total_segments << " segments";
    CloseUnusedStreamHandles(handle, socket_handle);
    ShutDownOnIOThread();
    callback_->OnCaptureError("Invalid input stream from the host.");
    return;
  }

  base::AutoLock auto_lock(audio_thread_lock_);
  if (stop_requested_) {
    // The pending shutdown closes the stream.
    CloseUnusedStreamHandles(handle, socket_handle);
    return;
  }

  DCHECK(!audio_callback_);
  DCHECK(!audio_thread_);
  audio_callback_.reset(
      new AudioThreadCallback(audio_parameters_, handle, length, total_segments, callback_));
  audio_thread_.reset(
      new AudioDeviceThread(audio_callback_.get(), socket_handle, "AudioInputDevice"));
  state_ = RECORDING;
  ipc_->RecordStream();
}

void AudioInputDevice::OnError() {
  DCHECK(task_runner()->BelongsToCurrentThread());
  if (state_ < CREATING_STREAM)
    return;

  LOG(WARNING) << "AudioInputDevice::OnStateChanged(ERROR)";
  if (state_ == CREATING_STREAM) {
    callback_->OnCaptureError(kCreateErrorMessage);
    return;
  }
  base::AutoLock auto_lock(audio_thread_lock_);
  if (audio_thread_)
    callback_->OnCaptureError("IPC delegate state error.");
}

void AudioInputDevice::OnIPCClosed() {
  DCHECK(task_runner()->BelongsToCurrentThread());
  state_ = IPC_CLOSED;
  ipc_.reset();
}

void AudioInputDevice::StartUpOnIOThread() {
  DCHECK(task_runner()->BelongsToCurrentThread());
  if (state_ != IDLE)
    return;
  if (session_id_ <= 0) {
    LOG(WARNING) << "Invalid session id for the input stream " << session_id_;
    return;
  }
  state_ = CREATING_STREAM;
  ipc_->CreateStream(this, session_id_, audio_parameters_, agc_enabled_,
                     kRequestedSharedMemoryCount);
}

void AudioInputDevice::ShutDownOnIOThread() {
  DCHECK(task_runner()->BelongsToCurrentThread());
  if (state_ >= CREATING_STREAM) {
    ipc_->CloseStream();
    state_ = IDLE;
    agc_enabled_ = false;
  }

  base::AutoLock auto_lock(audio_thread_lock_);
  // Joining the audio thread blocks.
  base::ThreadRestrictions::ScopedAllowIO allow_io;
  audio_thread_.reset();
  audio_callback_.reset();
  stop_requested_ = false;
}

void AudioInputDevice::SetVolumeOnIOThread(double volume) {
  DCHECK(task_runner()->BelongsToCurrentThread());
  if (state_ >= CREATING_STREAM)
    ipc_->SetVolume(volume);
}

void AudioInputDevice::SetAutomaticGainControlOnIOThread(bool enabled) {
  DCHECK(task_runner()->BelongsToCurrentThread());
  if (state_ >= CREATING_STREAM) {
    LOG(WARNING) << "The AGC state can not be modified after starting.";
    return;
  }
  agc_enabled_ = enabled;
}

void AudioInputDevice::WillDestroyCurrentMessageLoop() {
  LOG(ERROR) << "IO loop going away before the input device has been stopped";
  ShutDownOnIOThread();
}

}  // namespace media
