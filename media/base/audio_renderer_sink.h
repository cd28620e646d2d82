#ifndef MEDIA_BASE_AUDIO_RENDERER_SINK_H_
#define MEDIA_BASE_AUDIO_RENDERER_SINK_H_

#include <string>

#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/audio_parameters.h"
#include "media/base/output_device_info.h"

namespace url {
class Origin;
}

namespace media {

class AudioBus;

// An audio output: after Initialize() and Start() it calls its render
// callback on its own rendering thread until Pause() or Stop().
class AudioRendererSink : public base::RefCountedThreadSafe<AudioRendererSink> {
 public:
  class RenderCallback {
   public:
    // Fills |dest| with audio to be played |delay| after |delay_timestamp|;
    // returns the number of frames filled.
    virtual int Render(base::TimeDelta delay, base::TimeTicks delay_timestamp,
                       int prior_frames_skipped, AudioBus* dest) = 0;

    // The device failed; no more Render() calls will come.
    virtual void OnRenderError() = 0;

   protected:
    virtual ~RenderCallback() {}
  };

  // |callback| is not owned and must outlive the sink's use of it.
  virtual void Initialize(const AudioParameters& params, RenderCallback* callback) = 0;

  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Play() = 0;

  // Returns whether the volume, 0 to 1, was applied.
  virtual bool SetVolume(double volume) = 0;

  virtual OutputDeviceInfo GetOutputDeviceInfo() = 0;

  virtual bool CurrentThreadIsRenderingThread() = 0;

 protected:
  friend class base::RefCountedThreadSafe<AudioRendererSink>;
  virtual ~AudioRendererSink() {}
};

// A sink whose output device can be changed while it is in use.
class SwitchableAudioRendererSink : public AudioRendererSink {
 public:
  // |callback| runs once with the outcome.
  virtual void SwitchOutputDevice(const std::string& device_id,
                                  const url::Origin& security_origin,
                                  const OutputDeviceStatusCB& callback) = 0;

 protected:
  ~SwitchableAudioRendererSink() override {}
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_RENDERER_SINK_H_
