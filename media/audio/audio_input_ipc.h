#ifndef MEDIA_AUDIO_AUDIO_INPUT_IPC_H_
#define MEDIA_AUDIO_AUDIO_INPUT_IPC_H_

#include <stdint.h>

#include "base/memory/shared_memory_handle.h"
#include "base/sync_socket.h"
#include "media/base/audio_parameters.h"

namespace media {

// Implemented by the input device; every call arrives on its IO task runner.
class AudioInputIPCDelegate {
 public:
  // The host's region of |length| bytes in |total_segments| segments and the
  // client end of the socket pair.
  virtual void OnStreamCreated(base::SharedMemoryHandle handle,
                               base::SyncSocket::Handle socket_handle,
                               int length,
                               int total_segments) = 0;
  virtual void OnError() = 0;
  // The transport is gone; nothing more may be sent.
  virtual void OnIPCClosed() = 0;

 protected:
  virtual ~AudioInputIPCDelegate();
};

// The transport from an input device to the host of its stream.
class AudioInputIPC {
 public:
  virtual ~AudioInputIPC();

  // Answered by OnStreamCreated or OnError.
  virtual void CreateStream(AudioInputIPCDelegate* delegate,
                            int session_id,
                            const AudioParameters& params,
                            bool automatic_gain_control,
                            uint32_t total_segments) = 0;
  virtual void RecordStream() = 0;
  virtual void SetVolume(double volume) = 0;
  virtual void CloseStream() = 0;
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_INPUT_IPC_H_
