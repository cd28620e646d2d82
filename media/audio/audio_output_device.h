#ifndef MEDIA_AUDIO_AUDIO_OUTPUT_DEVICE_H_
#define MEDIA_AUDIO_AUDIO_OUTPUT_DEVICE_H_

#include <memory>
#include <string>

#include "base/macros.h"
#include "base/memory/shared_memory.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "media/audio/audio_device_thread.h"
#include "media/audio/audio_output_ipc.h"
#include "media/audio/scoped_task_runner_observer.h"
#include "media/base/audio_renderer_sink.h"
#include "url/origin.h"

namespace media {

// The client end of an output stream behind a transport: authorizes the
// device, has the host create the stream, and renders into the shared
// memory on a real-time thread each time the host asks. Transport calls
// and state changes happen on the IO task runner.
class AudioOutputDevice : public AudioRendererSink,
                          public AudioOutputIPCDelegate,
                          public ScopedTaskRunnerObserver {
 public:
  // A timeout of 0 or less waits for the authorization without limit.
  AudioOutputDevice(std::unique_ptr<AudioOutputIPC> ipc,
                    const scoped_refptr<base::SingleThreadTaskRunner>& io_task_runner,
                    int session_id, const std::string& device_id,
                    const url::Origin& security_origin, base::TimeDelta authorization_timeout);

  void RequestDeviceAuthorization();

  void Initialize(const AudioParameters& params, RenderCallback* callback) override;
  void Start() override;
  // Once this returns, Render() is not called any more.
  void Stop() override;
  void Pause() override;
  void Play() override;
  bool SetVolume(double volume) override;
  // Blocks until the first authorization answer; never on the IO runner.
  OutputDeviceInfo GetOutputDeviceInfo() override;
  bool CurrentThreadIsRenderingThread() override;

  void OnError() override;
  void OnDeviceAuthorized(OutputDeviceStatus device_status, const AudioParameters& output_params,
                          const std::string& matched_device_id) override;
  void OnStreamCreated(base::SharedMemoryHandle handle, base::SyncSocket::Handle socket_handle,
                       int length) override;
  void OnIPCClosed() override;

 protected:
  ~AudioOutputDevice() override;

 private:
  // Ordered: some rules compare states.
  enum State {
    IPC_CLOSED,
    IDLE,
    AUTHORIZING,
    AUTHORIZED,
    CREATING_STREAM,
    PAUSED,
    PLAYING,
  };

  class AudioThreadCallback;

  void RequestDeviceAuthorizationOnIOThread();
  void CreateStreamOnIOThread(const AudioParameters& params);
  void PlayOnIOThread();
  void PauseOnIOThread();
  void ShutDownOnIOThread();
  void SetVolumeOnIOThread(double volume);
  void ProcessDeviceAuthorizationTimeout();

  void WillDestroyCurrentMessageLoop() override;

  AudioParameters audio_parameters_;
  RenderCallback* callback_ = nullptr;
  std::unique_ptr<AudioOutputIPC> ipc_;
  State state_ = IDLE;
  bool start_after_authorization_ = false;
  bool play_when_created_ = true;
  const int session_id_;
  const std::string device_id_;
  const url::Origin security_origin_;
  std::string matched_device_id_;

  base::Lock audio_thread_lock_;
  std::unique_ptr<AudioThreadCallback> audio_callback_;
  std::unique_ptr<AudioDeviceThread> audio_thread_;
  bool stop_requested_ = false;

  base::WaitableEvent authorization_received_;
  AudioParameters output_params_;
  OutputDeviceStatus device_status_ = OUTPUT_DEVICE_STATUS_ERROR_INTERNAL;
  const base::TimeDelta authorization_timeout_;
  std::unique_ptr<base::OneShotTimer> authorization_timer_;

  DISALLOW_COPY_AND_ASSIGN(AudioOutputDevice);
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_OUTPUT_DEVICE_H_
