#ifndef MEDIA_AUDIO_AUDIO_SYSTEM_H_
#define MEDIA_AUDIO_AUDIO_SYSTEM_H_

#include <string>

#include "base/callback.h"
#include "media/base/audio_parameters.h"

namespace media {

class AudioManager;

// Device questions asked of the audio manager from any thread that has a
// task runner, answered through callbacks on that thread; never
// synchronously. At most one instance is registered per process.
class AudioSystem {
 public:
  typedef base::Callback<void(const AudioParameters&)> OnAudioParamsCallback;
  typedef base::Callback<void(bool)> OnBoolCallback;

  virtual ~AudioSystem();

  // The registered instance, or null.
  static AudioSystem* Get();

  // Default (invalid) parameters when there is no input device.
  virtual void GetInputStreamParameters(const std::string& device_id,
                                        OnAudioParamsCallback on_params_cb) const = 0;
  virtual void HasInputDevices(OnBoolCallback on_has_devices_cb) const = 0;
  virtual AudioManager* GetAudioManager() const = 0;

 protected:
  // The newest instance wins; a second one is logged.
  static void SetInstance(AudioSystem* audio_system);
  static void ClearInstance(const AudioSystem* audio_system);
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_SYSTEM_H_
