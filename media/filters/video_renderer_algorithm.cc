/*
 * Picks the video frame to show for each display interval and keeps count of how often each queued
 * frame was shown or dropped. EnqueueFrame inserts frames in order, UpdateFrameStatistics maps
 * their media timestamps to wall clock times and refreshes the average duration, drift limit and
 * cadence, and Render then selects by cadence, by coverage of the interval, and last by smallest
 * drift. Render erases the frames ahead of its choice, so the frame it returns is the front of the
 * queue. Render and RemoveExpiredFrames leave at least one frame queued, while Reset empties the
 * queue. The cadence counter, last deadline and effective frame count are shared by these paths
 * and have to be updated along with the queue.
 */
#include "media/filters/video_renderer_algorithm.h"

#include <algorithm>
#include <limits>

#include "base/logging.h"
#include "media/base/video_frame_metadata.h"

namespace media {

namespace {

// A cadence must hold its drift in bounds at least this long.
const int64_t kMinimumTimeUntilMaxDriftUs = 8000000;

// Samples in the frame duration average.
const size_t kMovingAverageSamples = 32;

// Drift limit before any frame duration is known.
const int64_t kDefaultMaxAcceptableDriftUs = 15000;

// One sixtieth of a second: the drift limit never goes below it.
const int64_t kMinimumMaxAcceptableDriftUs = 16666;

// Runner-up coverage this close to the best lets the earlier frame win.
const int64_t kCoverageToleranceUs = 500;

// Frames closer than this to a queued frame are refused as duplicates.
const int64_t kMinimumFrameSpacingUs = 1000;

}  // namespace

// render_count includes the intervals recorded in drop_count, so drop_count must not exceed it.
// Equal counts mean the frame has never been on screen, and the drop accounting relies on that
// test. The end time starts out as an estimate until a following frame supplies the real one.
VideoRendererAlgorithm::ReadyFrame::ReadyFrame(const scoped_refptr<VideoFrame>& ready_frame)
    : frame(ready_frame),
      has_estimated_end_time(true),
      ideal_render_count(0),
      render_count(0),
      drop_count(0) {}

VideoRendererAlgorithm::ReadyFrame::ReadyFrame(const ReadyFrame& other) = default;

VideoRendererAlgorithm::ReadyFrame::~ReadyFrame() {}

VideoRendererAlgorithm::VideoRendererAlgorithm(
    const VideoRenderer::WallClockTimeCB& wall_clock_time_cb)
    : cadence_estimator_(base::TimeDelta::FromMicroseconds(kMinimumTimeUntilMaxDriftUs)),
      wall_clock_time_cb_(wall_clock_time_cb),
      frame_duration_average_(kMovingAverageSamples),
      frame_dropping_disabled_(false) {
  // EnqueueFrame and UpdateFrameStatistics run this callback without testing it, so a null one is
  // refused here.
  CHECK(!wall_clock_time_cb_.is_null());
  Reset();
}

VideoRendererAlgorithm::~VideoRendererAlgorithm() {}

// With kKeepFrameEstimates the duration average and the last deadline survive, while the queue,
// counters and cadence are still cleared. The drift limit returns to its default either way, and
// UpdateFrameStatistics derives it again once it has duration samples. The frame dropping setting
// is left as it was.
void VideoRendererAlgorithm::Reset(ResetFlag reset_flag) {
  frames_dropped_during_enqueue_ = 0;
  have_rendered_frames_ = false;
  last_render_had_glitch_ = false;
  render_interval_ = base::TimeDelta();
  frame_queue_.clear();
  cadence_estimator_.Reset();
  if (reset_flag != kKeepFrameEstimates) {
    average_frame_duration_ = base::TimeDelta();
    last_deadline_max_ = base::TimeTicks();
    frame_duration_average_.Reset();
  }
  first_frame_ = true;
  cadence_frame_counter_ = 0;
  effective_frames_queued_ = 0;
  last_render_ignored_cadence_frame_ = false;
  was_time_moving_ = false;
  max_acceptable_drift_ = base::TimeDelta::FromMicroseconds(kDefaultMaxAcceptableDriftUs);
}

// Returns null on an empty queue, leaving frames_dropped unwritten. Otherwise frames_dropped,
// which may be null, receives the frames refused by EnqueueFrame since the last call plus those
// skipped here.
scoped_refptr<VideoFrame> VideoRendererAlgorithm::Render(base::TimeTicks deadline_min,
                                                         base::TimeTicks deadline_max,
                                                         size_t* frames_dropped) {
  CHECK(deadline_min <= deadline_max);
  if (frame_queue_.empty())
    return nullptr;

  if (frames_dropped)
    *frames_dropped = frames_dropped_during_enqueue_;
  frames_dropped_during_enqueue_ = 0;
  have_rendered_frames_ = true;

  render_interval_ = deadline_max - deadline_min;
  // This has to run before UpdateFrameStatistics, because it relies on was_time_moving_ as left by
  // the previous update, and before last_deadline_max_ is moved forward below, because the gap is
  // measured from the old value.
  AccountForMissedIntervals(deadline_min, deadline_max);
  UpdateFrameStatistics();

  // A still picture: nothing to choose between.
  if (average_frame_duration_ <= base::TimeDelta() || !was_time_moving_ ||
      render_interval_.is_zero()) {
    ReadyFrame& ready_frame = frame_queue_.front();
    CHECK(ready_frame.frame);
    ++ready_frame.render_count;
    UpdateEffectiveFramesQueued();
    // While time stands still the front frame may be shown far beyond its ideal count. Marking the
    // next selection as a first frame keeps those extra intervals from being charged to its
    // successors.
    if (!was_time_moving_)
      first_frame_ = true;
    return ready_frame.frame;
  }

  last_deadline_max_ = deadline_max;
  int cadence_overage = 0;
  base::TimeDelta selected_frame_drift;

  // For a first frame no overage is requested, so cadence_overage stays zero. The CHECK further
  // down depends on this.
  const int cadence_frame = FindBestFrameByCadence(first_frame_ ? nullptr : &cadence_overage);
  int frame_to_render = -1;
  if (cadence_frame >= 0) {
    selected_frame_drift = CalculateAbsoluteDriftForFrame(deadline_min, cadence_frame);
    // Cadence wins only while the frame stays within the drift limit; past it, smooth pacing gives
    // way to keeping in step with the clock.
    if (selected_frame_drift <= max_acceptable_drift_)
      frame_to_render = cadence_frame;
  }

  if (frame_to_render < 0) {
    int second_best = -1;
    frame_to_render = FindBestFrameByCoverage(deadline_min, deadline_max, &second_best);
    // Arriving here with the cadence frame again means it was already rejected for its drift. The
    // runner-up by coverage replaces it if its drift is no worse.
    if (frame_to_render >= 0 && frame_to_render == cadence_frame && second_best >= 0 &&
        CalculateAbsoluteDriftForFrame(deadline_min, second_best) <= selected_frame_drift) {
      frame_to_render = second_best;
    }
    if (frame_to_render >= 0)
      selected_frame_drift = CalculateAbsoluteDriftForFrame(deadline_min, frame_to_render);
    // Coverage finds nothing when no frame overlaps the interval, for instance when all queued
    // frames have ended. The drift search returns an index for any non-empty queue, which is what
    // the CHECK on frame_to_render counts on.
    if (frame_to_render < 0 || selected_frame_drift > max_acceptable_drift_)
      frame_to_render = FindBestFrameByDrift(deadline_min, &selected_frame_drift);
  }

  const bool ignored_cadence_frame = cadence_frame >= 0 && frame_to_render != cadence_frame;
  if (ignored_cadence_frame) {
    cadence_overage = 0;
    DVLOG(2) << "Cadence frame overridden by drift: " << selected_frame_drift;
  }

  last_render_had_glitch_ = selected_frame_drift > max_acceptable_drift_;
  DVLOG_IF(2, last_render_had_glitch_) << "Frame drift is too far: "
                                       << selected_frame_drift.InMillisecondsF() << "ms";
  CHECK(frame_to_render >= 0);

  // This comparison must come before the erase below, while the front is still the frame from the
  // preceding interval. Leaving it after 1 of 2 ideal renders is a glitch, and so is choosing it
  // for a third.
  if (cadence_estimator_.has_cadence()) {
    const ReadyFrame& shown = frame_queue_.front();
    if (frame_to_render > 0 && shown.render_count < shown.ideal_render_count) {
      last_render_had_glitch_ = true;
      DVLOG(2) << "Under-rendered frame " << shown.frame->timestamp() << "; only "
               << shown.render_count << " times instead of " << shown.ideal_render_count;
    } else if (frame_to_render == 0 && shown.render_count >= shown.ideal_render_count) {
      last_render_had_glitch_ = true;
      DVLOG(2) << "Over-rendered frame " << shown.frame->timestamp() << "; rendered "
               << shown.render_count + 1 << " times instead of " << shown.ideal_render_count;
    }
  }

  if (frame_to_render > 0) {
    // Skipped frames are counted, and the ban on dropping is applied, only when the caller passed
    // frames_dropped.
    if (frames_dropped) {
      for (int i = 0; i < frame_to_render; ++i) {
        const ReadyFrame& frame = frame_queue_[i];
        // Displayed at least once: not a drop.
        if (frame.render_count != frame.drop_count)
          continue;
        // Show the earliest never-displayed frame rather than skip it.
        if (frame_dropping_disabled_) {
          frame_to_render = i;
          break;
        }
        DVLOG(2) << "Dropping unrendered (or always dropped) frame " << frame.frame->timestamp()
                 << ", wall clock: " << (frame.start_time - base::TimeTicks()).InMicroseconds()
                 << " (" << frame.render_count << ", " << frame.drop_count << ")";
        ++(*frames_dropped);
        // A frame the cadence never meant to show is no glitch.
        if (!cadence_estimator_.has_cadence() || frame.ideal_render_count)
          last_render_had_glitch_ = true;
      }
    }
    // Advancing the counter by the number of erased frames keeps each remaining frame at its place
    // in the cadence. With the counter at 10, the frame at index 2 has position 12; after two
    // frames are erased it is at index 0 with the counter at 12.
    cadence_frame_counter_ += frame_to_render;
    frame_queue_.erase(frame_queue_.begin(), frame_queue_.begin() + frame_to_render);
  }

  if (last_render_had_glitch_ && !first_frame_) {
    DVLOG(2) << "Deadline: [" << (deadline_min - base::TimeTicks()).InMicroseconds() << ", "
             << (deadline_max - base::TimeTicks()).InMicroseconds()
             << "], Interval: " << render_interval_.InMicroseconds()
             << ", Duration: " << average_frame_duration_.InMicroseconds();
  }

  // The marker clears only when the selection moves past the front frame, so waiting on the first
  // frame before its start time does not build up overage.
  if (frame_to_render > 0 && first_frame_) {
    CHECK(cadence_overage == 0);
    first_frame_ = false;
  }

  // After a render that overrode the cadence, one interval of overage is forgiven, so an overage
  // of 2 is charged as 1.
  if (last_render_ignored_cadence_frame_ && cadence_overage > 0)
    --cadence_overage;
  last_render_ignored_cadence_frame_ = ignored_cadence_frame;

  // The previous frame's extra intervals count against this one, so it
  // leaves the screen correspondingly earlier.
  ReadyFrame& ready_frame = frame_queue_.front();
  // Suppose the previous frame was shown 4 times with an ideal of 2, and this one has an ideal of
  // 3. The overage is 2, so render_count becomes 3 and drop_count 2. The frame has used up its
  // share after one real display, yet still counts as shown because the two values differ.
  ready_frame.render_count += cadence_overage + 1;
  ready_frame.drop_count += cadence_overage;

  // The pattern restarts at the frame that was actually chosen. This has to follow the erase, so
  // that position 0 belongs to the new front.
  if (ignored_cadence_frame) {
    cadence_frame_counter_ = 0;
    UpdateIdealRenderCounts();
  }

  UpdateEffectiveFramesQueued();
  CHECK(frame_queue_.front().frame);
  return frame_queue_.front().frame;
}

// Discards frames too old to be shown at the deadline and returns how many of them never reached
// the screen. The last frame is kept however old it is, so there is still something to render.
size_t VideoRendererAlgorithm::RemoveExpiredFrames(base::TimeTicks deadline) {
  // The deadline only moves forward, and does so even for an empty queue, because the effective
  // frame count is measured against it.
  if (deadline > last_deadline_max_)
    last_deadline_max_ = deadline;

  if (frame_queue_.empty())
    return 0;

  UpdateFrameStatistics();

  if (frame_queue_.size() == 1) {
    UpdateEffectiveFramesQueued();
    return 0;
  }

  // A huge playback rate can shrink the measured duration to nothing; then
  // there is no way to tell what expired.
  if (average_frame_duration_ <= base::TimeDelta()) {
    UpdateEffectiveFramesQueued();
    return 0;
  }

  // A frame expires once its estimated end lies more than the drift limit before the deadline.
  // With 40 ms frames, a 20 ms limit and a deadline at 1000 ms, the cutoff is 940 ms: a frame
  // starting at 930 ms would end at 970 ms, 30 ms too early, and goes.
  const base::TimeTicks minimum_start_time =
      deadline - max_acceptable_drift_ - average_frame_duration_;
  size_t frames_to_expire = 0;
  size_t frames_dropped_without_rendering = 0;
  for (; frames_to_expire < frame_queue_.size() - 1; ++frames_to_expire) {
    const ReadyFrame& frame = frame_queue_[frames_to_expire];
    if (frame.start_time >= minimum_start_time)
      break;
    if (frame.render_count == frame.drop_count)
      ++frames_dropped_without_rendering;
  }

  if (frames_to_expire) {
    cadence_frame_counter_ += frames_to_expire;
    frame_queue_.erase(frame_queue_.begin(), frame_queue_.begin() + frames_to_expire);
  }
  UpdateEffectiveFramesQueued();
  return frames_dropped_without_rendering;
}

// Records that the front frame, though handed out by Render, did not reach the screen. It may be
// called at most once for each counted render of that frame, or the CHECK fails. A front frame not
// yet rendered is left alone, as happens when expiry has moved a new frame to the front.
void VideoRendererAlgorithm::OnLastFrameDropped() {
  if (!have_rendered_frames_ || frame_queue_.empty())
    return;

  ReadyFrame& frame = frame_queue_.front();
  if (!frame.render_count)
    return;

  ++frame.drop_count;
  CHECK(frame.drop_count <= frame.render_count);
  UpdateEffectiveFramesQueued();
}

void VideoRendererAlgorithm::EnqueueFrame(const scoped_refptr<VideoFrame>& frame) {
  CHECK(frame);
  CHECK(!frame->metadata()->IsTrue(VideoFrameMetadata::END_OF_STREAM));

  ReadyFrame ready_frame(frame);
  auto it = std::lower_bound(frame_queue_.begin(), frame_queue_.end(), ready_frame);
  CHECK(it - frame_queue_.begin() >= 0);

  // A frame sorting ahead of the front is too late once rendering has begun. The test relies on
  // the queue not being empty at that point: with no frames begin() equals end(), and every new
  // frame would be refused.
  if (it == frame_queue_.begin() && have_rendered_frames_) {
    DVLOG(2) << "Dropping frame inserted before the last rendered frame.";
    ++frames_dropped_during_enqueue_;
    return;
  }

  // Both neighbours are checked, since a frame can land between two others. With frames at 0 and
  // 40 ms, one at 39.5 ms is only 0.5 ms from its successor and is refused. An empty queue leaves
  // delta at its maximum, so the frame is accepted.
  base::TimeDelta delta = base::TimeDelta::Max();
  if (it != frame_queue_.end())
    delta = it->frame->timestamp() - frame->timestamp();
  if (it != frame_queue_.begin())
    delta = std::min(delta, frame->timestamp() - (it - 1)->frame->timestamp());
  if (delta < base::TimeDelta::FromMicroseconds(kMinimumFrameSpacingUs)) {
    DVLOG(2) << "Dropping frame too close to an already enqueued frame: "
             << delta.InMicroseconds() << " us";
    ++frames_dropped_during_enqueue_;
    return;
  }

  media_timestamps_.assign(1, frame->timestamp());
  wall_clock_times_.clear();
  wall_clock_time_cb_.Run(media_timestamps_, &wall_clock_times_);
  if (!wall_clock_times_.empty())
    ready_frame.start_time = wall_clock_times_[0];
  // Without a duration sample there is nothing to estimate from, and the end time stays unset.
  // Either way UpdateFrameStatistics replaces it once a successor is queued.
  if (frame_duration_average_.count())
    ready_frame.end_time = ready_frame.start_time + average_frame_duration_;

  frame_queue_.insert(it, ready_frame);

  // An insertion in the middle shifts the pattern of the frames behind it.
  if (cadence_estimator_.has_cadence())
    UpdateIdealRenderCounts();

  UpdateEffectiveFramesQueued();
}

// The sum is computed from each frame's format and coded size, not measured, and walks the whole
// queue on each call.
int64_t VideoRendererAlgorithm::GetMemoryUsage() const {
  int64_t allocation_size = 0;
  for (const auto& ready_frame : frame_queue_) {
    allocation_size += VideoFrame::AllocationSize(ready_frame.frame->format(),
                                                  ready_frame.frame->coded_size());
  }
  return allocation_size;
}

// Charges the front frame for display intervals in which Render was not called. Back-to-back
// intervals give no gap, and a gap shorter than one interval rounds down to zero.
void VideoRendererAlgorithm::AccountForMissedIntervals(base::TimeTicks deadline_min,
                                                       base::TimeTicks /* deadline_max */) {
  if (last_deadline_max_.is_null() || deadline_min <= last_deadline_max_ ||
      !have_rendered_frames_ || !was_time_moving_ || render_interval_.is_zero()) {
    return;
  }

  CHECK(render_interval_ > base::TimeDelta());
  // With a last deadline of 100 ms, a new start of 150 ms and a 10 ms interval, 5 renders were
  // missed.
  const int64_t render_cycle_count = (deadline_min - last_deadline_max_) / render_interval_;
  if (!render_cycle_count)
    return;

  DVLOG(2) << "Missed " << render_cycle_count << " Render() intervals.";

  // The frame on display stayed there through the missed intervals.
  ReadyFrame& ready_frame = frame_queue_.front();
  if (!ready_frame.render_count)
    return;
  // A frame whose renders were all dropped was not on screen during the gap either. Raising both
  // counts keeps them equal, so it is still reported as dropped when it leaves the queue.
  if (ready_frame.render_count == ready_frame.drop_count)
    ready_frame.drop_count += static_cast<int>(render_cycle_count);
  ready_frame.render_count += static_cast<int>(render_cycle_count);
}

// Converts the whole queue again on each call, because the mapping from media to wall clock time
// can change between calls. The queue must not be empty.
void VideoRendererAlgorithm::UpdateFrameStatistics() {
  CHECK(!frame_queue_.empty());

  media_timestamps_.clear();
  for (const auto& ready_frame : frame_queue_)
    media_timestamps_.push_back(ready_frame.frame->timestamp());

  wall_clock_times_.clear();
  was_time_moving_ = wall_clock_time_cb_.Run(media_timestamps_, &wall_clock_times_);
  CHECK(wall_clock_times_.size() == frame_queue_.size());

  // A frame ends where its successor starts, so the last one is excluded here and gets its end
  // from the average duration below.
  for (size_t i = 0; i < frame_queue_.size() - 1; ++i) {
    ReadyFrame& frame = frame_queue_[i];
    const bool new_sample = frame.has_estimated_end_time;
    frame.start_time = wall_clock_times_[i];
    frame.end_time = wall_clock_times_[i + 1];
    frame.has_estimated_end_time = false;
    // Each frame adds one sample, once its successor fixes its end.
    if (new_sample)
      frame_duration_average_.AddSample(frame.end_time - frame.start_time);
  }
  frame_queue_.back().start_time = wall_clock_times_.back();

  if (!frame_duration_average_.count())
    return;

  average_frame_duration_ = frame_duration_average_.Average();
  const base::TimeDelta deviation = frame_duration_average_.Deviation();
  frame_queue_.back().end_time = frame_queue_.back().start_time + average_frame_duration_;

  // Half a frame duration is tolerated, but not less than the minimum: 40 ms frames allow 20 ms,
  // while 20 ms frames would allow 10 ms and are raised to 16.666 ms.
  max_acceptable_drift_ =
      std::max(average_frame_duration_ / 2,
               base::TimeDelta::FromMicroseconds(kMinimumMaxAcceptableDriftUs));

  if (render_interval_.is_zero())
    return;

  // Guards the estimator's precondition when the measured duration collapses.
  if (average_frame_duration_ <= base::TimeDelta())
    return;

  if (cadence_estimator_.UpdateCadenceEstimate(render_interval_, average_frame_duration_,
                                               deviation, max_acceptable_drift_)) {
    // A changed cadence makes the old position meaningless, so the pattern starts over at the
    // front frame and the ideal counts are assigned afresh.
    cadence_frame_counter_ = 0;
    UpdateIdealRenderCounts();
  }
}

// Must be called whenever the cadence, the counter's base or the order of the queue changes, since
// the ideal counts are stored in the frames. Without a cadence they are all zero.
void VideoRendererAlgorithm::UpdateIdealRenderCounts() {
  const bool has_cadence = cadence_estimator_.has_cadence();
  for (size_t i = 0; i < frame_queue_.size(); ++i) {
    frame_queue_[i].ideal_render_count =
        has_cadence ? cadence_estimator_.GetCadenceForFrame(cadence_frame_counter_ + i) : 0;
  }
}

// Returns the frame whose turn it is, or -1 if there is no cadence or the queued frames are used
// up. The caller must pass remaining_overage as null or pointing to zero; it is written only when
// a frame behind the front is chosen.
int VideoRendererAlgorithm::FindBestFrameByCadence(int* remaining_overage) const {
  CHECK(!frame_queue_.empty());
  if (!cadence_estimator_.has_cadence())
    return -1;
  if (remaining_overage)
    CHECK(*remaining_overage == 0);

  const ReadyFrame& current_frame = frame_queue_.front();
  if (current_frame.render_count < current_frame.ideal_render_count)
    return 0;
  if (frame_queue_.size() < 2)
    return -1;

  // Intervals the front frame overstayed are charged to the frames behind.
  int render_count_overage = current_frame.render_count - current_frame.ideal_render_count;
  // With an overage of 2 and following ideals of 1, 1 and 2, the first two frames absorb one
  // interval each and the third is chosen with nothing left over. A frame with an ideal of 0 is
  // passed over even without overage.
  for (size_t i = 1; i < frame_queue_.size(); ++i) {
    const ReadyFrame& frame = frame_queue_[i];
    if (frame.ideal_render_count > render_count_overage) {
      if (remaining_overage)
        *remaining_overage = render_count_overage;
      return static_cast<int>(i);
    }
    render_count_overage -= frame.ideal_render_count;
    CHECK(render_count_overage >= 0);
  }
  return -1;
}

// Returns the frame that fills most of the interval and stores the next best in second_best.
// Either is -1 if no such frame has a positive overlap.
int VideoRendererAlgorithm::FindBestFrameByCoverage(base::TimeTicks deadline_min,
                                                    base::TimeTicks deadline_max,
                                                    int* second_best) const {
  CHECK(!frame_queue_.empty());

  auto coverage_of = [&](size_t i) {
    const ReadyFrame& frame = frame_queue_[i];
    const base::TimeTicks end = std::min(frame.end_time, deadline_max);
    if (end < deadline_min)
      return base::TimeDelta();
    return end - std::max(frame.start_time, deadline_min);
  };

  // Frames starting after the interval can't cover it.
  size_t candidates = 0;
  while (candidates < frame_queue_.size() && frame_queue_[candidates].start_time <= deadline_max)
    ++candidates;

  int best = -1;
  base::TimeDelta largest;
  for (size_t i = 0; i < candidates; ++i) {
    const base::TimeDelta coverage = coverage_of(i);
    if (coverage > largest) {
      largest = coverage;
      best = static_cast<int>(i);
    }
  }

  *second_best = -1;
  if (best < 0)
    return -1;

  base::TimeDelta runner_up;
  for (size_t i = 0; i < candidates; ++i) {
    if (static_cast<int>(i) == best)
      continue;
    const base::TimeDelta coverage = coverage_of(i);
    if (coverage > runner_up) {
      runner_up = coverage;
      *second_best = static_cast<int>(i);
    }
  }

  // Nearly equal coverage favours the earlier frame.
  if (*second_best >= 0 && *second_best < best &&
      largest - runner_up <= base::TimeDelta::FromMicroseconds(kCoverageToleranceUs)) {
    std::swap(best, *second_best);
  }
  return best;
}

int VideoRendererAlgorithm::FindBestFrameByDrift(base::TimeTicks deadline_min,
                                                 base::TimeDelta* selected_frame_drift) const {
  CHECK(!frame_queue_.empty());
  int best = -1;
  *selected_frame_drift = base::TimeDelta::Max();
  for (size_t i = 0; i < frame_queue_.size(); ++i) {
    const base::TimeDelta drift = CalculateAbsoluteDriftForFrame(deadline_min, static_cast<int>(i));
    // Ties go to the later frame.
    if (drift <= *selected_frame_drift) {
      *selected_frame_drift = drift;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Drift is the distance from the start of the interval to the nearest edge of the frame's display
// time, and zero inside it. A frame spanning 100 to 140 ms has a drift of 10 ms at 150 ms, 5 ms at
// 95 ms and none at 120 ms.
base::TimeDelta VideoRendererAlgorithm::CalculateAbsoluteDriftForFrame(base::TimeTicks deadline_min,
                                                                       int frame_index) const {
  const ReadyFrame& frame = frame_queue_[frame_index];
  if (frame.end_time < deadline_min)
    return deadline_min - frame.end_time;
  if (frame.start_time > deadline_min)
    return frame.start_time - deadline_min;
  return base::TimeDelta();
}

void VideoRendererAlgorithm::UpdateEffectiveFramesQueued() {
  // Before a duration and a deadline are known, expiry cannot be judged, so every queued frame
  // counts.
  if (frame_queue_.empty() || average_frame_duration_.is_zero() || last_deadline_max_.is_null()) {
    effective_frames_queued_ = frame_queue_.size();
    return;
  }

  size_t count = CountEffectiveFramesQueued();
  if (frame_dropping_disabled_) {
    size_t never_rendered = 0;
    for (const auto& frame : frame_queue_) {
      if (!frame.render_count)
        ++never_rendered;
    }
    // When dropping is disabled, frames still waiting for their first render count even if the
    // clock has passed them, because Render will show them rather than skip them.
    count = std::max(count, never_rendered);
  }
  effective_frames_queued_ = count;
}

size_t VideoRendererAlgorithm::CountEffectiveFramesQueued() const {
  // Without a cadence, only time decides: frames at the head that ended by the last deadline are
  // left out, and the count runs from the first one still current or lacking an end time.
  if (!cadence_estimator_.has_cadence()) {
    size_t i = 0;
    for (; i < frame_queue_.size(); ++i) {
      const ReadyFrame& frame = frame_queue_[i];
      if (frame.end_time.is_null() || frame.end_time > last_deadline_max_)
        break;
    }
    return frame_queue_.size() - i;
  }

  const int start_index = FindBestFrameByCadence(nullptr);
  if (start_index < 0)
    return 0;

  const base::TimeTicks minimum_end_time = last_deadline_max_ - max_acceptable_drift_;
  size_t count = 0;
  for (size_t i = start_index; i < frame_queue_.size(); ++i) {
    const ReadyFrame& frame = frame_queue_[i];
    // With a cadence, a frame counts while it has renders left and did not end more than the drift
    // limit before the last deadline. A frame with an ideal count of 0 is therefore queued but not
    // effective.
    if (frame.render_count < frame.ideal_render_count &&
        (frame.end_time.is_null() || frame.end_time > minimum_end_time)) {
      ++count;
    }
  }
  return count;
}

}  // namespace media
