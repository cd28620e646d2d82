/*
 * Plays timestamped buffers from one clock on another clock by resampling them. Push() queues each
 * bus under its playout time; Pull() works out when the resampler's next frame is due, then
 * chooses between silence, dropping, shifting and a new ratio. The resampler fetches its input
 * through ResamplerCallback(), which consumes the queue and can stop playback on underflow. One
 * ClockSmoother per side estimates that clock's rate, and the quotient of the two is the ratio
 * that holds sync. The queue, read position and running state are shared without a lock, so calls
 * to Push() and Pull() must not overlap.
 */
#include "media/base/audio_shifter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "media/base/audio_bus.h"

namespace media {

namespace {

// Measurements kept by each clock smoother.
const size_t kMaxMeasurements = 1000;

// The resampler's read size: small, so that fresh input is used soon.
const int kResamplerRequestFrames = 96;

}  // namespace

// The seed also gives Rate() a divisor before any gap is measured, so |clock_accuracy| must be
// nonzero for the rate to start at 1.0.
ClockSmoother::ClockSmoother(base::TimeDelta clock_accuracy)
    : clock_accuracy_(clock_accuracy), interval_sum_(clock_accuracy * 10) {
  // A first, perfect measurement biases the estimate to the nominal rate
  // until it leaves the window.
  measurements_.push_back(std::make_pair(base::TimeDelta(), interval_sum_));
}

ClockSmoother::~ClockSmoother() = default;

base::TimeTicks ClockSmoother::Smooth(base::TimeTicks t, base::TimeDelta delta) {
  if (previous_.is_null()) {
    previous_ = t;
    return t;
  }

  // Example: with a 10 ms seed, a |delta| of 10 ms and an interval of 11 ms, the sums become 1 ms
  // and 21 ms and Rate() returns about 1.048.
  const base::TimeDelta interval = t - previous_;
  const base::TimeDelta error = interval - delta;
  error_sum_ += error;
  interval_sum_ += interval;
  measurements_.push_back(std::make_pair(error, interval));
  // Both sums must equal the totals of the window, so whatever leaves the deque is subtracted from
  // them.
  if (measurements_.size() > kMaxMeasurements) {
    error_sum_ -= measurements_.front().first;
    interval_sum_ -= measurements_.front().second;
    measurements_.pop_front();
  }

  const base::TimeTicks expected =
      previous_ + base::TimeDelta::FromSecondsD(delta.InSecondsF() +
                                                delta.InSecondsF() * error_sum_.InSecondsF() /
                                                    interval_sum_.InSecondsF());
  const base::TimeDelta diff = t - expected;
  // Nudge by a thousandth of the deviation; larger jumps are real.
  if (diff < clock_accuracy_ && diff > -clock_accuracy_)
    t += diff / 1000;

  previous_ = t;
  return t;
}

double ClockSmoother::Rate() const {
  return 1.0 + error_sum_.InSecondsF() / interval_sum_.InSecondsF();
}

AudioShifter::AudioQueueEntry::AudioQueueEntry(base::TimeTicks playout_time_,
                                               std::unique_ptr<AudioBus> audio_)
    : playout_time(playout_time_), audio(std::move(audio_)) {}

AudioShifter::AudioQueueEntry::AudioQueueEntry(AudioQueueEntry&& other) = default;
AudioShifter::AudioQueueEntry& AudioShifter::AudioQueueEntry::operator=(
    AudioQueueEntry&& other) = default;
AudioShifter::AudioQueueEntry::~AudioQueueEntry() = default;

// The resampler is a member, so its unretained pointer to this object cannot outlive it.
AudioShifter::AudioShifter(base::TimeDelta max_buffered_time, base::TimeDelta clock_accuracy,
                           base::TimeDelta adjustment_time, int rate, int channels)
    : max_buffered_time_(max_buffered_time),
      clock_accuracy_(clock_accuracy),
      adjustment_time_(adjustment_time),
      rate_(rate),
      channels_(channels),
      input_clock_smoother_(clock_accuracy),
      output_clock_smoother_(clock_accuracy),
      running_(false),
      position_(0),
      last_pull_frames_(0),
      resampler_(channels, 1.0, kResamplerRequestFrames,
                 base::Bind(&AudioShifter::ResamplerCallback, base::Unretained(this))),
      current_ratio_(1.0) {}

AudioShifter::~AudioShifter() = default;

// Integer division truncates: at 48000 Hz, 480 frames give 10000 microseconds and 1 frame gives
// 20.
base::TimeDelta AudioShifter::FramesToTime(int64_t frames) const {
  return base::TimeDelta::FromMicroseconds(frames * base::Time::kMicrosecondsPerSecond / rate_);
}

void AudioShifter::Push(std::unique_ptr<AudioBus> input, base::TimeTicks playout_time) {
  CHECK_EQ(input->channels(), channels_);
  // The first buffer after the queue ran empty has nothing to be measured
  // against.
  if (!queue_.empty()) {
    playout_time =
        input_clock_smoother_.Smooth(playout_time, FramesToTime(queue_.back().audio->frames()));
  }
  queue_.push_back(AudioQueueEntry(playout_time, std::move(input)));
  // The span runs between the starts of the oldest and newest entries. With a 30 ms cap and 10 ms
  // buffers, the fifth entry makes it 40 ms and the oldest is dropped. |position_| refers to the
  // front entry, so it restarts with the new one.
  while (!queue_.empty() &&
         queue_.back().playout_time - queue_.front().playout_time > max_buffered_time_) {
    DVLOG(1) << "AudioShifter: Audio overflow!";
    queue_.pop_front();
    position_ = 0;
  }
}

void AudioShifter::Pull(AudioBus* output, base::TimeTicks playout_time) {
  // Aim at the middle of the resampler's kernel.
  playout_time += base::TimeDelta::FromMicroseconds(
      (32 * base::Time::kMicrosecondsPerSecond / rate_) / 2);
  // The gap since the last call is the length of the buffer filled then, so |last_pull_frames_|
  // must be read before it is overwritten.
  playout_time = output_clock_smoother_.Smooth(playout_time, FramesToTime(last_pull_frames_));
  last_pull_frames_ = output->frames();

  base::TimeTicks stream_time;
  base::TimeTicks buffer_end_time;
  if (queue_.empty()) {
    CHECK_EQ(position_, 0UL);
    stream_time = end_of_consumed_audio_;
    buffer_end_time = end_of_consumed_audio_;
  } else {
    stream_time = queue_.front().playout_time;
    buffer_end_time = queue_.back().playout_time;
  }

  // The playout time of the next frame the resampler will emit.
  stream_time += base::TimeDelta::FromSecondsD(
      (static_cast<double>(position_) - resampler_.BufferedFrames()) / rate_);

  // |buffer_end_time| is where the newest entry starts, so that entry's own length is not counted.
  // With 10 ms output buffers and 1 ms accuracy, 21 ms is needed to start.
  if (!running_ && buffer_end_time - stream_time < FramesToTime(2 * output->frames()) +
                                                       clock_accuracy_) {
    Zero(output);
    return;
  }

  // Up to half an output buffer early is accepted. While running, the clock accuracy is added, so
  // small jitter does not interrupt playback.
  if (playout_time <
      stream_time - FramesToTime(output->frames()) / 2 -
          (running_ ? clock_accuracy_ : base::TimeDelta())) {
    Zero(output);
    return;
  }

  // The bias is set once and then kept, so later drift still shows in the time difference. If
  // playout is 50 ms ahead, with 1 ms accuracy and a 10 ms buffer, the bias is 61 ms; the stream
  // then counts as 11 ms early, which lowers the ratio.
  if (buffer_end_time < playout_time) {
    // Past even the newest audio: shift the stream instead of dropping it.
    if (bias_.is_zero())
      bias_ = (playout_time - stream_time) + clock_accuracy_ + FramesToTime(output->frames());
    stream_time += bias_;
  } else {
    bias_ = base::TimeDelta();
    // Whole entries are dropped until the front one is no longer late. The flush discards frames
    // the resampler still holds from dropped audio, so the new front's start can be used as the
    // stream time.
    while (!queue_.empty() && playout_time - stream_time > clock_accuracy_) {
      queue_.pop_front();
      position_ = 0;
      resampler_.Flush();
      if (queue_.empty()) {
        Zero(output);
        return;
      }
      stream_time = queue_.front().playout_time;
    }
  }

  // Must be set before Resample(), whose callback clears it on underflow.
  running_ = true;

  // A ratio above 1 consumes input faster, which catches up when playout is ahead of the stream.
  const double steady_ratio = output_clock_smoother_.Rate() / input_clock_smoother_.Rate();
  const double time_difference = (playout_time - stream_time).InSecondsF();
  const double adjustment_time = adjustment_time_.InSecondsF();
  // Corrects the offset over |adjustment_time_|.
  const double slow_ratio =
      std::max(0.9, std::min(1.1, steady_ratio + time_difference / adjustment_time));
  // Corrects it within one output buffer.
  const double fast_ratio = std::max(
      0.9, std::min(1.1, steady_ratio + time_difference /
                                            (output->frames() / static_cast<double>(rate_))));

  // Leave the ratio alone while it lies between the two.
  if (current_ratio_ < std::min(slow_ratio, fast_ratio) ||
      current_ratio_ > std::max(slow_ratio, fast_ratio)) {
    // On the same side, the ratio moves only to the nearer bound: with bounds 1.0001 and 1.01, a
    // current 1.05 becomes 1.01.
    if ((steady_ratio > current_ratio_) != (steady_ratio > slow_ratio)) {
      // On the other side of the steady ratio: start from the slow one.
      current_ratio_ = slow_ratio;
    } else {
      current_ratio_ = std::max(std::min(slow_ratio, fast_ratio),
                                std::min(std::max(slow_ratio, fast_ratio), current_ratio_));
    }
    resampler_.SetRatio(current_ratio_);
  }
  resampler_.Resample(output->frames(), output);
}

void AudioShifter::ResamplerCallback(int /*frame_delay*/, AudioBus* destination) {
  // Queued buses are consumed in place.
  int pos = 0;
  while (pos < destination->frames() && !queue_.empty()) {
    // A read may span entries: with 48 frames left in the front bus and 96 wanted, 48 come from it
    // and 48 from the next. An empty bus would fail the check below.
    const size_t to_copy = std::min<size_t>(queue_.front().audio->frames() - position_,
                                            destination->frames() - pos);
    CHECK_GT(to_copy, 0UL);
    queue_.front().audio->CopyPartialFramesTo(static_cast<int>(position_),
                                              static_cast<int>(to_copy), pos, destination);
    pos += static_cast<int>(to_copy);
    position_ += to_copy;
    if (position_ >= static_cast<size_t>(queue_.front().audio->frames())) {
      // Saved before the pop because Pull() takes its stream time from here once the queue is
      // empty.
      end_of_consumed_audio_ =
          queue_.front().playout_time + FramesToTime(queue_.front().audio->frames());
      position_ -= queue_.front().audio->frames();
      queue_.pop_front();
    }
  }

  if (pos < destination->frames()) {
    // Underflow: stop until enough is queued again.
    running_ = false;
    position_ = 0;
    bias_ = base::TimeDelta();
    destination->ZeroFramesPartial(pos, destination->frames() - pos);
  }
}

// Leaves the queue and read position alone, so waiting audio is kept, but the next Pull() must
// meet the start threshold again.
void AudioShifter::Zero(AudioBus* output) {
  output->Zero();
  running_ = false;
  bias_ = base::TimeDelta();
}

}  // namespace media
