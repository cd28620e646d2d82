/*
 * Keeps a queue of runs of output frames and works out from it which media time is being heard and
 * how long until a later one is. A write appends its frames, drops those the device has played
 * since and moves the back and front times; compensation for a suspension empties the queue
 * through the same path. The queue holds no empty run and no two neighbours of equal rate, and the
 * calculations count on both. Times stay in fractional microseconds and are rounded only when
 * read.
 */
#include "media/filters/audio_clock.h"

#include <algorithm>
#include <cmath>

#include "base/logging.h"

namespace media {

// Both times start at the same value, so the first write can be told by a front still standing
// there with an empty queue. At 48000 Hz a frame lasts 20.83 microseconds, hence the double.
AudioClock::AudioClock(base::TimeDelta start_timestamp, int sample_rate)
    : start_timestamp_(start_timestamp),
      microseconds_per_frame_(static_cast<double>(base::Time::kMicrosecondsPerSecond) /
                              sample_rate),
      total_buffered_frames_(0),
      front_timestamp_micros_(start_timestamp.InMicroseconds()),
      back_timestamp_micros_(start_timestamp.InMicroseconds()) {}

AudioClock::~AudioClock() {}

void AudioClock::WroteAudio(int frames_written, int frames_requested, int delay_frames,
                            double playback_rate) {
  CHECK_GE(frames_written, 0);
  CHECK_LE(frames_written, frames_requested);
  CHECK_GE(delay_frames, 0);
  CHECK_GE(playback_rate, 0);

  // The first write stands behind the audio the device already holds.
  if (front_timestamp_micros_ == start_timestamp_.InMicroseconds() && buffered_.empty())
    PushBufferedAudioData(delay_frames, 0.0);

  // Everything older than the delay has been played out by now.
  const int64_t frames_played = std::max<int64_t>(0, total_buffered_frames_ - delay_frames);
  // The played count is taken before these pushes because the delay covers earlier audio only.
  // With 30 frames queued and a delay of 20, 10 have played; counted after a push of 10 it would
  // be 20.
  PushBufferedAudioData(frames_written, playback_rate);
  // The device plays the whole request, so the part left unfilled is queued as silence.
  PushBufferedAudioData(frames_requested - frames_written, 0.0);
  PopBufferedAudioData(frames_played);

  // Only written frames move the back: at 10 Hz, 10 frames at rate 0.5 add 500 ms.
  back_timestamp_micros_ += frames_written * playback_rate * microseconds_per_frame_;

  // Media time is written faster or slower than real time: the front trails
  // the back by the media time still buffered, never by the frames.
  front_timestamp_micros_ = std::max(
      front_timestamp_micros_, back_timestamp_micros_ - ComputeBufferedMediaDurationMicros());
  // The max above also keeps the front from slipping back through rounding in the sums.
  CHECK_GE(front_timestamp_micros_, start_timestamp_.InMicroseconds());
  CHECK_LE(front_timestamp_micros_, back_timestamp_micros_);
}

void AudioClock::CompensateForSuspendedWrites(base::TimeDelta elapsed, int delay_frames) {
  // Rounded to the nearest frame: 7 s at 10 Hz is 70 frames, enough to expire a queue of 70.
  const int64_t frames_elapsed =
      static_cast<int64_t>(elapsed.InMicroseconds() / microseconds_per_frame_ + 0.5);

  // A short gap is expired by the next write through its delay.
  if (!delay_frames || frames_elapsed < total_buffered_frames_)
    return;

  // All buffered audio has played; start over behind the device's delay.
  WroteAudio(0, 0, 0, 0);
  CHECK(buffered_.empty());
  // With this silence queued, the next write finds the queue filled and does not add the device's
  // delay a second time.
  PushBufferedAudioData(delay_frames, 0.0);
}

base::TimeDelta AudioClock::TimeUntilPlayback(base::TimeDelta timestamp) const {
  CHECK_GE(timestamp, front_timestamp());
  CHECK_LE(timestamp, back_timestamp());

  const double timestamp_us = timestamp.InMicroseconds();
  double media_time_us = front_timestamp().InMicroseconds();
  int64_t frames_until_timestamp = 0;
  for (const AudioData& data : buffered_) {
    // Silence is always played out in full before the media after it.
    if (!data.playback_rate) {
      frames_until_timestamp += data.frames;
      continue;
    }

    const double delta_us = data.playback_rate * data.frames * microseconds_per_frame_;
    // A timestamp on the end of a run is settled in that run, so silence queued after it is not
    // counted.
    if (timestamp_us <= media_time_us + delta_us) {
      // Media time into the run turned back into frames: 250 ms into 10 frames that carry 500 ms
      // is 5 frames. The divisor is not zero, as silence was skipped and empty runs are not kept.
      frames_until_timestamp +=
          static_cast<int64_t>((timestamp_us - media_time_us) * data.frames / delta_us);
      break;
    }

    media_time_us += delta_us;
    frames_until_timestamp += data.frames;
  }

  return base::TimeDelta::FromMicroseconds(
      static_cast<int64_t>(std::round(frames_until_timestamp * microseconds_per_frame_)));
}

void AudioClock::ContiguousAudioDataBufferedForTesting(base::TimeDelta* total,
                                                       base::TimeDelta* same_rate_total) const {
  double scaled_frames = 0;
  double scaled_frames_at_same_rate = 0;
  bool found_silence = false;
  for (size_t i = 0; i < buffered_.size(); ++i) {
    // Silence at the head of the queue makes both totals 0, since the first audio after it ends
    // the loop.
    if (buffered_[i].playback_rate == 0) {
      found_silence = true;
      continue;
    }

    // Stop at the first audio after silence.
    if (found_silence)
      break;

    scaled_frames += buffered_[i].frames * buffered_[i].playback_rate;
    if (i == 0)
      scaled_frames_at_same_rate = scaled_frames;
  }

  *total = base::TimeDelta::FromMicroseconds(
      static_cast<int64_t>(scaled_frames * microseconds_per_frame_));
  *same_rate_total = base::TimeDelta::FromMicroseconds(
      static_cast<int64_t>(scaled_frames_at_same_rate * microseconds_per_frame_));
}

AudioClock::AudioData::AudioData(int64_t frames, double playback_rate)
    : frames(frames), playback_rate(playback_rate) {}

void AudioClock::PushBufferedAudioData(int64_t frames, double playback_rate) {
  if (frames == 0)
    return;

  total_buffered_frames_ += frames;

  // Merging equal rates lets the same-rate total be read from the first run alone.
  if (!buffered_.empty() && buffered_.back().playback_rate == playback_rate) {
    buffered_.back().frames += frames;
    return;
  }

  buffered_.push_back(AudioData(frames, playback_rate));
}

void AudioClock::PopBufferedAudioData(int64_t frames) {
  // The total equals the sum of all runs, so this check keeps the loop from reaching into an empty
  // queue.
  CHECK_LE(frames, total_buffered_frames_);

  total_buffered_frames_ -= frames;

  while (frames > 0) {
    const int64_t frames_to_pop = std::min(buffered_.front().frames, frames);
    buffered_.front().frames -= frames_to_pop;
    if (buffered_.front().frames == 0)
      buffered_.pop_front();

    frames -= frames_to_pop;
  }
}

double AudioClock::ComputeBufferedMediaDurationMicros() const {
  double scaled_frames = 0;
  for (const AudioData& data : buffered_)
    scaled_frames += data.frames * data.playback_rate;
  return scaled_frames * microseconds_per_frame_;
}

}  // namespace media
