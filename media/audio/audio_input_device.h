#ifndef MEDIA_AUDIO_AUDIO_INPUT_DEVICE_H_
#define MEDIA_AUDIO_AUDIO_INPUT_DEVICE_H_

#include <memory>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "media/audio/audio_device_thread.h"
#include "media/audio/audio_input_ipc.h"
#include "media/audio/scoped_task_runner_observer.h"
#include "media/base/audio_capturer_source.h"
#include "media/base/audio_parameters.h"

namespace media {

// Client end of a capture stream behind an AudioInputIPC: the host fills
// shared-memory segments and announces each over a socket; a real-time
// thread hands them to the consumer. Transport calls and state changes run
// on the IO task runner.
class AudioInputDevice : public AudioCapturerSource,
                         public AudioInputIPCDelegate,
                         public ScopedTaskRunnerObserver {
 public:
  AudioInputDevice(std::unique_ptr<AudioInputIPC> ipc,
                   const scoped_refptr<base::SingleThreadTaskRunner>& io_task_runner);

  // AudioCapturerSource, on the client's threads.
  void Initialize(const AudioParameters& params,
                  CaptureCallback* callback,
                  int session_id) override;
  void Start() override;
  void Stop() override;
  void SetVolume(double volume) override;
  void SetAutomaticGainControl(bool enabled) override;

 private:
  friend class base::RefCountedThreadSafe<AudioInputDevice>;
  class AudioThreadCallback;

  // Ordered: checks compare with CREATING_STREAM.
  enum State {
    IPC_CLOSED = 0,
    IDLE = 1,
    CREATING_STREAM = 2,
    RECORDING = 3,
  };

  ~AudioInputDevice() override;

  // AudioInputIPCDelegate, on the IO task runner.
  void OnStreamCreated(base::SharedMemoryHandle handle,
                       base::SyncSocket::Handle socket_handle,
                       int length,
                       int total_segments) override;
  void OnError() override;
  void OnIPCClosed() override;

  void StartUpOnIOThread();
  void ShutDownOnIOThread();
  void SetVolumeOnIOThread(double volume);
  void SetAutomaticGainControlOnIOThread(bool enabled);

  void WillDestroyCurrentMessageLoop() override;

  AudioParameters audio_parameters_;
  CaptureCallback* callback_ = nullptr;
  std::unique_ptr<AudioInputIPC> ipc_;
  State state_ = IDLE;
  int session_id_ = 0;
  bool agc_enabled_ = false;

  // Guards the three fields below.
  base::Lock audio_thread_lock_;
  std::unique_ptr<AudioThreadCallback> audio_callback_;
  std::unique_ptr<AudioDeviceThread> audio_thread_;
  // Stop() ran and its shutdown has not run yet.
  bool stop_requested_ = false;

  DISALLOW_COPY_AND_ASSIGN(AudioInputDevice);
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_INPUT_DEVICE_H_
