/*
 * Drives the frame picker with simulated time, so that rates, gaps and late frames can be replayed
 * exactly and no real time passes. One tick generator supplies frame timestamps and another
 * supplies render deadlines; a wall-clock time source on a hand-moved clock maps the first onto
 * the second. Most cases enqueue a few frames, render interval by interval, and compare the
 * returned frame, the drop count and the state of the front queue entry. The cadence sweeps
 * instead share one eight-second loop that checks general invariants after each render. Time has
 * to be started on the source before media positions move, and starting or stopping it is itself
 * part of several scenarios.
 */
#include "media/filters/video_renderer_algorithm.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "base/bind.h"
#include "base/strings/stringprintf.h"
#include "base/test/simple_test_tick_clock.h"
#include "gtest/gtest.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_frame_pool.h"
#include "media/base/wall_clock_time_source.h"

namespace media {

namespace {

// Times at an exact rate, in whole microseconds.
class TickGenerator {
 public:
  TickGenerator(base::TimeTicks base_timestamp, double hertz)
      : tick_count_(0),
        hertz_(hertz),
        microseconds_per_tick_(base::Time::kMicrosecondsPerSecond / hertz),
        base_time_(base_timestamp) {}

  // The multiplication comes before the cut to whole microseconds, so rounding does not add up
  // over many ticks. At 60 Hz one tick is 16666 and two are 33333, not 33332. The result doubles
  // as a media timestamp wherever a frame is enqueued with it.
  base::TimeDelta interval(int tick_count) const {
    return base::TimeDelta::FromMicroseconds(
        static_cast<int64_t>(tick_count * microseconds_per_tick_));
  }
  // Subtracting a null TimeTicks from this gives a media time, but only for a generator whose base
  // is null, as the frame generators passed to RunRenderLoop() are.
  base::TimeTicks current() const { return base_time_ + interval(tick_count_); }
  base::TimeTicks step() { return step(1); }
  // Moves first and then reads, so a caller that needs the start of the interval must take
  // current() beforehand. A step of 0 leaves the position unchanged.
  base::TimeTicks step(int n) {
    tick_count_ += n;
    return current();
  }
  double hertz() const { return hertz_; }

 private:
  int64_t tick_count_;
  const double hertz_;
  const double microseconds_per_tick_;
  const base::TimeTicks base_time_;
};

// NTSC rates are the nominal ones slowed by 1.001: 30 becomes about 29.97 and 24 about 23.976.
double NTSC(double hertz) {
  return hertz / 1.001;
}

// Called after each render of RunRenderLoop() with the frame and its drop count. A failed ASSERT
// inside it leaves just the callback, so the loop has to look for fatal failures itself.
typedef std::function<void(const scoped_refptr<VideoFrame>&, size_t)> RenderCheck;

}  // namespace

// The algorithm befriends this class alone, and friendship is not inherited by the classes TEST_F
// derives from it. That is why private state is reached through the small forwarding methods below
// rather than from the test bodies.
class VideoRendererAlgorithmTest : public testing::Test {
 public:
  // The callback holds an unretained pointer to the time source, and the time source a raw pointer
  // to the clock. Both rely on the declaration order of the members at the end of the class.
  VideoRendererAlgorithmTest()
      : tick_clock_(new base::SimpleTestTickClock()),
        algorithm_(base::Bind(&WallClockTimeSource::GetWallClockTimes,
                              base::Unretained(&time_source_))) {
    // Zero is the null value of base::TimeTicks, so the clock is moved off it before any deadline
    // is taken from NowTicks(). Outside RunRenderLoop() and TimeIsStopped the clock then stays
    // here, at 10 ms.
    tick_clock_->Advance(base::TimeDelta::FromMilliseconds(10));
    time_source_.set_tick_clock_for_testing(tick_clock_.get());
  }

 protected:
  scoped_refptr<VideoFrame> CreateFrame(base::TimeDelta timestamp) {
    // An 8x8 YV12 frame takes 64 bytes of luma and two chroma planes of 16, 96 in all. The memory
    // checks depend on this size.
    const gfx::Size natural_size(8, 8);
    return frame_pool_.CreateFrame(PIXEL_FORMAT_YV12, natural_size, gfx::Rect(natural_size),
                                   natural_size, timestamp);
  }

  void Enqueue(base::TimeDelta timestamp) { algorithm_.EnqueueFrame(CreateFrame(timestamp)); }

  base::TimeDelta max_acceptable_drift() const { return algorithm_.max_acceptable_drift_; }
  // With a zero threshold a matching cadence is taken up on the first render, instead of having to
  // persist for a while. Cases that expect a cadence from two or three queued frames need this
  // call before rendering.
  void disable_cadence_hysteresis() {
    algorithm_.cadence_estimator_.set_cadence_hysteresis_threshold_for_testing(base::TimeDelta());
  }
  bool last_render_had_glitch() const { return algorithm_.last_render_had_glitch_; }
  bool is_using_cadence() const { return algorithm_.cadence_estimator_.has_cadence(); }
  size_t frames_queued() const { return algorithm_.frames_queued(); }
  // Makes the next render believe that the previous one saw time stopped, while the time source
  // itself keeps running.
  void mark_time_not_moving() { algorithm_.was_time_moving_ = false; }
  std::string cadence_text() const { return algorithm_.cadence_estimator_.GetCadenceForTesting(); }
  // A result of 0 means that the pattern skips the frame in that position, as the second position
  // of [1:0] does.
  int GetCadenceForFrame(uint64_t i) const {
    return algorithm_.cadence_estimator_.GetCadenceForFrame(i);
  }
  size_t cadence_size() const { return algorithm_.cadence_estimator_.cadence_size_for_testing(); }

  // The front entry is the frame the last Render() returned, so "current" holds only until the
  // queue changes. The CHECK is there because front() on an empty deque is undefined.
  int GetCurrentFrameDropCount() const {
    CHECK_GT(frames_queued(), 0u);
    return algorithm_.frame_queue_.front().drop_count;
  }
  int GetCurrentFrameDisplayCount() const {
    CHECK_GT(frames_queued(), 0u);
    return algorithm_.frame_queue_.front().render_count;
  }
  int GetCurrentFrameIdealDisplayCount() const {
    CHECK_GT(frames_queued(), 0u);
    return algorithm_.frame_queue_.front().ideal_render_count;
  }

  // Renders from the generator's current tick to the next one and leaves the generator on the end
  // of that interval, so consecutive calls give adjoining intervals. The tick clock is not moved;
  // deadlines reach the algorithm only as arguments.
  scoped_refptr<VideoFrame> RenderAndStep(TickGenerator* tg, size_t* frames_dropped) {
    const base::TimeTicks start = tg->current();
    const base::TimeTicks end = tg->step();
    return algorithm_.Render(start, end, frames_dropped);
  }

  // Returns the front frame's render count after the charge, or -1 when there is no frame to
  // charge. It records no render, so a later call still measures its gap from the last real
  // Render().
  int AccountForMissedIntervals(base::TimeTicks deadline_min, base::TimeTicks deadline_max) {
    algorithm_.AccountForMissedIntervals(deadline_min, deadline_max);
    return frames_queued() ? GetCurrentFrameDisplayCount() : -1;
  }
  int AccountForMissedIntervalsAndStep(TickGenerator* tg) {
    const base::TimeTicks start = tg->current();
    const base::TimeTicks end = tg->step();
    return AccountForMissedIntervals(start, end);
  }

  int FindBestFrameByCoverage(base::TimeTicks min, base::TimeTicks max, int* second_best) {
    return algorithm_.FindBestFrameByCoverage(min, max, second_best);
  }
  int FindBestFrameByDrift(base::TimeTicks min, base::TimeDelta* drift) {
    return algorithm_.FindBestFrameByDrift(min, drift);
  }
  base::TimeDelta CalculateAbsoluteDriftForFrame(base::TimeTicks min, int index) {
    return algorithm_.CalculateAbsoluteDriftForFrame(min, index);
  }

  // Index 0 is the frame just rendered, so this has to run after Render() and before anything else
  // changes the queue, and the queue must not be empty.
  bool DriftOfLastRenderWasWithinTolerance(base::TimeTicks deadline_min) {
    return CalculateAbsoluteDriftForFrame(deadline_min, 0) <= algorithm_.max_acceptable_drift_;
  }

  // An independent count to hold against the algorithm's own. Under a cadence all queued frames
  // count. Otherwise it finds the first frame that outlasts the interval and counts it with those
  // behind it, which relies on the queue being in time order. With ends at 20, 40 and 60 ms and a
  // deadline of 20 ms, the first has ended and the answer is 2.
  size_t GetUsableFrameCount(base::TimeTicks deadline_max) {
    if (is_using_cadence())
      return frames_queued();
    for (size_t i = 0; i < frames_queued(); ++i) {
      if (algorithm_.frame_queue_[i].end_time > deadline_max)
        return frames_queued() - i;
    }
    return 0;
  }

  // Also checks that the cached count was up to date.
  size_t EffectiveFramesQueued() {
    // The cached value must be read before the recount, which overwrites it. Returning the old
    // value means a caller's expectation is tested against what a user of the class would have
    // seen.
    const size_t cached = algorithm_.effective_frames_queued();
    algorithm_.UpdateEffectiveFramesQueued();
    EXPECT_EQ(cached, algorithm_.effective_frames_queued());
    return cached;
  }

  // Returns the pattern found for one pair of rates, such as "[3:2]". Two frames are the least
  // that give a measurable duration, and one render is enough with hysteresis off. The clock does
  // not advance here, so media time is still zero when the next call starts its frames at
  // timestamp zero.
  std::string GetCadence(double frame_rate, double display_rate) {
    TickGenerator display_tg(tick_clock_->NowTicks(), display_rate);
    TickGenerator frame_tg(base::TimeTicks(), frame_rate);
    time_source_.StartTicking();
    disable_cadence_hysteresis();
    size_t frames_dropped = 0;
    Enqueue(frame_tg.interval(0));
    Enqueue(frame_tg.interval(1));
    EXPECT_TRUE(RenderAndStep(&display_tg, &frames_dropped));
    // Captured ahead of Reset(), so that the text describes this pair of rates.
    const std::string text = cadence_text();
    time_source_.StopTicking();
    algorithm_.Reset();
    return text;
  }

  // Renders eight seconds at the display rate, keeping the queue topped up,
  // and checks the invariants after every render.
  void RunRenderLoop(TickGenerator* frame_tg,
                     TickGenerator* display_tg,
                     bool reset,
                     const RenderCheck& check) {
    SCOPED_TRACE(base::StringPrintf("Rendering %.03f fps into %0.03f", frame_tg->hertz(),
                                    display_tg->hertz()));
    // Puts the clock on the first deadline before time starts, so that media time begins to run
    // exactly where the first render interval begins.
    tick_clock_->Advance(display_tg->current() - tick_clock_->NowTicks());
    time_source_.StartTicking();

    // Read before the first render, which changes the flag. A run that continues from an earlier
    // one at another playback rate still carries old durations in its averages, so the exact
    // checks below apply to fresh runs only.
    const bool fresh_algorithm = !algorithm_.have_rendered_frames_;
    base::TimeDelta last_start_timestamp = kNoTimestamp;
    // A latch: false until a cadence first appears, true from then on. It lets a cadence arrive
    // late without failing, yet makes its loss an error.
    bool should_use_cadence = false;
    int glitch_count = 0;
    const base::TimeTicks start_time = tick_clock_->NowTicks();
    while (tick_clock_->NowTicks() - start_time < base::TimeDelta::FromSeconds(8)) {
      // Two reasons to enqueue: fewer than three useful frames are left, or the frame generator
      // has fallen behind the playback position. The second keeps the source from lagging behind
      // playback even when enough frames are queued. Each pass moves the generator forward.
      while (EffectiveFramesQueued() < 3 ||
             frame_tg->current() - base::TimeTicks() < time_source_.CurrentMediaTime()) {
        Enqueue(frame_tg->current() - base::TimeTicks());
        frame_tg->step();
      }

      size_t frames_dropped = 0;
      // Taken before step(), which moves the generator to the end of the interval.
      const base::TimeTicks deadline_min = display_tg->current();
      const base::TimeTicks deadline_max = display_tg->step();
      scoped_refptr<VideoFrame> frame =
          algorithm_.Render(deadline_min, deadline_max, &frames_dropped);
      check(frame, frames_dropped);
      // Advances by the difference to the next deadline rather than by a fixed amount, so the
      // clock lands exactly on each rounded tick and does not slide away from the deadlines over
      // eight seconds.
      tick_clock_->Advance(display_tg->current() - tick_clock_->NowTicks());
      // Stops here if the callback failed, since its ASSERT could not end this loop, and the
      // checks below would only add noise.
      if (HasFatalFailure())
        return;

      // Whatever way the frame was chosen, it must lie within the accepted drift of the interval's
      // start.
      ASSERT_TRUE(DriftOfLastRenderWasWithinTolerance(deadline_min));
      if (frame) {
        if (last_start_timestamp == kNoTimestamp) {
          last_start_timestamp = frame->timestamp();
        } else {
          ASSERT_LE(last_start_timestamp, frame->timestamp());
        }
      }

      if (fresh_algorithm) {
        // Timestamps are cut to whole microseconds, so the measured average may be one off. Fresh
        // runs play at normal speed, which makes the media duration and the wall-clock duration
        // the same.
        ASSERT_NEAR(frame_tg->interval(1).InMicroseconds(),
                    algorithm_.average_frame_duration().InMicroseconds(), 1);
        if (is_using_cadence()) {
          if (last_render_had_glitch())
            ++glitch_count;
          should_use_cadence = true;
        }
        // Once in use, the cadence must not be lost.
        ASSERT_EQ(should_use_cadence, is_using_cadence());
      }

      // Once the front frame has had its full share of intervals it is no longer useful, and the
      // expected count follows from the pattern. In all other cases the frames' end times decide,
      // in the else branch.
      if (is_using_cadence() && frames_queued() &&
          GetCurrentFrameDisplayCount() >= GetCurrentFrameIdealDisplayCount()) {
        bool fractional = false;
        int sum = 0;
        for (size_t i = 0; i < cadence_size(); ++i) {
          sum += GetCadenceForFrame(i);
          // A zero anywhere in the pattern means some queued frames will never be shown and must
          // not count as effective.
          fractional |= !GetCadenceForFrame(i);
        }
        if (fractional) {
          // Average showings per frame times the queue length. For [1:0] and four queued frames
          // that is 1 / 2 * 4 = 2. Which frames fall on the zeros depends on the position in the
          // pattern, hence the tolerance of one below.
          const size_t estimated = static_cast<size_t>(
              std::floor(static_cast<double>(sum) / cadence_size() * frames_queued()));
          ASSERT_NEAR(static_cast<double>(estimated),
                      static_cast<double>(EffectiveFramesQueued()), 1);
        } else if (!last_render_had_glitch() && fresh_algorithm) {
          // With no zeros in the pattern every waiting frame will be shown, so only the used-up
          // front frame is left out. A glitch may disturb this, so such renders are not checked.
          ASSERT_EQ(frames_queued() - 1, EffectiveFramesQueued());
        }
      } else {
        // Exact for a fresh run. One frame of difference is allowed after a change of playback
        // rate.
        ASSERT_NEAR(static_cast<double>(GetUsableFrameCount(deadline_max)),
                    static_cast<double>(EffectiveFramesQueued()), fresh_algorithm ? 0 : 1);
      }
    }

    if (fresh_algorithm && is_using_cadence()) {
      // A cadence that fits needs hardly any correction: one glitch in eight seconds is tolerated.
      ASSERT_LE(glitch_count, 1);
    }

    // Time stops before the position is set back to zero, where the next pair's frames start.
    // Without a reset the position, the queue and the estimates all carry over to the next run,
    // and the caller must go on with the same generators.
    time_source_.StopTicking();
    if (reset) {
      algorithm_.Reset();
      time_source_.SetMediaTime(base::TimeDelta());
    }
  }

  // Order matters, because destruction runs from the bottom up: the algorithm goes first, while
  // the time source it calls, the clock behind that and the pool its frames came from still exist.
  VideoFramePool frame_pool_;
  std::unique_ptr<base::SimpleTestTickClock> tick_clock_;
  WallClockTimeSource time_source_;
  VideoRendererAlgorithm algorithm_;
};

TEST_F(VideoRendererAlgorithmTest, Empty) {
  TickGenerator tg(tick_clock_->NowTicks(), 50);
  size_t frames_dropped = 0;
  EXPECT_EQ(0u, frames_queued());
  EXPECT_FALSE(RenderAndStep(&tg, &frames_dropped));
  EXPECT_EQ(0u, frames_dropped);
  EXPECT_EQ(0u, frames_queued());
  // A usable drift tolerance must exist before any frame has been timed.
  EXPECT_NE(base::TimeDelta(), max_acceptable_drift());
  EXPECT_EQ(0u, EffectiveFramesQueued());
}

TEST_F(VideoRendererAlgorithmTest, Reset) {
  TickGenerator tg(tick_clock_->NowTicks(), 50);
  Enqueue(tg.interval(0));
  EXPECT_EQ(1u, frames_queued());
  algorithm_.Reset();
  EXPECT_EQ(0u, frames_queued());
  EXPECT_NE(base::TimeDelta(), max_acceptable_drift());

  time_source_.StartTicking();
  Enqueue(tg.interval(0));
  Enqueue(tg.interval(1));
  size_t frames_dropped = 0;
  scoped_refptr<VideoFrame> frame = RenderAndStep(&tg, &frames_dropped);
  ASSERT_TRUE(frame);
  EXPECT_EQ(tg.interval(0), frame->timestamp());
  EXPECT_EQ(1u, EffectiveFramesQueued());
  // The second pass lies beyond the end of frame 1. With no successor it is repeated, and neither
  // counted as dropped nor as effective.
  for (int i = 0; i < 2; ++i) {
    frame = RenderAndStep(&tg, &frames_dropped);
    ASSERT_TRUE(frame);
    EXPECT_EQ(tg.interval(1), frame->timestamp());
    EXPECT_EQ(0u, frames_dropped);
    EXPECT_EQ(0u, EffectiveFramesQueued());
  }

  // The kept duration estimate makes expiry work on the very next frames.
  time_source_.StopTicking();
  algorithm_.Reset(VideoRendererAlgorithm::kKeepFrameEstimates);
  // Three 20 ms intervals have been rendered, up to 60 ms. With the kept estimate frame 2 spans 40
  // to 60 ms, so it is over already and not effective.
  Enqueue(tg.interval(2));
  EXPECT_EQ(0u, EffectiveFramesQueued());
  Enqueue(tg.interval(3));
  // At 80 ms frame 2 is well past its end and was never shown, so it is removed and counted. Frame
  // 3 stays as the last one.
  EXPECT_EQ(1u, algorithm_.RemoveExpiredFrames(tg.current() + algorithm_.average_frame_duration()));
}

// Checks that intervals nobody rendered are charged to the frame on display. All times below count
// from the start of the generator, in steps of 20 ms.
TEST_F(VideoRendererAlgorithmTest, AccountForMissingIntervals) {
  TickGenerator tg(tick_clock_->NowTicks(), 50);
  time_source_.StartTicking();
  disable_cadence_hysteresis();
  EXPECT_EQ(-1, AccountForMissedIntervalsAndStep(&tg));

  for (int i = 0; i < 4; ++i)
    Enqueue(tg.interval(i));
  // Nothing rendered yet, so nothing to charge.
  EXPECT_EQ(0, AccountForMissedIntervalsAndStep(&tg));

  size_t frames_dropped = 0;
  scoped_refptr<VideoFrame> frame = RenderAndStep(&tg, &frames_dropped);
  ASSERT_TRUE(frame);
  // Two steps were used up by the calls above, so this render covers 40 to 60 ms. Frame 2 fits it,
  // and frames 0 and 1 are passed over unshown.
  EXPECT_EQ(tg.interval(2), frame->timestamp());
  EXPECT_EQ(2u, frames_dropped);
  ASSERT_EQ(1, GetCurrentFrameDisplayCount());

  // Overlapping the last interval, then less than one interval past it.
  const base::TimeDelta half = tg.interval(1) / 2;
  EXPECT_EQ(1, AccountForMissedIntervals(tg.current() - half, tg.current() + half));
  EXPECT_EQ(1, AccountForMissedIntervals(tg.current() + half, tg.current() + half * 3));

  tg.step();
  // The last render ended at 60 ms. This interval starts at 80, one whole interval later, which
  // adds one showing. The next starts at 100, a gap of two, and adds two more: 1 + 1 + 2 = 4.
  EXPECT_EQ(2, AccountForMissedIntervalsAndStep(&tg));
  EXPECT_EQ(4, AccountForMissedIntervalsAndStep(&tg));

  frame = RenderAndStep(&tg, &frames_dropped);
  ASSERT_TRUE(frame);
  EXPECT_EQ(tg.interval(3), frame->timestamp());
  EXPECT_EQ(1, GetCurrentFrameDisplayCount());

  // Gaps while time is stopped, or after a render that saw it stopped, are
  // not charged.
  const struct {
    // The flag starts time before the step, skip is the number of intervals left unrendered, and
    // display_count is the total afterwards. Each row adds exactly one showing, even the one that
    // skips 100 intervals.
    bool start_time;
    int skip;
    int display_count;
  } kSteps[] = {{false, 0, 2}, {false, 100, 3}, {true, 0, 4}};
  time_source_.StopTicking();
  for (const auto& s : kSteps) {
    if (s.start_time)
      time_source_.StartTicking();
    tg.step(s.skip);
    frame = RenderAndStep(&tg, &frames_dropped);
    ASSERT_TRUE(frame);
    EXPECT_EQ(tg.interval(3), frame->timestamp());
    EXPECT_EQ(0u, frames_dropped);
    EXPECT_EQ(s.display_count, GetCurrentFrameDisplayCount());
  }
  // Time is running now, so without this the 100 skipped intervals would be charged to the frame.
  mark_time_not_moving();
  tg.step(100);
  frame = RenderAndStep(&tg, &frames_dropped);
  ASSERT_TRUE(frame);
  EXPECT_EQ(5, GetCurrentFrameDisplayCount());
}

// A 25 fps frame lasts two intervals of a 50 Hz display. A reported drop raises the drop count and
// leaves the render count as it is, so the two can be compared when the frame is left behind.
TEST_F(VideoRendererAlgorithmTest, OnLastFrameDropped) {
  TickGenerator frame_tg(base::TimeTicks(), 25);
  TickGenerator display_tg(tick_clock_->NowTicks(), 50);
  time_source_.StartTicking();
  disable_cadence_hysteresis();
  for (int i = 0; i < 3; ++i)
    Enqueue(frame_tg.interval(i));

  // Only a frame whose every showing was dropped counts as dropped.
  const struct {
    // Frame 0 is shown twice and dropped twice, so the move to frame 1 reports one dropped frame.
    // Frame 1 is shown twice but dropped once, so the move to frame 2 reports none.
    bool render;
    int frame;
    size_t dropped;
    int display_count;
    int drop_count;
  } kSteps[] = {{true, 0, 0, 1, 0}, {false, 0, 0, 1, 1}, {true, 0, 0, 2, 1},
                {false, 0, 0, 2, 2}, {true, 1, 1, 1, 0}, {true, 1, 0, 2, 0},
                {false, 1, 0, 2, 1}, {true, 2, 0, 1, 0}};
  int step = 0;
  for (const auto& s : kSteps) {
    SCOPED_TRACE(++step);
    if (s.render) {
      size_t frames_dropped = 0;
      scoped_refptr<VideoFrame> frame = RenderAndStep(&display_tg, &frames_dropped);
      ASSERT_TRUE(frame);
      EXPECT_EQ(frame_tg.interval(s.frame), frame->timestamp());
      EXPECT_EQ(s.dropped, frames_dropped);
    } else {
      algorithm_.OnLastFrameDropped();
    }
    ASSERT_EQ(s.display_count, GetCurrentFrameDisplayCount());
    ASSERT_EQ(s.drop_count, GetCurrentFrameDropCount());
  }
}

TEST_F(VideoRendererAlgorithmTest, OnLastFrameDroppedFirstFrame) {
  TickGenerator frame_tg(base::TimeTicks(), 25);
  TickGenerator display_tg(tick_clock_->NowTicks(), 50);
  time_source_.StartTicking();
  disable_cadence_hysteresis();
  for (int i = 5; i < 8; ++i)
    Enqueue(frame_tg.interval(i));

  // Painted over a zero-length interval before any timing is known.
  size_t frames_dropped = 0;
  scoped_refptr<VideoFrame> frame =
      algorithm_.Render(base::TimeTicks(), base::TimeTicks(), &frames_dropped);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame_tg.interval(5), frame->timestamp());
  algorithm_.OnLastFrameDropped();
  ASSERT_EQ(1, GetCurrentFrameDisplayCount());
  ASSERT_EQ(1, GetCurrentFrameDropCount());

  // Frame 5 is due at 200 ms, ten intervals of 20 ms away, and then has two intervals of its own:
  // twelve renders. The initial paint already counted as one, so the count is i + 2.
  for (int i = 0; i < 12; ++i) {
    frame = RenderAndStep(&display_tg, &frames_dropped);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame_tg.interval(5), frame->timestamp());
    EXPECT_EQ(0u, frames_dropped);
    ASSERT_EQ(i + 2, GetCurrentFrameDisplayCount());
    if (!i)
      algorithm_.OnLastFrameDropped();
  }
  frame = RenderAndStep(&display_tg, &frames_dropped);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame_tg.interval(6), frame->timestamp());
  // Thirteen showings against two drops: frame 5 was seen, so leaving it costs nothing.
  EXPECT_EQ(0u, frames_dropped);
  ASSERT_EQ(1, GetCurrentFrameDisplayCount());
  ASSERT_EQ(0, GetCurrentFrameDropCount());
}

TEST_F(VideoRendererAlgorithmTest, EffectiveFramesQueued) {
  TickGenerator frame_tg(base::TimeTicks(), 50);
  TickGenerator display_tg(tick_clock_->NowTicks(), 25);
  disable_cadence_hysteresis();
  EXPECT_EQ(0u, EffectiveFramesQueued());

  time_source_.StartTicking();
  for (int i = 0; i < 4; ++i) {
    Enqueue(frame_tg.interval(i));
    EXPECT_EQ(static_cast<size_t>(i + 1), EffectiveFramesQueued());
  }

  // [1:0]: only every other frame is ever shown.
  size_t frames_dropped = 0;
  scoped_refptr<VideoFrame> frame = RenderAndStep(&display_tg, &frames_dropped);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame_tg.interval(0), frame->timestamp());
  ASSERT_TRUE(is_using_cadence());
  // Frame 0 has been shown and the pattern skips frames 1 and 3, so just frame 2 still counts
  // although all four are queued.
  EXPECT_EQ(1u, EffectiveFramesQueued());
  EXPECT_EQ(4u, frames_queued());
  algorithm_.OnLastFrameDropped();
  // A drop report does not make the frame useful again.
  EXPECT_EQ(1u, EffectiveFramesQueued());
}

TEST_F(VideoRendererAlgorithmTest, EffectiveFramesQueuedWithoutCadence) {
  TickGenerator tg(tick_clock_->NowTicks(), 60);
  time_source_.StartTicking();
  for (int i = 0; i < 4; ++i) {
    Enqueue(tg.interval(i));
    EXPECT_EQ(static_cast<size_t>(i + 1), EffectiveFramesQueued());
  }
  // Four frames of 96 bytes each.
  EXPECT_EQ(384, algorithm_.GetMemoryUsage());

  // Jumps over the intervals of frames 0 and 1, so the first render lands on frame 2 and reports
  // both as dropped. Hysteresis is left on here, which is why 60 fps on 60 Hz has not become a
  // cadence yet.
  tg.step(2);
  const struct {
    size_t dropped;
    int frame;
    size_t effective;
    size_t queued;
  } kSteps[] = {{2, 2, 1, 2}, {0, 3, 0, 1}};
  for (const auto& s : kSteps) {
    size_t frames_dropped = 0;
    scoped_refptr<VideoFrame> frame = RenderAndStep(&tg, &frames_dropped);
    ASSERT_FALSE(is_using_cadence());
    ASSERT_TRUE(frame);
    EXPECT_EQ(s.dropped, frames_dropped);
    EXPECT_EQ(tg.interval(s.frame), frame->timestamp());
    EXPECT_EQ(s.effective, EffectiveFramesQueued());
    EXPECT_EQ(s.queued, frames_queued());
    EXPECT_EQ(static_cast<int64_t>(96 * s.queued), algorithm_.GetMemoryUsage());
  }
}

TEST_F(VideoRendererAlgorithmTest, EffectiveFramesQueuedWithoutFrameDropping) {
  TickGenerator tg(tick_clock_->NowTicks(), 50);
  algorithm_.disable_frame_dropping();
  time_source_.StartTicking();
  for (int i = 0; i < 3; ++i) {
    Enqueue(tg.interval(i));
    EXPECT_EQ(static_cast<size_t>(i + 1), EffectiveFramesQueued());
  }

  // Late frames are shown in turn instead of being skipped.
  tg.step(2);
  // These intervals start at 40 and 60 ms, when frame 2 would normally be due or already over.
  // Frames 0 and 1 come out first all the same, and nothing is reported as dropped.
  for (int i = 0; i < 2; ++i) {
    size_t frames_dropped = 0;
    scoped_refptr<VideoFrame> frame = RenderAndStep(&tg, &frames_dropped);
    ASSERT_TRUE(frame);
    EXPECT_EQ(tg.interval(i), frame->timestamp());
    EXPECT_EQ(0u, frames_dropped);
    EXPECT_EQ(static_cast<size_t>(2 - i), EffectiveFramesQueued());
  }
}

TEST_F(VideoRendererAlgorithmTest, AcceptableDriftUpdatedOnlyWhileTimeMoves) {
  TickGenerator tg(tick_clock_->NowTicks(), 50);
  const base::TimeDelta original_drift = max_acceptable_drift();
  size_t frames_dropped = 0;
  Enqueue(tg.interval(0));
  EXPECT_TRUE(RenderAndStep(&tg, &frames_dropped));
  // A render with time stopped leaves the initial tolerance alone; the first one with time moving
  // replaces it.
  EXPECT_EQ(original_drift, max_acceptable_drift());

  time_source_.StartTicking();
  Enqueue(tg.interval(1));
  EXPECT_TRUE(RenderAndStep(&tg, &frames_dropped));
  EXPECT_NE(original_drift, max_acceptable_drift());
}

TEST_F(VideoRendererAlgorithmTest, TimeIsStopped) {
  TickGenerator tg(tick_clock_->NowTicks(), 50);
  size_t frames_dropped = 0;
  Enqueue(tg.interval(0));
  scoped_refptr<VideoFrame> frame = RenderAndStep(&tg, &frames_dropped);
  ASSERT_TRUE(frame);
  EXPECT_EQ(tg.interval(0), frame->timestamp());
  EXPECT_EQ(1u, EffectiveFramesQueued());

  // One interval has already gone by on the generator. Moving the clock by the same 20 ms before
  // starting time makes media time zero fall on the start of the next interval, so frame 0 is due
  // there and frame 1 in the one after.
  tick_clock_->Advance(tg.interval(1));
  time_source_.StartTicking();
  frame = RenderAndStep(&tg, &frames_dropped);
  ASSERT_TRUE(frame);
  EXPECT_EQ(tg.interval(0), frame->timestamp());

  Enqueue(tg.interval(1));
  EXPECT_EQ(2u, EffectiveFramesQueued());
  frame = RenderAndStep(&tg, &frames_dropped);
  ASSERT_TRUE(frame);
  EXPECT_EQ(tg.interval(1), frame->timestamp());
  EXPECT_EQ(1u, frames_queued());
  EXPECT_EQ(0u, EffectiveFramesQueued());

  // With time stopped the current frame stays although its successor is due.
  Enqueue(tg.interval(2));
  time_source_.StopTicking();
  frame = RenderAndStep(&tg, &frames_dropped);
  ASSERT_TRUE(frame);
  EXPECT_EQ(tg.interval(1), frame->timestamp());
  EXPECT_EQ(0u, frames_dropped);
  EXPECT_EQ(2u, frames_queued());
  EXPECT_EQ(1u, EffectiveFramesQueued());
}

// Frames may arrive out of order as long as they do not sort before one already rendered. Here 3
// comes before 2, and the queue still delivers 2 first.
TEST_F(VideoRendererAlgorithmTest, SortedFrameQueue) {
  TickGenerator tg(tick_clock_->NowTicks(), 50);
  Enqueue(tg.interval(3));
  Enqueue(tg.interval(2));
  EXPECT_EQ(2u, EffectiveFramesQueued());

  time_source_.StartTicking();
  size_t frames_dropped = 0;
  scoped_refptr<VideoFrame> frame = RenderAndStep(&tg, &frames_dropped);
  ASSERT_TRUE(frame);
  EXPECT_EQ(tg.interval(2), frame->timestamp());
  EXPECT_EQ(0u, frames_dropped);

  // Older than the frame on display: refused and reported by the next render.
  Enqueue(tg.interval(1));
  EXPECT_EQ(2u, frames_queued());
  frame = RenderAndStep(&tg, &frames_dropped);
  ASSERT_TRUE(frame);
  EXPECT_EQ(tg.interval(2), frame->timestamp());
  EXPECT_EQ(1u, frames_dropped);
  EXPECT_EQ(2u, EffectiveFramesQueued());
}

TEST_F(VideoRendererAlgorithmTest, BestFrameByCadence) {
  const double kTestRates[][2] = {{60, 60}, {30, 60}, {25, 75}, {25, 100}};
  for (const auto& rates : kTestRates) {
    disable_cadence_hysteresis();
    TickGenerator frame_tg(base::TimeTicks(), rates[0]);
    TickGenerator display_tg(tick_clock_->NowTicks(), rates[1]);
    // Intervals per frame: 60/60 gives 1, 30/60 gives 2, 25/75 gives 3 and 25/100 gives 4.
    const int desired_frame_pattern = static_cast<int>(rates[1] / rates[0]);
    int actual_frame_pattern = 0;
    scoped_refptr<VideoFrame> last_frame;
    RunRenderLoop(&frame_tg, &display_tg, true,
                  [&](const scoped_refptr<VideoFrame>& frame, size_t frames_dropped) {
                    ASSERT_TRUE(frame);
                    ASSERT_EQ(0u, frames_dropped);
                    // Frames are compared by pointer. Holding a reference to the previous one
                    // keeps the pool from handing the same frame out again, so a new pointer
                    // really means a new frame.
                    if (last_frame && last_frame != frame) {
                      ASSERT_EQ(desired_frame_pattern, actual_frame_pattern);
                      actual_frame_pattern = 0;
                    }
                    ++actual_frame_pattern;
                    last_frame = frame;
                    ASSERT_TRUE(is_using_cadence());
                  });
    if (HasFatalFailure())
      return;
  }
}

TEST_F(VideoRendererAlgorithmTest, BestFrameByCadenceOverdisplayed) {
  TickGenerator frame_tg(base::TimeTicks(), 25);
  TickGenerator display_tg(tick_clock_->NowTicks(), 50);
  time_source_.StartTicking();
  disable_cadence_hysteresis();
  Enqueue(frame_tg.interval(0));
  Enqueue(frame_tg.interval(1));

  size_t frames_dropped = 0;
  for (int i = 0; i < 5; ++i) {
    scoped_refptr<VideoFrame> frame = RenderAndStep(&display_tg, &frames_dropped);
    ASSERT_TRUE(frame);
    // Gives 0, 0, 1, 1, 1: two intervals each as the pattern asks, then frame 1 once more because
    // nothing follows it.
    EXPECT_EQ(frame_tg.interval(i < 4 ? i / 2 : 1), frame->timestamp());
    EXPECT_EQ(0u, frames_dropped);
    ASSERT_EQ(2, GetCurrentFrameIdealDisplayCount());
  }
  ASSERT_EQ(3, GetCurrentFrameDisplayCount());

  // The extra showing is charged to the successor as a dropped one.
  Enqueue(frame_tg.interval(2));
  Enqueue(frame_tg.interval(3));
  scoped_refptr<VideoFrame> frame = RenderAndStep(&display_tg, &frames_dropped);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame_tg.interval(2), frame->timestamp());
  Enqueue(frame_tg.interval(4));
  // Frame 2 enters with one showing of its own plus the one that frame 1 took from it, already its
  // ideal two. It therefore gets a single interval, and the next render at 120 ms is back on frame
  // 3's own timestamp.
  ASSERT_EQ(2, GetCurrentFrameDisplayCount());
  ASSERT_EQ(1, GetCurrentFrameDropCount());

  frame = RenderAndStep(&display_tg, &frames_dropped);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame_tg.interval(3), frame->timestamp());
  EXPECT_EQ(0u, frames_dropped);
  ASSERT_EQ(1, GetCurrentFrameDisplayCount());
  ASSERT_EQ(0, GetCurrentFrameDropCount());
}

TEST_F(VideoRendererAlgorithmTest, BestFrameByCoverage) {
  TickGenerator tg(tick_clock_->NowTicks(), 50);
  time_source_.StartTicking();
  for (int i = 0; i < 3; ++i)
    Enqueue(tg.interval(i));
  const base::TimeTicks t0 = tg.current();
  size_t frames_dropped = 0;
  // One render first, so that the queued frames have the wall-clock spans the search compares: 0
  // to 20, 20 to 40 and 40 to 60 ms.
  ASSERT_TRUE(RenderAndStep(&tg, &frames_dropped));

  const base::TimeDelta half = tg.interval(1) / 2;
  const base::TimeDelta us250 = base::TimeDelta::FromMicroseconds(250);
  const struct {
    // Offset from the first interval and length of the interval asked about. An offset of 10.25 ms
    // covers 9.75 ms of frame 0 and 10.25 of frame 1, a difference of 500 microseconds, so frame 0
    // wins; at 10.5 ms the difference is 1000 and frame 1 wins. From 10 to 50 ms frame 1 is
    // covered fully, and frames 0 and 2 tie at 10 ms for second place, which goes to the earlier.
    // From 60 ms on nothing is covered, giving -1 twice.
    base::TimeDelta min, length;
    int best, second_best;
  } kCases[] = {
      {base::TimeDelta(), tg.interval(1), 0, -1},
      // Within 500 microseconds the earlier frame wins.
      {half + us250, tg.interval(1), 0, 1},
      {half + us250 * 2, tg.interval(1), 1, 0},
      {half, tg.interval(2), 1, 0},
      {tg.interval(3), tg.interval(1), -1, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.min.InMicroseconds());
    int second_best = 0;
    EXPECT_EQ(c.best, FindBestFrameByCoverage(t0 + c.min, t0 + c.min + c.length, &second_best));
    EXPECT_EQ(c.second_best, second_best);
  }
}

TEST_F(VideoRendererAlgorithmTest, BestFrameByDriftAndDriftCalculations) {
  TickGenerator tg(tick_clock_->NowTicks(), 50);
  time_source_.StartTicking();
  Enqueue(tg.interval(0));
  Enqueue(tg.interval(1));
  const base::TimeTicks t0 = tg.current();
  size_t frames_dropped = 0;
  ASSERT_TRUE(RenderAndStep(&tg, &frames_dropped));

  const int64_t kMs = 1000;
  const struct {
    // Frame 0 spans 0 to 20 ms and frame 1 spans 20 to 40. Drift is zero inside a span and
    // otherwise the distance to its nearer end: a deadline of 50 ms is 30 from frame 0 and 10 from
    // frame 1. At 20 ms both are zero and the later frame is chosen.
    int64_t deadline_ms, drift0_ms, drift1_ms;
    int best;
    int64_t detected_ms;
  } kCases[] = {{0, 0, 20, 0, 0},  {10, 0, 10, 0, 0},  {20, 0, 0, 1, 0},
                {30, 10, 0, 1, 0}, {40, 20, 0, 1, 0}, {50, 30, 10, 1, 10}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.deadline_ms);
    const base::TimeTicks deadline = t0 + base::TimeDelta::FromMilliseconds(c.deadline_ms);
    EXPECT_EQ(c.drift0_ms * kMs, CalculateAbsoluteDriftForFrame(deadline, 0).InMicroseconds());
    EXPECT_EQ(c.drift1_ms * kMs, CalculateAbsoluteDriftForFrame(deadline, 1).InMicroseconds());
    base::TimeDelta drift;
    EXPECT_EQ(c.best, FindBestFrameByDrift(deadline, &drift));
    EXPECT_EQ(c.detected_ms * kMs, drift.InMicroseconds());
  }
}

TEST_F(VideoRendererAlgorithmTest, BestFrameByFractionalCadence) {
  const double kTestRates[][2] = {{120, 60}, {72, 24}, {100, 25}};
  for (const auto& rates : kTestRates) {
    disable_cadence_hysteresis();
    TickGenerator frame_tg(base::TimeTicks(), rates[0]);
    TickGenerator display_tg(tick_clock_->NowTicks(), rates[1]);
    // Frames skipped between two renders: 120/60 gives 1, 72/24 gives 2 and 100/25 gives 3. The
    // very first render has nothing before it to skip.
    const size_t desired_drop_pattern = static_cast<size_t>(rates[0] / rates[1] - 1);
    scoped_refptr<VideoFrame> current_frame;
    RunRenderLoop(&frame_tg, &display_tg, true,
                  [&](const scoped_refptr<VideoFrame>& frame, size_t frames_dropped) {
                    ASSERT_TRUE(frame);
                    ASSERT_EQ(current_frame ? desired_drop_pattern : 0u, frames_dropped);
                    ASSERT_NE(current_frame, frame);
                    ASSERT_TRUE(is_using_cadence());
                    current_frame = frame;
                  });
    if (HasFatalFailure())
      return;
  }
}

TEST_F(VideoRendererAlgorithmTest, FilmCadence) {
  disable_cadence_hysteresis();
  for (double frame_rate : {NTSC(24), 24.0}) {
    int actual_frame_pattern = 0;
    // 24 fps on 60 Hz is 2.5 intervals per frame, shown as 3 and 2 in turn, starting with 3.
    int desired_frame_pattern = 3;
    scoped_refptr<VideoFrame> current_frame;
    TickGenerator frame_tg(base::TimeTicks(), frame_rate);
    TickGenerator display_tg(tick_clock_->NowTicks(), 60);
    RunRenderLoop(&frame_tg, &display_tg, true,
                  [&](const scoped_refptr<VideoFrame>& frame, size_t frames_dropped) {
                    ASSERT_TRUE(frame);
                    ASSERT_EQ(0u, frames_dropped);
                    if (current_frame && current_frame != frame) {
                      ASSERT_EQ(desired_frame_pattern, actual_frame_pattern);
                      // Starts at 1 because the render that brought the new frame is already its
                      // first showing.
                      actual_frame_pattern = 1;
                      desired_frame_pattern = desired_frame_pattern == 3 ? 2 : 3;
                    } else {
                      ++actual_frame_pattern;
                    }
                    current_frame = frame;
                    ASSERT_TRUE(is_using_cadence());
                  });
    if (HasFatalFailure())
      return;
  }
}

TEST_F(VideoRendererAlgorithmTest, CadenceCalculations) {
  const struct {
    // The pattern's average is the display rate over the frame rate. 60/25 is 2.4, and 2+3+2+3+2
    // gives 12 intervals for 5 frames; 60/50 is 1.2, and 1+1+2+1+1 gives 6 for 5; 50/30 is 5/3,
    // hence [2:1:2]. An empty pattern means that none was accepted, as for 50/24.
    double frame_rate, display_rate;
    const char* expected;
  } kCases[] = {
      {24, 60, "[3:2]"},           {NTSC(24), 60, "[3:2]"},  {25, 60, "[2:3:2:3:2]"},
      {NTSC(30), 60, "[2]"},       {30, 60, "[2]"},          {50, 60, "[1:1:2:1:1]"},
      {NTSC(60), 60, "[1]"},       {120, 60, "[1:0]"},       {NTSC(24), 50, "[]"},
      {24, 50, "[]"},              {NTSC(25), 50, "[2]"},    {25, 50, "[2]"},
      {NTSC(30), 50, "[2:1:2]"},   {30, 50, "[2:1:2]"},      {NTSC(60), 50, "[]"},
      {60, 50, "[]"},              {25, NTSC(60), "[2:3:2:3:2]"},
      {120, NTSC(60), "[1:0]"},    {1, NTSC(60), "[60]"},
  };
  for (const auto& c : kCases)
    ASSERT_EQ(c.expected, GetCadence(c.frame_rate, c.display_rate)) << c.frame_rate << " "
                                                                    << c.display_rate;
}

// Every common pair of rates keeps the render loop's invariants.
TEST_F(VideoRendererAlgorithmTest, CadenceBasedTest) {
  // Hysteresis keeps its default here, so a cadence may appear in the middle of a run; the latch
  // in RunRenderLoop() allows for that. The callback is empty because the loop's own checks are
  // the whole test.
  const double kDisplayRates[] = {NTSC(24), 24, NTSC(25), 25, NTSC(30), 30, 48,
                                  NTSC(50), 50, NTSC(60), 60, 75,       120, 144};
  const double kFrameRates[] = {1,  10,       12.5, 15,       NTSC(24), 24,  NTSC(25), 25,
                                NTSC(30), 30, 30.12, 48,      NTSC(50), 50,  58.74,    NTSC(60),
                                60, 72,       90,   100,      120,      144, 240,      300};
  for (double display_rate : kDisplayRates) {
    for (double frame_rate : kFrameRates) {
      TickGenerator frame_tg(base::TimeTicks(), frame_rate);
      TickGenerator display_tg(tick_clock_->NowTicks(), display_rate);
      RunRenderLoop(&frame_tg, &display_tg, true,
                    [](const scoped_refptr<VideoFrame>&, size_t) {});
      if (HasFatalFailure())
        return;
    }
  }
}

TEST_F(VideoRendererAlgorithmTest, VariablePlaybackRateCadence) {
  // 29.97 fps on 60 Hz needs about 2.002 intervals per frame at normal speed, 4.004 at half speed
  // and 0.636 at 3.15, where no cadence is expected.
  const double kTestRates[] = {1.0, 2.0, 0.215, 0.5, 1.0, 3.15};
  const bool kTestRateHasCadence[] = {true, true, true, true, true, false};
  // Declared outside the loop because the runs do not reset: timestamps and deadlines must
  // continue where the previous rate left off.
  TickGenerator frame_tg(base::TimeTicks(), NTSC(30));
  TickGenerator display_tg(tick_clock_->NowTicks(), 60);
  for (size_t i = 0; i < arraysize(kTestRates); ++i) {
    SCOPED_TRACE(base::StringPrintf("Playback Rate: %.03f", kTestRates[i]));
    time_source_.SetPlaybackRate(kTestRates[i]);
    RunRenderLoop(&frame_tg, &display_tg, false, [](const scoped_refptr<VideoFrame>&, size_t) {});
    if (HasFatalFailure())
      return;
    ASSERT_EQ(kTestRateHasCadence[i], is_using_cadence());
  }
}

TEST_F(VideoRendererAlgorithmTest, RemoveExpiredFrames) {
  TickGenerator tg(tick_clock_->NowTicks(), 50);
  ASSERT_EQ(0u, algorithm_.RemoveExpiredFrames(tg.current()));
  Enqueue(tg.interval(0));
  ASSERT_EQ(0u, algorithm_.RemoveExpiredFrames(tg.current()));
  EXPECT_EQ(1u, EffectiveFramesQueued());

  time_source_.StartTicking();
  size_t frames_dropped = 0;
  scoped_refptr<VideoFrame> frame = RenderAndStep(&tg, &frames_dropped);
  ASSERT_TRUE(frame);
  for (int i = 1; i < 5; ++i)
    Enqueue(tg.interval(i));
  EXPECT_EQ(5u, EffectiveFramesQueued());

  // Of the two expired frames only the never-shown one counts.
  tg.step(2);
  ASSERT_EQ(1u, algorithm_.RemoveExpiredFrames(tg.current()));
  // This report comes after its frame, number 0, has left the queue. Frame 2 is now in front and
  // was never shown, and the next render still counts it exactly once.
  algorithm_.OnLastFrameDropped();
  frame = RenderAndStep(&tg, &frames_dropped);
  ASSERT_TRUE(frame);
  EXPECT_EQ(1u, frames_dropped);
  EXPECT_EQ(2u, frames_queued());
  EXPECT_EQ(1u, EffectiveFramesQueued());
  EXPECT_EQ(tg.interval(3), frame->timestamp());

  // The deadline is 98 ms and frame 3 ended at 80, so it goes. It was displayed, which is why the
  // result is 0 although the queue shrinks.
  ASSERT_EQ(0u, algorithm_.RemoveExpiredFrames(tg.current() + tg.interval(1) * 0.9));
  EXPECT_EQ(1u, frames_queued());
  // The last frame is never removed.
  tg.step();
  ASSERT_EQ(0u, algorithm_.RemoveExpiredFrames(tg.current()));
  EXPECT_EQ(1u, frames_queued());
  EXPECT_EQ(0u, EffectiveFramesQueued());
}

TEST_F(VideoRendererAlgorithmTest, RemoveExpiredFramesCadence) {
  TickGenerator tg(tick_clock_->NowTicks(), 50);
  disable_cadence_hysteresis();
  for (int i = 0; i < 3; ++i)
    Enqueue(tg.interval(i));
  ASSERT_EQ(0u, algorithm_.RemoveExpiredFrames(tg.current()));
  EXPECT_EQ(3u, EffectiveFramesQueued());

  time_source_.StartTicking();
  size_t frames_dropped = 0;
  scoped_refptr<VideoFrame> frame = RenderAndStep(&tg, &frames_dropped);
  ASSERT_TRUE(frame);
  ASSERT_TRUE(is_using_cadence());
  EXPECT_EQ(2u, EffectiveFramesQueued());

  // The deadline is 40 ms, the end of frame 1, plus a quarter more than the accepted drift, so
  // frames 0 and 1 have both expired beyond tolerance. Frame 0 was shown, so one is counted.
  ASSERT_EQ(1u, algorithm_.RemoveExpiredFrames(tg.current() + tg.interval(1) +
                                               max_acceptable_drift() * 1.25));
  EXPECT_EQ(1u, frames_queued());
  EXPECT_EQ(1u, EffectiveFramesQueued());
  tg.step(3);
  ASSERT_EQ(0u, algorithm_.RemoveExpiredFrames(tg.current()));
  EXPECT_EQ(0u, EffectiveFramesQueued());
}

// A rate high enough to shrink the measured frame duration to nothing must
// not bring the process down; expiry just can't tell what expired.
TEST_F(VideoRendererAlgorithmTest, RemoveExpiredFramesAtExtremePlaybackRate) {
  TickGenerator tg(tick_clock_->NowTicks(), 60);
  // At this rate a media duration of 16666 microseconds shrinks to far below one microsecond,
  // which base::TimeDelta stores as zero.
  time_source_.SetPlaybackRate(1e9);
  time_source_.StartTicking();
  for (int i = 0; i < 3; ++i)
    Enqueue(tg.interval(i));
  EXPECT_EQ(0u, algorithm_.RemoveExpiredFrames(tg.current() + base::TimeDelta::FromSeconds(1)));
  // The frames' wall-clock spans have collapsed to nothing.
  EXPECT_EQ(base::TimeDelta(), algorithm_.average_frame_duration());
  EXPECT_EQ(3u, frames_queued());
  size_t frames_dropped = 0;
  EXPECT_TRUE(RenderAndStep(&tg, &frames_dropped));
}

// A slowly drifting cadence is absorbed by showing one frame a third time.
TEST_F(VideoRendererAlgorithmTest, BestFrameByCadenceOverdisplayedForDrift) {
  TickGenerator frame_tg(base::TimeTicks(), 24.94);
  TickGenerator display_tg(tick_clock_->NowTicks(), 50);
  time_source_.StartTicking();
  disable_cadence_hysteresis();

  scoped_refptr<VideoFrame> last_frame;
  size_t frames_dropped = 0;
  do {
    // Two useful frames before each render mean that a successor is waiting, so a third showing
    // can come only from drift and not from an empty queue.
    while (EffectiveFramesQueued() < 2) {
      Enqueue(frame_tg.current() - base::TimeTicks());
      frame_tg.step();
    }
    last_frame = RenderAndStep(&display_tg, &frames_dropped);
    ASSERT_TRUE(last_frame);
    ASSERT_TRUE(is_using_cadence());
    ASSERT_EQ(0u, frames_dropped);
    // The ideal count stays at 2 throughout; the third showing is a single correction. A frame
    // lasts about 40.096 ms but gets 40, so the error grows by roughly 0.1 ms per frame until it
    // is no longer acceptable.
    ASSERT_EQ(2, GetCurrentFrameIdealDisplayCount());
  } while (GetCurrentFrameDisplayCount() < 3);
  ASSERT_TRUE(last_render_had_glitch());

  // The next frames are back to two intervals each.
  scoped_refptr<VideoFrame> next_frame = RenderAndStep(&display_tg, &frames_dropped);
  ASSERT_EQ(0u, frames_dropped);
  ASSERT_NE(last_frame, next_frame);
  ASSERT_EQ(2, GetCurrentFrameIdealDisplayCount());
  // Unlike a repeat caused by a missing successor, this extra interval is not charged to the next
  // frame, which starts at 1 and gets its full two.
  ASSERT_EQ(1, GetCurrentFrameDisplayCount());
  last_frame = next_frame;
  next_frame = RenderAndStep(&display_tg, &frames_dropped);
  ASSERT_EQ(last_frame, next_frame);
  ASSERT_EQ(2, GetCurrentFrameDisplayCount());
}

TEST_F(VideoRendererAlgorithmTest, RemoveExpiredFramesPartialReset) {
  TickGenerator tg(tick_clock_->NowTicks(), 50);
  Enqueue(tg.interval(0));
  Enqueue(tg.interval(1));
  ASSERT_EQ(0u, algorithm_.RemoveExpiredFrames(tg.current()));
  EXPECT_EQ(2u, EffectiveFramesQueued());

  time_source_.StartTicking();
  size_t frames_dropped = 0;
  for (int i = 0; i < 3; ++i) {
    scoped_refptr<VideoFrame> frame = RenderAndStep(&tg, &frames_dropped);
    ASSERT_TRUE(frame);
    EXPECT_EQ(tg.interval(std::min(i, 1)), frame->timestamp());
  }

  // A lone frame after a partial reset is effective and not yet expired.
  time_source_.StopTicking();
  algorithm_.Reset(VideoRendererAlgorithm::kKeepFrameEstimates);
  Enqueue(tg.interval(5));
  // Frame 5 is due at 100 ms, beyond the 60 ms rendered so far, so it still counts. Frame 2 in the
  // Reset test had already ended by then.
  EXPECT_EQ(1u, EffectiveFramesQueued());
  ASSERT_EQ(0u, algorithm_.RemoveExpiredFrames(tg.current()));
  EXPECT_EQ(1u, EffectiveFramesQueued());
}

// Timestamps jittering between 16 and 17 ms on 60 Hz drop nothing, and a
// cadence once found is kept.
TEST_F(VideoRendererAlgorithmTest, UglyTimestampsHaveCadence) {
  const int kBadTimestampsMs[] = {17, 16, 17, 17, 16, 17, 17, 16, 17, 17, 17, 16, 17,
                                  17, 16, 17, 17, 16, 17, 17, 16, 17, 17, 16, 17, 17,
                                  16, 17, 17, 17, 16, 17, 17, 16, 17, 17, 16, 17, 17,
                                  16, 17, 17, 16, 17, 17, 16, 17, 17, 16, 17, 17, 17};
  // The table holds 16 gaps of 16 ms and 36 of 17 ms, an average of about 16.69 ms against a
  // display interval of 16.67.
  const size_t kCount = arraysize(kBadTimestampsMs);
  TickGenerator tg(tick_clock_->NowTicks(), 60);
  time_source_.StartTicking();

  base::TimeDelta timestamp;
  bool cadence_detected = false;
  for (size_t i = 0; i < 2 * kCount; ++i) {
    while (EffectiveFramesQueued() < 3) {
      Enqueue(timestamp);
      timestamp += base::TimeDelta::FromMilliseconds(kBadTimestampsMs[i % kCount]);
    }
    size_t frames_dropped = 0;
    RenderAndStep(&tg, &frames_dropped);
    ASSERT_EQ(0u, frames_dropped);
    cadence_detected |= is_using_cadence();
    if (cadence_detected) {
      ASSERT_TRUE(is_using_cadence());
    }
  }
}

// Durations switching between 200 ms and 1 s turn a cadence off for good.
TEST_F(VideoRendererAlgorithmTest, VariableFrameRateNoCadence) {
  const int kBadTimestampsMs[] = {200, 200, 200, 200, 200, 1000, 1000, 1000, 1000,
                                  200, 200, 200, 200, 200, 1000, 1000, 1000, 1000};
  const size_t kCount = arraysize(kBadTimestampsMs);
  TickGenerator tg(tick_clock_->NowTicks(), 60);
  time_source_.StartTicking();

  base::TimeDelta timestamp;
  size_t frames_enqueued = 0;
  bool cadence_detected = false;
  bool cadence_turned_off = false;
  // On 60 Hz the gaps are 12 and 60 intervals long, so either length alone would suit a cadence;
  // it is the mixture that must end it. The loop stops once the whole table has been enqueued.
  while (frames_enqueued < kCount) {
    while (EffectiveFramesQueued() < 3) {
      Enqueue(timestamp);
      timestamp +=
          base::TimeDelta::FromMilliseconds(kBadTimestampsMs[frames_enqueued++ % kCount]);
    }
    size_t frames_dropped = 0;
    RenderAndStep(&tg, &frames_dropped);
    ASSERT_EQ(0u, frames_dropped);
    if (cadence_detected && !is_using_cadence())
      cadence_turned_off = true;
    cadence_detected |= is_using_cadence();
    if (cadence_turned_off) {
      ASSERT_FALSE(is_using_cadence());
    }
  }
  // Without this the check inside the loop could pass simply because no cadence was ever found or
  // lost.
  ASSERT_TRUE(cadence_turned_off);
}

TEST_F(VideoRendererAlgorithmTest, EnqueueFrames) {
  // Deadlines start at zero while the clock stands at 10 ms, so media time zero falls in the
  // middle of the first interval.
  TickGenerator tg(base::TimeTicks(), 50);
  time_source_.StartTicking();
  size_t frames_dropped = 0;

  scoped_refptr<VideoFrame> frame_1 = CreateFrame(tg.interval(0));
  algorithm_.EnqueueFrame(frame_1);
  // Less than 1 ms from a queued frame.
  scoped_refptr<VideoFrame> frame_2 = CreateFrame(tg.interval(0));
  algorithm_.EnqueueFrame(frame_2);
  EXPECT_EQ(1u, frames_queued());
  EXPECT_EQ(frame_1, RenderAndStep(&tg, &frames_dropped));
  EXPECT_EQ(1u, frames_dropped);

  // Sorts before the frame already rendered.
  algorithm_.EnqueueFrame(frame_2);
  EXPECT_EQ(frame_1, RenderAndStep(&tg, &frames_dropped));
  EXPECT_EQ(1u, frames_dropped);

  Enqueue(base::TimeDelta::FromMicroseconds(999));
  EXPECT_EQ(frame_1, RenderAndStep(&tg, &frames_dropped));
  EXPECT_EQ(1u, frames_dropped);
  // Three renders of the same frame; the refused ones in between left its count alone.
  EXPECT_EQ(3, GetCurrentFrameDisplayCount());

  // Exactly 1 ms away is accepted.
  Enqueue(base::TimeDelta::FromMilliseconds(1));
  EXPECT_EQ(2u, frames_queued());
  scoped_refptr<VideoFrame> frame_3 = CreateFrame(tg.interval(1));
  algorithm_.EnqueueFrame(frame_3);
  EXPECT_EQ(3u, frames_queued());
  Enqueue(tg.interval(1) - base::TimeDelta::FromMicroseconds(999));
  EXPECT_EQ(frame_3, RenderAndStep(&tg, &frames_dropped));
  EXPECT_EQ(1u, frames_queued());
  // One is the frame at 1 ms, passed over without being shown, and the other the one at 19.001 ms,
  // refused for lying within 1 ms of frame_3. The first frame was displayed and does not count.
  EXPECT_EQ(2u, frames_dropped);
  EXPECT_EQ(1, GetCurrentFrameDisplayCount());
}

TEST_F(VideoRendererAlgorithmTest, CadenceForFutureFrames) {
  TickGenerator tg(base::TimeTicks(), 50);
  time_source_.StartTicking();
  disable_cadence_hysteresis();
  for (int i = 10; i < 13; ++i)
    Enqueue(tg.interval(i));

  size_t frames_dropped = 0;
  // Frame 10 is due at a tick of 210 ms, since media time started at 10 ms. These ten renders end
  // at 200, so it is shown early each time and nothing may leave the queue.
  for (int i = 0; i < 10; ++i) {
    scoped_refptr<VideoFrame> frame = RenderAndStep(&tg, &frames_dropped);
    ASSERT_TRUE(frame);
    EXPECT_EQ(3u, frames_queued());
    EXPECT_EQ(tg.interval(10), frame->timestamp());
    ASSERT_TRUE(is_using_cadence());
  }

  // Intervals now start at 205 ms, 5 ms before frame 10 is due, and each one overlaps a frame by
  // 15 of its 20 ms.
  const base::TimeTicks start = tg.current() + base::TimeDelta::FromMilliseconds(5);
  for (int i = 0; i < 3; ++i) {
    scoped_refptr<VideoFrame> frame =
        algorithm_.Render(start + tg.interval(i), start + tg.interval(i + 1), &frames_dropped);
    ASSERT_TRUE(frame);
    // The early showings must not use up frame 10's share of the cadence: it keeps the first of
    // these intervals, and the queue shrinks 3, 2, 1 as frames 11 and 12 follow.
    EXPECT_EQ(static_cast<size_t>(3 - i), frames_queued());
    EXPECT_EQ(tg.interval(10 + i), frame->timestamp());
    ASSERT_TRUE(is_using_cadence());
  }
}

}  // namespace media
