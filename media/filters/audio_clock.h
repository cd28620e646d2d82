#ifndef MEDIA_FILTERS_AUDIO_CLOCK_H_
#define MEDIA_FILTERS_AUDIO_CLOCK_H_

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>

#include "base/macros.h"
#include "base/time/time.h"

namespace media {

// Turns the record of audio written to an output device into media time.
// The front timestamp is the media time being heard now, the back timestamp
// the media time just after the last frame written. Frames written at rate 0
// are silence: the device plays them but they carry no media time.
// Not thread-safe: the owner serialises every call.
class AudioClock {
 public:
  AudioClock(base::TimeDelta start_timestamp, int sample_rate);
  ~AudioClock();

  // Records one render callback: |frames_written| of |frames_requested|
  // frames were filled at |playback_rate| while |delay_frames| frames of
  // earlier audio were still queued in the device.
  void WroteAudio(int frames_written, int frames_requested, int delay_frames,
                  double playback_rate);

  // Accounts for a period of |elapsed| in which the device was not asked for
  // audio, e.g. while rendering was suspended.
  void CompensateForSuspendedWrites(base::TimeDelta elapsed, int delay_frames);

  base::TimeDelta front_timestamp() const { return SaturatedMicroseconds(front_timestamp_micros_); }
  base::TimeDelta back_timestamp() const { return SaturatedMicroseconds(back_timestamp_micros_); }

  // Real time until the audio for |timestamp| is heard; |timestamp| must lie
  // between the front and back timestamps.
  base::TimeDelta TimeUntilPlayback(base::TimeDelta timestamp) const;

  void ContiguousAudioDataBufferedForTesting(base::TimeDelta* total,
                                             base::TimeDelta* same_rate_total) const;

 private:
  // At rates far above any real one the media times outgrow TimeDelta;
  // they stop at its largest value.
  static base::TimeDelta SaturatedMicroseconds(double micros) {
    if (!(micros < static_cast<double>(std::numeric_limits<int64_t>::max())))
      return base::TimeDelta::Max();
    return base::TimeDelta::FromMicroseconds(static_cast<int64_t>(std::round(micros)));
  }

  // A run of output frames written at one rate; 0 is silence.
  struct AudioData {
    AudioData(int64_t frames, double playback_rate);

    int64_t frames;
    double playback_rate;
  };

  void PushBufferedAudioData(int64_t frames, double playback_rate);
  void PopBufferedAudioData(int64_t frames);
  double ComputeBufferedMediaDurationMicros() const;

  const base::TimeDelta start_timestamp_;
  const double microseconds_per_frame_;

  std::deque<AudioData> buffered_;
  int64_t total_buffered_frames_;

  double front_timestamp_micros_;
  double back_timestamp_micros_;

  DISALLOW_COPY_AND_ASSIGN(AudioClock);
};

}  // namespace media

#endif  // MEDIA_FILTERS_AUDIO_CLOCK_H_
