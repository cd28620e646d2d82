#ifndef MEDIA_AUDIO_AUDIO_OUTPUT_DISPATCHER_H_
#define MEDIA_AUDIO_AUDIO_OUTPUT_DISPATCHER_H_

#include <string>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "media/audio/audio_io.h"
#include "media/base/audio_parameters.h"

namespace media {

class AudioManager;
class AudioOutputProxy;

// Stands between the proxies callers hold and the physical streams of one
// parameter set and device. Everything runs on the manager's task runner.
class AudioOutputDispatcher {
 public:
  AudioOutputDispatcher(AudioManager* audio_manager, const AudioParameters& params,
                        const std::string& device_id);
  virtual ~AudioOutputDispatcher();

  // The caller owns the proxy; it deletes itself in Close().
  virtual AudioOutputProxy* CreateStreamProxy() = 0;

  // Called by the proxies, in the order their state machine allows.
  virtual bool OpenStream() = 0;
  virtual bool StartStream(AudioOutputStream::AudioSourceCallback* callback,
                           AudioOutputProxy* stream_proxy) = 0;
  virtual void StopStream(AudioOutputProxy* stream_proxy) = 0;
  virtual void StreamVolumeSet(AudioOutputProxy* stream_proxy, double volume) = 0;
  virtual void CloseStream(AudioOutputProxy* stream_proxy) = 0;

 protected:
  AudioManager* audio_manager() const { return audio_manager_; }
  const scoped_refptr<base::SingleThreadTaskRunner>& task_runner() const { return task_runner_; }
  const AudioParameters& stream_params() const { return stream_params_; }
  const std::string& device_id() const { return device_id_; }

 private:
  AudioManager* const audio_manager_;
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  const AudioParameters stream_params_;
  const std::string device_id_;

  DISALLOW_COPY_AND_ASSIGN(AudioOutputDispatcher);
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_OUTPUT_DISPATCHER_H_
