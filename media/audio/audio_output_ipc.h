#ifndef MEDIA_AUDIO_AUDIO_OUTPUT_IPC_H_
#define MEDIA_AUDIO_AUDIO_OUTPUT_IPC_H_

#include <string>

#include "base/memory/shared_memory_handle.h"
#include "base/sync_socket.h"
#include "media/base/audio_parameters.h"
#include "media/base/output_device_info.h"
#include "url/origin.h"

namespace media {

// Receives the host's answers, all on the IO task runner.
class AudioOutputIPCDelegate {
 public:
  virtual void OnError() = 0;
  virtual void OnDeviceAuthorized(OutputDeviceStatus device_status,
                                  const AudioParameters& output_params,
                                  const std::string& matched_device_id) = 0;
  // The region of |length| bytes and the client end of the socket pair.
  virtual void OnStreamCreated(base::SharedMemoryHandle handle,
                               base::SyncSocket::Handle socket_handle, int length) = 0;
  // The transport is gone and must not be used any more.
  virtual void OnIPCClosed() = 0;

 protected:
  virtual ~AudioOutputIPCDelegate() {}
};

// The transport from an output device to its stream host.
class AudioOutputIPC {
 public:
  virtual ~AudioOutputIPC() {}

  virtual void RequestDeviceAuthorization(AudioOutputIPCDelegate* delegate, int session_id,
                                          const std::string& device_id,
                                          const url::Origin& security_origin) = 0;
  virtual void CreateStream(AudioOutputIPCDelegate* delegate, const AudioParameters& params) = 0;
  virtual void PlayStream() = 0;
  virtual void PauseStream() = 0;
  virtual void CloseStream() = 0;
  virtual void SetVolume(double volume) = 0;
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_OUTPUT_IPC_H_
