#ifndef MEDIA_AUDIO_AUDIO_SYSTEM_IMPL_H_
#define MEDIA_AUDIO_AUDIO_SYSTEM_IMPL_H_

#include <memory>
#include <string>

#include "base/macros.h"
#include "media/audio/audio_system.h"

namespace media {

// Runs each query on the audio manager's thread. The manager must outlive
// the audio system; answers still come after the audio system is gone.
class AudioSystemImpl : public AudioSystem {
 public:
  static std::unique_ptr<AudioSystem> Create(AudioManager* audio_manager);
  ~AudioSystemImpl() override;

  void GetInputStreamParameters(const std::string& device_id,
                                OnAudioParamsCallback on_params_cb) const override;
  void HasInputDevices(OnBoolCallback on_has_devices_cb) const override;
  AudioManager* GetAudioManager() const override;

 private:
  explicit AudioSystemImpl(AudioManager* audio_manager);

  AudioManager* const audio_manager_;

  DISALLOW_COPY_AND_ASSIGN(AudioSystemImpl);
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_SYSTEM_IMPL_H_
