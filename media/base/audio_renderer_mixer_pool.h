#ifndef MEDIA_BASE_AUDIO_RENDERER_MIXER_POOL_H_
#define MEDIA_BASE_AUDIO_RENDERER_MIXER_POOL_H_

#include <string>

#include "media/base/audio_latency.h"
#include "media/base/output_device_info.h"

namespace url {
class Origin;
}

namespace media {

class AudioParameters;
class AudioRendererMixer;

// Hands out shared mixers, one per output device and format.
class AudioRendererMixerPool {
 public:
  AudioRendererMixerPool() {}
  virtual ~AudioRendererMixerPool() {}

  // Returns a mixer for the device and format, or null with a status other
  // than OK in |device_status| (when given). A returned mixer is given back
  // exactly once with ReturnMixer().
  virtual AudioRendererMixer* GetMixer(int owner_id, const AudioParameters& params,
                                       AudioLatency::LatencyType latency,
                                       const std::string& device_id,
                                       const url::Origin& security_origin,
                                       OutputDeviceStatus* device_status) = 0;

  virtual void ReturnMixer(AudioRendererMixer* mixer) = 0;

  // Describes the device without handing out a mixer.
  virtual OutputDeviceInfo GetOutputDeviceInfo(int owner_id, int session_id,
                                               const std::string& device_id,
                                               const url::Origin& security_origin) = 0;

 private:
  AudioRendererMixerPool(const AudioRendererMixerPool&) = delete;
  AudioRendererMixerPool& operator=(const AudioRendererMixerPool&) = delete;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_RENDERER_MIXER_POOL_H_
