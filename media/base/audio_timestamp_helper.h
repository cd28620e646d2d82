#ifndef MEDIA_BASE_AUDIO_TIMESTAMP_HELPER_H_
#define MEDIA_BASE_AUDIO_TIMESTAMP_HELPER_H_

#include <stdint.h>

#include "base/logging.h"
#include "base/time/time.h"
#include "media/base/timestamp_constants.h"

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
  base::TimeDelta base_timestamp() const { return base_timestamp_; }
  int64_t frame_count() const { return frame_count_; }

  // Inline, as the next two: a decoder calls them for every buffer.
  void AddFrames(int frame_count) {
    DCHECK_GE(frame_count, 0);
    DCHECK(base_timestamp_ != kNoTimestamp);
    frame_count_ += frame_count;
  }

  // The timestamp of the next frame.
  base::TimeDelta GetTimestamp() const { return ComputeTimestamp(frame_count_); }

  // The duration of the next |frame_count| frames.
  base::TimeDelta GetFrameDuration(int frame_count) const;

  // Frames to add (negative: remove) for the position to reach |target|,
  // rounded to the nearest frame.
  int64_t GetFramesToTarget(base::TimeDelta target) const;

 private:
  base::TimeDelta ComputeTimestamp(int64_t frame_count) const {
    DCHECK_GE(frame_count, 0);
    DCHECK(base_timestamp_ != kNoTimestamp);
    const double frames_us = microseconds_per_frame_ * frame_count;
    return base_timestamp_ + base::TimeDelta::FromMicroseconds(static_cast<int64_t>(frames_us));
  }

  double microseconds_per_frame_;
  base::TimeDelta base_timestamp_;
  int64_t frame_count_;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_TIMESTAMP_HELPER_H_
