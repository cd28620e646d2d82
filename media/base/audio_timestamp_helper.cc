/*
 * Converts between frame counts and whole-microsecond times, directly for a given rate or through
 * a running count on a base. Durations and distances are differences between two such positions.
 * SetBaseTimestamp must come first, because a new helper holds kNoTimestamp, which the position
 * checks reject.
 */
#include "media/base/audio_timestamp_helper.h"

#include <cmath>

#include "base/logging.h"
#include "media/base/timestamp_constants.h"

namespace media {

// static
base::TimeDelta AudioTimestampHelper::FramesToTime(int64_t frames, int samples_per_second) {
  DCHECK_GT(samples_per_second, 0);
  // Integer division drops the fraction: one frame at 48000 gives 20 us, not 20.83.
  return base::TimeDelta::FromMicroseconds(frames * base::Time::kMicrosecondsPerSecond /
                                           samples_per_second);
}

// static
int64_t AudioTimestampHelper::TimeToFrames(base::TimeDelta time, int samples_per_second) {
  return static_cast<int64_t>(std::round(time.InSecondsF() * samples_per_second));
}

AudioTimestampHelper::AudioTimestampHelper(int samples_per_second)
    : base_timestamp_(kNoTimestamp), frame_count_(0) {
  DCHECK_GT(samples_per_second, 0);
  double fps = samples_per_second;
  microseconds_per_frame_ = base::Time::kMicrosecondsPerSecond / fps;
}

void AudioTimestampHelper::SetBaseTimestamp(base::TimeDelta base_timestamp) {
  base_timestamp_ = base_timestamp;
  frame_count_ = 0;
}

base::TimeDelta AudioTimestampHelper::GetFrameDuration(int frame_count) const {
  DCHECK_GE(frame_count, 0);
  base::TimeDelta end_timestamp = ComputeTimestamp(frame_count_ + frame_count);
  return end_timestamp - GetTimestamp();
}

int64_t AudioTimestampHelper::GetFramesToTarget(base::TimeDelta target) const {
  DCHECK(base_timestamp_ != kNoTimestamp);
  DCHECK(target >= base_timestamp_);

  int64_t delta_in_us = (target - GetTimestamp()).InMicroseconds();
  if (delta_in_us == 0)
    return 0;

  // Measured from the base, not from the current position, so that
  // rounding never accumulates.
  base::TimeDelta delta = target - base_timestamp_;
  double threshold = microseconds_per_frame_ / 2;
  // Adding half a frame before the truncating cast rounds to nearest: at 44100 a frame lasts about
  // 22.68 us, so 11 us gives 0 and 12 us gives 1.
  int64_t target_frame_count =
      static_cast<int64_t>((delta.InMicroseconds() + threshold) / microseconds_per_frame_);
  return target_frame_count - frame_count_;
}

}  // namespace media
