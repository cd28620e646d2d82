#ifndef MEDIA_FILTERS_VIDEO_RENDERER_ALGORITHM_H_
#define MEDIA_FILTERS_VIDEO_RENDERER_ALGORITHM_H_

#include <stddef.h>
#include <stdint.h>

#include <deque>
#include <vector>

#include "base/callback.h"
#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/moving_average.h"
#include "media/base/video_frame.h"
#include "media/base/video_renderer.h"
#include "media/filters/video_cadence_estimator.h"

namespace media {

// Holds the decoded frames waiting for display and picks the one to show
// for each render interval: by display cadence when there is one, else by
// coverage of the interval, else by the least drift. Never reads a clock:
// media times become wall-clock times through |wall_clock_time_cb|.
// Not thread-safe; the owner serialises every call.
class VideoRendererAlgorithm {
 public:
  explicit VideoRendererAlgorithm(const VideoRenderer::WallClockTimeCB& wall_clock_time_cb);
  ~VideoRendererAlgorithm();

  // Returns the frame to show over [deadline_min, deadline_max], which stays
  // at the front of the queue; null when nothing is queued. |frames_dropped|
  // (optional) gets the frames passed over or refused since the last call.
  scoped_refptr<VideoFrame> Render(base::TimeTicks deadline_min,
                                   base::TimeTicks deadline_max,
                                   size_t* frames_dropped);

  // Removes the frames that can't be shown by |deadline| any more (never the
  // last one); returns how many of them were never displayed.
  size_t RemoveExpiredFrames(base::TimeTicks deadline);

  // The sink did not display the frame the last Render() returned.
  void OnLastFrameDropped();

  enum ResetFlag { kResetEverything, kKeepFrameEstimates };
  void Reset(ResetFlag reset_flag = kResetEverything);

  // Frames too old or too close to a queued one are refused and reported
  // by the next Render().
  void EnqueueFrame(const scoped_refptr<VideoFrame>& frame);

  int64_t GetMemoryUsage() const;

  size_t frames_queued() const { return frame_queue_.size(); }

  // Queued frames still useful at the current playback position.
  size_t effective_frames_queued() const { return effective_frames_queued_; }

  base::TimeDelta average_frame_duration() const { return average_frame_duration_; }

  // Shows every frame at least once instead of skipping late ones.
  void disable_frame_dropping() { frame_dropping_disabled_ = true; }

  void mark_time_stopped() { was_time_moving_ = false; }

 private:
  friend class VideoRendererAlgorithmTest;

  struct ReadyFrame {
    // Implicit so the queue can be searched by frame.
    ReadyFrame(const scoped_refptr<VideoFrame>& frame);  // NOLINT
    ReadyFrame(const ReadyFrame& other);
    ~ReadyFrame();

    bool operator<(const ReadyFrame& other) const {
      return frame->timestamp() < other.frame->timestamp();
    }

    scoped_refptr<VideoFrame> frame;
    base::TimeTicks start_time;
    base::TimeTicks end_time;
    bool has_estimated_end_time;
    int ideal_render_count;
    int render_count;
    int drop_count;
  };

  void AccountForMissedIntervals(base::TimeTicks deadline_min, base::TimeTicks deadline_max);
  void UpdateFrameStatistics();

  // Gives each queued frame its ideal count from the cadence phase.
  void UpdateIdealRenderCounts();

  int FindBestFrameByCadence(int* remaining_overage) const;
  int FindBestFrameByCoverage(base::TimeTicks deadline_min,
                              base::TimeTicks deadline_max,
                              int* second_best) const;
  int FindBestFrameByDrift(base::TimeTicks deadline_min, base::TimeDelta* selected_frame_drift) const;
  base::TimeDelta CalculateAbsoluteDriftForFrame(base::TimeTicks deadline_min,
                                                 int frame_index) const;

  void UpdateEffectiveFramesQueued();
  size_t CountEffectiveFramesQueued() const;

  std::deque<ReadyFrame> frame_queue_;
  VideoCadenceEstimator cadence_estimator_;
  bool have_rendered_frames_;
  VideoRenderer::WallClockTimeCB wall_clock_time_cb_;
  base::TimeTicks last_deadline_max_;
  MovingAverage frame_duration_average_;
  base::TimeDelta average_frame_duration_;
  base::TimeDelta render_interval_;
  base::TimeDelta max_acceptable_drift_;
  bool last_render_had_glitch_;
  bool frame_dropping_disabled_;
  size_t frames_dropped_during_enqueue_;
  bool first_frame_;
  uint64_t cadence_frame_counter_;
  bool last_render_ignored_cadence_frame_;
  bool was_time_moving_;
  size_t effective_frames_queued_;

  // Reused on every render so the per-interval path doesn't allocate.
  std::vector<base::TimeDelta> media_timestamps_;
  std::vector<base::TimeTicks> wall_clock_times_;

  DISALLOW_COPY_AND_ASSIGN(VideoRendererAlgorithm);
};

}  // namespace media

#endif  // MEDIA_FILTERS_VIDEO_RENDERER_ALGORITHM_H_
