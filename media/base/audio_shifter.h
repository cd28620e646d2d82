#ifndef MEDIA_BASE_AUDIO_SHIFTER_H_
#define MEDIA_BASE_AUDIO_SHIFTER_H_

#include <stddef.h>
#include <stdint.h>

#include <deque>
#include <memory>
#include <utility>

#include "base/macros.h"
#include "base/time/time.h"
#include "media/base/multi_channel_resampler.h"

namespace media {

class AudioBus;

// Estimates a clock's rate against the nominal sample rate from the gaps
// between its timestamps, and smooths small jitter out of them.
class ClockSmoother {
 public:
  explicit ClockSmoother(base::TimeDelta clock_accuracy);
  ~ClockSmoother();

  // Records that |t| came |delta| of nominal time after the previous
  // timestamp; returns |t| smoothed.
  base::TimeTicks Smooth(base::TimeTicks t, base::TimeDelta delta);

  // The clock's rate relative to nominal time.
  double Rate() const;

 private:
  const base::TimeDelta clock_accuracy_;
  // (error, interval) pairs, the most recent last.
  std::deque<std::pair<base::TimeDelta, base::TimeDelta>> measurements_;
  base::TimeDelta error_sum_;
  base::TimeDelta interval_sum_;
  base::TimeTicks previous_;

  DISALLOW_COPY_AND_ASSIGN(ClockSmoother);
};

// Plays audio pushed with one clock's timestamps out through a consumer on
// another clock, each frame as close as possible to its stamped time. It
// plays silence until enough is queued, drops what is late, and keeps a
// resampling ratio within 0.9 to 1.1 so that drift and offset are absorbed
// without audible jumps.
class AudioShifter {
 public:
  // |max_buffered_time| caps the span of queued audio; |clock_accuracy| is
  // the tolerance of both clocks; |adjustment_time| is the time over which
  // an offset is corrected at the slow ratio.
  AudioShifter(base::TimeDelta max_buffered_time, base::TimeDelta clock_accuracy,
               base::TimeDelta adjustment_time, int rate, int channels);
  ~AudioShifter();

  // |input|'s first frame should play at |playout_time|.
  void Push(std::unique_ptr<AudioBus> input, base::TimeTicks playout_time);

  // Fills all of |output|, which starts playing at |playout_time|.
  void Pull(AudioBus* output, base::TimeTicks playout_time);

 private:
  struct AudioQueueEntry {
    AudioQueueEntry(base::TimeTicks playout_time, std::unique_ptr<AudioBus> audio);
    AudioQueueEntry(AudioQueueEntry&& other);
    AudioQueueEntry& operator=(AudioQueueEntry&& other);
    ~AudioQueueEntry();

    base::TimeTicks playout_time;
    std::unique_ptr<AudioBus> audio;
  };

  void ResamplerCallback(int frame_delay, AudioBus* destination);

  void Zero(AudioBus* output);

  // The duration of |frames| frames in whole microseconds.
  base::TimeDelta FramesToTime(int64_t frames) const;

  const base::TimeDelta max_buffered_time_;
  const base::TimeDelta clock_accuracy_;
  const base::TimeDelta adjustment_time_;
  const int rate_;
  const int channels_;

  ClockSmoother input_clock_smoother_;
  ClockSmoother output_clock_smoother_;

  bool running_;

  // Frames of the front entry already handed to the resampler.
  size_t position_;
  std::deque<AudioQueueEntry> queue_;

  int64_t last_pull_frames_;

  // Playout time just past the last fully consumed entry.
  base::TimeTicks end_of_consumed_audio_;

  // Added to the stream time while the playout time is past all queued
  // audio.
  base::TimeDelta bias_;

  MultiChannelResampler resampler_;
  double current_ratio_;

  DISALLOW_COPY_AND_ASSIGN(AudioShifter);
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_SHIFTER_H_
