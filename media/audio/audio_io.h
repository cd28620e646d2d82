#ifndef MEDIA_AUDIO_AUDIO_IO_H_
#define MEDIA_AUDIO_AUDIO_IO_H_

#include <stdint.h>

#include "base/time/time.h"
#include "media/base/audio_bus.h"

namespace media {

// A playback stream. Made by an audio manager and used in the order Open,
// any number of Start/Stop pairs, Close; control runs on the manager's task
// runner. Clients never delete a stream: Close() disposes of it, also after
// a failed Open().
class AudioOutputStream {
 public:
  // Supplies the audio a stream plays, called on the stream's own thread.
  class AudioSourceCallback {
   public:
    virtual ~AudioSourceCallback() {}

    // Fills |dest| from frame 0 and returns the frames written. |delay| is
    // the time until that audio is heard, measured at |delay_timestamp|;
    // |prior_frames_skipped| counts frames dropped since the last call.
    virtual int OnMoreData(base::TimeDelta delay, base::TimeTicks delay_timestamp,
                           int prior_frames_skipped, AudioBus* dest) = 0;

    // |stream| failed; may come on any thread of the stream.
    virtual void OnError(AudioOutputStream* stream) = 0;
  };

  virtual ~AudioOutputStream() {}

  virtual bool Open() = 0;

  // Once Stop() returns, |callback| is never called again.
  virtual void Start(AudioSourceCallback* callback) = 0;
  virtual void Stop() = 0;

  // Linear gain applied to the rendered samples.
  virtual void SetVolume(double volume) = 0;
  virtual void GetVolume(double* volume) = 0;

  virtual void Close() = 0;
};

// A capture stream, used in the order Open, Start, Stop, Close.
class AudioInputStream {
 public:
  class AudioInputCallback {
   public:
    // One captured buffer; |volume| is the microphone volume normalised to
    // the stream's maximum.
    virtual void OnData(AudioInputStream* stream, const AudioBus* source,
                        uint32_t delay_bytes, double volume) = 0;

    // The interleaved form; no stream here delivers it.
    virtual void OnData(AudioInputStream* /*stream*/, const uint8_t* /*data*/,
                        uint32_t /*size*/, uint32_t /*delay_bytes*/, double /*volume*/) {}

    virtual void OnError(AudioInputStream* stream) = 0;

   protected:
    virtual ~AudioInputCallback() {}
  };

  virtual ~AudioInputStream() {}

  virtual bool Open() = 0;
  virtual void Start(AudioInputCallback* callback) = 0;
  virtual void Stop() = 0;
  virtual void Close() = 0;

  virtual double GetMaxVolume() = 0;
  virtual void SetVolume(double volume) = 0;
  virtual double GetVolume() = 0;

  // Streams without gain control return false from all three.
  virtual bool SetAutomaticGainControl(bool enabled) = 0;
  virtual bool GetAutomaticGainControl() = 0;
  virtual bool IsMuted() = 0;
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_IO_H_
