#ifndef MEDIA_BASE_AUDIO_CAPTURER_SOURCE_H_
#define MEDIA_BASE_AUDIO_CAPTURER_SOURCE_H_

#include <string>

#include "base/memory/ref_counted.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_parameters.h"

namespace media {

// A source of captured audio for one consumer.
class AudioCapturerSource : public base::RefCountedThreadSafe<AudioCapturerSource> {
 public:
  class CaptureCallback {
   public:
    // Capture has begun.
    virtual void OnCaptureStarted() {}

    // One buffer, valid during the call only.
    virtual void Capture(const AudioBus* audio_source,
                         int audio_delay_milliseconds,
                         double volume,
                         bool key_pressed) = 0;

    // May come on the audio thread as well as on the transport's.
    virtual void OnCaptureError(const std::string& message) = 0;

   protected:
    virtual ~CaptureCallback() {}
  };

  // Before Start(); |session_id| names the capture session.
  virtual void Initialize(const AudioParameters& params,
                          CaptureCallback* callback,
                          int session_id) = 0;
  virtual void Start() = 0;
  // No Capture() call runs or follows once this returns.
  virtual void Stop() = 0;
  // |volume| in [0, 1].
  virtual void SetVolume(double volume) = 0;
  // Only before Start().
  virtual void SetAutomaticGainControl(bool enable) = 0;

 protected:
  friend class base::RefCountedThreadSafe<AudioCapturerSource>;
  virtual ~AudioCapturerSource() {}
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_CAPTURER_SOURCE_H_
