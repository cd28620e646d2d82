#ifndef MEDIA_BASE_AUDIO_RENDERER_MIXER_INPUT_H_
#define MEDIA_BASE_AUDIO_RENDERER_MIXER_INPUT_H_

#include <stdint.h>

#include <string>

#include "base/callback.h"
#include "base/macros.h"
#include "base/synchronization/lock.h"
#include "media/base/audio_converter.h"
#include "media/base/audio_latency.h"
#include "media/base/audio_parameters.h"
#include "media/base/audio_renderer_sink.h"
#include "url/origin.h"

namespace media {

class AudioRendererMixer;
class AudioRendererMixerPool;

// A sink that is really one voice of a shared mixer: it takes a mixer for
// its format and device from the pool on Start(), joins it while playing
// and pulls audio from its client on each mix. It must be stopped before
// its last reference goes.
class AudioRendererMixerInput : public SwitchableAudioRendererSink,
                                public AudioConverter::InputCallback {
 public:
  AudioRendererMixerInput(AudioRendererMixerPool* mixer_pool, int owner_id,
                          const std::string& device_id, const url::Origin& security_origin,
                          AudioLatency::LatencyType latency);

  // SwitchableAudioRendererSink implementation.
  void Initialize(const AudioParameters& params,
                  AudioRendererSink::RenderCallback* renderer) override;
  // A device the pool cannot serve is reported through the client's
  // OnRenderError(); the input then stays silent until stopped or switched.
  void Start() override;
  void Stop() override;
  void Play() override;
  void Pause() override;
  bool SetVolume(double volume) override;
  OutputDeviceInfo GetOutputDeviceInfo() override;
  bool CurrentThreadIsRenderingThread() override;
  // |callback| runs once, before the call returns.
  void SwitchOutputDevice(const std::string& device_id, const url::Origin& security_origin,
                          const OutputDeviceStatusCB& callback) override;

  // AudioConverter::InputCallback implementation, called by the mixer on
  // the sink's rendering thread.
  double ProvideInput(AudioBus* audio_bus, uint32_t frames_delayed) override;

  AudioRendererMixer* mixer_for_testing() { return mixer_; }

 protected:
  ~AudioRendererMixerInput() override;

 private:
  // Reaches the client from the mixer's sink, on its rendering thread.
  void OnRenderError();

  AudioRendererMixerPool* const mixer_pool_;

  // Guards |volume_|, shared with the rendering thread.
  base::Lock volume_lock_;

  bool started_;
  bool playing_;
  double volume_;

  AudioParameters params_;
  const int owner_id_;
  std::string device_id_;
  url::Origin security_origin_;
  const AudioLatency::LatencyType latency_;

  AudioRendererMixer* mixer_;

  AudioRendererSink::RenderCallback* callback_;

  const base::Closure error_cb_;

  DISALLOW_COPY_AND_ASSIGN(AudioRendererMixerInput);
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_RENDERER_MIXER_INPUT_H_
