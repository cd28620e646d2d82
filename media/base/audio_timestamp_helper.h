#ifndef MEDIA_BASE_AUDIO_TIMESTAMP_HELPER_H_
#define MEDIA_BASE_AUDIO_TIMESTAMP_HELPER_H_

#include <stdint.h>

#include "base/time/time.h"

namespace media {

// Turns a running frame count at one sample rate into whole-microsecond
// timestamps. Every timestamp is computed from the base and the total count,
// never by summing rounded block durations, so long runs do not drift.
class AudioTimestampHelper {
 public:
  static base::TimeDelta FramesToTime(int64_t frames, int samples_per_second);
  static int64_t TimeToFrames(base::TimeDelta time, int samples_per_second);

  explicit AudioTimestampHelper(int samples_per_second);

  // Starts a new run at |base_timestamp| with no frames added.
  void SetBaseTimestamp(base::TimeDelta base_timestamp);
  base::TimeDelta base_timestamp() const;
  int64_t frame_count() const { return frame_count_; }

  void AddFrames(int frame_count);

  // The timestamp of the next frame.
  base::TimeDelta GetTimestamp() const;

  // The duration of the next |frame_count| frames.
  base::TimeDelta GetFrameDuration(int frame_count) const;

  // Frames to add (negative: remove) for the position to reach |target|,
  // rounded to the nearest frame.
  int64_t GetFramesToTarget(base::TimeDelta target) const;

 private:
  base::TimeDelta ComputeTimestamp(int64_t frame_count) const;

  double microseconds_per_frame_;
  base::TimeDelta base_timestamp_;
  int64_t frame_count_;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_TIMESTAMP_HELPER_H_
